/*
 * Runs a full-screen overlay that shows one panel at a time: it builds its display when it reaches
 * the stage, turns touches into drags, page turns or a close, and cancels its own pending work
 * when it ends. Two slots take turns holding the current panel, chosen by the parity of
 * changePanelNum, so the old panel can be emptied while the other slot is filled. Delayed steps go
 * through later and movement through clock_, which lets stop end both together. Once closed_ is
 * set, setUp, onTouch and the delayed steps do nothing more.
 */
#include "ui/screens/homescreen/ShowInfoBase.h"

#include <cmath>

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/RenderSupport.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

// Null without a running game; later then runs its step at once and slideIn places the panel
// directly, so the whole sequence still completes.
engine::Application* runtime() {
    return Game::game ? Game::game->app : nullptr;
}

// Fallback positions, used when the page layout has no entry for the picture.
constexpr float kCloseX = 213, kCloseY = 860;
constexpr float kArrowRightX = 588, kArrowLeftX = 46, kArrowY = 483;

}  // namespace

// Building waits for the stage event because the virtual hooks do not reach a subclass from this
// constructor, and weak_from_this is still empty here. The target check skips events that belong
// to other display objects.
ShowInfoBase::ShowInfoBase() : clock_(std::make_shared<engine::Juggler>()) {
    addedListener_ = container->addEventListener(engine::events::AddedToStage, [this](engine::Event& e) {
        if (e.target() == container.get()) setUp();
    });
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) HomeScreen::showTicker(this);
    });
}

ShowInfoBase::~ShowInfoBase() {
    // The container may outlive the node in someone's hands: it must not call back into it.
    container->removeEventListener(addedListener_);
    // The touch listener from setUp needs no removal: it holds a weak pointer and does nothing
    // once the overlay has gone.
    container->removeEventListener(removedListener_);
    // A window that goes releases its display only: the overlay's clock must not stay behind in the
    // frame juggler.
    if (!closed_) stop();
}

void ShowInfoBase::setUp() {
    // A container that returns to the stage keeps what it has; a second pass would add another set
    // of slots and another touch listener.
    if (setUp_ || closed_) return;
    setUp_ = true;
    if (auto* app = runtime()) app->juggler().add(clock_);
    std::weak_ptr<GameObject> self = weak_from_this();
    container->addEventListener(engine::events::Touch, [self](engine::Event& e) {
        if (auto overlay = std::static_pointer_cast<ShowInfoBase>(self.lock())) overlay->onTouch(e);
    });
    downContainer = engine::Sprite::create();
    topContainer = engine::Sprite::create();
    container->addChild(downContainer);
    container->addChild(topContainer);
    createBackGround();
    initBg();
    initSprite();
    init();
}

void ShowInfoBase::initBase() {
    HomeScreen::hideTicker(this);
}

void ShowInfoBase::createBackGround() {
    auto bg = creatImage(R::BG_MAIN, R::ATLAS_UI_2, true);
    bg->setName("bg");
    // Touchable, so that a swipe begun beside the panels still has a target other than the
    // container, which onTouch ignores.
    bg->setTouchable(true);
    bg->setBlendMode(engine::BlendMode::None);
    downContainer->addChild(bg);
}

void ShowInfoBase::initSprite() {
    firstContainer = engine::Sprite::create();
    secondContainer = engine::Sprite::create();
    downContainer->addChild(firstContainer);
    downContainer->addChild(secondContainer);
}

void ShowInfoBase::init() {
    later(kInitPanelMs, [](ShowInfoBase& overlay) { overlay.initPanel(); });
}

void ShowInfoBase::initPanel() {
    listening_ = true;
    addInfoPanel();
    addCloseBtn();
}

void ShowInfoBase::addCloseBtn() {
    // Page "英雄信息" places the close button and the arrows (the right one dx past the left one).
    const auto closeAt = PageLayout::item(R::PAGE_HEROINFO, R::UI_BG_BIG);
    const auto arrowsAt = PageLayout::item(R::PAGE_HEROINFO, R::UI_BG_SLIDINGSCREEN);
    const float closeX = closeAt ? static_cast<float>(closeAt->x) : kCloseX;
    const float closeY = closeAt ? static_cast<float>(closeAt->y) : kCloseY;
    const float arrowLeftX = arrowsAt ? static_cast<float>(arrowsAt->x) : kArrowLeftX;
    const float arrowRightX = arrowsAt ? static_cast<float>(arrowsAt->x + arrowsAt->dx) : kArrowRightX;
    const float arrowY = arrowsAt ? static_cast<float>(arrowsAt->y) : kArrowY;

    auto button = creatImage(R::UI_BG_BIG, R::ATLAS_UI_2, true);
    button->setName(std::string(kCloseName));
    button->setTouchable(true);
    button->setPosition(closeX, closeY);
    container->addChild(button);
    auto label = Misc::getImage(R::UI_TX_CLOSE, R::ATLAS_UI_1);
    // Centres the label on the button: with widths of 200 and 80 it starts (200 - 80) / 2 = 60 to
    // the right of closeX.
    label->setPosition(closeX + (button->width() - label->width()) / 2, closeY + (button->height() - label->height()) / 2);
    container->addChild(label);

    auto right = Misc::getImage(R::UI_BG_SLIDINGSCREEN, R::ATLAS_UI_1);
    right->setPosition(arrowRightX, arrowY);
    container->addChild(right);
    auto left = Misc::getImage(R::UI_BG_SLIDINGSCREEN, R::ATLAS_UI_1);
    left->setPosition(arrowLeftX, arrowY);
    left->setScaleX(-1);
    container->addChild(left);
}

const std::shared_ptr<engine::Sprite>& ShowInfoBase::slotInUse() const {
    return changePanelNum % 2 == 0 ? firstContainer : secondContainer;
}

void ShowInfoBase::onTouch(engine::Event& event) {
    if (closed_) return;
    // Before anything else: a touch the overlay ignores must not reach the nodes beneath either.
    if (isStopPropagation) event.stopPropagation();
    if (!listening_ || pause) return;
    const auto* touch = static_cast<engine::TouchEvent&>(event).getTouch(container.get());
    if (!touch) return;
    const auto target = touch->targetObject();
    if (!target || target.get() == container.get()) return;
    switch (touch->phase) {
        case engine::TouchPhase::Began:
            touchedName_ = target->name();
            onMouseDown(touchedName_);
            break;
        case engine::TouchPhase::Moved: {
            if (panelNum < 2 || !isCanMove) break;
            currentX = touch->getLocation(container.get()).x;
            // Movement since the previous touch position, not the whole drag; the last value stays
            // for decideSwipe to read at the release.
            disX = currentX - touch->getPreviousLocation(container.get()).x;
            moveX();
            break;
        }
        case engine::TouchPhase::Ended:
            touchedName_ = target->name();
            if (touchedName_ == kCloseName) {
                onCloseClick();
                return;
            }
            _onMouseUp(touchedName_);
            decideSwipe();
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

void ShowInfoBase::moveX() {
    if (const auto& slot = slotInUse()) slot->setX(slot->x() + static_cast<float>(disX));
}

// Turns the page when the slot is more than 30 from rest and the last movement was larger than 1;
// otherwise the slot springs back to 0. Pages wrap: with three panels, a slot at -45 and disX of
// -4, panel 2 goes to 0, while a swipe to the right from panel 0 goes to 2.
void ShowInfoBase::decideSwipe() {
    const auto& slot = slotInUse();
    if (!slot || panelNum < 1) return;
    const bool moving = std::abs(disX) > 1;
    if (slot->x() < -kSwipeDistance && moving) {
        // Blocks touch handling until slideIn clears it, so an addPanel override that does not
        // call slideIn must clear it itself.
        pause = true;
        currentPanel = currentPanel + 1 >= panelNum ? 0 : currentPanel + 1;
        ++changePanelNum;
        isLeft = true;
        startPageChange();
    } else if (slot->x() > kSwipeDistance && moving) {
        pause = true;
        currentPanel = currentPanel - 1 < 0 ? panelNum - 1 : currentPanel - 1;
        ++changePanelNum;
        isLeft = false;
        startPageChange();
    } else {
        slot->setX(0);
    }
}

void ShowInfoBase::startPageChange() {
    isMouseUp = false;
    // changePanelNum has already been raised, so the old panel is in the slot that slotInUse no
    // longer returns: after the first swipe the count is 1 and the old slot is firstContainer.
    const auto old = changePanelNum % 2 == 0 ? secondContainer : firstContainer;
    later(kRemovePanelMs, [old](ShowInfoBase& overlay) { overlay.removeParentSprite(old); });
    later(kAddPanelMs, [](ShowInfoBase& overlay) { overlay.addPanel(); });
}

void ShowInfoBase::removeParentSprite(const std::shared_ptr<engine::Sprite>& slot) {
    if (!slot) return;
    slot->removeChildren(0, -1, true);
    // The drag left the slot off centre; it must be back at 0 before a later page uses it.
    slot->setPosition(0, 0);
}

void ShowInfoBase::slideIn(const std::shared_ptr<engine::DisplayObject>& panel) {
    // Cleared before the null check, so a missing panel cannot leave the overlay deaf to touches.
    pause = false;
    if (!panel) return;
    auto* app = runtime();
    if (!app || !clock_) {
        panel->setX(0);
        return;
    }
    panel->setX(isLeft ? kSlideDistance : -kSlideDistance);
    clock_->tween(panel, kSlideSeconds)->animate("x", 0);
}

void ShowInfoBase::later(int ms, std::function<void(ShowInfoBase&)> step) {
    auto* app = runtime();
    if (!app) {
        step(*this);
        return;
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    // The id is known only after setTimeout returns, when the callback already exists, so both
    // share this box. The callback takes its id out of timers_ before the step runs, which keeps
    // pendingTimers right even if the step starts another timer.
    auto id = std::make_shared<engine::TimerId>(0);
    *id = app->setTimeout(ms, [self, id, step = std::move(step)] {
        auto overlay = std::static_pointer_cast<ShowInfoBase>(self.lock());
        if (!overlay) return;
        std::erase(overlay->timers_, *id);
        if (overlay->closed_ || overlay->isReleased()) return;
        step(*overlay);
    });
    timers_.push_back(*id);
}

// May run more than once, for instance on closing and again on dispose: the timer list is empty by
// then.
void ShowInfoBase::stop() {
    listening_ = false;
    auto* app = runtime();
    if (app) {
        for (auto id : timers_) app->clearTimeout(id);
        app->juggler().remove(clock_.get());
    }
    timers_.clear();
    clock_->purge();
}

void ShowInfoBase::onCloseClick() {
    if (closed_) return;
    // Set before the container is removed, so anything that runs during the removal already finds
    // the overlay closed.
    closed_ = true;
    stop();
    die = true;
    MainData::isPause = false;
    HomeScreen::showTicker(this);
    // Off the display at once; the parent's next update drops the node and releases the container.
    container->removeFromParent();
}

void ShowInfoBase::dispose() {
    // Also keeps the destructor from calling stop again.
    closed_ = true;
    stop();
    HomeScreen::showTicker(this);
    GameObject::dispose();
}
