/*
 * Turns the touch hooks of SlipModel into callbacks that carry the button's name. ceate builds the
 * display; onBeginClick arms the long-press timer and reports the press, and stopDrag cancels the
 * timer before it reports the release. timer_ is the shared state: it is nonzero only while a long
 * press can still come.
 */
#include "ui/screens/homescreen/PressButton.h"

#include "Game.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

engine::Application* runtime() {
    return Game::game ? Game::game->app : nullptr;
}

}  // namespace

PressButton::PressButton(std::shared_ptr<engine::Image> background, std::shared_ptr<engine::Image> head,
                         const std::string& name, int count) {
    ceate(std::move(background), std::move(head), name, count);
}

PressButton::~PressButton() = default;

void PressButton::ceate(std::shared_ptr<engine::Image> background, std::shared_ptr<engine::Image> head,
                        const std::string& buttonName, int count) {
    name = buttonName;
    background_ = std::move(background);
    head_ = std::move(head);
    count_ = count;
    // Without a background the count is placed from (0, 0), so it lands at (0, 60).
    float left = 0, top = 0;
    if (background_) {
        background_->setName(buttonName);
        background_->setTouchable(true);
        container->addChild(background_);
        left = background_->x();
        top = background_->y();
    }
    if (head_) {
        // A head 60 wide on a background 90 wide at x 10 goes to 10 + 15 = 25; without a
        // background it keeps its own position.
        if (background_)
            head_->setPosition(left + (background_->width() - head_->width()) / 2,
                               top + (background_->height() - head_->height()) / 2);
        container->addChild(head_);
    }
    countText_ = Misc::creatText(container, std::to_string(count), left, top + 60, R::FONT_SIZE_20,
                                 R::FONT_COLOR_YELLOWGREEN, 90, 33, "center");
}

void PressButton::report(const Callback& callback) {
    if (callback) callback(name);
}

void PressButton::onBeginClick() {
    // A second press without a release between them must not leave two timers running.
    cancelLongPress();
    if (auto* app = runtime()) {
        std::weak_ptr<GameObject> self = weak_from_this();
        timer_ = app->setTimeout(kLongPressMs, [self] {
            auto button = std::static_pointer_cast<PressButton>(self.lock());
            if (!button) return;
            // Cleared before the report, so longPressPending is already false inside the callback.
            button->timer_ = 0;
            if (!button->isReleased()) button->report(button->longPress);
        });
    }
    report(mouseDown);
}

void PressButton::stopDrag() {
    cancelLongPress();
    report(mouseUp);
}

void PressButton::followTouch() {
    report(mouseMove);
}

void PressButton::cancelLongPress() {
    if (timer_ == 0) return;
    if (auto* app = runtime()) app->clearTimeout(timer_);
    timer_ = 0;
}

void PressButton::dispose() {
    cancelLongPress();
    SlipModel::dispose();
}
