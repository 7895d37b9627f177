/*
 * Checks how a hero's six equipment slots are planned, shown and sent to the server. The first
 * group calls HeroEquip's static functions on a small equipment table; the second opens the window
 * on a test bench, taps it and plays the server by completing the captured hero_equip requests.
 * The window's plan lives in statics: equipCodeArr has one code per slot from left to right,
 * heroId tells whose plan it is, and selectEquipCode with currentSelectEquipType brings one pick
 * back from the bag. They outlive a window, so what is set before it is built decides what it
 * shows. The hero and the bag counts change once an answer with ret 0 arrives.
 */
#include "ui/screens/homescreen/heroes/HeroEquip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "support/MissionTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "utils/LangManager.h"

namespace {

using testing_support::heldCount;
using testing_support::requestParams;
using testing_support::requestsFor;
using Codes = std::array<std::string, 6>;

// ---------------------------------------------------------------- rules without a window

TEST(HeroEquipRules, TheSlotOfATouchIsItsStageXCutTowardZero) {
    // The cases fit (x - 26) / 100, cut to a whole number and held at 5: 125.9 gives 0.999 and so
    // slot 0, 126 gives 1, and 639 gives 6.13 but stays on the last slot. An x of 0 gives -0.26,
    // which becomes 0 when cut toward zero; rounding down would make it -1.
    const struct {
        float x;
        int slot;
    } cases[] = {{26, 0},  {60, 0},  {112, 0}, {125.9f, 0}, {126, 1}, {212, 1}, {226, 2},
                 {326, 3}, {426, 4}, {526, 5}, {612, 5},    {639, 5}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(HeroEquip::slotAt(c.x), c.slot) << c.x;
}

TEST(HeroEquipRules, ScreenPositionsAndEquipTypesConvertBothWays) {
    // Positions count from 1 while the plan array counts from 0: type 2, the robe, is position 5
    // and therefore index 4 of equipCodeArr.
    const int types[] = {1, 4, 6, 5, 2, 3};
    for (int position = 1; position <= 6; ++position) {
        EXPECT_EQ(HeroEquip::getEqupType(position), types[position - 1]);
        EXPECT_EQ(HeroEquip::getEqupCode(types[position - 1]), position);
    }
    // Both directions answer 0 for a value outside 1 to 6, so 0 can be told apart from a real
    // position or type.
    for (int other : {0, 7, -1}) {
        EXPECT_EQ(HeroEquip::getEqupType(other), 0);
        EXPECT_EQ(HeroEquip::getEqupCode(other), 0);
    }
}

// The bonus and quick-dress rules read a static table and a static bag. Both are released after
// each test and the table is installed again before the next, so a test may overwrite records
// without touching its neighbours.
class HeroEquipRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::installEquipTable();
        UserData::userEquip.reset();
    }
    void TearDown() override {
        UserData::userEquip.reset();
        EquipData::equipBaseDatas.reset();
    }
    // Hands out the table's own record, so a value written through it is what setHeroEquipBuff
    // finds under that code.
    static std::shared_ptr<EquipModel> record(const std::string& code) { return EquipData::equipBaseDatas->get(code); }
};

TEST_F(HeroEquipRulesTest, TheBonusSumsCutHealthDamageAndShotsAtEachAddition) {
    Hero h;
    h.healthTotal = 1000;
    h.damageTotal = 333;
    h.oldArmor = 0.2;
    h.num_shots = 1;
    record("Sword")->damage = 0.5;     // 166.5
    record("Skirt")->damage = 0.5;     // 166.5: 332 in all, not 333
    record("Skirt")->health = 0.15;    // 150
    record("Kam")->health = 40;        // 1 and above: the amount itself
    record("Kam")->armor = 0.05;       // of oldArmor: 0.01
    record("Cloud")->armor = 0.02;     // never worn here
    record("Cymbals")->num_shots = 2;  // 2
    record("Cymbals")->healthRecovery = 0.1;
    record("Leather")->damage = -3;    // only values above 0 count
    const auto sums = HeroEquip::setHeroEquipBuff(h, {"Sword", "", "Cymbals", "", "Skirt", "Kam"});
    EXPECT_EQ(sums.damage, 332);
    EXPECT_EQ(sums.health, 190);
    EXPECT_DOUBLE_EQ(sums.armor, 0.01);
    EXPECT_EQ(sums.num_shots, 2);
    EXPECT_DOUBLE_EQ(sums.healthRecovery, 0.1);
    // Leather's -3 is passed over instead of being subtracted, and a code that the table does not
    // hold adds nothing.
    const auto none = HeroEquip::setHeroEquipBuff(h, {"", "", "", "", "Leather", "Unknown"});
    EXPECT_EQ(none.damage, 0);
    EXPECT_EQ(none.health, 0);
}

TEST_F(HeroEquipRulesTest, QuickDressTakesTheBestAllowedSparePieceOfEachSlot) {
    using testing_support::Held;
    struct Case {
        const char* name;
        int quality;
        std::string career;
        std::vector<Held> bag;
        Codes expected;
    };
    // The last number of a bag entry is its count of spares. In the first case Skirt takes the
    // robe slot although two Leathers are held, so the count matters only as being above 0;
    // quality decides between pieces.
    const Case cases[] = {
        {"highest quality first, none above the hero's", 2, "warrior",
         {{1, "Eyebrow", 1}, {2, "Sword", 1}, {3, "Pestle", 1}, {4, "Leather", 2}, {5, "Skirt", 1}},
         {"Sword", "", "", "", "Skirt", ""}},
        {"a golden hero with only a white spare", 6, "warrior", {{1, "Eyebrow", 1}, {2, "Bar", 0}},
         {"Eyebrow", "", "", "", "", ""}},
        {"no spare counts at 0", 3, "warrior", {{1, "Sword", 0}, {2, "Kam", 0}}, {"", "", "", "", "", ""}},
        {"only pieces above the hero's quality", 1, "warrior", {{1, "Sword", 1}, {2, "Cloud", 3}},
         {"", "", "", "", "", ""}},
        {"a doctor: no weapon, nothing that hurts or holds", 3, "doctor",
         {{1, "Eyebrow", 1}, {2, "Cymbals", 1}, {3, "Leather", 1}, {4, "Kam", 1}},
         {"", "", "", "", "Leather", "Kam"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::setBag(c.bag);
        Hero h;
        h.level_type = c.quality;
        h.charType = c.career;
        EXPECT_EQ(HeroEquip::quickDressCodes(h), c.expected);
    }
}

// ---------------------------------------------------------------- the window

class HeroEquipTest : public testing_support::MissionTestEnv {
protected:
    void SetUp() override {
        MissionTestEnv::SetUp();
        CharacterBaseData::initCharacter();
        HeroData::setPubData();
        testing_support::installEquipTable();
        UserData::heroDatas.emplace();
        // Later count checks start from these numbers: two Swords, one Eyebrow, one Leather. There
        // is no shield among them, which gives the tests a slot whose way to the bag is refused.
        testing_support::setBag({{1, "Eyebrow", 1}, {2, "Sword", 2}, {3, "Leather", 1}, {4, "Pestle", 1},
                                 {5, "Skirt", 1}, {6, "Kam", 0}});
    }
    void TearDown() override {
        MainData::isTimeDelayed = false;
        MissionTestEnv::TearDown();
    }

    // Works on a clone, so the shared template hero keeps its values. The worn pieces come from
    // the table and not from the bag, so the bag counts stay as set: taking off a worn Eyebrow
    // later raises its count from 1 to 2. The hero is both stored in the roster and returned,
    // which lets a test see what an answer did to it.
    std::shared_ptr<Hero> addHero(const std::string& code, int id, int quality, const std::vector<std::string>& wears = {},
                                  const std::string& career = "") {
        auto h = HeroData::pubHeros.get(code)->clone();
        h->id = id;
        h->u_id = std::to_string(id);
        h->use_count = -1;
        h->level = 4;
        h->level_type = quality;
        if (!career.empty()) h->charType = career;
        for (const auto& w : wears) h->takeEquip(EquipData::equipBaseDatas->get(w));
        Misc::setHeroEquipArr(*h);
        UserData::heroDatas->push_back(h);
        return h;
    }
    // A test that wants a ready-made plan has to put it and HeroEquip::heroId in place before this
    // call, since the window reads them while it is built. Callers assert the result because it is
    // null when the window did not come up.
    std::shared_ptr<HeroEquip> openWindow(int heroId) {
        // The window shown before leaves first: its way out clears the hero choice.
        closeHome();
        UserData::selectUpgradeHeroId = heroId;
        MainData::setWStatus(R::WINDOW_STATUS_HEROEQUIP);
        openHome();
        seconds(0.3);
        return window<HeroEquip>();
    }
    // The window state switches on the next frames, as the home screen does it.
    void switchTo(int state) {
        MainData::setWStatus(state);
        seconds(0.3);
    }
    // dx is the distance from the slot's left edge. With the slot steps checked above, the default
    // on slot 1 touches x = 26 + 100 + 40 = 166.
    void tapSlot(int slot, float dx = 40) {
        stage().tap({HeroEquip::kSlotX + HeroEquip::kSlotDx * static_cast<float>(slot) + dx, HeroEquip::headBgY + 40});
        frames(2);
    }
    // A failed assertion here leaves only this helper, not the calling test, so the missing button
    // is reported by name and the later checks still run.
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(2);
    }
    bool showsHint(std::string_view key) { return testing_support::showsText(stage().stage(), LangManager::lang(key)); }
    std::vector<engine::HttpFakeClient::Request> sent() { return requestsFor(http(), "hero_equip"); }
    // The ids parameter joins six codes with commas and leaves empty slots blank, so a code's
    // place tells its slot. at() throws if fewer requests were sent than the test expects.
    std::string sentIds(size_t i) { return requestParams(sent().at(i))["ids"]; }
    // Completes the newest request. The list is checked first because back() on an empty vector is
    // undefined.
    void answer(const std::string& body) {
        const auto requests = sent();
        ASSERT_FALSE(requests.empty());
        ASSERT_TRUE(http().complete(requests.back().id, body));
        frames(2);
    }
    static std::string text(const std::shared_ptr<engine::TextField>& field) { return field ? field->text() : "<none>"; }
    // Registers a stand-in so a state the case leaves for opens nothing of its own.
    void standIn(int state) {
        WindowRegistry::set(state, [state] { return std::make_shared<UnbuiltWindow>(state, "StandIn"); });
    }
};

TEST_F(HeroEquipTest, WithoutAHeroTheFrameBlinksTheSlotsHaveNoTextsAndEveryActionAsksForAHero) {
    auto w = openWindow(0);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->hero);
    EXPECT_TRUE(stage().find("bg_headbigwhite"));
    EXPECT_TRUE(stage().find("tx_dianjixuanzeyingxiong"));
    for (const auto& t : w->slotTexts()) EXPECT_FALSE(t);
    EXPECT_TRUE(w->isCanClick);
    screenshot("heroequip/no_hero.png");
    for (const char* button : {"tx_puton", "tx_putonfast", "tx_putout"}) {
        SCOPED_TRACE(button);
        seconds(2);
        tap(button);
        EXPECT_TRUE(showsHint("please_select_hero"));
    }
    seconds(2);
    tapSlot(0);
    EXPECT_TRUE(showsHint("please_select_hero"));
    // The refusals must come before anything is sent or the latch is taken. A latch left on by one
    // button would swallow the tap on the next.
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(HeroEquipTest, UntilTheTaskListIsLoadedPutOnTakeOffAndTheFrameDoNothing) {
    // The list is made absent before the window is built, which keeps isCanClick false. The taps
    // then end so early that not even the hint about the missing hero appears.
    UserData::taskDatas.reset();
    auto w = openWindow(0);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isCanClick);
    seconds(2);
    tap("tx_puton");
    tap("tx_putout");
    EXPECT_FALSE(showsHint("please_select_hero"));
    tap("bg_headbigwhite");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
}

TEST_F(HeroEquipTest, AnIdThatNamesNoRosterHeroShowsTheFrameThatLeadsToThePicker) {
    standIn(R::WINDOW_STATUS_SELECTUPGRADEHERO);
    // The roster is empty here, so 99 cannot be found. A stale id is treated like no choice at
    // all, and the frame still leads to the picker, with whichWindow marking the choice as one for
    // equipment.
    auto w = openWindow(99);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->hero);
    tap("bg_headbigwhite");
    seconds(0.3);
    EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_SELECTUPGRADEHERO);
    EXPECT_EQ(SelectUpgradeHero::whichWindow, SelectUpgradeHero::kForEquip);
}

TEST_F(HeroEquipTest, TheStatsPanelAndTheBonusFiguresOfThePlannedSet) {
    auto h = addHero("SonGoku", 7, 2, {"Sword"});
    EquipData::equipBaseDatas->get("Skirt")->health = 0.1;
    EquipData::equipBaseDatas->get("Skirt")->healthRecovery = 0.05;
    EquipData::equipBaseDatas->get("Sword")->damage = 0.5;
    // The plan as the bag's pick leaves it: Skirt for the robe slot.
    HeroEquip::heroId = 7;
    // heroId already equals the id opened below, so the window keeps this plan instead of loading
    // the worn set. Type 2 is position 5, which is why Skirt lands at index 4.
    HeroEquip::equipCodeArr = {"Sword", "", "", "", "", ""};
    HeroEquip::selectEquipCode = "Skirt";
    UserData::currentSelectEquipType = 2;
    auto w = openWindow(7);
    ASSERT_TRUE(w && w->hero);
    EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"Sword", "", "", "", "Skirt", ""}));
    const auto& s = w->statTexts();
    EXPECT_EQ(text(s[0]), std::to_string(h->level));
    EXPECT_EQ(text(s[1]), std::to_string(h->health));
    EXPECT_EQ(text(s[2]), std::to_string(h->leadership));
    EXPECT_EQ(text(s[3]), std::to_string(h->damage));
    // The panel's armour is a percentage reckoned from base_armor and damage together, so it
    // depends on the damage figure too.
    EXPECT_EQ(text(s[4]), std::to_string(Misc::reckonHeroArmor(h->base_armor, h->damage)) + "%");
    EXPECT_EQ(text(s[5]), std::to_string(h->num_shots));
    const auto& b = w->bonusTexts();
    // The health and damage bonuses are shares of healthTotal and damageTotal, while recovery is a
    // share of health. Each is cut to a whole number, and a bonus of zero leaves its field empty
    // instead of showing "+0".
    EXPECT_EQ(text(b[0]), "+" + std::to_string(static_cast<int>(h->healthTotal * 0.1)));
    EXPECT_EQ(text(b[1]), "+" + std::to_string(static_cast<int>(h->damageTotal * 0.5)));
    EXPECT_EQ(text(b[2]), "");  // no armour in the plan
    EXPECT_EQ(text(b[3]), "");
    EXPECT_EQ(text(b[4]), "+" + std::to_string(static_cast<int>(h->health * 0.05)));
    EXPECT_TRUE(w->slotIcons()[0]);
    EXPECT_TRUE(w->slotIcons()[4]);
    EXPECT_FALSE(w->slotIcons()[1]);
    // Green tells that the bag holds a spare for the slot, even though a Sword is already in it.
    // With no spare shield, the next slot gets the other words and yellow.
    EXPECT_EQ(text(w->slotTexts()[0]), "可装备");
    EXPECT_EQ(w->slotTexts()[0]->colour(), R::FONT_COLOR_GREEN);
    EXPECT_EQ(text(w->slotTexts()[1]), "无装备");
    EXPECT_EQ(w->slotTexts()[1]->colour(), R::FONT_COLOR_YELLOW);
    EXPECT_TRUE(stage().find("SonGoku"));
    screenshot("heroequip/hero_with_plan.png");
}

TEST_F(HeroEquipTest, ASlotIsFoundByTheTouchsXAndOpensTheBagWithTheWornPiece) {
    standIn(R::WINDOW_STATUS_EQUIPBAG);
    addHero("SonGoku", 7, 2, {"Sword"});
    // These touches fall just inside the left edge, in the middle and just inside the right edge
    // of a slot icon 86 wide: x 26.5, 69 and 111.5 for slot 0.
    for (float dx : {0.5f, 43.f, 85.5f}) {
        SCOPED_TRACE(dx);
        openWindow(7);
        tapSlot(0, dx);
        EXPECT_EQ(UserData::currentSelectEquipType, 1);
        // A tap that opens the bag writes -1 here; the refused slots further down leave the value
        // at 0.
        EXPECT_EQ(UserData::selectEquip, -1);
        EXPECT_EQ(HeroEquip::selectEquipCode, "Sword");
        seconds(0.3);
        EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_EQUIPBAG);
        // The way from the bag back to the hero keeps it.
        EXPECT_EQ(UserData::selectUpgradeHeroId, 7);
        // Set back to 0 so that the next round, and the shield checks after the loop, show whether
        // the tap itself wrote the value.
        UserData::selectEquip = 0;
    }
    // The shield slot (x 126 to 212): no spare shield in the bag, so no way to the bag.
    for (float dx : {0.5f, 85.5f}) {
        SCOPED_TRACE(dx);
        openWindow(7);
        seconds(2);
        tapSlot(1, dx);
        // The type is stored before the bag is searched for a spare, so it changes even though the
        // window stays.
        EXPECT_EQ(UserData::currentSelectEquipType, 4);
        EXPECT_TRUE(showsHint("not_shield"));
        EXPECT_EQ(UserData::selectEquip, 0);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
    }
    // The robe slot of a hero that wears nothing there: the pick starts empty.
    openWindow(7);
    tapSlot(4);
    EXPECT_EQ(UserData::currentSelectEquipType, 2);
    // The pick is present but empty, which is not the same as the unset pick that leaving by other
    // ways produces.
    EXPECT_EQ(HeroEquip::selectEquipCode, "");
}

TEST_F(HeroEquipTest, ADoctorsWeaponSlotCannotBeOpened) {
    addHero("SonGoku", 7, 2, {}, "doctor");
    auto w = openWindow(7);
    ASSERT_TRUE(w);
    // The words follow the career and the colour follows the bag, so a slot can read as barred and
    // still be green.
    EXPECT_EQ(text(w->slotTexts()[0]), "不可装备");
    EXPECT_EQ(w->slotTexts()[0]->colour(), R::FONT_COLOR_GREEN);  // the bag holds spare weapons
    tapSlot(0);
    EXPECT_TRUE(showsHint("doctor_limit_equip"));
    EXPECT_EQ(UserData::selectEquip, 0);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
}

TEST_F(HeroEquipTest, PutOnSendsThePlanAndMirrorsTheAcceptedSet) {
    auto h = addHero("SonGoku", 7, 2, {"Eyebrow"});
    auto w = openWindow(7);
    ASSERT_TRUE(w);
    // Nothing changed yet.
    tap("tx_puton");
    // The window loads the worn set as its first plan, so plan and hero agree until a pick is made
    // and there is nothing to send.
    EXPECT_TRUE(showsHint("not_equip_select"));
    EXPECT_TRUE(sent().empty());
    // Picks of two slots, as two trips to the bag leave them.
    HeroEquip::equipCodeArr[0] = "Sword";
    HeroEquip::equipCodeArr[4] = "Leather";
    seconds(2);
    tap("tx_puton");
    // The first tap takes the latch, so this second one is dropped while the answer is pending.
    tap("tx_puton");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(requestParams(sent()[0])["hero"], "7");
    EXPECT_EQ(sentIds(0), "Sword,,,,Leather,");
    EXPECT_TRUE(MainData::isTimeDelayed);
    // A success without data completes like any other.
    answer(R"({"ret":0})");
    EXPECT_TRUE(showsHint("dress_success"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(w->isDress);
    EXPECT_EQ(HeroEquip::getHeroEquipCode(*h), (Codes{"Sword", "", "", "", "Leather", ""}));
    // The answer carried no data, so the client settles the bag from its own plan: the replaced
    // Eyebrow returns, 1 + 1 = 2, Sword goes to 2 - 1 = 1 and Leather to 1 - 1 = 0.
    EXPECT_EQ(heldCount("Eyebrow"), 2);
    EXPECT_EQ(heldCount("Sword"), 1);
    EXPECT_EQ(heldCount("Leather"), 0);
    EXPECT_EQ(text(w->statTexts()[3]), std::to_string(h->damage));
    // The same plan again changes nothing.
    seconds(2);
    tap("tx_puton");
    EXPECT_TRUE(showsHint("not_equip_select"));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(HeroEquipTest, OnlyAPlanThatPutsAPieceOnRaisesTheEquipTask) {
    addHero("SonGoku", 7, 2, {"Eyebrow", "Leather"});
    auto w = openWindow(7);
    ASSERT_TRUE(w);
    // Emptied once the window is open, so that a code found later comes from the steps below and
    // not from opening it.
    MainData::taskCode.clear();
    // Leaving the worn armour out of the plan takes it off: the server counts no equipment put on.
    HeroEquip::equipCodeArr[4] = "";
    seconds(2);
    tap("tx_puton");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sentIds(0), "Eyebrow,,,,,");
    answer(R"({"ret":0})");
    // The plan just sent still held the Eyebrow, so a filled slot alone does not raise the task.
    // What counts is a piece in a slot that did not wear it before.
    EXPECT_EQ(MainData::taskCode, "");
    // A piece in a slot that did not wear it.
    HeroEquip::equipCodeArr[4] = "Leather";
    seconds(2);
    tap("tx_puton");
    ASSERT_EQ(sent().size(), 2u);
    answer(R"({"ret":0})");
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_EQUIP);
}

TEST_F(HeroEquipTest, TakeOffEmptiesEverySlotOrOnlyThePlan) {
    auto h = addHero("SonGoku", 7, 2, {"Eyebrow", "Leather"});
    auto w = openWindow(7);
    ASSERT_TRUE(w);
    tap("tx_putout");
    tap("tx_putout");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sentIds(0), ",,,,,");
    // The icons go at the tap, before the server has answered.
    for (const auto& icon : w->slotIcons()) EXPECT_FALSE(icon);
    // This success carries an empty data object where other tests send none; both forms have to
    // complete in the same way.
    answer(R"({"ret":0,"data":{}})");
    EXPECT_TRUE(showsHint("drop_success"));
    EXPECT_FALSE(Misc::heroHaveEquip(*h));
    EXPECT_EQ(heldCount("Eyebrow"), 2);
    EXPECT_EQ(heldCount("Leather"), 2);
    seconds(2);
    tap("tx_putout");
    EXPECT_TRUE(showsHint("not_equip_dress"));
    // Picks on a hero that wears nothing: only the plan goes, with no request.
    HeroEquip::equipCodeArr[0] = "Sword";
    seconds(2);
    tap("tx_putout");
    // The hero is bare, so there is nothing for the server to take off. The latch must stay free
    // as well, because no answer will come to release it.
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(HeroEquip::equipCodeArr, Codes{});
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(HeroEquipTest, QuickDressAnswersOrSendsTheBestSet) {
    struct Case {
        const char* name;
        int quality;
        std::string career;
        std::vector<std::string> wears;
        std::vector<testing_support::Held> bag;
        std::string hint;  // "" when a request goes
        std::string ids;
    };
    // Quick dress weighs the spares in the bag and not the worn pieces. In the first case Bar has
    // count 0, so the Eyebrow is the best weapon and replaces the worn Bar. In the second, no slot
    // finds a piece, so a hint appears and the worn Eyebrow stays. In the fourth, one slot is
    // filled, so the request goes out and its blank weapon slot takes the Sword off.
    const Case cases[] = {
        {"a golden piece worn, only a white spare: they swap", 6, "", {"Bar"}, {{1, "Eyebrow", 1}, {2, "Bar", 0}}, "",
         "Eyebrow,,,,,"},
        {"no qualifying spare for any slot", 1, "", {"Eyebrow"}, {{1, "Sword", 1}, {2, "Eyebrow", 0}},
         "not_enough_equip", ""},
        {"the best is worn already", 2, "", {"Sword", "Skirt"}, {{1, "Sword", 1}, {2, "Skirt", 1}, {3, "Eyebrow", 1}},
         "dress_strong_equip", ""},
        {"a worn piece with no spare of its type goes off", 2, "", {"Sword"}, {{1, "Leather", 1}}, "",
         ",,,,Leather,"},
        {"a doctor takes its weapon off and skips what holds", 3, "doctor", {"Eyebrow"},
         {{1, "Eyebrow", 1}, {2, "Cymbals", 1}, {3, "Skirt", 1}}, "", ",,,,Skirt,"},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::setBag(c.bag);
        // Heroes of earlier cases stay in the roster and the window finds its hero by id, so each
        // case needs a new one.
        ++id;
        addHero("SonGoku", id, c.quality, c.wears, c.career);
        // Requests pile up over the cases. The new one is therefore counted from here and sits at
        // index "before".
        const size_t before = sent().size();
        auto w = openWindow(id);
        ASSERT_TRUE(w);
        seconds(2);
        tap("tx_putonfast");
        if (!c.hint.empty()) {
            EXPECT_TRUE(showsHint(c.hint));
            EXPECT_EQ(sent().size(), before);
            EXPECT_FALSE(MainData::isTimeDelayed);
            continue;
        }
        tap("tx_putonfast");
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sentIds(before), c.ids);
        answer(R"({"ret":0})");
        EXPECT_TRUE(showsHint("dress_success"));
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
}

TEST_F(HeroEquipTest, ARefusedAnswerLeavesTheHeroAsItWasAndTheWindowFree) {
    auto h = addHero("SonGoku", 7, 2, {"Eyebrow"});
    auto w = openWindow(7);
    ASSERT_TRUE(w);
    tap("tx_putonfast");
    ASSERT_EQ(sent().size(), 1u);
    answer(R"({"ret":110,"msg":"error_para"})");
    // The root's warning handler frees the latch; it is not listening on this bench (the loopback
    // tests run it).
    MainData::isTimeDelayed = false;
    closeDialogs();
    EXPECT_EQ(HeroEquip::getHeroEquipCode(*h), (Codes{"Eyebrow", "", "", "", "", ""}));
    EXPECT_EQ(heldCount("Sword"), 2);
    // The refusal leaves the plan and its icons as they were asked for, which is why Put On can
    // send the same set again right away.
    EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"Sword", "", "", "", "Skirt", ""}));
    EXPECT_TRUE(w->slotIcons()[4]);
    tap("tx_puton");
    EXPECT_EQ(sent().size(), 2u);
    // The second request gets no answer, so the latch is freed by hand to let the next tap
    // through. Take Off still has something to send because the hero kept its Eyebrow.
    MainData::isTimeDelayed = false;
    tap("tx_putout");
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(HeroEquipTest, AnAnswerAfterLeavingStillMirrorsTheSetAndFreesTheLatch) {
    standIn(R::WINDOW_STATUS_HOME);
    auto h = addHero("SonGoku", 7, 2, {"Eyebrow"});
    // The returned window is not held, so the test does not keep it alive. The answer has to be
    // handled without it.
    openWindow(7);
    tap("tx_putout");
    switchTo(R::WINDOW_STATUS_HOME);
    answer(R"({"ret":0})");
    EXPECT_FALSE(Misc::heroHaveEquip(*h));
    EXPECT_EQ(heldCount("Eyebrow"), 2);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// Every way out, through the real window switch: what survives for the next build.
TEST_F(HeroEquipTest, TheStaticsFollowTheWayOut) {
    addHero("SonGoku", 7, 2, {"Eyebrow"});
    // heroAfter is the choice in UserData and heroIdAfter the owner of the plan in HeroEquip. They
    // part on the bag's tab, where the choice is cleared but the owner stays 7.
    struct Exit {
        const char* name;
        std::string tapped;  // "" for the weapon slot
        int next;
        int heroAfter;
        int heroIdAfter;
        bool planKept;
        bool pickKept;
    };
    const Exit exits[] = {
        {"to the bag from a slot", "", R::WINDOW_STATUS_EQUIPBAG, 7, 7, true, true},
        {"to the bag by its tab", "tx_beibao", R::WINDOW_STATUS_EQUIPBAG, 0, 7, false,
         false},
        {"to the picker", "SonGoku", R::WINDOW_STATUS_SELECTUPGRADEHERO, 0, -1, true,
         false},
        {"back", "tx_back", R::WINDOW_STATUS_HOME, 0, -1, false, false},
        {"the strengthen tab", "tx_qianghua", R::WINDOW_STATUS_EQUIPJOIN, 0, -1,
         false, false},
        {"the fragments tab", "tx_suipian", R::STATE_EQUIPMATERIAL, 0, -1, false,
         false},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        standIn(e.next);
        auto& feed = SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
        auto w = openWindow(7);
        ASSERT_TRUE(w);
        // Filled after the window is built, so that opening it cannot be what emptied it. The feed
        // shares the fate of the hero choice: it must be empty exactly when heroAfter is 0.
        feed = {1, 2};
        // A plan the player made: the weapon off, Skirt on.
        HeroEquip::equipCodeArr = {"", "", "", "", "Skirt", ""};
        HeroEquip::selectEquipCode = "Skirt";
        if (e.tapped.empty())
            tapSlot(0);
        else
            tap(e.tapped);
        seconds(0.4);
        EXPECT_EQ(home()->lastState, e.next);
        EXPECT_EQ(UserData::selectUpgradeHeroId, e.heroAfter);
        EXPECT_EQ(HeroEquip::heroId, e.heroIdAfter);
        if (e.next == R::WINDOW_STATUS_SELECTUPGRADEHERO) {
            // Choosing another hero first gives the plan back the shown hero's worn set.
            EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"Eyebrow", "", "", "", "", ""}));
        } else {
            EXPECT_EQ(HeroEquip::equipCodeArr == (Codes{"", "", "", "", "Skirt", ""}), e.planKept);
        }
        if (e.pickKept) {
            // Tapping the weapon slot replaces the Skirt pick with the weapon the hero wears. It
            // is not read from the plan, whose weapon slot is empty at this point.
            EXPECT_EQ(HeroEquip::selectEquipCode, "Eyebrow");
        } else {
            EXPECT_FALSE(HeroEquip::selectEquipCode);
        }
        EXPECT_EQ(feed.empty(), e.heroAfter == 0);
        if (e.next == R::WINDOW_STATUS_SELECTUPGRADEHERO) {
            EXPECT_EQ(SelectUpgradeHero::whichWindow, SelectUpgradeHero::kForEquip);
        }
        UserData::selectEquip = 0;
        // If heroId stayed at 7, the next round's window would take over the leftover plan instead
        // of loading the worn set.
        HeroEquip::heroId = -1;
    }
}

TEST_F(HeroEquipTest, PicksSurviveTheTripToTheBagAndAnotherHeroReloadsThePlan) {
    standIn(R::WINDOW_STATUS_EQUIPBAG);
    standIn(R::WINDOW_STATUS_SELECTUPGRADEHERO);
    addHero("SonGoku", 7, 2, {"Eyebrow"});
    addHero("WhiteHorse", 8, 1, {"Leather"});
    openWindow(7);
    // Weapon: Sword picked in the bag.
    tapSlot(0);
    seconds(0.3);
    // Plays the choice made in the bag. On the way back it is written to the slot of the last
    // tapped type, here type 1 and so index 0.
    HeroEquip::selectEquipCode = "Sword";
    switchTo(R::WINDOW_STATUS_HEROEQUIP);
    // Robe: Skirt.
    tapSlot(4);
    seconds(0.3);
    HeroEquip::selectEquipCode = "Skirt";
    switchTo(R::WINDOW_STATUS_HEROEQUIP);
    auto w = window<HeroEquip>();
    ASSERT_TRUE(w && w->hero);
    EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"Sword", "", "", "", "Skirt", ""}));
    EXPECT_TRUE(w->slotIcons()[0] && w->slotIcons()[4]);
    // Deselecting in the bag leaves the slot empty.
    tapSlot(0);
    seconds(0.3);
    // The tap had put the worn Eyebrow into the pick. An empty pick has to clear the slot;
    // treating it as no pick would leave the Sword in the plan.
    HeroEquip::selectEquipCode = "";
    switchTo(R::WINDOW_STATUS_HEROEQUIP);
    EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"", "", "", "", "Skirt", ""}));
    // Another hero from the picker: its own worn set.
    tap("SonGoku");
    seconds(0.3);
    EXPECT_EQ(SelectUpgradeHero::whichWindow, SelectUpgradeHero::kForEquip);
    // The way to the picker set HeroEquip::heroId to -1, so hero 8 gets its own worn set and does
    // not inherit the plan of hero 7.
    UserData::selectUpgradeHeroId = 8;
    switchTo(R::WINDOW_STATUS_HEROEQUIP);
    EXPECT_EQ(window<HeroEquip>()->hero->id, 8);
    EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"", "", "", "", "Leather", ""}));
    // Back, and in again from the hub: no hero.
    tap("tx_back");
    seconds(0.3);
    // Back cleared the chosen hero, so this build starts with no id and an empty plan.
    switchTo(R::WINDOW_STATUS_HEROEQUIP);
    EXPECT_FALSE(window<HeroEquip>()->hero);
    EXPECT_EQ(HeroEquip::equipCodeArr, Codes{});
}

}  // namespace
