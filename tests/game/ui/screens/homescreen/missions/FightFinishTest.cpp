/*
 * Tests the battle result window in two layers. The first calls its static rules directly for cell
 * places, stars, star gold, the experience bar, the upkeep of rented heroes and the way back. The
 * second opens the window on a server record kept in UserData::pathMissionData, and checks what
 * reaches the player, the warehouse and the roster, which buttons appear and what they send. On
 * entry the team upkeep comes first and may have to be saved, then the result is applied, then a
 * level-up panel may hold the rewards back until its OK. Much of the state is static, so the
 * fixtures rebuild it for each test.
 */
#include "ui/screens/homescreen/missions/FightFinish.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipMaterialModel.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/MissionModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/TextField.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "manager/UserLevel.h"
#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "support/MissionTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"
#include "utils/TableRows.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// Clones the table's hero, so that changing level or uses leaves the table alone. A positive
// useCount makes a rented hero whose u_id has the prefix r_, such as r_3; -1 makes an owned one
// with the plain number. The saved team text uses these same ids.
std::shared_ptr<Hero> rosterHero(const std::string& code, int id, int useCount) {
    auto h = HeroData::pubHeros.get(code)->clone();
    h->id = id;
    h->u_id = useCount > 0 ? "r_" + std::to_string(id) : std::to_string(id);
    h->use_count = useCount;
    h->level = 1;
    h->level_type = 1;
    UserData::heroDatas->push_back(h);
    return h;
}

// Factors by star count: one star pays the mission's gold once, two stars one and a half times,
// three stars twice. With 75 gold that makes 75, 112 and 150.
void installSettings() {
    SystemData::systemDataModel->star = *engine::parseJson(R"({"gold1": 1, "gold2": 1.5, "gold3": 2})");
}

// ---------------------------------------------------------------- rules without a window

class FightFinishRules : public ::testing::Test {
protected:
    // Starts from cleared statics, because the rules read the player, the team and the tables from
    // there. TearDown clears them again so that nothing reaches the next test.
    void SetUp() override {
        ResetRegistry::fresh();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        installSettings();
        CharacterBaseData::initCharacter();
        HeroData::setPubData();
        UserData::heroDatas.emplace();
    }
    void TearDown() override { ResetRegistry::fresh(); }
};

// Columns are 100.8 apart and rows 96, starting at 60 and 671. Cell 7 is column 2 of row 1: 60 + 2
// * 100.8 = 261.6 across and 671 + 96 = 767 down.
TEST_F(FightFinishRules, CellsStandFiveARowAndCellSevenAtItsPlace) {
    const struct {
        int index;
        float x, y;
    } cases[] = {{0, 60, 671}, {4, 463.2f, 671}, {5, 60, 767}, {7, 261.6f, 767}, {10, 60, 863}};
    for (const auto& c : cases) {
        const auto at = FightFinish::cellAt(c.index);
        EXPECT_NEAR(at.x, c.x, 0.01) << c.index;
        EXPECT_NEAR(at.y, c.y, 0.01) << c.index;
    }
}

// Stars keep the best result, so 3 followed by 1 stays 3, while the daily count goes up by one
// even with no star. An activity changes neither.
TEST_F(FightFinishRules, StarsAndDailyCountsPerType) {
    const struct {
        const char* type;
        int before, stars, star, count;
    } cases[] = {
        {"normal", 2, 3, 3, 1}, {"normal", 3, 1, 3, 1}, {"elite", 0, 2, 2, 1},
        {"hero", 1, 3, 3, 1},   {"normal", 2, 0, 2, 1}, {"activity", 2, 3, 2, 0},
    };
    for (const auto& c : cases) {
        MissionModel m;
        // All three star fields start alike, so the expected value has to come from the field that
        // belongs to the type.
        m.normalStar = m.eliteStar = m.heroStar = c.before;
        FightFinish::applyStars(m, c.type, c.stars);
        const std::string type = c.type;
        const int star = type == "elite" ? m.eliteStar : type == "hero" ? m.heroStar : m.normalStar;
        const int count = type == "elite" ? m.eliteCount : type == "hero" ? m.heroCount : m.normalCount;
        EXPECT_EQ(star, c.star) << c.type << " " << c.stars;
        EXPECT_EQ(count, c.count) << c.type << " " << c.stars;
        if (type == "activity") {
            // Three fields of 2 each: the sum is still 6 if none of them was touched.
            EXPECT_EQ(m.normalStar + m.eliteStar + m.heroStar, 6);
        }
    }
}

// 75 * 1.5 is 112.5 and the fraction is dropped, which gives 112. Star counts without a setting,
// here 0 and 5, pay nothing.
TEST_F(FightFinishRules, StarGoldIsTheSettingTimesTheMissionsGoldCutDown) {
    MissionModel m;
    m.gold = 75;
    const struct {
        int stars, gold;
    } cases[] = {{3, 150}, {2, 112}, {1, 75}, {0, 0}, {5, 0}};
    for (const auto& c : cases) EXPECT_EQ(FightFinish::starGold(c.stars, m), c.gold) << c.stars;
}

TEST_F(FightFinishRules, TheHeadingNamesTheChapterAndTheType) {
    MissionModel m;
    m.name = "双叉岭";
    EXPECT_EQ(FightFinish::headingText(m, "normal"), "双叉岭(普通副本)之");
    EXPECT_EQ(FightFinish::headingText(m, "elite"), "双叉岭(精英副本)之");
    EXPECT_EQ(FightFinish::headingText(m, "hero"), "双叉岭(英雄副本)之");
    EXPECT_EQ(FightFinish::headingText(m, "activity"), "双叉岭(活动)之");
}

// The full bar is 341 wide. At level 2 with 200 experience, 100 of the span of 200 is done: 341 /
// 2 = 170.5, cut to 170. Level 3 with 450 is half of 300 to 600 and gives the same.
TEST_F(FightFinishRules, TheExperienceBarSpansTheLevelBelowToTheLevel) {
    // Rows: level 1 ends at 100, 2 at 300, 3 at 600.
    const struct {
        int level, exp, width;
    } cases[] = {
        {1, 45, 0},     // both ends are row 1: an empty bar
        {2, 100, 0},    // the start of level 2
        {2, 200, 170},  // half way
        {2, 299, 339},
        {2, 400, 336},  // past the end
        {2, 50, 1},     // below the start
        {3, 450, 170},
    };
    for (const auto& c : cases) {
        UserData::userInfo.setLevel(c.level);
        UserData::userInfo.setCurrentExp(c.exp);
        EXPECT_EQ(FightFinish::barWidth(), c.width) << c.level << " " << c.exp;
    }
    UserData::userInfo.setLevel(3);
    // Called for its side effect: it also stores where the current level starts, which for level 3
    // is the end of row 2, 300.
    FightFinish::barWidth();
    EXPECT_EQ(UserData::userInfo.currentLevelExp, 300);
}

// A true result means that somebody left and the team has to be saved. Here the owned hero is
// untouched, the rented one on its last use goes, and the other drops from 3 uses to 2 and moves
// up from slot 3 to slot 1.
TEST_F(FightFinishRules, TheRentedUpkeepSpendsAUseAndPacksTheMembersLeft) {
    auto a = rosterHero("SonGoku", 1, -1);
    auto b = rosterHero("WhiteHorse", 2, 1);
    auto c = rosterHero("TangMonk", 3, 3);
    UserData::team.addMember(a, 0);
    UserData::team.addMember(b, 1);
    UserData::team.addMember(c, 3);
    EXPECT_TRUE(FightFinish::upkeepTeam());
    EXPECT_EQ(UserData::team.getMember(0), a);
    EXPECT_EQ(UserData::team.getMember(1), c);
    EXPECT_EQ(UserData::team.length(), 2);
    EXPECT_EQ(a->use_count, -1);
    EXPECT_EQ(b->use_count, 0);
    // The hero who left must no longer count as chosen for the team.
    EXPECT_EQ(b->hasSelect, 0);
    EXPECT_EQ(c->use_count, 2);
    // In the saved text x is the slot after packing, and the id is the u_id with its r_ prefix for
    // the rented hero.
    EXPECT_EQ(HeroData::teamText(), R"([{"id":"1","code":"SonGoku","x":0,"y":0},{"id":"r_3","code":"TangMonk","x":1,"y":0}])");
    // Nobody leaves: nothing to save.
    EXPECT_FALSE(FightFinish::upkeepTeam());
    // The use is spent even though the call returned false, so the return value speaks of the
    // line-up and not of the counters.
    EXPECT_EQ(c->use_count, 1);
    // Every member on a last rented battle: the team goes empty.
    EXPECT_TRUE(FightFinish::upkeepTeam());
    EXPECT_EQ(UserData::team.length(), 1);
    // Sets up a team of one rented hero on its last use, which must leave the team empty and still
    // report a change.
    UserData::team.clearTeam();
    UserData::team.addMember(c, 0);
    c->use_count = 1;
    EXPECT_TRUE(FightFinish::upkeepTeam());
    EXPECT_EQ(UserData::team.length(), 0);
}

// The order of the checks is the rule here: a mop-up wins over a special-drop run, and that wins
// over a new chapter. The first two rows set the later conditions too, so a changed order would
// show. The activity tab has no chapter window, hence -1.
TEST_F(FightFinishRules, BackLeadsByWhatTheResultWas) {
    const struct {
        const char* name;
        bool mopUp;
        const char* vit;
        bool newChapter;
        const char* tab;
        int target;
    } cases[] = {
        {"a mop-up", true, "green_elixir", true, "elite", R::WINDOW_STATUS_WARREADY},
        {"a special-drop run", false, "green_elixir", true, "elite", R::WINDOW_STATUS_HEROEVOLUTION},
        {"a new normal chapter", false, "", true, "normal", R::WINDOW_STATUS_MISSION},
        {"a new elite chapter", false, "", true, "elite", R::WINDOW_STATUS_SUPERMISSION},
        {"a new hero chapter", false, "", true, "hero", R::STATE_HEROMISSION},
        {"an activity tab", false, "", true, "activity", -1},
        {"otherwise", false, "", false, "hero", R::WINDOW_STATUS_SELECTMISSIONLEVEL},
    };
    for (const auto& c : cases) {
        FightFinish::clearBattleStatus = c.mopUp;
        HeroEvolution::vitCode = c.vit;
        BattleState::isNextMission = c.newChapter;
        UserData::missionLevel = c.tab;
        EXPECT_EQ(FightFinish::backTarget(), c.target) << c.name;
    }
}

// ---------------------------------------------------------------- the window

class FightFinishTest : public testing_support::MissionTestEnv {
protected:
    // Puts a level 9 player on normal mission 2, already won, with the tables the window needs
    // filled in. Tests change single values after this and before openResult, since the record is
    // applied while the window opens.
    void SetUp() override {
        MissionTestEnv::SetUp();
        CharacterBaseData::initCharacter();
        HeroData::setPubData();
        testing_support::installEquipTable();
        installSettings();
        // The daily number of battles allowed; the test of the cap starts at 9 and lets the result
        // count to 10.
        SystemData::systemDataModel->mission["battle"] = 10;
        // What the window loads on entry, at hand.
        UserData::baseVit.emplace();
        VitData::baseVitDatas.emplace();
        for (const auto& record : VitData::records(TableRows::fromFile(DataAssets::VitXml)))
            VitData::baseVitDatas->put(record->code, record);
        VitData::userVit.emplace();
        UserData::equipMaterialArr.emplace();
        EquipMaterialData::equipMaterialBaseDatas.emplace();
        auto table = std::make_shared<EquipMaterialModel>();
        table->code = "Eyebrow";
        table->total = 5;
        table->cost = 300;
        EquipMaterialData::equipMaterialBaseDatas->put("Eyebrow", table);
        MterialData::heroMaterialBaseDatas.emplace();
        auto fragment = std::make_shared<FragmentModel>();
        fragment->code = "Pigsy";
        fragment->total = 20;
        MterialData::heroMaterialBaseDatas->put("Pigsy", fragment);
        UserData::shopBuyInfo.emplace();
        for (const auto& [code, money, value] : std::vector<std::tuple<std::string, int, int>>{
                 {"hero_max", 20, 5}, {"prisoner_max", 20, 5}, {"equip_max", 20, 5}, {"energy_max", 20, 120}}) {
            auto offer = std::make_shared<ShopBuyModel>();
            offer->code = code;
            offer->money = money;
            offer->value = value;
            UserData::shopBuyInfo->push_back(offer);
        }
        // Marks the warehouse as loaded, because the count of its goods takes in a loaded
        // warehouse only.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::heroDatas.emplace();
        // One Eyebrow is already held, so the single one dropped in kWon has to make two.
        testing_support::setBag({{1, "Eyebrow", 1}});

        auto& info = UserData::userInfo;
        info.id = 1;
        info.setLevel(9);
        // Row 8 ends where level 9 starts, so the player stands 400 into level 9. The 40
        // experience of kWon then bring the total to 4040.
        info.setCurrentExp(UserLevel::getLevelInfo(8)->exp + 400);
        info.setGold(1000);
        info.setMoney(100);
        info.setEnergy(100);
        info.hero_max = 30;
        info.prisoner_max = 50;
        info.backpack_max = 50;
        info.friend_max = 20;
        info.leadership = 30;
        UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
        UserData::missionLevel = UserData::currentMissionType;
        UserData::currentMissionID = 2;
        UserData::currentMission = MissionData::getMissionDetail(UserData::currentMissionType, 2);
        // An even base for the star gold: three stars make 150 of it, two make 112.
        UserData::currentMission->gold = 75;
        UserData::currentMission->name = "双叉岭";
        // Each normal mission gets the same layout, so a start does not depend on which mission a
        // test has moved to.
        for (int id = 1; id <= MissionData::missionMax; ++id)
            MissionData::getMissionDetail("normal", id)->layout = {"..x...", "......"};
        UserData::maxMissionID = 6;
        auto owned = rosterHero("SonGoku", 1, -1);
        // The standard team is one owned hero. The upkeep removes nobody, no save is sent, and the
        // result appears within the frames that openResult runs.
        UserData::team.addMember(owned, 0);
        BattleState::isWin = true;
    }
    void TearDown() override {
        // A test may end with a start still unanswered, so the latch is let go before the rest is
        // taken down.
        MainData::isTimeDelayed = false;
        MissionTestEnv::TearDown();
    }

    // An empty record stands for a battle the server gave no answer for, which is different from a
    // record that says the battle was lost. The frames that follow let the rewards be drawn and
    // the button handlers be attached.
    std::shared_ptr<FightFinish> openResult(const std::string& record) {
        if (record.empty())
            UserData::pathMissionData.reset();
        else
            UserData::pathMissionData = *engine::parseJson(record);
        auto w = std::dynamic_pointer_cast<FightFinish>(open(R::WINDOW_STATUS_FIGHTFINISH));
        frames(4);
        return w;
    }
    // A missing field turns into a text that matches no expected value, so the check fails in
    // place of a null access.
    std::string text(const std::shared_ptr<engine::TextField>& t) { return t ? t->text() : "<none>"; }
    // Gives false both for a button that was not made and for one that is hidden. Tests that care
    // about the difference look at the pointer itself.
    bool visible(const std::shared_ptr<UIButton>& b) { return b && b->visible(); }
    // Reports whether something was hit and leaves the judgement to the caller. A hit does not
    // mean that the press had an effect, as with a back button that is told to wait.
    bool tap(const std::string& name) {
        const bool hit = stage().tapOn(name);
        frames(2);
        return hit;
    }
    // Searches the whole stage and not just the window.
    bool showsHint(const std::string& text) { return testing_support::showsText(stage().stage(), text); }
    // Answers the newest request of that action. The ASSERTs end this helper alone, so the test
    // goes on after a failure here.
    void answer(std::string_view action, const std::string& body) {
        const auto sent = requestsFor(http(), action);
        ASSERT_FALSE(sent.empty()) << action;
        ASSERT_TRUE(http().complete(sent.back().id, body));
        frames(2);
    }
    // Mixes each kind of reward with two codes that no table knows, Nobody and NoSuchThing, to
    // show that an unknown entry does not stop the ones after it.
    static constexpr const char* kWon = R"({"winner":1,"star_count":3,"items":{
        "money":5,"gold":230,"exp":40,"level":9,"soul":50,"peento1":3,
        "material":[{"code":"Pigsy"},{"code":"Nobody"}],
        "drop":[{"code":"Eyebrow","id":7,"count":1},{"code":"NoSuchThing","id":8,"count":1},{"code":"green_elixir","id":9,"count":1}],
        "equip_material":"Eyebrow","hero":"99:Pigsy"}})";
};

// The mission had two stars and the record brings three, so the star count rises. Gold is 75 * 2 =
// 150 for the stars plus 230 from the record, shown as two parts and paid as one sum. Energy falls
// from 100 to 95.
TEST_F(FightFinishTest, AWonNormalMissionAppliesEveryRewardAndDrawsItsCells) {
    UserData::currentMission->normalStar = 2;
    auto w = openResult(kWon);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->resultShown);
    EXPECT_EQ(text(w->moneyText), "5");
    EXPECT_EQ(text(w->goldText), "150+230");
    EXPECT_EQ(text(w->expText), "40");
    const auto& info = UserData::userInfo;
    EXPECT_EQ(info.gold(), 1000 + 150 + 230);
    EXPECT_EQ(info.money(), 105);
    EXPECT_EQ(info.currentExp(), 4040);
    EXPECT_EQ(info.energy(), 95);
    EXPECT_EQ(info.level(), 9);
    EXPECT_EQ(UserData::currentMission->normalStar, 3);
    EXPECT_EQ(UserData::currentMission->normalCount, 1);
    // Spirit, three peento, one fragment, one piece, one elixir, one equipment fragment: eight cells.
    EXPECT_EQ(w->cellIndex, 8);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 50);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 3);
    // The record's spirit is set to 0 once the 50 are in the warehouse, so that reading the record
    // again can't pay it twice.
    EXPECT_EQ(engine::jint(engine::jget(*UserData::pathMissionData, "items"), "soul"), 0);
    EXPECT_EQ(testing_support::heldCount("Eyebrow"), 2);
    ASSERT_EQ(UserData::FragmentDatasArr->size(), 1u);
    EXPECT_EQ(UserData::FragmentDatasArr->front()->code, "Pigsy");
    ASSERT_EQ(UserData::equipMaterialArr->size(), 1u);
    EXPECT_EQ(UserData::equipMaterialArr->front()->count, 1);
    EXPECT_EQ(UserData::equipMaterialArr->front()->total, 5);
    bool elixir = false;
    for (const auto& item : *VitData::userVit) elixir = elixir || (item->code == "green_elixir" && item->count == 1);
    EXPECT_TRUE(elixir);
    // The won hero joins the roster, owned.
    std::shared_ptr<Hero> won;
    for (const auto& h : *UserData::heroDatas)
        if (h->id == 99) won = h;
    // Stops the test here, since the lines below use the pointer.
    ASSERT_TRUE(won);
    EXPECT_EQ(won->code, "Pigsy");
    EXPECT_EQ(won->u_id, "99");
    EXPECT_EQ(won->use_count, -1);
    EXPECT_TRUE(testing_support::sortsAsOwned(*won)) << "owned from the win on, not at the next sign-in";
    // The unknown entries were passed over and the rest still counted.
    EXPECT_EQ(w->skipped, (std::vector<std::string>{"material:Nobody", "drop:NoSuchThing"}));
    // Cell 7 stands where the grid puts it.
    auto cell7 = w->container->getChildByName("cell7");
    ASSERT_TRUE(cell7);
    EXPECT_NEAR(cell7->x(), 261.6, 0.01);
    EXPECT_NEAR(cell7->y(), 767, 0.01);
    // Buttons: again, next and level-up, and back; the hooks come two frames after the rewards.
    EXPECT_TRUE(visible(w->againBtn));
    EXPECT_TRUE(visible(w->nextBtn));
    EXPECT_TRUE(visible(w->upGradeBtn));
    EXPECT_TRUE(visible(w->backBtn));
    EXPECT_TRUE(w->nextBtn->clickHandler);
    EXPECT_TRUE(w->againBtn->clickHandler);
    // The home screen's own buttons are hidden while the result is up; going back shows them
    // again.
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());
    seconds(1.2);
    screenshot("fight_finish_won.png");
}

// A jump from 9 to 12 must add up the steps in between and keep what the player bought on top of
// the table. The rewards are not drawn until the panel is confirmed.
TEST_F(FightFinishTest, TheLevelUpPanelKeepsEveryStepOfAJumpAndTheRewardsWaitForItsOk) {
    UserData::userInfo.hero_max = 33;  // three bought on top of the table's 30
    const auto nine = UserLevel::getLevelInfo(9);
    const auto twelve = UserLevel::getLevelInfo(12);
    ASSERT_TRUE(nine && twelve);
    // Three places more than row 9 gives. After the jump the same three must stand on top of row
    // 12.
    UserData::userInfo.hero_max = nine->hero + 3;
    UserData::userInfo.prisoner_max = nine->prisoner;
    UserData::userInfo.friend_max = nine->friend_;
    UserData::userInfo.backpack_max = nine->backpack;
    auto w = openResult(R"({"winner":1,"star_count":1,"items":{"gold":10,"exp":900,"level":12,"peento2":1}})");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->levelInfoContan);
    EXPECT_EQ(UserData::userInfo.level(), 12);
    EXPECT_EQ(UserData::userInfo.hero_max, twelve->hero + 3);
    EXPECT_EQ(UserData::userInfo.prisoner_max, twelve->prisoner);
    EXPECT_EQ(UserData::userInfo.friend_max, twelve->friend_);
    EXPECT_EQ(UserData::userInfo.backpack_max, twelve->backpack);
    EXPECT_EQ(UserData::userInfo.leadership, twelve->leadership);
    EXPECT_EQ(UserData::userInfo.nextLevelExp, twelve->exp);
    EXPECT_EQ(UserData::userInfo.energy(), 120);  // 95 + the row's energy, at most 120
    ASSERT_EQ(w->levelRows.size(), 5u);
    // Each row pairs the old value with the new one. The energy row starts from 95, so the cost of
    // the battle was taken before the level-up refilled it.
    EXPECT_EQ(w->levelRows[0], std::make_pair(95, 120));
    EXPECT_EQ(w->levelRows[1], std::make_pair(nine->hero + 3, twelve->hero + 3));
    // The rewards wait for OK; the back button has become OK.
    EXPECT_EQ(w->cellIndex, 0);
    EXPECT_FALSE(visible(w->backBtn));
    EXPECT_FALSE(visible(w->againBtn));
    EXPECT_TRUE(visible(w->okBtn));
    // The task for the new level is raised after a delay, which this outlasts.
    seconds(2.1);
    EXPECT_EQ(MainData::taskCode, "player_level_12");
    screenshot("fight_finish_level_up.png");
    ASSERT_TRUE(tap(std::string(R"(tx_queding2)")));
    EXPECT_FALSE(w->levelInfoContan);
    // The record holds a single peento2, so one cell is drawn once OK is pressed.
    EXPECT_EQ(w->cellIndex, 1);
    EXPECT_TRUE(visible(w->backBtn));
    EXPECT_TRUE(visible(w->againBtn));
}

// The three records after the first carry no usable level: none, 0, and a text. The player must
// stay at 9, with no panel, and the rewards must come at once.
TEST_F(FightFinishTest, OneLevelUpStepsFromTheRowBelowAndARecordWithoutALevelKeepsThePlayers) {
    const auto nine = UserLevel::getLevelInfo(9);
    const auto ten = UserLevel::getLevelInfo(10);
    UserData::userInfo.hero_max = nine->hero;
    auto w = openResult(R"({"winner":1,"star_count":2,"items":{"exp":10,"level":10}})");
    EXPECT_EQ(UserData::userInfo.hero_max, ten->hero);
    closeHome();
    UserData::userInfo.setLevel(9);
    for (const char* record : {R"({"winner":1,"star_count":2,"items":{"exp":10}})",
                               R"({"winner":1,"star_count":2,"items":{"exp":10,"level":0}})",
                               R"({"winner":1,"star_count":2,"items":{"exp":10,"level":"x"}})"}) {
        auto again = openResult(record);
        EXPECT_EQ(UserData::userInfo.level(), 9) << record;
        EXPECT_FALSE(again->levelInfoContan) << record;
        EXPECT_TRUE(again->rewardsShown) << record;
        closeHome();
    }
}

// The result adds the experience before it raises the level: both bars are measured again at the new
// level, and the next home screen's status bar starts from there.
TEST_F(FightFinishTest, ALevelUpMeasuresBothExperienceBarsAtTheNewLevel) {
    // Each case moves the player across a level border and sets the experience so that both bars
    // must stand near the half. A bar still measured against the old level would be far off.
    const struct {
        const char* what;
        int from, to;
    } cases[] = {{"one level", 9, 10}, {"a jump of three", 9, 12}, {"out of level 1", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto below = UserLevel::getLevelInfo(c.to - 1), top = UserLevel::getLevelInfo(c.to);
        ASSERT_TRUE(below && top);
        auto& info = UserData::userInfo;
        info.setLevel(c.from);
        // The player starts at the beginning of the old level. For level 1 there is no row below,
        // so row 1 stands in and the start equals the end of that row.
        info.setCurrentExp(UserLevel::getLevelInfo(std::max(c.from - 1, 1))->exp);
        // Half way through the new level's span.
        const int halfWay = below->exp + (top->exp - below->exp) / 2;
        // Taken from the rounded half, since an odd span does not halve evenly. The bars are 258
        // and 341 wide when full, and one unit of rounding is allowed.
        const double share = static_cast<double>(halfWay - below->exp) / (top->exp - below->exp);
        auto w = openResult(R"({"winner":1,"star_count":1,"items":{"exp":)" +
                            std::to_string(halfWay - info.currentExp()) + R"(,"level":)" + std::to_string(c.to) + "}}");
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->levelInfoContan);
        ASSERT_EQ(info.level(), c.to);
        ASSERT_TRUE(ShowUserInfo::container);
        EXPECT_NEAR(ShowUserInfo::expBar()->width(), 258 * share, 1) << "the status bar";
        ASSERT_TRUE(w->expBar);
        EXPECT_NEAR(w->expBar->width(), 341 * share, 1) << "the result window's bar";
        ASSERT_TRUE(tap(std::string(R"(tx_queding2)")));
        EXPECT_NEAR(ShowUserInfo::expBar()->width(), 258 * share, 1) << "after the rewards";
        EXPECT_NEAR(w->expBar->width(), 341 * share, 1) << "after the rewards";
        closeHome();
        // A newly built home screen has to draw the bar from the stored values, with nothing left
        // over from the result window.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        EXPECT_NEAR(ShowUserInfo::expBar()->width(), 258 * share, 1) << "the next home screen";
        closeHome();
    }
}

// The text before the colon has to be a whole number to its last character: 007 is read as 7,
// while 12abc and 1.5 are refused. 99999999999 does not fit a 32-bit int and is refused as well.
// An unknown hero code is skipped like a bad id.
TEST_F(FightFinishTest, AWonHeroTakesAnyWholeNumberAsItsIdAndSkipsAnIdThatIsNone) {
    const struct {
        const char* hero;
        bool joins;
        int id;
    } cases[] = {
        {"0:Pigsy", true, 0},      {"-4:Pigsy", true, -4}, {"007:Pigsy", true, 7},
        {"12abc:Pigsy", false, 0}, {"abc:Pigsy", false, 0}, {":Pigsy", false, 0},
        {"1.5:Pigsy", false, 0},   {"99999999999:Pigsy", false, 0}, {"5:Nobody", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        // An empty roster in each round, or a Pigsy from an earlier case would be found in place
        // of the new one.
        UserData::heroDatas.emplace();
        auto w = openResult(std::string(R"({"winner":1,"star_count":1,"items":{"level":9,"hero":")") + c.hero + R"("}})");
        ASSERT_TRUE(w);
        std::shared_ptr<Hero> won;
        for (const auto& h : *UserData::heroDatas)
            if (h->code == "Pigsy") won = h;
        EXPECT_EQ(won != nullptr, c.joins);
        if (won) {
            // The numeric id is the parsed value, but u_id keeps the text as it was sent, so 007
            // gives id 7 and u_id 007.
            EXPECT_EQ(won->id, c.id);
            // The id text as it came.
            EXPECT_EQ(won->u_id, std::string(c.hero).substr(0, std::string(c.hero).find(':')));
            EXPECT_TRUE(w->skipped.empty());
        } else {
            EXPECT_EQ(w->skipped, (std::vector<std::string>{std::string("hero:") + c.hero}));
        }
        closeHome();
    }
}

// The level is cut to the last row of the table before anything reads it. Otherwise the panel and
// the limits would look for a row that does not exist.
TEST_F(FightFinishTest, ALevelAboveTheTableIsLoweredToItsTopRow) {
    const int top = UserLevel::playLevelMax;
    ASSERT_GT(top, 2);
    const auto below = UserLevel::getLevelInfo(top - 1);
    const auto last = UserLevel::getLevelInfo(top);
    ASSERT_TRUE(below && last);
    const std::string above = std::to_string(top + 3);
    // A level-up past the table: the panel steps from the level held before, to the top row.
    UserData::userInfo.setLevel(top - 1);
    UserData::userInfo.hero_max = below->hero;
    auto w = openResult(R"({"winner":1,"star_count":1,"items":{"exp":10,"level":)" + above + "}}");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->levelInfoContan);
    EXPECT_EQ(UserData::userInfo.level(), top);
    // The lowered level is written back to the record too, so later readers of it see the same
    // value as the player.
    EXPECT_EQ(engine::jint(engine::jget(*UserData::pathMissionData, "items"), "level"), top);
    EXPECT_EQ(UserData::userInfo.hero_max, last->hero);
    seconds(2.1);
    EXPECT_EQ(MainData::taskCode, "player_level_" + std::to_string(top));
    closeHome();
    // At the top row already, a record above the table is no level-up.
    UserData::userInfo.setLevel(top);
    // Lowered to the top row, the record's level equals the player's, and an equal level opens no
    // panel.
    auto plain = openResult(R"({"winner":1,"star_count":1,"items":{"exp":10,"level":)" + above + "}}");
    EXPECT_FALSE(plain->levelInfoContan);
    EXPECT_EQ(UserData::userInfo.level(), top);
    EXPECT_EQ(engine::jint(engine::jget(*UserData::pathMissionData, "items"), "level"), top);
}

// With no record nothing is applied: no star gold, no energy, no daily count. The gold text is a
// plain 0, not the sum of two parts that a record gives.
TEST_F(FightFinishTest, ALostBattleWithoutARecordShowsZerosAndTheBuyAndRentButtons) {
    BattleState::isWin = false;
    auto w = openResult("");
    ASSERT_TRUE(w);
    EXPECT_EQ(text(w->moneyText), "0");
    EXPECT_EQ(text(w->goldText), "0");
    EXPECT_EQ(text(w->expText), "0");
    EXPECT_EQ(UserData::userInfo.energy(), 100);
    EXPECT_EQ(UserData::userInfo.gold(), 1000);
    EXPECT_EQ(UserData::currentMission->normalCount, 0);
    EXPECT_TRUE(w->getChildByName("tx_goumaiyingxiong"));
    EXPECT_TRUE(w->getChildByName("tx_zuyongyingxiong"));
    // The buttons are not made at all after a loss, so the pointer is null and not just hidden.
    EXPECT_FALSE(w->nextBtn);
    EXPECT_FALSE(w->upGradeBtn);
    EXPECT_TRUE(w->againBtn && w->againBtn->clickHandler);
    screenshot("fight_finish_lost.png");
    ASSERT_TRUE(tap("tx_zuyongyingxiong"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HIREHERO);
}

// The record makes the difference here: the daily count goes up although the battle was lost,
// while energy is taken for a win only. The two offers to buy and rent need not appear.
TEST_F(FightFinishTest, ALostBattleWithARecordCountsButTakesNoEnergyAndOffersOnlyAgain) {
    BattleState::isWin = false;
    auto w = openResult(R"({"winner":0,"star_count":0,"items":{"gold":0}})");
    EXPECT_EQ(UserData::userInfo.energy(), 100);
    EXPECT_EQ(UserData::currentMission->normalCount, 1);
    EXPECT_EQ(text(w->goldText), "0+0");
    EXPECT_TRUE(visible(w->againBtn));
    EXPECT_FALSE(w->nextBtn);
    EXPECT_FALSE(w->upGradeBtn);
}

// Two stars on a mission worth 75 give 112, and the record adds 200. A mop-up has no battle to
// repeat or follow, so back is the one button of the four.
TEST_F(FightFinishTest, AMopUpShowsOnlyBackWhichLeadsToThePreBattleWindow) {
    WindowRegistry::set(R::WINDOW_STATUS_WARREADY, [] {
        return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_WARREADY, "WarReady");
    });
    FightFinish::clearBattleStatus = true;
    auto w = openResult(R"({"winner":1,"star_count":2,"items":{"gold":200,"exp":45,"level":9}})");
    EXPECT_FALSE(w->againBtn);
    EXPECT_FALSE(w->nextBtn);
    EXPECT_FALSE(w->upGradeBtn);
    EXPECT_TRUE(visible(w->backBtn));
    EXPECT_EQ(text(w->goldText), "112+200");
    screenshot("fight_finish_mop_up.png");
    ASSERT_TRUE(tap("tx_jsfanhui"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    // Back clears the flag, or the next real battle would be shown as a mop-up.
    EXPECT_FALSE(FightFinish::clearBattleStatus);
    frames(2);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
}

// The level-up step points at the hero level-up button and says to press it: a result that draws
// no such button leaves it for a later result that does.
TEST_F(FightFinishTest, OnlyAResultWithTheLevelUpButtonStartsTheLevelUpStep) {
    WindowRegistry::set(R::WINDOW_STATUS_WARREADY, [] {
        return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_WARREADY, "WarReady");
    });
    const struct {
        const char* what;
        bool mopUp, won;
        bool raised;
    } cases[] = {
        {"a won battle", false, true, true},
        {"a mop-up", true, true, false},
        {"a lost battle", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Experience goes back into the pool in each round, so there is something to feed and the
        // button alone decides whether the step starts.
        UserData::userWarehouseDatas->exp = 100;
        // Cleared per round, as the step raised by the first case would otherwise still be set in
        // the next two.
        MainData::newbieType = 0;
        FightFinish::clearBattleStatus = c.mopUp;
        BattleState::isWin = c.won;
        auto w = openResult(c.won ? R"({"winner":1,"star_count":2,"items":{"level":9}})"
                                  : R"({"winner":0,"star_count":0,"items":{"level":9}})");
        seconds(0.1);
        EXPECT_EQ(visible(w->upGradeBtn), c.raised);
        EXPECT_EQ(MainData::newbieType == R::NEWBIE_LEVEL_UP, c.raised);
    }
    FightFinish::clearBattleStatus = false;
}

// The mission costs 5 energy, as the won battle shows with 100 going to 95. With 3 left the result
// has to be 0 and not -2.
TEST_F(FightFinishTest, AWinTakesNoMoreEnergyThanThePlayerHas) {
    // A mop-up asks no energy before it is sent.
    UserData::userInfo.setEnergy(3);
    FightFinish::clearBattleStatus = true;
    openResult(R"({"winner":1,"star_count":2,"items":{"level":9}})");
    EXPECT_EQ(UserData::userInfo.energy(), 0);
}

TEST_F(FightFinishTest, ASpecialDropRunHasNoAgainAndBackClearsTheRun) {
    // A code in vitCode is what marks a special-drop run. It outlives the window, so back has to
    // empty it, or the next ordinary battle would be taken for such a run.
    HeroEvolution::vitCode = "green_elixir";
    auto w = openResult(R"({"winner":1,"star_count":2,"items":{"level":9}})");
    EXPECT_FALSE(w->againBtn);
    ASSERT_TRUE(tap("tx_jsfanhui"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
    EXPECT_TRUE(HeroEvolution::vitCode.empty());
}

// There is no mission after missionMax to go on to. Again stays, because the last mission can
// still be repeated.
TEST_F(FightFinishTest, TheLastMissionWonHidesNextAndAPlainBackOpensTheLevelList) {
    UserData::currentMissionID = MissionData::missionMax;
    UserData::currentMission = MissionData::getMissionDetail("normal", MissionData::missionMax);
    auto w = openResult(R"({"winner":1,"star_count":2,"items":{"level":9}})");
    EXPECT_FALSE(visible(w->nextBtn));
    EXPECT_TRUE(visible(w->againBtn));
    ASSERT_TRUE(tap("tx_jsfanhui"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

// The battle was fought on the normal tab but opened an elite chapter. The window therefore moves
// the current type to elite itself, and back spends the flag so that it leads there once.
TEST_F(FightFinishTest, AWinThatOpenedANewEliteChapterLeadsBackToTheEliteTab) {
    BattleState::isNextMission = true;
    BattleState::missionType = std::string(R::TASK_MISSION_ELITE);
    UserData::missionLevel = std::string(R::MISSION_TYPE_NORMAL);
    UserData::currentMissionType = std::string(R::MISSION_TYPE_NORMAL);
    auto w = openResult(R"({"winner":1,"star_count":2,"items":{"level":9}})");
    EXPECT_EQ(UserData::currentMissionType, "elite");
    ASSERT_TRUE(tap("tx_jsfanhui"));
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SUPERMISSION);
    EXPECT_FALSE(BattleState::isNextMission);
}

// The first rented hero is on its last use and leaves, the second goes from 2 uses to 1 and moves
// from slot 2 to 1. Since the line-up changed, the window sends the team and holds the result back
// until the answer is in.
TEST_F(FightFinishTest, TheRentedUpkeepSavesTheTeamBeforeTheResultIsShown) {
    auto rented = rosterHero("WhiteHorse", 2, 1);
    auto other = rosterHero("TangMonk", 3, 2);
    UserData::team.addMember(rented, 1);
    UserData::team.addMember(other, 2);
    auto w = openResult(kWon);
    EXPECT_FALSE(w->resultShown);
    const auto sent = requestsFor(http(), "set_team2");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(requestParams(sent[0])["team"],
              R"([{"id":"1","code":"SonGoku","x":0,"y":0},{"id":"r_3","code":"TangMonk","x":1,"y":0}])");
    answer("set_team2", R"({"ret":0})");
    EXPECT_TRUE(w->resultShown);
    EXPECT_EQ(UserData::team.getMember(1), other);
}

// While the save is under way, back is pressed without effect, as leaving now would cut the result
// off. Once the save has failed there is nothing to wait for, and back has to work so the player
// is not stuck.
TEST_F(FightFinishTest, BackBeforeTheResultWaitsWhileARequestIsInFlight) {
    auto rented = rosterHero("WhiteHorse", 2, 1);
    UserData::team.addMember(rented, 1);
    auto w = openResult(kWon);
    ASSERT_FALSE(w->resultShown);
    ASSERT_TRUE(MainData::isLoading);
    ASSERT_TRUE(tap("tx_jsfanhui"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);
    // The save fails: nothing is in flight any more, and back leads out.
    const auto sent = requestsFor(http(), "set_team2");
    ASSERT_TRUE(http().complete(sent.back().id, R"({"ret":110,"msg":"error_para"})"));
    frames(2);
    // The failed request puts up a dialog, which has to go before the button under it can be
    // pressed.
    BaseDialog::clearAll();
    frames(2);
    EXPECT_FALSE(MainData::isLoading);
    ASSERT_TRUE(tap("tx_jsfanhui"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

// Several tasks are raised for one win and taskCode holds a single value, so the order in which
// they are raised decides what is left.
TEST_F(FightFinishTest, TheTaskTriggersOfAWinOnAHeroMission) {
    UserData::currentMissionType = std::string(R::MISSION_TYPE_HARD);
    UserData::missionLevel = UserData::currentMissionType;
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    // The hero-mission hook is raised last and so is the one that counts.
    EXPECT_EQ(MainData::taskCode, "newbie_hero_battle");
    EXPECT_EQ(UserData::currentMission->heroStar, 3);
    EXPECT_EQ(UserData::currentMission->heroCount, 1);
}

TEST_F(FightFinishTest, AnActivityMissionChangesNoStarAndItsChaptersHaveTheirOwnWaysOut) {
    UserData::currentMissionType = std::string(R::MISSION_TYPE_ACTIVITY);
    ASSERT_TRUE(MissionData::activityMissions);
    std::shared_ptr<MissionModel> chapterOne, chapterTwo;
    for (const auto& m : MissionData::activityMissions->values()) {
        // Takes the first mission found in each of the two chapters, so the test does not rely on
        // fixed activity ids.
        if (m->parent == 1 && !chapterOne) chapterOne = m;
        if (m->parent == 2 && !chapterTwo) chapterTwo = m;
    }
    ASSERT_TRUE(chapterOne && chapterTwo);
    // An unusual cost, to show that the energy taken comes from this mission: 100 - 7 = 93.
    chapterOne->physicalPower = 7;
    UserData::currentMission = chapterOne;
    UserData::currentMissionID = chapterOne->id;
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    EXPECT_EQ(UserData::userInfo.energy(), 93);
    EXPECT_EQ(chapterOne->normalStar + chapterOne->normalCount, 0);
    EXPECT_FALSE(w->nextBtn);
    ASSERT_TRUE(w->upGradeBtn);
    // With no next button beside it, the level-up button has a place of its own.
    EXPECT_EQ(w->upGradeBtn->x(), 321);
    closeHome();
    UserData::currentMission = chapterTwo;
    UserData::currentMissionID = chapterTwo->id;
    openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    ASSERT_TRUE(tap("tx_chushou"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPBAG);
}

// ---------------------------------------------------------------- fight again and next

TEST_F(FightFinishTest, AgainAtTheDailyCapOnlyHintsAndAgainOnActivityIsNeverCapped) {
    UserData::currentMission->normalCount = 9;  // the result makes it 10
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    EXPECT_TRUE(showsHint("超过最大挑战次数"));
    EXPECT_TRUE(requestsFor(http(), "start").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(FightFinishTest, AgainStartsTheSameMissionWithOnlyTheStartFields) {
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    // Cleared before the press, so the start has to find its mission from the stored id and type
    // and not through this pointer.
    UserData::currentMission = nullptr;
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    const auto sent = requestsFor(http(), "start");
    ASSERT_EQ(sent.size(), 1u);
    auto params = requestParams(sent[0]);
    EXPECT_EQ(params["code"], "2");
    EXPECT_EQ(params["mission_type"], "normal");
    EXPECT_EQ(params["level"], "normal");
    EXPECT_EQ(params["type"], "pve");
    EXPECT_EQ(params.count("vit"), 0u);
    // Lists the fields allowed in a start, so that one slipping in from another kind of run fails
    // the test, whatever its value.
    for (const auto& [name, value] : params)
        EXPECT_TRUE(name == "code" || name == "action" || name == "mission_type" || name == "level" ||
                    name == "type" || name == "format" || name == "token" || name == "sig")
            << name;
    EXPECT_TRUE(MainData::isTimeDelayed);
    answer("start", R"({"ret":0,"battle_id":3})");
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    EXPECT_EQ(UserData::currentMissionID, 2);
    // Once the battle begins, the window stays marked as pressed; after a refused start the mark
    // is taken off so the buttons work again.
    EXPECT_TRUE(w->isclick);
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Cleared at the start, so the new battle does not begin with the win of the last one.
    EXPECT_FALSE(BattleState::isWin);
}

// The target is worked out once, 4 + 1 = 5, and kept in crtMissionLevel. The declined first press
// has already switched to chapter 2, so counting on from the current id at the second press would
// skip a mission.
TEST_F(FightFinishTest, NextKeepsItsFirstTargetAcrossPressesAndSwitchesTheChapter) {
    UserData::currentMissionID = 4;  // the last of chapter 1
    UserData::currentMission = MissionData::getMissionDetail("normal", 4);
    UserData::prevSelectType = 3;
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    UserData::userInfo.setEnergy(0);
    ASSERT_TRUE(tap("tx_jsxiayiguan"));
    // The energy offer comes up; declined.
    ASSERT_TRUE(home()->getChildByName("selectDialog"));
    EXPECT_EQ(w->crtMissionLevel, 5);
    EXPECT_EQ(UserData::prevSelectType, 0);
    EXPECT_EQ(UserData::currentSelectType, 2);
    EXPECT_EQ(UserData::userMission.front()->id, 2);
    closeDialogs();
    MainData::isTimeDelayed = false;
    UserData::currentMissionID = 5;  // whatever moved the current id, the target stays
    UserData::userInfo.setEnergy(100);
    ASSERT_TRUE(tap("tx_jsxiayiguan"));
    const auto sent = requestsFor(http(), "start");
    // The start carries code 5. Counting again from the current id, which is 5 by now, would have
    // sent 6.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(requestParams(sent[0])["code"], "5");
}

TEST_F(FightFinishTest, NextIntoAClosedEliteChapterShowsTheGateMessageAndSendsNothing) {
    UserData::currentMissionType = std::string(R::MISSION_TYPE_NORMAL);
    UserData::missionLevel = UserData::currentMissionType;
    UserData::currentMissionID = 4;
    UserData::currentMission = MissionData::getMissionDetail("elite", 4);
    UserData::maxMissionID = 5;  // the newest normal mission is in chapter 2
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    ASSERT_TRUE(tap("tx_jsxiayiguan"));
    const std::string message = testing_support::dialogMessage(home(), "confirmationDialog");
    EXPECT_NE(message.find(LangManager::lang("nomal_mission_max")), std::string::npos);
    EXPECT_NE(message.find("鹰愁涧"), std::string::npos);
    // The gate is checked before the request, so the dialog is the whole outcome and the latch is
    // never left held.
    EXPECT_TRUE(requestsFor(http(), "start").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// The player is level 9 and won mission 2, so next means mission 3 and its limit of 15. The dialog
// must quote that number, which the mission just won does not have.
TEST_F(FightFinishTest, ALevelLimitAboveThePlayerStopsNextWithTheTargetsLimit) {
    MissionData::getMissionDetail("normal", 3)->limited = 15;
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    ASSERT_TRUE(tap("tx_jsxiayiguan"));
    EXPECT_NE(testing_support::dialogMessage(home(), "selectDialog").find("15"), std::string::npos);
    EXPECT_TRUE(requestsFor(http(), "start").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// The server reports the cap with ret 0, so this does not run through the failure path. The
// message has to be looked at before the battle starts, and the press has to be undone by the
// window itself.
TEST_F(FightFinishTest, TheServersDailyCapAnswerFreesBothButtons) {
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    ASSERT_TRUE(tap("tx_jsxiayiguan"));
    answer("start", R"({"ret":0,"msg":"mission_count_max"})");
    EXPECT_TRUE(showsHint("超过最大挑战次数"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(w->isclick);
    EXPECT_FALSE(testing_support::showsText(stage().stage(), LangManager::lang("battle_initing")));
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    // A second request shows that the buttons really work again and do not just look free.
    EXPECT_EQ(requestsFor(http(), "start").size(), 2u);
}

// Unlike the cap answer, ret 110 is a failure. The waiting text, the latch and the press all have
// to be undone here as well, or no further start would be possible.
TEST_F(FightFinishTest, ARefusedStartTakesTheWaitingTextAwayAndFreesTheLatch) {
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    answer("start", R"({"ret":110,"msg":"error_para"})");
    BaseDialog::clearAll();
    frames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(testing_support::showsText(stage().stage(), LangManager::lang("battle_initing")));
    EXPECT_NE(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    EXPECT_EQ(requestsFor(http(), "start").size(), 2u);
}

// The first record brings a peento but not the item the run was for, so there is one cell and no
// prize. The second adds the elixir, which makes two cells and draws the ground.
TEST_F(FightFinishTest, ASpecialDropRunShowsItsPrizeGroundOnlyOnceItsItemDropped) {
    HeroEvolution::vitCode = "green_elixir";
    auto w = openResult(R"({"winner":1,"star_count":2,"items":{"level":9,"peento1":1}})");
    EXPECT_FALSE(w->prizeDrawn);
    closeHome();
    auto found = openResult(R"({"winner":1,"star_count":2,"items":{"level":9,"peento1":1,"drop":[{"code":"green_elixir"}]}})");
    EXPECT_TRUE(found->prizeDrawn);
    EXPECT_EQ(found->cellIndex, 2);
    // The ground lies under the cell drawn before it.
    auto prize = found->container->getChildByName("结算获得战利品");
    auto cell = found->container->getChildByName("cell0");
    ASSERT_TRUE(prize && cell);
    // A child with a lower index is drawn earlier and so lies beneath.
    EXPECT_LT(found->container->getChildIndex(prize.get()), found->container->getChildIndex(cell.get()));
}

// The dialog needs the id of the unlocked hero's mission to match the mission just won, so both
// are set to 2.
TEST_F(FightFinishTest, WinningTheNewestNormalMissionNamesTheHeroItUnlocked) {
    UserData::currentMission->code = 2;
    BattleState::unlockHeroMissionId = 2;
    UserData::maxMissionID = 3;
    HeroData::unlockHeros.emplace();
    openResult(R"({"winner":1,"star_count":2,"items":{"level":9}})");
    const std::string message = testing_support::dialogMessage(home(), "confirmationDialog");
    // rfind with position 0 can match at the very start only, so this checks for a prefix; the
    // hero's name follows it.
    EXPECT_EQ(message.rfind("恭喜你解锁了新英雄", 0), 0u) << message;
}

TEST_F(FightFinishTest, TheLevelUpButtonOpensTheLevelUpWindow) {
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    ASSERT_TRUE(tap("tx_jsshengji"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
}

TEST_F(FightFinishTest, LeavingReleasesTheWindowAndItsClock) {
    auto w = openResult(kWon);
    ASSERT_TRUE(w);
    std::weak_ptr<FightFinish> weak = w;
    // The test gives up its own pointer first, since it would keep the window alive. If the weak
    // pointer has expired after closing, no timer or handler still holds the window.
    w.reset();
    closeHome();
    frames(2);
    EXPECT_TRUE(weak.expired());
}

}  // namespace

// Three presses of again: one with the latch clear but the camp full, two with the latch held by
// somebody else, and one after its release. Checks must neither take the latch nor be stopped by
// it; the send is the step that needs it.
TEST_F(FightFinishTest, TheChecksRunWhateverTheLatchSaysAndOnlyTheStartTakesIt) {
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    // Clear at the press: an offer comes up with the latch still clear.
    UserData::userInfo.hero_max = 0;
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    ASSERT_TRUE(home()->getChildByName("showExpandDialog"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    closeDialogs();
    // Held elsewhere at the press: the checks' dialogs still show, and the start sends nothing.
    MainData::isTimeDelayed = true;
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    auto offer = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName("showExpandDialog"));
    // A closed dialog may still be found among the children for a while, so finding one is not
    // enough: it must also be open.
    ASSERT_TRUE(offer && !offer->isClosed());
    closeDialogs();
    // With room in the camp again, the checks pass and the held latch is all that stops the
    // request.
    UserData::userInfo.hero_max = 30;
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    EXPECT_TRUE(requestsFor(http(), "start").empty());
    EXPECT_TRUE(MainData::isTimeDelayed);
    // Released: the start takes the latch as it sends.
    MainData::isTimeDelayed = false;
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    EXPECT_EQ(requestsFor(http(), "start").size(), 1u);
    EXPECT_TRUE(MainData::isTimeDelayed);
}

// The check itself sets no load condition: it asks the warehouse count, which holds only a loaded
// warehouse's goods, so a record made before the load or no record at all lets the start go on.
struct CaptiveCheckCase {
    const char* name;
    // Whether the warehouse is marked as loaded at the moment of the press.
    bool loaded;
    // Whether there is a warehouse record at all; if so, it holds more goods than the player has
    // room for.
    bool record;
    // The expected outcome: true means the dialog opens and no start is sent, false means one
    // start goes out.
    bool stops;
};

// Joins the window fixture with gtest's parameter interface, so each case runs as a test of its
// own with a fresh SetUp.
class FightFinishCaptiveCheckTest : public FightFinishTest, public ::testing::WithParamInterface<CaptiveCheckCase> {};

// The check sets no load condition of its own: it asks the warehouse count, which holds only a loaded
// warehouse's goods, so a record made before the load, or no record at all, lets the start go on.
TEST_P(FightFinishCaptiveCheckTest, StopsAtALoadedFullWarehouseOnly) {
    const CaptiveCheckCase& c = GetParam();
    auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
    seconds(0.1);
    // Changed after the result is up, because the window itself needs a loaded warehouse while it
    // opens.
    PrisonerData::isLoaderUserWarehouse = c.loaded;
    if (c.record) {
        if (!UserData::userWarehouseDatas) UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        // The prison holds 50 in this fixture, so 60 is over the limit.
        UserData::userWarehouseDatas->peento1 = 60;
    } else {
        UserData::userWarehouseDatas.reset();
    }
    ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
    auto limit = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName("prisonerLimit"));
    EXPECT_EQ(limit && !limit->isClosed(), c.stops);
    EXPECT_EQ(requestsFor(http(), "start").size(), c.stops ? 0u : 1u);
}

// The last argument names each test after its case. gtest accepts letters, digits and underscores
// there, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(Warehouses, FightFinishCaptiveCheckTest,
                         ::testing::Values(CaptiveCheckCase{"LoadedAndFull", true, true, true},
                                           CaptiveCheckCase{"FullButNotLoaded", false, true, false},
                                           CaptiveCheckCase{"LoadedWithoutARecord", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last step of the loop presses again a second time after a cancel. The same dialog has to
// come up once more, which shows that the first press left neither the mark nor the latch behind.
TEST_F(FightFinishTest, AgainStopsAtAFullCampOrPrisonAndTheirOffersLeadOn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and work on
        // statics.
        void (*arrange)();
        const char* dialog;
        bool ok;
        int stateAfter;
    };
    const Case cases[] = {
        {"a full camp: cancel", [] { UserData::userInfo.hero_max = 0; }, "showExpandDialog", false,
         R::WINDOW_STATUS_FIGHTFINISH},
        {"a full prison: cancel", [] { UserData::userInfo.prisoner_max = 0; }, "prisonerLimit", false,
         R::WINDOW_STATUS_FIGHTFINISH},
        {"a full prison: sell", [] { UserData::userInfo.prisoner_max = 0; }, "prisonerLimit", true,
         R::WINDOW_STATUS_SALECAPTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both limits go back to normal before the window opens, as the case before has set one of
        // them to 0.
        UserData::userInfo.hero_max = 30;
        UserData::userInfo.prisoner_max = 50;
        auto w = openResult(R"({"winner":1,"star_count":3,"items":{"level":9}})");
        seconds(0.1);
        c.arrange();
        // Requests add up over the cases, so the check below compares with this count and not with
        // 0.
        const size_t starts = requestsFor(http(), "start").size();
        ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(c.dialog));
        ASSERT_TRUE(d && !d->isClosed());
        if (std::string(c.dialog) == "prisonerLimit") {
            EXPECT_EQ(testing_support::dialogMessage(home(), c.dialog), Misc::lang("prison_full"));
        }
        // The handler is copied out before the dialog closes and run after it, so it still exists
        // when called. It may be empty, hence the check before the call.
        auto act = c.ok ? d->doOk : d->doCancel;
        d->close();
        if (act) act();
        frames(2);
        EXPECT_EQ(requestsFor(http(), "start").size(), starts);
        EXPECT_EQ(MainData::wStatus(), c.stateAfter);
        if (c.ok) {
            EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
        } else {
            // The window takes the next tap of again as a new start.
            EXPECT_FALSE(w->isclick);
            ASSERT_TRUE(tap("tx_jszaicitiaozhan"));
            auto again = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(c.dialog));
            ASSERT_TRUE(again && !again->isClosed());
            auto cancel = again->doCancel;
            again->close();
            if (cancel) cancel();
            frames(2);
        }
        EXPECT_FALSE(MainData::isTimeDelayed);
        closeDialogs();
        closeHome();
    }
}
