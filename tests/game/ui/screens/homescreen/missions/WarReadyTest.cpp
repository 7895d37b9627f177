/*
 * Drives the pre-battle window on a simulated stage with recorded web requests, after a first
 * group that checks its rules as plain static calls. Tests fill the static stores (UserData,
 * MainData, HeroEvolution), open the window, tap it, answer the requests it sent and then read the
 * stores, the bag and the stage again. Gear edits change the window's own codes and the bag at
 * once, but reach the server and the hero later, when the player switches heroes, starts the
 * battle or goes back. MainData::isTimeDelayed is the latch that blocks a second action while one
 * is under way, so many tests check who holds it and when it is freed. Since these stores are
 * static, the fixture seeds them before a test and frees the latch afterwards.
 */
#include "ui/screens/homescreen/missions/WarReady.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "dataclass/MissionModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "support/MissionTestEnv.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/SettleAccounts.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/StartChain.h"
#include "ui/screens/homescreen/missions/WarReadyScroll.h"
#include "utils/LangManager.h"

namespace {

using testing_support::heldCount;
using testing_support::requestParams;
using testing_support::requestsFor;

// ---------------------------------------------------------------- rules without a window

TEST(WarReadyRules, TheHeadRowsColumnsCutTowardZeroAndEndAtSix) {
    // The expected columns fit (x - 22) / 100 cut toward zero. So 10 gives -0.12 and still lands
    // in column 0, 121 gives 0.99 and stays there, and 122 is the first of column 1. At 621 the
    // result is 5.99, still the sixth head, while 622 gives 6 and is reported as -1. Rounding down
    // instead of cutting would turn the first rows into -1.
    const struct {
        float x;
        int column;
    } cases[] = {{0, 0}, {10, 0}, {22, 0}, {121, 0}, {122, 1}, {421, 3}, {522, 5}, {621, 5}, {622, -1}, {639, -1}};
    for (const auto& c : cases) EXPECT_EQ(WarReady::headColumn(c.x), c.column) << c.x;
}

TEST(WarReadyRules, AHeroWearsWhatItsCareerQualityAndTenancyAllow) {
    // The defaults describe a harmless piece, so a row names a damage or freezer value just where
    // that value is what causes the refusal.
    const auto piece = [](int type, int quality, double damage = 0, int freezer = 0) {
        EquipModel m;
        m.code = "P";
        m.equip_type = type;
        m.level_type = quality;
        m.damage = damage;
        m.freezer = freezer;
        return m;
    };
    using R_ = WarReady::Refusal;
    // Each refused row breaks a single rule, so the table does not fix which reason wins when
    // several apply. The quality rows are judged against the 2 passed to checkWear: a piece of 3
    // is refused, while one of exactly 2 may be worn. A use_count of -1 marks an owned hero and 2
    // a rented one.
    const struct {
        const char* name;
        std::string career;
        int useCount;
        EquipModel item;
        std::string worn;
        WarReady::Refusal expected;
    } cases[] = {
        {"a healer takes no weapon", "doctor", -1, piece(1, 1), "", R_::Doctor},
        {"nor a piece that hurts", "doctor", -1, piece(2, 1, 0.1), "", R_::Doctor},
        {"nor one that freezes", "doctor", -1, piece(6, 1, 0, 2), "", R_::Doctor},
        {"a healer wears a plain robe", "doctor", -1, piece(2, 1), "", R_::None},
        {"a piece above the hero's quality", "warrior", -1, piece(1, 3), "", R_::Quality},
        {"a rented hero", "warrior", 2, piece(1, 1), "", R_::Rented},
        {"the piece worn already", "warrior", -1, piece(1, 1), "P", R_::Same},
        {"an owned hero of the quality", "warrior", -1, piece(1, 2), "", R_::None},
    };
    for (const auto& c : cases) {
        Hero h;
        h.charType = c.career;
        h.use_count = c.useCount;
        // The worn code goes in as an argument because the window's unsaved edit can differ from
        // what the hero object carries. Every piece has the code P, so a worn value of P gives the
        // Same refusal.
        EXPECT_EQ(WarReady::checkWear(h, c.item, 2, c.worn), c.expected) << c.name;
    }
}

TEST(WarReadyRules, TheIdsTextAlwaysHoldsSixFields) {
    // An empty slot keeps its comma, so there are five commas whatever is worn and a code's
    // position tells its slot. Dropping the empty fields would turn this row into W,R and move the
    // robe into the second place.
    EXPECT_EQ(WarReady::idsText({"W", "", "", "", "R", ""}), "W,,,,R,");
    EXPECT_EQ(WarReady::idsText({"", "", "", "", "", ""}), ",,,,,");
    EXPECT_EQ(WarReady::idsText({"a", "b", "c", "d", "e", "f"}), "a,b,c,d,e,f");
}

// ---------------------------------------------------------------- the window

class WarReadyTest : public testing_support::MissionTestEnv {
protected:
    // Builds a player whom no step of the start chain stops: capacities of 30, 50 and 50, money
    // 100 and a warehouse marked as loaded. A test then spoils the one value it is about. The hero
    // and equip tables are filled here because member() looks its codes up in them.
    void SetUp() override {
        MissionTestEnv::SetUp();
        CharacterBaseData::initCharacter();
        HeroData::setPubData();
        testing_support::installEquipTable();
        UserData::shopBuyInfo.emplace();
        // The start chain sells its way past a limit with these offers. The price of 20 is
        // affordable with the starting 100 and out of reach in the test that leaves the player
        // with 5.
        for (const auto& [code, money, value] : std::vector<std::tuple<std::string, int, int>>{
                 {"hero_max", 20, 5}, {"prisoner_max", 20, 5}, {"equip_max", 20, 5}, {"energy_max", 20, 120}}) {
            auto offer = std::make_shared<ShopBuyModel>();
            offer->code = code;
            offer->money = money;
            offer->value = value;
            UserData::shopBuyInfo->push_back(offer);
        }
        UserData::baseVit.emplace();
        // Marked as loaded so that the start chain skips the user_warehouse request; the test of
        // that load sets it back to false.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::heroDatas.emplace();
        UserData::userInfo.id = 1;
        UserData::userInfo.hero_max = 30;
        UserData::userInfo.prisoner_max = 50;
        UserData::userInfo.backpack_max = 50;
        UserData::userInfo.setMoney(100);
        UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
        UserData::missionLevel = UserData::currentMissionType;
        UserData::currentMissionID = 2;
        UserData::currentMission = MissionData::getMissionDetail(UserData::currentMissionType, 2);
        // A start needs a mission with monsters in its layout. The test that clears these rows
        // gets no battle even though the server accepts the start.
        UserData::currentMission->layout = {"..x...", "......"};
        // The last number is the spare count. Sword has 2, so one can be worn while another stays
        // listed; Eyebrow has 1, so wearing it empties its entry; Kam has 0 and must not be
        // listed. Ironsword is left out on purpose, as taking it off has to create its entry.
        testing_support::setBag({{1, "Eyebrow", 1}, {2, "Sword", 2}, {3, "Leather", 1}, {4, "Pestle", 1},
                                 {5, "Skirt", 1}, {6, "Kam", 0}});
    }
    void TearDown() override {
        // The latch is static and several tests end while a start is still unanswered. Left set,
        // it would block the first action of the next test.
        MainData::isTimeDelayed = false;
        MissionTestEnv::TearDown();
    }

    // A roster hero in the team slot; it wears the codes given.
    std::shared_ptr<Hero> member(const std::string& code, int slot, int quality = 2,
                                 const std::vector<std::string>& wears = {}) {
        // Works on a clone, so that the level, quality, career and gear a test sets do not end up
        // on the shared entry of pubHeros.
        auto h = HeroData::pubHeros.get(code)->clone();
        // The id follows from the slot, so slot 0 gives 10 and slot 1 gives 11. The save test
        // compares the request's hero parameter with this id.
        h->id = slot + 10;
        h->u_id = std::to_string(h->id);
        h->use_count = -1;
        h->level = 3 + slot;
        h->level_type = quality;
        // The gear comes straight from the equip table and the bag is not charged for it. A hero
        // can therefore wear an Ironsword that the bag has never held.
        for (const auto& w : wears) h->takeEquip(EquipData::equipBaseDatas->get(w));
        Misc::setHeroEquipArr(*h);
        UserData::heroDatas->push_back(h);
        UserData::team.addMember(h, slot);
        return h;
    }
    void fullTeam() {
        member("SonGoku", 0, 2, {"Ironsword"});
        member("WhiteHorse", 1, 1);
        member("Pigsy", 2, 3, {"Stick", "Leather"});
        member("MonkSha", 3, 1);
        member("HouYi", 4, 2);
        member("Erlang", 5, 4);
    }
    // Can be called again within a test to get a fresh window over the same team and bag. The
    // status is set first because the home screen picks its window from it, and the 0.6 seconds
    // let the opening finish before anything is tapped.
    std::shared_ptr<WarReady> openWindow() {
        MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
        openHome();
        seconds(0.6);
        return window<WarReady>();
    }
    // Gives an empty vector for a missing window, a missing list and a list without rows alike. A
    // test that cares about the difference has to look at w->list itself.
    std::vector<std::string> listed() {
        auto w = window<WarReady>();
        return w && w->list ? rows(*w->list) : std::vector<std::string>{};
    }
    // Looks the row up afresh on each call, because dressing rebuilds the list and a row kept from
    // before would be stale.
    std::shared_ptr<engine::Sprite> row(const std::string& code) {
        auto w = window<WarReady>();
        if (!w || !w->list) return nullptr;
        for (const auto& r : w->list->itemArr)
            if (r->name() == code) return r;
        return nullptr;
    }
    // Returns an empty text when the row or its count field is missing, so comparing with a number
    // also proves that the row is there.
    std::string countOf(const std::string& code) {
        auto r = row(code);
        auto text = r ? std::dynamic_pointer_cast<engine::TextField>(r->getChildByName("count")) : nullptr;
        return text ? text->text() : "";
    }
    bool hasWearButton(const std::string& code) {
        auto r = row(code);
        return r && r->getChildByName("crossBtnBg");
    }
    // A fatal assertion in a helper leaves just the helper. When the row cannot be tapped, the
    // failure is recorded but the calling test carries on.
    void tapRow(const std::string& code) {
        ASSERT_TRUE(stage().tapOn("bg_" + code)) << code;
        // A rebuilt list slides its rows in.
        seconds(0.4);
    }
    void tapSlot(int type) {
        ASSERT_TRUE(stage().tapOn("weaponBtn" + std::to_string(type))) << type;
        seconds(0.4);
    }
    // The press and the release need a frame between them so that the window sees two separate
    // touch states. The default y of 350 lies inside the band of heads, and 250 lies above it.
    void tapHead(float x, float y = 350) {
        stage().press({x, y});
        frames(1);
        stage().release({x, y});
        frames(2);
    }
    bool showsHint(std::string_view key) {
        return testing_support::showsText(stage().stage(), LangManager::lang(key));
    }
    std::string dialog(const std::string& kind) { return testing_support::dialogMessage(home(), kind); }
    std::shared_ptr<BaseDialog> dialogOf(const std::string& kind) {
        return std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(kind));
    }
    // Calls the start directly instead of tapping its button, so it also works while a dialog
    // covers the window.
    void selectEnterOn() {
        window<WarReady>()->selectEnter();
        frames(2);
    }
    // Answers the newest request of that action, which matters where a test sends the same one
    // several times. The two frames afterwards let the window act on the reply before the test
    // looks at it.
    void answer(std::string_view action, const std::string& body) {
        const auto sent = requestsFor(http(), action);
        ASSERT_FALSE(sent.empty()) << action;
        ASSERT_TRUE(http().complete(sent.back().id, body));
        frames(2);
    }
};

TEST_F(WarReadyTest, AFullTeamShowsSixHeadsTheWeaponSlotAndTheWeaponsLowestQualityFirst) {
    fullTeam();
    auto w = openWindow();
    ASSERT_TRUE(w);
    // Opening selects slot 0, and the static quality follows that hero: SonGoku was added with
    // quality 2, which is what the wear buttons below are judged by.
    EXPECT_EQ(w->hero, UserData::team.getMember(0));
    EXPECT_EQ(WarReady::crtHerolevelType, 2);
    EXPECT_EQ(w->equipCodeArr[0], "Ironsword");
    EXPECT_FALSE(MainData::isTimeDelayed);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(w->heads()[static_cast<size_t>(i)]->portrait()) << i;
    // The glow filter marks the selection: one head and one gear slot carry it, and the others
    // must not.
    EXPECT_TRUE(w->heads()[0]->frame()->filter());
    EXPECT_FALSE(w->heads()[1]->frame()->filter());
    EXPECT_TRUE(w->slotFrames()[0]->filter());
    EXPECT_TRUE(w->slotPictures()[0]);
    // Ironsword is missing here because it is worn and has no spare in the bag. Leather and Skirt
    // belong to another slot.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Eyebrow", "Sword", "Pestle"}));
    EXPECT_TRUE(hasWearButton("Sword"));
    // Above the hero's quality: listed with the red note and no wear button.
    EXPECT_FALSE(hasWearButton("Pestle"));
    EXPECT_TRUE(row("Pestle")->getChildByName("levelNote"));
    for (int t = 1; t <= 6; ++t) EXPECT_TRUE(w->getChildByName("weaponBtn" + std::to_string(t))) << t;
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite && HomeScreen::addHomeScreenBtnSprite->visible());
    screenshot("war_ready_full_team.png");
}

TEST_F(WarReadyTest, AnActivityMissionHasNoMopUpAndItsStartStandsFurtherLeft) {
    fullTeam();
    openWindow();
    // Measured before the second openWindow, which replaces the current window. The activity
    // window is later expected 40 to the left of this value.
    const float normalX = home()->currentWindow->getChildByName(R::UI_BG_WARREADY_INTO)->container->x();
    EXPECT_TRUE(home()->currentWindow->getChildByName("tx_saodangzhanchang"));
    UserData::currentMissionType = std::string(R::MISSION_TYPE_ACTIVITY);
    ASSERT_TRUE(MissionData::activityMissions && !MissionData::activityMissions->isEmpty());
    UserData::currentMission = MissionData::activityMissions->values().front();
    UserData::currentMissionID = UserData::currentMission->id;
    auto w = openWindow();
    // Its energy price is its own.
    UserData::currentMission->physicalPower = 101;
    selectEnterOn();
    EXPECT_TRUE(dialogOf("selectDialog"));
    closeDialogs();
    // Opening the energy offer takes the latch, and closeDialogs does not press one of its
    // buttons, so the test frees it by hand.
    MainData::isTimeDelayed = false;
    EXPECT_FALSE(w->getChildByName("tx_saodangzhanchang"));
    EXPECT_FLOAT_EQ(w->getChildByName(R::UI_BG_WARREADY_INTO)->container->x(), normalX - 40);
    screenshot("war_ready_activity.png");
}

TEST_F(WarReadyTest, AnEmptyTeamHasNoListAndAnyTouchOnTheRowOpensTheTeamWindow) {
    auto w = openWindow();
    ASSERT_TRUE(w);
    // With no hero selected there is nothing to dress, so neither the list nor the gear slots are
    // built. Code that uses w->list has to allow for null.
    EXPECT_FALSE(w->list);
    EXPECT_FALSE(w->getChildByName("weaponBtn1"));
    // A start without a team is turned down with a hint before the latch is taken, which is why
    // the touch that follows still works.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_WARREADY_INTO)));
    frames(1);
    EXPECT_TRUE(showsHint("please_set_tem"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Not even a tap: a press and a release far apart.
    stage().press({300, 330});
    frames(1);
    stage().release({400, 390});
    frames(1);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
}

TEST_F(WarReadyTest, HeadTapsSelectOrOpenTheTeamWindow) {
    {
        SCOPED_TRACE("the first tap on the first head opens the team window");
        // The team is filled once here and kept in static data, so the later blocks just open a
        // new window on it.
        fullTeam();
        openWindow();
        tapHead(50);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
    }
    {
        SCOPED_TRACE("a press left of the first frame counts as its column");
        auto w = openWindow();
        // (5 - 22) / 100 is -0.17, which cuts to column 0. That head is already selected, so the
        // tap opens the team window.
        tapHead(5);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
    }
    {
        SCOPED_TRACE("x 622 and beyond is no column; above the band is no head");
        auto w = openWindow();
        tapHead(622);
        tapHead(630);
        // The x alone would give column 1; it is the y of 250 that rules this tap out.
        tapHead(200, 250);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    }
    {
        SCOPED_TRACE("x 621 selects the sixth head; a second tap on it opens the team window");
        auto w = openWindow();
        const size_t before = http().requests().size();
        // Column 5 holds Erlang, added with quality 4, so the static quality has to move from 2 to
        // 4 along with the selection.
        tapHead(621);
        EXPECT_EQ(w->hero, UserData::team.getMember(5));
        EXPECT_EQ(WarReady::crtHerolevelType, 4);
        EXPECT_TRUE(w->heads()[5]->frame()->filter());
        EXPECT_FALSE(w->heads()[0]->frame()->filter());
        EXPECT_EQ(http().requests().size(), before);  // no change, no save
        EXPECT_FALSE(MainData::isTimeDelayed);
        // Pestle (quality 3) is wearable now.
        EXPECT_TRUE(hasWearButton("Pestle"));
        // A different x in the same column: (600 - 22) / 100 is 5.78, so this is the second tap on
        // the sixth head.
        tapHead(600);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
    }
}

TEST_F(WarReadyTest, AnEmptySlotOfTheRowOpensTheTeamWindow) {
    member("SonGoku", 0);
    openWindow();
    // Column 2 has no hero, so there is nothing to select and a single tap is enough, unlike on a
    // filled slot that is not yet selected.
    tapHead(250);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
}

TEST_F(WarReadyTest, PuttingOnAndTakingOffMoveTheBagCountsAndTheRows) {
    member("SonGoku", 0, 2, {"Ironsword"});
    auto w = openWindow();
    {
        SCOPED_TRACE("wearing the last Eyebrow returns the Ironsword, which had no entry");
        tapRow("Eyebrow");
        EXPECT_EQ(w->equipCodeArr[0], "Eyebrow");
        EXPECT_EQ(heldCount("Eyebrow"), 0);
        // Returning a piece must add a bag entry when none exists; raising an existing count alone
        // would lose the Ironsword.
        EXPECT_EQ(heldCount("Ironsword"), 1);
        frames(2);
        // Eyebrow drops out because its spare count fell to 0, and the returned Ironsword takes
        // its place in the quality order.
        EXPECT_EQ(listed(), (std::vector<std::string>{"Ironsword", "Sword", "Pestle"}));
        EXPECT_TRUE(hasWearButton("Ironsword"));
    }
    {
        SCOPED_TRACE("a filled slot: the piece worn goes back to the bag and the list");
        tapRow("Sword");
        frames(2);
        EXPECT_EQ(w->equipCodeArr[0], "Sword");
        // The swap takes one Sword from 2 to 1 and gives the Eyebrow back, from 0 to 1. Worn and
        // spare pieces together stay constant, whatever the order of the taps.
        EXPECT_EQ(heldCount("Sword"), 1);
        EXPECT_EQ(heldCount("Eyebrow"), 1);
        EXPECT_EQ(listed(), (std::vector<std::string>{"Eyebrow", "Ironsword", "Sword", "Pestle"}));
        EXPECT_FALSE(hasWearButton("Sword"));  // the marker
        EXPECT_EQ(countOf("Sword"), "1");
    }
    {
        SCOPED_TRACE("a tap on the shown, filled slot takes the piece off");
        tapSlot(1);
        frames(2);
        EXPECT_EQ(w->equipCodeArr[0], "");
        EXPECT_FALSE(w->slotPictures()[0]);
        EXPECT_EQ(heldCount("Sword"), 2);
        EXPECT_TRUE(hasWearButton("Sword"));
        EXPECT_EQ(countOf("Sword"), "2");
        // An empty shown slot: nothing happens.
        tapSlot(1);
        EXPECT_EQ(heldCount("Sword"), 2);
    }
    {
        SCOPED_TRACE("another slot: the glow and the list follow it");
        tapSlot(2);
        frames(2);
        EXPECT_EQ(w->equipType, 2);
        EXPECT_TRUE(w->slotFrames()[1]->filter());
        EXPECT_FALSE(w->slotFrames()[0]->filter());
        EXPECT_EQ(listed(), (std::vector<std::string>{"Leather", "Skirt"}));
        tapSlot(3);
        frames(2);
        EXPECT_TRUE(listed().empty());  // Kam has no spare piece
        EXPECT_TRUE(testing_support::showsText(stage().stage(), LangManager::lang("not_shoes")));
    }
    // Dressing stays local to the window and the bag. Nothing is sent until the player leaves this
    // hero, starts the battle or goes back.
    EXPECT_TRUE(requestsFor(http(), "hero_equip").empty());
}

TEST_F(WarReadyTest, HealersRentedHeroesAndLowQualitiesAreRefused) {
    {
        SCOPED_TRACE("a healer and a weapon");
        auto healer = member("TangMonk", 0, 2);
        // The career is changed before the window opens and the refusal shows as a passing hint.
        // The quality and rental refusals below open a dialog instead.
        healer->charType = std::string(R::CAREER_DOCTOR);
        openWindow();
        tapRow("Sword");
        EXPECT_TRUE(showsHint("doctor_limit_equip"));
        EXPECT_EQ(heldCount("Sword"), 2);
    }
    {
        SCOPED_TRACE("a piece above the hero's quality");
        UserData::team.clearTeam();
        member("SonGoku", 0, 2);
        openWindow();
        tapRow("Pestle");
        // The text names the quality of the piece, 3 for Pestle, and not the hero's own 2.
        EXPECT_EQ(dialog("selectDialog"), "当前英雄品质要达到[" + Misc::getQuality(3) + "]才能穿戴该装备！");
        EXPECT_EQ(heldCount("Pestle"), 1);
        closeDialogs();
    }
    {
        SCOPED_TRACE("a rented hero wears nothing new but takes off what it wears");
        UserData::team.clearTeam();
        auto rented = member("SonGoku", 0, 2, {"Ironsword"});
        // The rental rule guards putting on alone. Taking off goes through the slot button, skips
        // that check and brings the Ironsword back to the bag.
        rented->use_count = 2;
        auto w = openWindow();
        tapRow("Sword");
        EXPECT_EQ(dialog("selectDialog"), LangManager::lang("not_dress"));
        closeDialogs();
        tapSlot(1);
        EXPECT_EQ(w->equipCodeArr[0], "");
        EXPECT_EQ(heldCount("Ironsword"), 1);
    }
}

TEST_F(WarReadyTest, SwitchingHeroesAfterAChangeSavesThePreviousHeroFirst) {
    member("SonGoku", 0, 2, {"Ironsword"});
    auto second = member("WhiteHorse", 1, 1);
    auto w = openWindow();
    const auto first = w->hero;
    tapSlot(2);
    tapRow("Leather");
    tapHead(150);
    // The latch is held from the moment the save is sent until its reply, so no other action can
    // slip in between the two heroes.
    EXPECT_TRUE(MainData::isTimeDelayed);
    auto sent = requestsFor(http(), "hero_equip");
    ASSERT_EQ(sent.size(), 1u);
    auto params = requestParams(sent[0]);
    EXPECT_EQ(params["hero"], std::to_string(first->id));
    // The position in the ids is not the slot number: Leather was put on through slot 2 but
    // travels in the fifth field. Indexing the fields by slot number minus one would save it in
    // the wrong place.
    EXPECT_EQ(params["ids"], "Ironsword,,,,Leather,");
    EXPECT_EQ(w->hero, first);  // the switch waits for the save
    answer("hero_equip", R"({"ret":0})");
    EXPECT_EQ(w->hero, second);
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The hero object takes on the edit when the save has succeeded, not when the piece was
    // tapped.
    EXPECT_EQ(first->equipRobe ? first->equipRobe->code : "", "Leather");
    EXPECT_EQ(first->getEquipsCode(), (std::vector<std::string>{"Ironsword", "", "", "", "Leather", ""}));
    // The codes are reloaded from the second hero, who wears nothing, and the shown slot goes back
    // from 2 to 1.
    EXPECT_EQ(w->equipCodeArr, (std::array<std::string, 6>{}));
    EXPECT_EQ(w->equipType, 1);
}

TEST_F(WarReadyTest, AFailedSaveKeepsTheEditAndTheWindowUsable) {
    member("SonGoku", 0, 2);
    member("WhiteHorse", 1, 1);
    auto w = openWindow();
    tapRow("Eyebrow");
    tapHead(150);
    // A non-zero ret is a failure: the selection stays on the first hero, the Eyebrow stays on and
    // its bag count stays 0.
    answer("hero_equip", R"({"ret":110,"msg":"error_para"})");
    // The root's warning handler frees the latch; it is not listening on this bench (the loopback
    // tests run it).
    MainData::isTimeDelayed = false;
    EXPECT_EQ(w->hero, UserData::team.getMember(0));
    EXPECT_EQ(w->equipCodeArr[0], "Eyebrow");
    EXPECT_EQ(heldCount("Eyebrow"), 0);
    closeDialogs();
    tapHead(150);
    // The edit still counts as unsaved after the failure, so the same tap sends a second save
    // instead of switching without one.
    EXPECT_EQ(requestsFor(http(), "hero_equip").size(), 2u);
}

TEST_F(WarReadyTest, TheStartSendsTheMissionAndSwitchesToTheBattleHalfASecondLater) {
    member("SonGoku", 0, 2);
    openWindow();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_WARREADY_INTO)));
    frames(2);
    auto sent = requestsFor(http(), "start");
    ASSERT_EQ(sent.size(), 1u);
    auto params = requestParams(sent[0]);
    EXPECT_EQ(params["type"], "pve");
    EXPECT_EQ(params["code"], "2");
    EXPECT_EQ(params["mission_type"], "normal");
    EXPECT_EQ(params["level"], "normal");
    // Empty because no hunt is active; the hunt test expects the code from HeroEvolution::vitCode
    // here.
    EXPECT_EQ(params["vit"], "");
    // A second start while the first is under way sends nothing.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_WARREADY_INTO)));
    frames(2);
    EXPECT_EQ(requestsFor(http(), "start").size(), 1u);
    answer("start", R"({"ret":0,"battle_id":7})");
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The reply alone does not change the screen. The switch follows half a second later with the
    // latch held for that whole time.
    EXPECT_NE(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    // Planted so that the check after the switch proves the old result is cleared and not merely
    // false by default.
    BattleState::isWin = true;
    seconds(0.55);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    EXPECT_FALSE(BattleState::isWin);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(WarReadyTest, AnUnsavedEditIsSavedBeforeTheBattleAndAHuntCostsItsPrice) {
    member("SonGoku", 0, 2);
    // A hunt is described by these two static values. They outlive the window, hence the reset at
    // the end, without which later tests would start as hunts too.
    HeroEvolution::vitCode = "Relics";
    HeroEvolution::missionMoney = 30;
    openWindow();
    tapRow("Eyebrow");
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_WARREADY_INTO)));
    frames(2);
    EXPECT_EQ(requestParams(requestsFor(http(), "start").back())["vit"], "Relics");
    // The start goes out first and the gear is saved after its reply. The battle waits for that
    // second answer.
    answer("start", R"({"ret":0})");
    ASSERT_EQ(requestsFor(http(), "hero_equip").size(), 1u);
    answer("hero_equip", R"({"ret":0})");
    seconds(0.55);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    // The hunt price of 30 is taken from the starting 100.
    EXPECT_EQ(UserData::userInfo.money(), 70);
    HeroEvolution::reset();
}

TEST_F(WarReadyTest, TheDailyCapAndAMissionWithoutMonstersStartNothing) {
    member("SonGoku", 0, 2);
    openWindow();
    selectEnterOn();
    // The daily cap arrives with ret 0, so success cannot be judged by ret alone; the msg has to
    // be read before a battle is begun.
    answer("start", R"({"ret":0,"msg":"mission_count_max"})");
    EXPECT_TRUE(showsHint("overstep_battle_num"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    UserData::currentMission->layout.clear();
    selectEnterOn();
    answer("start", R"({"ret":0})");
    // Longer than the half-second delay, so a switch that was wrongly scheduled would have
    // happened by now.
    seconds(0.6);
    EXPECT_NE(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
}


// Presses a button of the open dialog of that kind as the player would: it closes, then acts.
enum class Button { Ok, Cancel, Expand };

TEST_F(WarReadyTest, EachStepOfTheStartChainStopsOffersOrGoesOnAndAlwaysEndsWithTheLatchFree) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string dialogKind;  // "" for a stop without a dialog
        Button button;
        std::string purchase;    // the request a successful purchase sends, "" for none
        bool holdsWhileOpen;     // an offer holds the latch; a stop has released it already
        bool reachesStart;
        int stateAfter;
    };
    // A purchase that succeeds resumes the chain and reaches the start request. Cancelling or
    // going off to sell ends it, and two outcomes lead to another window: selling captives and
    // declining a rented hero's last battle. The level stop offers nothing to buy, so it is the
    // one row that does not hold the latch while its dialog is open.
    const Case cases[] = {
        {"no hero capacity left: cancel", [] { UserData::userInfo.hero_max = 0; }, "showExpandDialog", Button::Cancel,
         "", true, false, R::WINDOW_STATUS_WARREADY},
        {"no hero capacity left: a step bought", [] { UserData::userInfo.hero_max = 0; }, "showExpandDialog",
         Button::Ok, "add", true, true, R::WINDOW_STATUS_WARREADY},
        {"a full warehouse: cancel", [] { UserData::userInfo.prisoner_max = 1; }, "prisonerLimit", Button::Cancel,
         "", true, false, R::WINDOW_STATUS_WARREADY},
        {"a full warehouse: sell", [] { UserData::userInfo.prisoner_max = 1; }, "prisonerLimit", Button::Ok, "", true,
         false, R::WINDOW_STATUS_SALECAPTIVE},
        {"a full bag: cancel", [] { UserData::userInfo.backpack_max = 1; }, "selectDialog", Button::Cancel, "", true, false,
         R::WINDOW_STATUS_WARREADY},
        {"a full bag: bought", [] { UserData::userInfo.backpack_max = 1; }, "selectDialog", Button::Ok, "add", true, true,
         R::WINDOW_STATUS_WARREADY},
        {"too little energy: cancel", [] { UserData::userInfo.setEnergy(1); }, "selectDialog", Button::Cancel, "", true,
         false, R::WINDOW_STATUS_WARREADY},
        {"too little energy: filled", [] { UserData::userInfo.setEnergy(1); }, "selectDialog", Button::Ok, "add", true,
         true, R::WINDOW_STATUS_WARREADY},
        {"too low a level", [] { UserData::userInfo.setLevel(1); UserData::currentMission->limited = 5; },
         "selectDialog", Button::Ok, "", false, false, R::WINDOW_STATUS_WARREADY},
        {"a rented hero's last battle: OK", [] { UserData::team.getMember(0)->use_count = 1; }, "selectDialog",
         Button::Ok, "", true, true, R::WINDOW_STATUS_WARREADY},
        {"a rented hero's last battle: cancel", [] { UserData::team.getMember(0)->use_count = 1; }, "selectDialog",
         Button::Cancel, "", true, false, R::WINDOW_STATUS_MYTEAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows change shared static data, so each pass restores all of it first. Without this,
        // the bag limit of 1 would stop the later rows before they reached their own step.
        UserData::team.clearTeam();
        UserData::heroDatas->clear();
        member("SonGoku", 0, 2);
        UserData::userInfo.hero_max = 30;
        UserData::userInfo.prisoner_max = 50;
        UserData::userInfo.backpack_max = 50;
        UserData::userInfo.setEnergy(100);
        UserData::userInfo.setLevel(10);
        UserData::userInfo.setMoney(100);
        UserData::currentMission->limited = 1;
        MainData::isTimeDelayed = false;
        openWindow();
        // Runs after the window has opened, so the chain must read the limits when the start is
        // pressed and not remember them from the opening.
        c.arrange();
        // Requests pile up over the passes, so the checks below compare with these counts and not
        // with fixed numbers.
        const size_t starts = requestsFor(http(), "start").size();
        const size_t adds = requestsFor(http(), "add").size();
        selectEnterOn();
        EXPECT_EQ(MainData::isTimeDelayed, c.holdsWhileOpen);
        auto d = dialogOf(c.dialogKind);
        ASSERT_TRUE(d && !d->isClosed());
        EXPECT_EQ(requestsFor(http(), "start").size(), starts);
        // Nothing starts a second chain while the dialog is open.
        selectEnterOn();
        // The callback is taken out before the dialog closes, in the order a real button press
        // has: close first, then act. Acting first could open the next dialog while this one is
        // still there.
        auto act = c.button == Button::Ok ? d->doOk : c.button == Button::Cancel ? d->doCancel : d->doExpand;
        d->close();
        if (act) act();
        frames(2);
        if (!c.purchase.empty()) {
            ASSERT_EQ(requestsFor(http(), c.purchase).size(), adds + 1);
            EXPECT_TRUE(MainData::isTimeDelayed);
            answer(c.purchase, R"({"ret":0})");
        }
        EXPECT_EQ(requestsFor(http(), "start").size(), starts + (c.reachesStart ? 1 : 0));
        // At this point the latch may be held just by a start request still in flight; a chain
        // that ended must have let go of it.
        EXPECT_EQ(MainData::isTimeDelayed, c.reachesStart);
        EXPECT_EQ(MainData::wStatus(), c.stateAfter);
        // The daily cap answer finishes the chain without a battle, so the next row still finds
        // the home screen.
        if (c.reachesStart) answer("start", R"({"ret":0,"msg":"mission_count_max"})");
        EXPECT_FALSE(MainData::isTimeDelayed);
        closeDialogs();
        MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    }
}

TEST_F(WarReadyTest, AnEmptyWarehouseIsLoadedAndAChangedTeamUploadedBeforeTheStart) {
    member("SonGoku", 0, 2);
    PrisonerData::isLoaderUserWarehouse = false;
    openWindow();
    // Joins after the window has opened, so the team differs from the one last recorded. Teams
    // filled before the opening reach the start without an upload.
    member("WhiteHorse", 1, 1);
    selectEnterOn();
    // The steps run one after another, each waiting for the reply before it: warehouse, then team,
    // then start. An upload sent before this answer would break that order.
    answer("user_warehouse", R"({"ret":0,"item":{"exp":0,"sapodilla":0}})");
    ASSERT_EQ(requestsFor(http(), "set_team2").size(), 1u);
    EXPECT_TRUE(requestsFor(http(), "start").empty());
    answer("set_team2", R"({"ret":0})");
    EXPECT_EQ(requestsFor(http(), "start").size(), 1u);
    answer("start", R"({"ret":0,"msg":"mission_count_max"})");
    // The upload recorded the team: the next start uploads nothing.
    selectEnterOn();
    EXPECT_EQ(requestsFor(http(), "set_team2").size(), 1u);
    EXPECT_EQ(requestsFor(http(), "start").size(), 2u);
}

TEST_F(WarReadyTest, TheCaptiveExpansionWithoutMoneyStillRunsOnToTheStart) {
    member("SonGoku", 0, 2);
    UserData::userInfo.prisoner_max = 1;
    // The prisoner_max offer costs 20, so with 5 the purchase cannot go through.
    UserData::userInfo.setMoney(5);
    openWindow();
    selectEnterOn();
    auto limit = dialogOf("prisonerLimit");
    ASSERT_TRUE(limit);
    // The expansion passes through two dialogs: the limit dialog's expand button opens a question,
    // and its OK tries the purchase.
    auto expand = limit->doExpand;
    limit->close();
    expand();
    frames(2);
    auto ask = dialogOf("selectDialog");
    ASSERT_TRUE(ask);
    auto yes = ask->doOk;
    ask->close();
    yes();
    frames(2);
    EXPECT_TRUE(dialogOf("showPayMoneyDialog"));
    // The pay dialog and the start request exist side by side: the unpaid expansion leaves the
    // capacity at 1 and does not stop the chain. The latch checked below belongs to that start.
    EXPECT_EQ(requestsFor(http(), "start").size(), 1u);
    EXPECT_EQ(UserData::userInfo.prisoner_max, 1);
    EXPECT_TRUE(MainData::isTimeDelayed);
}

TEST_F(WarReadyTest, TheMopUpSendsOneRequestAndOpensTheResultWindow) {
    member("SonGoku", 0, 2);
    auto w = openWindow();
    // An unsaved edit that the mop-up leaves without saving.
    tapRow("Eyebrow");
    EXPECT_EQ(heldCount("Eyebrow"), 0);
    ASSERT_TRUE(stage().tapOn("tx_saodangzhanchang"));
    frames(1);
    // The first tap took the latch, so this one must not send a second mop-up.
    ASSERT_TRUE(stage().tapOn("tx_saodangzhanchang"));
    frames(1);
    const auto sent = requestsFor(http(), "mopup");
    ASSERT_EQ(sent.size(), 1u);
    auto params = requestParams(sent[0]);
    EXPECT_EQ(params["mission_code"], "2");
    EXPECT_EQ(params["mission_type"], "normal");
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The result comes inside the reply, so the battle screen is skipped. The window copies it
    // into the static battle values that the result window shares: winner 1 becomes isWin and
    // star_count becomes starAmount.
    answer("mopup", R"({"ret":0,"gameover":{"winner":1,"star_count":3,"items":{"gold":120}}})");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);
    EXPECT_TRUE(FightFinish::clearBattleStatus);
    EXPECT_EQ(SettleAccounts::starAmount, 3);
    EXPECT_TRUE(BattleState::isWin);
    ASSERT_TRUE(UserData::pathMissionData);
    EXPECT_EQ(engine::jint(*UserData::pathMissionData, "star_count"), 3);
    frames(2);
    // The unsaved dressing is undone in the bag; nothing was saved.
    EXPECT_EQ(heldCount("Eyebrow"), 1);
    EXPECT_TRUE(requestsFor(http(), "hero_equip").empty());
    // The test's own pointer keeps the object alive, so isReleased can still be asked after the
    // screen has dropped the window.
    EXPECT_TRUE(w->isReleased());
}

TEST_F(WarReadyTest, TheMopUpRefusesAtTheDailyCap) {
    member("SonGoku", 0, 2);
    // The count is checked on the client before anything is sent, whereas a start learns of the
    // cap from the server's reply.
    UserData::currentMission->normalCount = 10;
    openWindow();
    ASSERT_TRUE(stage().tapOn("tx_saodangzhanchang"));
    frames(1);
    EXPECT_TRUE(showsHint("overstep_battle_num"));
    EXPECT_TRUE(requestsFor(http(), "mopup").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(WarReadyTest, BackSavesTheEditFirstAndAHuntAsksBeforeLeaving) {
    member("SonGoku", 0, 2);
    auto w = openWindow();
    tapRow("Eyebrow");
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    frames(2);
    ASSERT_EQ(requestsFor(http(), "hero_equip").size(), 1u);
    // Going back waits for the save; the window changes after the reply, when the edit is safely
    // stored.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    answer("hero_equip", R"({"ret":0})");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    frames(2);
    // Closing a window undoes unsaved dressing in the bag, as after the mop-up. A saved edit must
    // be exempt, or the Eyebrow would be both worn and spare.
    EXPECT_EQ(heldCount("Eyebrow"), 0);  // saved: the bag keeps the change

    // This second window has no unsaved edit, so the back button goes straight to the hunt
    // question. Agreeing drops the hunt by emptying vitCode.
    HeroEvolution::vitCode = "Relics";
    openWindow();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    frames(2);
    EXPECT_EQ(dialog("selectDialog"), LangManager::lang("is_quit_vit"));
    auto ask = dialogOf("selectDialog");
    auto yes = ask->doOk;
    ask->close();
    yes();
    frames(2);
    EXPECT_EQ(HeroEvolution::vitCode, "");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

TEST_F(WarReadyTest, TheBattleStartReleasesTheLatchWhenTheWindowHasGone) {
    member("SonGoku", 0, 2);
    openWindow();
    selectEnterOn();
    answer("start", R"({"ret":0})");
    // Closes the screen inside the half-second wait between the reply and the battle. The delayed
    // step must still free the latch, or the game would stay blocked, but it must not switch to a
    // battle for a window that is gone.
    closeHome();
    seconds(0.6);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_NE(MainData::gStatus, R::STATE_SCREEN_BATTLE);
}

}  // namespace
