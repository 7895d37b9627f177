/*
 * Builds the battle's command bar and slides it in and out of view. buildBar() makes the
 * backgrounds and buttons from one table and measures the height that hideBar() later needs. Both
 * slides go through slideBar(), which keeps at most one tween running on the bar.
 */
#include "ui/screens/battlescreen/ActionObject.h"

#include "data/MainData.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Juggler.h"
#include "engine/Transitions.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/battlescreen/BattleScreen.h"

namespace {

// Name and picture are separate because the Right button shows the Left picture mirrored.
struct ButtonPlace {
    std::string_view name;
    std::string_view picture;
    int x;
    bool mirrored;
    int command;
};
// The tutorial's click rectangles lie over these places.
constexpr ButtonPlace kButtons[] = {
    {R::UI_ACTION_LEFT, R::UI_ACTION_LEFT, 83, false, ActionObject::MOVE_TYPE_LEFT},
    {R::UI_ACTION_ADVANCE, R::UI_ACTION_ADVANCE, 192, false, ActionObject::MOVE_TYPE_ADVANCE},
    {R::UI_ACTION_HOLD, R::UI_ACTION_HOLD, 320, false, ActionObject::MOVE_TYPE_HOLD},
    {R::UI_ACTION_RIGHT, R::UI_ACTION_LEFT, 449, true, ActionObject::MOVE_TYPE_RIGHT},
};

}  // namespace

ActionObject::ActionObject() { name = "ActionObject"; }

bool ActionObject::isPlaying() const { return MainData::isPlaying; }

// The button stops taking touches even when it has no picture to grey.
void ActionObject::disForward() {
    if (!advanceBtn) return;
    advanceBtn->container->setTouchable(false);
    if (advanceBtn->image) advanceBtn->image->setFilter(engine::ColorMatrixFilter::saturation(-1));
}

void ActionObject::buildBar(const std::function<void(int command)>& onPress) {
    auto left = draw(R::UI_ACTION_BG, R::ATLAS_GROUND_ACTION);
    auto right = draw(R::UI_ACTION_BG, R::ATLAS_GROUND_ACTION);
    // A negative scale draws leftwards from x, so the mirrored half is placed at twice the width:
    // with halves 320 wide it sits at 640 and covers 320 to 640. If either half is missing,
    // barHeight_ stays 0 and hideBar() has no distance to slide.
    if (left && right) {
        right->setScaleX(-1);
        right->setX(left->width() * 2);
        barHeight_ = left->height();
    }
    // Must keep the order of kButtons, since both are walked with the same index. It is not the
    // order of the command numbers, where Right is 3 and Hold is 4.
    std::shared_ptr<UIButton>* slots[] = {&leftBtn, &advanceBtn, &holdBtn, &rightBtn};
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const auto& place = kButtons[i];
        auto button = std::make_shared<UIButton>();
        button->name = std::string(place.name);
        button->clickSound.clear();
        button->image = button->draw(place.picture, R::ATLAS_GROUND_ACTION, true);
        if (button->image) {
            // A button fires on the name of the touched picture.
            button->image->setName(std::string(place.name));
            if (place.mirrored) {
                button->image->setScaleX(-1);
                // Moves the mirrored picture back by its own width, so that it covers the same
                // place as an unmirrored one.
                button->image->setX(button->image->width());
            }
        }
        button->setX(place.x);
        // The buttons live and die with the bar.
        button->clickHandler = [onPress, command = place.command] { onPress(command); };
        addChild(button);
        *slots[i] = button;
    }
}

// With a bar 75 high the target is 885 + 75 = 960.
void ActionObject::hideBar(double seconds) { slideBar(static_cast<float>(POSITION_Y) + barHeight_, seconds, false); }

void ActionObject::showBar(double seconds, bool easeOutIn) { slideBar(static_cast<float>(POSITION_Y), seconds, easeOutIn); }

void ActionObject::slideBar(float y, double seconds, bool easeOutIn) {
    auto* clock = BattleScreen::frameClock();
    // The earlier slide has to go first, or two tweens would both write the bar's y.
    if (auto running = displayTween.lock(); running && clock) clock->remove(running.get());
    if (!clock) {
        setY(static_cast<int>(y));
        return;
    }
    auto slide = clock->tween(container, seconds);
    if (easeOutIn) slide->setTransition(engine::transitions::easeOutIn);
    slide->animate(R::ANIMATE_Y, y);
    // Held weakly: once the tween no longer exists, the next slide finds nothing to remove.
    displayTween = slide;
}
