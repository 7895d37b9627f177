// The growth steps' sub-steps over windows of the real classes that build no content: each hole and
// pointer, the window each tap expects (a tap over another window does nothing and the sub-step
// stays), and what each tap hands to the next window. The real windows' own walk is in
// GrowthStepsServerTest.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Quad.h"
#include "manager/R.h"
#include "support/NewbieTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/Arrow.h"
#include "ui/newbie/Evolution.h"
#include "ui/newbie/ExplainBox.h"
#include "ui/newbie/LevelUp.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/newbie/NewbieEquip.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "utils/HashMap.h"

namespace {

using testing_support::NewbieTestEnv;

// A window of the real class with no content: the steps' window checks see its class.
template <class W>
class Inert : public W {
protected:
    // Emptying this hook skips whatever W does when it is added to the stage, so a test sets by
    // hand each flag that a step reads from the window.
    void onAddedToStage() override {}
};

// u_id is the decimal form of id and the code is the same for all, so heroes made here differ only
// in id and level, the two values the picks and triggers below are checked by.
std::shared_ptr<Hero> rosterHero(int id, int level) {
    auto h = std::make_shared<Hero>();
    h->id = id;
    h->u_id = std::to_string(id);
    h->code = "WhiteHorse";
    h->level = level;
    return h;
}

class GrowthStepsTest : public NewbieTestEnv {
protected:
    void SetUp() override {
        NewbieTestEnv::SetUp();
        WindowRegistry::set(R::WINDOW_STATUS_FIGHTFINISH, [] { return std::make_shared<Inert<FightFinish>>(); });
        WindowRegistry::set(R::WINDOW_STATUS_UpGrade, [] { return std::make_shared<Inert<UpGrade>>(); });
        // Both flags are static, so a value left by an earlier test would carry over into this one
        // without this reset.
        evolvable = true;
        loaded = true;
        // The factory reads evolvable and loaded when it builds a window. A test has to set them
        // before the tap that opens the window; a window that already stands keeps the values it
        // was built with.
        WindowRegistry::set(R::WINDOW_STATUS_HEROEVOLUTION, [] {
            auto w = std::make_shared<Inert<HeroEvolution>>();
            w->isCanClick = true;
            w->isCanEvolution = evolvable;
            w->isLoaderHero = loaded;
            return w;
        });
        WindowRegistry::set(R::WINDOW_STATUS_HEROEQUIP, [] { return std::make_shared<Inert<HeroEquip>>(); });
        // The state is captured by value because the factory runs long after the loop variable is
        // gone.
        for (int state : {R::WINDOW_STATUS_HOME, R::WINDOW_STATUS_SELECTUPGRADEHERO})
            WindowRegistry::set(state, [state] { return std::make_shared<UnbuiltWindow>(state, "stand-in"); });
        // The order matters: id 7 is first and id 3 second, so a pick of the first row gives 7 and
        // a pick of the hero at the cap gives 3.
        UserData::heroDatas.emplace(std::vector{rosterHero(7, 1), rosterHero(3, 1)});
        UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
        // Level type 1 is capped at level 30 and stored under key 1. The trigger test sets a hero
        // to level 30 to reach exactly this cap.
        auto cap = std::make_shared<HeroLevelTypeProperty>();
        cap->LevelType = 1;
        cap->LevelMax = 30;
        UserData::heroLevelTypeProperty->put(1, cap);
    }
    // The registry outlives the fixture, so factories left in it would still build inert windows
    // in later tests.
    void TearDown() override {
        WindowRegistry::reset();
        NewbieTestEnv::TearDown();
    }
    // Home is opened only when there is none; otherwise the two frames let the standing home
    // follow the new state. The state is written first so that a fresh home already finds it.
    void show(int state) {
        MainData::setWStatus(state);
        if (!home()) openHome();
        frames(2);
    }
    // With no overlay or no registered hole this gives {-1, -1, 0, 0}, which matches none of the
    // expected rectangles, so a missing hole fails the comparison instead of dereferencing
    // nothing.
    engine::Rect hole() const { return overlay() && overlay()->clickRect ? *overlay()->clickRect : engine::Rect{-1, -1, 0, 0}; }
    void expectHole(const engine::Rect& r) const {
        EXPECT_EQ(hole().x, r.x);
        EXPECT_EQ(hole().y, r.y);
        EXPECT_EQ(hole().width, r.width);
        EXPECT_EQ(hole().height, r.height);
    }
    // Looks the arrow up afresh at each call, because a sub-step may replace or remove it. Null
    // means there is no overlay, no child of that name, or a child of another class.
    std::shared_ptr<Arrow> pointer() const {
        return overlay() ? std::dynamic_pointer_cast<Arrow>(overlay()->getChildByName(R::NEWBIE_ARROW)) : nullptr;
    }
    // A missing box and a box without text both give an empty string, so a check against ""
    // accepts either.
    std::string explained() const {
        auto box = overlay() ? std::dynamic_pointer_cast<ExplainBox>(overlay()->getChildByName("newbie_explainBox")) : nullptr;
        return box ? box->text : "";
    }
    // Gives -1 when no mask is built, which keeps that case apart from a mask that stands with
    // alpha 0. Only the first part is read.
    float maskAlpha() const {
        return overlay() && !overlay()->maskParts().empty() ? overlay()->maskParts().front()->alpha() : -1;
    }
    // A finger down and up in the hole.
    void tapHole() {
        // The point is taken once, before the press, since the press itself can move or clear the
        // hole; the finger then lifts where it went down.
        const auto p = centre(hole());
        stage().press(p);
        stage().release(p);
        frames(2);
    }
    // The evolution window's own bead test, as the next one built will answer it.
    static inline bool evolvable = true;
    // Whether it has drawn its hero and beads when built.
    static inline bool loaded = true;
    // Null when no overlay stands or when it is of another class, so one call checks both that a
    // step is up and which one it is.
    template <class Step>
    std::shared_ptr<Step> step() const {
        return std::dynamic_pointer_cast<Step>(overlay());
    }
};

// One LevelUp object serves the whole walk: its sub-step number climbs from 1 to 4 while the
// windows change beneath it, and only an empty overlay() shows that the step has ended.
TEST_F(GrowthStepsTest, TheFirstUpgradeLeadsThroughTheResultTheUpgradeWindowAndTheSelector) {
    show(R::WINDOW_STATUS_FIGHTFINISH);
    raise(R::NEWBIE_LEVEL_UP);
    auto levelUp = step<LevelUp>();
    ASSERT_TRUE(levelUp);
    expectHole({30, 880, 130, 50});
    EXPECT_FLOAT_EQ(maskAlpha(), 0.3f);
    EXPECT_EQ(explained(), Misc::lang("guide_hero_levelup"));
    ASSERT_TRUE(pointer());
    EXPECT_EQ(pointer()->x(), 30);
    EXPECT_EQ(pointer()->y(), 855);
    // The width is kept because the expected x values derive from it. Centring over a hole is x +
    // (width - pw) / 2: for the hole at 34, 552 wide, a pointer 100 wide would stand at 34 + 226 =
    // 260.
    const float pw = pointer()->width();

    // Each sub-step's tap over another window does nothing.
    const struct {
        // The sub-step in force before the tap; a tap over rightWindow must raise it by one.
        int subStep;
        int wrongWindow, rightWindow;
        // The hole and pointer expected after the tap, so they belong to the following sub-step.
        engine::Rect next;
        float pointerX, pointerY;
    } subSteps[] = {
        {1, R::WINDOW_STATUS_HOME, R::WINDOW_STATUS_FIGHTFINISH, {231, 295, 178, 178}, 231 + pw - 89, 325},
        {2, R::WINDOW_STATUS_HOME, R::WINDOW_STATUS_UpGrade, {34, 235, 552, 124}, 34 + (552 - pw) / 2, 235},
    };
    for (const auto& s : subSteps) {
        SCOPED_TRACE(s.subStep);
        show(s.wrongWindow);
        tapHole();
        EXPECT_EQ(levelUp->subStep(), s.subStep);
        EXPECT_EQ(MainData::wStatus(), s.wrongWindow);
        show(s.rightWindow);
        // Press and release are kept apart so that the state between them can be checked: the step
        // moves on at touch-down, before any frame has run.
        stage().press(centre(hole()));
        // The next hole stands at once, before the next window is built.
        EXPECT_EQ(levelUp->subStep(), s.subStep + 1);
        expectHole(s.next);
        EXPECT_FLOAT_EQ(maskAlpha(), 0.3f);
        // hole() already gives the next hole here, so the finger lifts inside it. That lift must
        // not count as a tap there, or the following sub-step would be passed over.
        stage().release(centre(hole()));
        frames(2);
        ASSERT_TRUE(pointer());
        EXPECT_EQ(pointer()->x(), s.pointerX);
        EXPECT_EQ(pointer()->y(), s.pointerY);
        // The explanation belongs to the first sub-step only and has to be gone after its tap.
        EXPECT_EQ(explained(), "");
    }
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTUPGRADEHERO);
    EXPECT_TRUE(UpGrade::isSelectHero);

    // The selector's first row picks the roster's first hero, whatever the row shows; without a
    // roster it does nothing.
    auto roster = UserData::heroDatas;
    // The saved copy shares the same hero objects, so putting it back restores the roster as it
    // was. The sub-step has to stay at 3 meanwhile, which shows the tap was ignored and not half
    // done.
    UserData::heroDatas.reset();
    tapHole();
    EXPECT_EQ(levelUp->subStep(), 3);
    UserData::heroDatas = roster;
    tapHole();
    EXPECT_EQ(levelUp->subStep(), 4);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 7);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
    expectHole({340, 711, 242, 78});
    ASSERT_TRUE(pointer());
    // The pointer is laid out from x 380 while the hole starts at 340, so it stands 40 to the
    // right of the hole's middle. This differs from the centred pointers elsewhere in these tests.
    EXPECT_EQ(pointer()->x(), 380 + (242 - pw) / 2);
    EXPECT_EQ(pointer()->y(), 711);

    show(R::WINDOW_STATUS_HOME);
    tapHole();
    EXPECT_TRUE(step<LevelUp>()) << "the upgrade button over another window";
    show(R::WINDOW_STATUS_UpGrade);
    tapHole();
    EXPECT_EQ(overlay(), nullptr) << "the upgrade button ends the step, whatever the window answers";
}

TEST_F(GrowthStepsTest, TheFirstEvolutionPicksTheHeroAtTheCapAndEndsOnTheEvolveButton) {
    show(R::WINDOW_STATUS_UpGrade);
    // NewbieCheck::heroEvolution fills this in when it raises the step; here it is set by hand. Id
    // 3 is the roster's second hero, so the later pick cannot pass by taking the first.
    Evolution::heroID = 3;
    raise(R::NEWBIE_EVOLUTION);
    auto evolution = step<Evolution>();
    ASSERT_TRUE(evolution);
    expectHole({130, 173, 130, 48});
    EXPECT_FLOAT_EQ(maskAlpha(), 0.6f);
    EXPECT_EQ(explained(), Misc::lang("guide_evolution"));
    const float pw = pointer()->width();
    EXPECT_EQ(pointer()->x(), 130 + (130 - pw) / 2);

    // Sub-step 1: the evolution window directly; the mask is gone while it is built.
    stage().press(centre(hole()));
    // No frame has run since the press, so the new state is already written although the window
    // for it is not built yet.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
    EXPECT_TRUE(overlay()->maskParts().empty());
    EXPECT_FALSE(pointer());
    EXPECT_EQ(explained(), "");
    stage().release(centre(hole()));
    frames(2);
    // A fatal check, because the taps that follow make sense only from this sub-step on.
    ASSERT_EQ(evolution->subStep(), 2);
    expectHole({60, 289, 178, 178});
    EXPECT_FLOAT_EQ(maskAlpha(), 0.5f);
    EXPECT_EQ(pointer()->x(), 60 + (178 - pw) / 2);

    // Sub-step 2 acts only over the evolution window, and opens the selector once its lock is open.
    show(R::WINDOW_STATUS_HOME);
    tapHole();
    EXPECT_EQ(evolution->subStep(), 2);
    show(R::WINDOW_STATUS_HEROEVOLUTION);
    tapHole();
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTUPGRADEHERO);
    frames(2);
    ASSERT_EQ(evolution->subStep(), 3);
    expectHole({34, 235, 552, 96});
    // maskAlpha() would give -1 if no mask stood, so 0 proves that the bands exist.
    EXPECT_FLOAT_EQ(maskAlpha(), 0) << "invisible, still catching touches";

    // Sub-step 3 picks the hero that reached the cap, not the first row's.
    tapHole();
    // A pick of the first row would have given 7, as it does in the upgrade test.
    EXPECT_EQ(UserData::selectUpgradeHeroId, 3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
    frames(2);
    ASSERT_EQ(evolution->subStep(), 4);
    expectHole({200, 711, 242, 78});
    // evolvable is still true from SetUp, so the window built after the pick can evolve and the
    // hole goes to the evolve button, not to a bead slot.
    EXPECT_FALSE(evolution->missingBead);
    EXPECT_EQ(pointer()->x(), 200 + (242 - pw) / 2);
    tapHole();
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(GrowthStepsTest, AMissingBeadPointsAtTheFirstEmptySlotAndASubStepFourOffTheWindowWaits) {
    // Through sub-steps 1 to 3 to the evolution window of that bead test.
    const auto toSubStepFour = [this](bool canEvolve) -> std::shared_ptr<Evolution> {
        // The previous case left this false, and the first evolution window of each walk is meant
        // to be built with true.
        evolvable = true;
        show(R::WINDOW_STATUS_UpGrade);
        Evolution::heroID = 3;
        raise(R::NEWBIE_EVOLUTION);
        auto evolution = step<Evolution>();
        // The lambda returns a value, so a fatal ASSERT cannot be used inside it. A null step ends
        // the loop and is handed back for the caller to assert on.
        for (int sub = 1; evolution && sub <= 3; ++sub) {
            // The tap of sub-step 3 builds the evolution window a second time. Setting the flag
            // just before it gives that window the answer under test and leaves the earlier one as
            // it was.
            if (sub == 3) evolvable = canEvolve;
            tapHole();
            frames(2);
        }
        return evolution;
    };
    const struct {
        // One bead count for each slot, in order; the expected slot is the index of the first
        // zero. {1, 1, 0, 0, 1, 1} gives 2 even though slot 3 is empty too, and a list with no
        // beads gives 0.
        std::vector<int> counts;
        int slot;
    } cases[] = {{{1, 1, 0, 0, 1, 1}, 2}, {{0, 1, 1, 1, 1, 1}, 0}, {{1, 1, 1, 1, 1, 0}, 5}, {{}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // The list is shared static data, so beads of the previous case would otherwise stay in
        // front of the new ones.
        UserData::greenBuddhaBeads.clear();
        for (int n : c.counts) {
            auto bead = std::make_shared<BuddhaBeads>();
            bead->count = n;
            UserData::greenBuddhaBeads.push_back(bead);
        }
        // The window's beads arrive a few frames after it is built.
        loaded = false;
        auto evolution = toSubStepFour(false);
        ASSERT_TRUE(evolution);
        // Ten frames are far more than a walk needs between sub-steps, so a hole that ignored
        // isLoaderHero would show up by now.
        frames(10);
        EXPECT_FALSE(overlay()->clickRect) << "no hole until the window can tell a missing bead";
        // This cast is unchecked and relies on the factory from SetUp, which is still the one
        // registered for this state during the loop.
        auto window = std::static_pointer_cast<HeroEvolution>(home()->currentWindow);
        // The flag is set on the standing window; changing loaded now would reach only windows
        // built later.
        window->isLoaderHero = true;
        frames(2);
        ASSERT_EQ(evolution->subStep(), 4);
        EXPECT_TRUE(evolution->missingBead);
        EXPECT_EQ(evolution->vitIndex, c.slot);
        // The x comes from the window's own slot layout, so the expected hole follows it if the
        // slots move.
        expectHole({HeroEvolution::itemSlotX(c.slot), 606, 86, 86});
        EXPECT_EQ(explained(), Misc::lang("guide_evolution_lack"));
        tapHole();
        // The tap also clears the overlay for the next case, since a new step is dropped while one
        // stands.
        EXPECT_EQ(overlay(), nullptr);
    }
    // Sub-step 4 reached over another window leaves only the skip button.
    WindowRegistry::set(R::WINDOW_STATUS_SELECTUPGRADEHERO, [] {
        // The selector's row leads to the evolution window; here another window answers instead.
        WindowRegistry::set(R::WINDOW_STATUS_HEROEVOLUTION,
                            [] { return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_HEROEVOLUTION, "stand-in"); });
        // The swap happens when the selector is built, after sub-steps 1 and 2 have used the inert
        // evolution window. Made any earlier it would hold the walk at sub-step 2, which acts only
        // over the real class.
        return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_SELECTUPGRADEHERO, "stand-in");
    });
    auto evolution = toSubStepFour(true);
    ASSERT_TRUE(evolution);
    EXPECT_EQ(evolution->subStep(), 4);
    EXPECT_FALSE(overlay()->clickRect);
    EXPECT_TRUE(overlay()->maskParts().empty());
    EXPECT_TRUE(overlay()->outBtn);
}

TEST_F(GrowthStepsTest, TheQuickDressStepWatchesTheWindowsAndEndsOnTheQuickDressButton) {
    show(R::WINDOW_STATUS_FIGHTFINISH);
    raise(R::NEWBIE_EQUIP);
    auto equip = step<NewbieEquip>();
    ASSERT_TRUE(equip);
    EXPECT_TRUE(overlay()->maskParts().empty()) << "the result window stays usable";
    EXPECT_EQ(explained(), Misc::lang("guide_equip"));
    EXPECT_EQ(equip->state, 1);

    // The first touch anywhere starts the guide.
    stage().tap({300, 500});
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
    frames(2);
    ASSERT_EQ(equip->state, 2);
    expectHole({52, 290, 192, 192});
    EXPECT_FLOAT_EQ(maskAlpha(), 0.5f);
    // Without this quad the step gets no tap of its own from the hole, so it has to notice
    // progress by the window that stands.
    EXPECT_FALSE(overlay()->holeQuad()) << "taps in the hole reach the window";
    EXPECT_EQ(explained(), Misc::lang("guide_equip_select_hero"));
    const float pw = pointer()->width();
    EXPECT_EQ(pointer()->x(), 52 + (192 - pw) / 2);

    // Leaving the equipment window by any control moves it on; coming back, to the button.
    show(R::WINDOW_STATUS_HOME);
    // No tap was made: the change of window alone takes the step from 2 to 3, and the return below
    // takes it from 3 to 4, within the two frames that show() runs.
    EXPECT_EQ(equip->state, 3);
    expectHole({34, 235, 552, 96});
    EXPECT_EQ(explained(), Misc::lang("guide_equip_click_hero"));
    show(R::WINDOW_STATUS_HEROEQUIP);
    EXPECT_EQ(equip->state, 4);
    expectHole({13, 719, 182, 60});
    EXPECT_EQ(explained(), Misc::lang("guide_equip_click_dress"));
    // Shared pointers compare by address, and holding this one keeps the old arrow alive, so a
    // rebuilt arrow could not pass for it by reusing its memory.
    auto hint = pointer();
    frames(30);
    EXPECT_EQ(pointer(), hint) << "built once, it stays";
    // The inert window has no controls, so this tap hits the hole but no button.
    stage().tap(centre(hole()));
    EXPECT_TRUE(step<NewbieEquip>()) << "only the quick-dress button ends it";

    // The quad fills the hole exactly and carries the name of the quick-dress button. Before it
    // was added the same hole did not end the step.
    auto button = engine::Quad::create(182, 60, 0x808080);
    button->setName(std::string(HeroEquip::kQuickDress));
    button->setPosition(13, 719);
    home()->currentWindow->container->addChild(button);
    // Touch-down alone ends the step; (100, 740) lies within 13 to 195 across and 719 to 779 down.
    stage().press({100, 740});
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(GrowthStepsTest, TheGrowthTriggersHoldOnlyForAFirstTime) {
    UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
    const struct {
        const char* what;
        // The three stocks go into the warehouse and the level to the roster's second hero. The
        // first stays at level 1, so the last row fails if the check looks only at the first hero.
        int exp, peento1, phoenix1, level;
        bool raised;
    } levelUps[] = {
        {"experience in the warehouse", 100, 0, 0, 1, true},
        {"a peach", 0, 1, 0, 1, true},
        {"only phoenixes", 0, 0, 3, 1, false},
        {"a hero above level 1", 100, 0, 0, 2, false},
    };
    for (const auto& c : levelUps) {
        SCOPED_TRACE(c.what);
        UserData::userWarehouseDatas->exp = c.exp;
        UserData::userWarehouseDatas->peento1 = c.peento1;
        UserData::userWarehouseDatas->phoenix1 = c.phoenix1;
        (*UserData::heroDatas)[1]->level = c.level;
        // No frames run in this test, so nothing takes the written type away. It is cleared by
        // hand, or the result of one row would pass for that of the next.
        MainData::newbieType = 0;
        NewbieCheck::levelUp();
        EXPECT_EQ(MainData::newbieType == R::NEWBIE_LEVEL_UP, c.raised);
    }
    // The hero goes back to level 1 as well, which leaves the missing warehouse as the only reason
    // for not raising the step.
    UserData::userWarehouseDatas.reset();
    (*UserData::heroDatas)[1]->level = 1;
    MainData::newbieType = 0;
    NewbieCheck::levelUp();
    EXPECT_EQ(MainData::newbieType, 0) << "no warehouse counts";

    // The first hero at the quality-1 cap raises step 12; a second one at the cap does not.
    (*UserData::heroDatas)[1]->level = 30;
    // Hero 3 is now at 30, the cap set up for level type 1, while hero 7 is still at level 1.
    NewbieCheck::heroEvolution(3);
    EXPECT_EQ(MainData::newbieType, R::NEWBIE_EVOLUTION);
    EXPECT_EQ(Evolution::heroID, 3);
    MainData::newbieType = 0;
    // Hero 7 is at level 1, below the cap, so asking for it raises nothing.
    NewbieCheck::heroEvolution(7);
    EXPECT_EQ(MainData::newbieType, 0);
    (*UserData::heroDatas)[0]->level = 30;
    // The same call that raised the step before no longer does, because hero 7 has reached 30 too
    // and the first time is over.
    NewbieCheck::heroEvolution(3);
    EXPECT_EQ(MainData::newbieType, 0);

    // Quick dress: a bag of at most one kind and nobody dressed.
    NewbieCheck::takeEquip();
    EXPECT_EQ(MainData::newbieType, R::NEWBIE_EQUIP);
    MainData::newbieType = 0;
    (*UserData::heroDatas)[0]->equipHat = std::make_shared<EquipModel>();
    // One piece on one hero is enough to count as dressed, although the other hero wears nothing.
    NewbieCheck::takeEquip();
    EXPECT_EQ(MainData::newbieType, 0);
    // Each check has to cope with an absent roster, so all three are called before the single
    // comparison.
    UserData::heroDatas.reset();
    NewbieCheck::takeEquip();
    NewbieCheck::levelUp();
    NewbieCheck::heroEvolution(3);
    EXPECT_EQ(MainData::newbieType, 0) << "no roster loaded";
}

}  // namespace
