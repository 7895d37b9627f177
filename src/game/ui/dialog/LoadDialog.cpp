#include "ui/dialog/LoadDialog.h"

#include <numbers>

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/GameScreen.h"

namespace {
engine::Application* application() {
    return Game::game ? Game::game->app : nullptr;
}
}  // namespace

LoadDialog::LoadDialog(std::string_view box, Callback ok, Callback cancel)
    : BaseDialog("LoadDialog", box, std::move(ok), std::move(cancel)) {}

std::shared_ptr<LoadDialog> LoadDialog::create(std::string_view box, Callback ok, Callback cancel) {
    return BaseDialog::create<LoadDialog>(box, std::move(ok), std::move(cancel));
}

void LoadDialog::setButtonInfo() {
    spinner = Misc::getImage(R::UI_LOAD_IMAGE, R::ATLAS_UI_2);
    holder = engine::Sprite::create();
    // The holder's origin is the picture's centre, so the spinner turns about the middle of the screen.
    spinner->setPosition(-spinner->width() / 2, -spinner->height() / 2);
    holder->addChild(spinner);
    holder->setPosition(R::SCREEN_WIDTH / 2.0f, R::SCREEN_HEIGHT / 2.0f);
    if (bg) bg->setVisible(false);
    container->addChild(holder);
    turnCounter = 0;
    if (auto* app = application()) startMs_ = app->clock().nowMs();
    arm(firstDelay);
}

void LoadDialog::arm(std::int64_t delayMs) {
    auto* app = application();
    if (!app) return;
    // The timer holds the dialog: it must tick and close by itself even when no screen holds it.
    auto self = std::static_pointer_cast<LoadDialog>(shared_from_this());
    timer_ = app->setTimeout(delayMs, [self] { self->tick(); });
}

void LoadDialog::tick() {
    timer_ = 0;
    if (turnCounter % 5 == 0) holder->setRotation(holder->rotation() - std::numbers::pi_v<float> / 6);
    if (++turnCounter == 300) {
        // Five whole turns: start again from 0.
        turnCounter = 0;
        holder->setRotation(0);
    }
    if (!MainData::isLoading) {
        close();
        return;
    }
    if (tickCounter == timeOut) {
        Misc::showConfirmationDialog(lang("network"), doOk);
        close();
        return;
    }
    ++tickCounter;
    // Twelve ticks a second, measured from the first so that whole milliseconds do not drift.
    auto* app = application();
    if (!app) return;
    const std::int64_t due = startMs_ + firstDelay + tickCounter * 1000 / 12;
    arm(due - app->clock().nowMs());
}

void LoadDialog::onClose() {
    if (timer_ != 0) {
        if (auto* app = application()) app->clearTimeout(timer_);
        timer_ = 0;
    }
}
