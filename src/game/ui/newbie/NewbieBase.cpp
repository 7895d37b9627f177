/*
 * Runs the life of a tutorial overlay, from the stage event through the mask and the polled touch
 * to its end. A step's init() normally goes through showHole(), which registers the hole and tap,
 * builds the mask and calls layout(). On later frames update() matches the touch by name and hands
 * a touch-down to click(). Setting die is how a step ends; the clock with its delayed calls is
 * then stopped by update(), and dispose() takes the mask down.
 */
#include "ui/newbie/NewbieBase.h"

#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/newbie/Arrow.h"
#include "ui/newbie/Direction.h"
#include "ui/newbie/ExplainBox.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

constexpr float kHoleAlpha = 0.001f;
constexpr float kSkipX = 510;
constexpr float kSkipY = 20;

// The game's measured size; the stage's own before anything has been measured.
float gameWidth() {
    const float w = Game::game ? Game::game->gameWidth() : 0;
    return w > 0 ? w : 640.0f;
}
float gameHeight() {
    const float h = Game::game ? Game::game->gameHeight() : 0;
    return h > 0 ? h : 960.0f;
}

}  // namespace

NewbieBase::NewbieBase() {
    name = std::string(kName);
    // Building waits for the stage because the skip button and the steps' init() use
    // weak_from_this() and virtual calls, neither of which works for the finished step inside this
    // constructor. The target test ignores the same event coming from another node.
    addedListener_ = container->addEventListener(engine::events::AddedToStage, [this](engine::Event& e) {
        if (e.target() == container.get()) onAdded();
    });
}

NewbieBase::~NewbieBase() {
    // The listener captures a bare this, so one that has not fired yet must not outlive the
    // overlay.
    if (addedListener_) container->removeEventListener(addedListener_);
    stopClock();
}

engine::Juggler* NewbieBase::clock() {
    // Refused once die is set, so a late caller cannot start a new clock after stopClock() has
    // dropped the old one.
    if (!clock_ && !die && !isReleased() && Game::game && Game::game->app) {
        clock_ = std::make_shared<engine::Juggler>();
        Game::game->app->juggler().add(clock_);
    }
    return clock_.get();
}

void NewbieBase::later(double seconds, std::function<void()> fn) {
    auto* c = clock();
    if (!c || !fn) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    // die can be set earlier in a frame than stopClock() runs, so the call checks the overlay
    // again when it is due. The weak pointer keeps the pending call from holding the overlay
    // alive.
    c->delayCall([self, fn = std::move(fn)] {
        auto overlay = self.lock();
        if (!overlay || overlay->die || overlay->isReleased()) return;
        fn();
    }, seconds);
}

void NewbieBase::stopClock() {
    // update(), dispose() and the destructor may all come here for the same overlay; after the
    // first time there is no clock and the call does nothing.
    if (!clock_) return;
    clock_->purge();
    if (Game::game && Game::game->app) Game::game->app->juggler().remove(clock_.get());
    clock_.reset();
}

std::shared_ptr<GameObject> NewbieBase::currentWindow() {
    auto home = Game::game ? std::dynamic_pointer_cast<HomeScreen>(Game::game->currentScreen) : nullptr;
    return home ? home->currentWindow : nullptr;
}

void NewbieBase::onAdded() {
    // The overlay is built once, on its first arrival on the stage. The id goes back to 0 so that
    // the destructor does not remove the listener again.
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    container->setAlpha(0.999f);
    buildSkipButton();
    init();
}

void NewbieBase::buildSkipButton() {
    auto button = std::make_shared<UIButton>();
    button->name = std::string(kSkipName);
    button->clickSound = "click";
    auto bg = button->draw(R::UI_COMMON_BUTTON_BG_SMALL, R::ATLAS_UI_2, true);
    if (bg) bg->setName(std::string(kSkipName));
    auto face = button->draw(R::UI_BUTTON_PATH, R::ATLAS_UI_2, false);
    if (bg && face) face->setPosition((bg->width() - face->width()) / 2, (bg->height() - face->height()) / 2);
    button->bgImage = bg;
    button->image = face;
    button->container->setPosition(kSkipX, kSkipY);
    std::weak_ptr<GameObject> self = weak_from_this();
    button->clickHandler = [self] {
        outoGuide = true;
        if (auto overlay = self.lock()) overlay->die = true;
    };
    outBtn = button;
    addChild(button);
}

void NewbieBase::show() {
    if (rendType == TYPE_REND) buildMask();
    layout();
}

void NewbieBase::registerClickHandler(std::function<void()> fn) {
    if (rendType != TYPE_REND) return;
    clickFun = std::move(fn);
}

void NewbieBase::registerClickRect(const engine::Rect& rect) {
    if (rendType != TYPE_REND) return;
    clickRect = rect;
}

void NewbieBase::clearRegister() {
    clickRect.reset();
    clickFun = nullptr;
}

void NewbieBase::resetClickRect() {
    if (!maskBuilt_) {
        if (rendType == TYPE_REND) buildMask();
        return;
    }
    removeMask();
    if (rendType == TYPE_REND) buildMask();
}

void NewbieBase::buildMask() {
    maskBuilt_ = true;
    if (!clickRect) return;
    try {
        const engine::Rect r = *clickRect;
        const float W = gameWidth(), H = gameHeight();
        // The bands run top, left, right, bottom. For a hole of {30, 880, 130, 50} on 640 x 960
        // they are 640 x 880 at the top, 30 x 50 on the left, 480 x 50 from x 160 on the right,
        // and 640 x 30 from y 930 at the bottom.
        const engine::Rect bands[] = {
            {0, 0, W, r.y},
            {0, r.y, r.x, r.height},
            {r.x + r.width, r.y, W - (r.x + r.width), r.height},
            {0, r.y + r.height, W, H - (r.y + r.height)},
        };
        // Parts go in from index 0 upwards, so whatever the container already holds, such as the
        // skip button, stays above the mask, also when resetClickRect() rebuilds it.
        int depth = 0;
        for (const auto& b : bands) {
            // A hole on the screen's edge leaves a band without area.
            if (b.width <= 0 || b.height <= 0) continue;
            auto band = engine::Quad::create(b.width, b.height, 0x000000);
            band->setPosition(b.x, b.y);
            band->setAlpha(maskAlpha);
            container->addChildAt(band, depth++);
            mask_.push_back(band);
        }
        if (canClickRect) {
            hole_ = engine::Quad::create(r.width, r.height, 0x000000);
            // update() knows a touch on the hole by this name; without it the tap would never
            // reach click().
            hole_->setName(std::string(kName));
            hole_->setPosition(r.x, r.y);
            hole_->setAlpha(kHoleAlpha);
            container->addChildAt(hole_, depth);
            mask_.push_back(hole_);
        }
    } catch (...) {
        // A mask that cannot be built ends the step rather than leave the screen half blocked.
        removeMask();
        die = true;
    }
}

void NewbieBase::removeMask() {
    for (const auto& part : mask_) container->removeChild(part, true);
    mask_.clear();
    hole_.reset();
}

void NewbieBase::click() {
    if (!clickFun || !clickRect || !MainData::touch) return;
    // The touch's target has been matched by name in update(), so only the horizontal span is
    // tested here, both edges included.
    const float x = MainData::touch->globalX;
    if (x < clickRect->x || x > clickRect->x + clickRect->width) return;
    // The handler may replace clickFun while it runs, as LevelUp::go() does, so a copy is called
    // to keep the running function and its captures alive.
    auto fn = clickFun;
    fn();
}

int NewbieBase::update() {
    // A step ended since the last frame loses its clock before this frame's touch is looked at.
    if (die) stopClock();
    if (rendType == TYPE_REND && MainData::touch && !isReleased()) {
        auto target = MainData::touch->targetObject();
        if (target && target->name() == kName) {
            const std::string& phase = MainData::touchPhase;
            if (phase == engine::touchPhaseName(engine::TouchPhase::Began)) {
                click();
            } else if (phase == engine::touchPhaseName(engine::TouchPhase::Moved)) {
                onMoveHandler();
            } else if (phase == engine::touchPhaseName(engine::TouchPhase::Ended)) {
                onEndHandler();
            }
        }
    }
    // The touch is handled before the base update, so a die set by the tap is already in place
    // when the children are updated.
    const int alive = GameObject::update();
    // The skip button ends the overlay during the children's update.
    if (die || alive == 0) stopClock();
    return alive;
}

std::shared_ptr<ExplainBox> NewbieBase::addExplain(std::string_view key, float w, float h, float x, float y) {
    auto box = std::make_shared<ExplainBox>(lang(key), engine::Rect{0, 0, w, h}, ExplainBox::DIRECTION_RIGHT);
    box->container->setPosition(x, y);
    replaceChild(box);
    return box;
}

std::shared_ptr<ExplainBox> NewbieBase::addExplainClearOf(const engine::Rect& keep, std::string_view key, float w,
                                                          float h, float x, float y) {
    constexpr float kGap = 8;
    auto box = addExplain(key, w, h, x, y);
    const engine::Rect shown = box->shown();
    // Only the vertical spans are compared, so a box level with `keep` counts as covering it even
    // when they are side by side. Spans that merely touch do not overlap.
    const bool covers = y + shown.y < keep.y + keep.height && keep.y < y + shown.y + shown.height;
    if (!covers) return box;
    // shown() is in the box's own space, so its offset is taken out to get the node's y. With
    // shown.y -40 and height 120, a `keep` from 250 to 346 gives above = 250 - 8 - 80 = 162, and
    // the box shows from 122 to 242.
    const float above = keep.y - kGap - (shown.y + shown.height);
    const float below = keep.y + keep.height + kGap - shown.y;
    // Above wins if its top stays on the stage, or if below would run off the bottom. With the
    // same box and a `keep` from 100 to 196, above is 12 and its top -28, so below is taken: 244,
    // showing from 204.
    box->container->setY(above + shown.y >= 0 || below + shown.y + shown.height > gameHeight() ? above : below);
    return box;
}

std::shared_ptr<Arrow> NewbieBase::addPointer(float left, float width, float y) {
    auto arrow = std::make_shared<Arrow>(Direction::TOP);
    // The arrow is centred by its own width: a span from 34 of width 552 has its middle at 310, so
    // an arrow 60 wide is set at x 280.
    arrow->container->setPosition(left + (width - arrow->width()) / 2, y);
    replaceChild(arrow);
    return arrow;
}

std::shared_ptr<Arrow> NewbieBase::addPointerAt(float x, float y) {
    auto arrow = std::make_shared<Arrow>(Direction::TOP);
    arrow->container->setPosition(x, y);
    replaceChild(arrow);
    return arrow;
}

void NewbieBase::showHole(const engine::Rect& hole, std::function<void()> tap) {
    // rendType comes first because both register calls ignore their argument in any other mode,
    // and show() would then build no mask.
    rendType = TYPE_REND;
    registerClickRect(hole);
    registerClickHandler(std::move(tap));
    show();
}

void NewbieBase::replaceChild(const std::shared_ptr<GameObject>& child) {
    if (!child) return;
    removeNamed(child->name);
    addChild(child);
}

void NewbieBase::removeNamed(std::string_view childName) {
    if (auto old = getChildByName(childName)) removeChild(old);
}

void NewbieBase::dispose() {
    // The overlay's own parts go before the base dispose, while the container is still there to
    // give up the mask quads. Dropping clickFun also frees what the step's handler captured.
    stopClock();
    removeMask();
    clickFun = nullptr;
    GameObject::dispose();
}
