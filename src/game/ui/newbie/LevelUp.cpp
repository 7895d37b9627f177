/*
 * Leads one overlay through four taps. tap() acts on the window that stands when the finger goes
 * down, then go() moves the hole, the pointer and the sub-step on. The same handler serves each
 * hole, so subStep_ alone decides what a tap does, and the last one sets die.
 */
#include "ui/newbie/LevelUp.h"

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/Arrow.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"

namespace {
constexpr engine::Rect kResultUpgrade{30, 880, 130, 50};
constexpr engine::Rect kHeroHead{231, 295, 178, 178};
constexpr engine::Rect kFirstRow{34, 235, 552, 124};
constexpr engine::Rect kUpgradeButton{340, 711, 242, 78};
}  // namespace

void LevelUp::init() {
    maskAlpha = 0.3f;
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole(kResultUpgrade, [self] {
        if (auto step = std::static_pointer_cast<LevelUp>(self.lock())) step->tap();
    });
}

void LevelUp::layout() {
    addExplain("guide_hero_levelup", 552, 110, 40, 380);
    addPointerAt(kResultUpgrade.x, 855);
}

void LevelUp::go(int next) {
    subStep_ = next;
    const engine::Rect hole = next == 2 ? kHeroHead : next == 3 ? kFirstRow : kUpgradeButton;
    // clearRegister() empties clickFun, so the handler is copied out first and registered again
    // with the new hole.
    auto fn = clickFun;
    clearRegister();
    registerClickRect(hole);
    registerClickHandler(fn);
    resetClickRect();
    std::shared_ptr<Arrow> pointer;
    if (next == 2) {
        // The x of 0 is provisional, as the arrow's width is known only once it is made: with
        // hole.x 231 and a width of 100 it ends at 231 + 100 - 89 = 242.
        pointer = addPointerAt(0, 325);
        pointer->container->setX(hole.x + pointer->width() - 89);
    } else if (next == 3) {
        addPointer(hole.x, hole.width, hole.y);
    } else {
        addPointer(380, hole.width, hole.y);
    }
}

void LevelUp::tap() {
    auto hidePointer = [this] { removeNamed(R::NEWBIE_ARROW); };
    switch (subStep_) {
        case 1:
            if (auto result = currentWindowAs<FightFinish>()) {
                hidePointer();
                // go() never calls layout(), so the explanation does not come back for the later
                // holes.
                removeNamed("newbie_explainBox");
                result->goUpGrade();
                go(2);
            }
            return;
        case 2:
            if (auto upgrade = currentWindowAs<UpGrade>()) {
                hidePointer();
                upgrade->gotoSelectUpGrade();
                go(3);
            }
            return;
        case 3:
            // An unloaded or empty roster, or a null first entry, leaves before anything is
            // written, so sub-step 3 can be tapped again.
            if (!UserData::heroDatas || UserData::heroDatas->empty() || !UserData::heroDatas->front()) return;
            UserData::selectUpgradeHeroId = UserData::heroDatas->front()->id;
            MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
            go(4);
            return;
        default:
            if (auto upgrade = currentWindowAs<UpGrade>()) {
                hidePointer();
                upgrade->upgradeClick();
                die = true;
            }
            return;
    }
}
