// The level list: which missions a chapter lists and in what order, how each row reads (stars, passed
// or new, "chapter-place", the weekday and energy of activity missions), the checks of a tap in their
// order, the level notice, the buttons, the page it reopens on, and what a person sees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/MissionTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/missions/SelectMissionLevel.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/drawItem/MissionSelectLevelListItem.h"
#include "utils/ResetRegistry.h"

namespace {

using Scroll = SelectMissionLevelScroll;

// Every helper that looks at rows goes through the level list open at that moment, so levels() or
// another opening of the window has to come first. Data a row is drawn from must be in place
// before that opening.
class SelectMissionLevelScrollTest : public testing_support::MissionTestEnv {
protected:
    // The level list of the chapter for the type, as a chapter tap on its tab leaves it.
    std::shared_ptr<Scroll> levels(std::string_view type, int chapter) {
        // Type and chapter are written before open(), because the list is built from them while
        // the window opens and is handed back right after.
        UserData::missionLevel = std::string(type);
        Misc::setMission();
        UserData::currentSelectType = chapter;
        open(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        return list<Scroll>();
    }
    // Null when no row has that name, which the helpers below turn into false or an empty vector.
    // The list itself is not checked: one must be open.
    std::shared_ptr<engine::Sprite> row(const std::string& id) const {
        for (const auto& r : list<Scroll>()->itemArr)
            if (r->name() == id) return r;
        return nullptr;
    }
    bool rowShows(const std::string& id, std::string_view text) const {
        auto r = row(id);
        return r && testing_support::showsText(*r, text);
    }
    // Names of the pictures of the row.
    std::vector<std::string> pictures(const std::string& id) const {
        std::vector<std::string> names;
        if (auto r = row(id))
            for (const auto& child : r->children()) names.push_back(child->name());
        return names;
    }
    // A missing row counts 0, just like a row without the picture, so a test that expects 0 should
    // also pin down which rows exist.
    int count(const std::string& id, std::string_view picture) const {
        const auto names = pictures(id);
        return static_cast<int>(std::count(names.begin(), names.end(), picture));
    }
    // Keeps the order, so comparing the result checks the sorting as well as the selection.
    static std::vector<int> ids(const std::vector<Scroll::Mission>& missions) {
        std::vector<int> out;
        for (const auto& m : missions) out.push_back(m->id);
        return out;
    }
    // The shared record of the table, not a copy: a star, count or limit written through it is
    // what the list and the tap checks read.
    static std::shared_ptr<MissionModel> mission(int id) { return MissionData::missions->get(id); }
    static void setCap(int battles) { SystemData::systemDataModel->mission["battle"] = battles; }
};

}  // namespace

// Calls listMissions() directly, without a window. A mission is listed when it belongs to the
// chapter and its id is not above the next id of the type: with next id 7, chapter 2 (5 to 9)
// gives 7, 6, 5.
TEST_F(SelectMissionLevelScrollTest, AChapterListsTheMissionsWithinReachNewestFirst) {
    struct Case {
        std::string_view type;
        int normal, elite;
        int chapter;
        std::vector<int> missions;
        const char* chapterTitle;  // "" none
    };
    // The elite row sets the normal progress to 15 and the elite progress to 6, so the expected 6,
    // 5 can only come from the elite value.
    const Case cases[] = {
        {"normal", 1, 1, 1, {1}, "双叉岭"},               // a new player
        {"normal", 7, 1, 2, {7, 6, 5}, "鹰愁涧"},         // chapter 2 holds 5 to 9
        {"normal", 15, 1, 2, {9, 8, 7, 6, 5}, "鹰愁涧"},  // all passed
        {"elite", 15, 6, 2, {6, 5}, "鹰愁涧"},            // by the elite progress
        {"normal", 7, 1, 9, {}, ""},                      // no such chapter
        {"normal", 3, 1, 2, {}, "鹰愁涧"},                // nothing within reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " chapter " + std::to_string(c.chapter));
        UserData::maxMissionID = c.normal;
        UserData::superMaxMissionID = c.elite;
        const auto chapters = MissionData::getMissionList(c.type);
        const auto listing = Scroll::listMissions(chapters, c.chapter, c.type);
        EXPECT_EQ(ids(listing.missions), c.missions);
        // Chapter and missions are reported apart: chapter 2 with next id 3 keeps its title over
        // an empty list, while the unknown chapter 9 gives a null chapter, read here as "".
        EXPECT_EQ(listing.chapter ? listing.chapter->title : "", c.chapterTitle);
    }
    // Activity: the chapter at that position, all its missions, by weekday (open_week ascending).
    const auto activity = MissionData::getMissionList(R::MISSION_TYPE_ACTIVITY);
    // The order 2, 3, 1 shows that the sort goes by open_week and not by id; the progress plays no
    // part.
    EXPECT_EQ(ids(Scroll::listMissions(activity, 1, "activity").missions), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(ids(Scroll::listMissions(activity, 3, "activity").missions), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(ids(Scroll::listMissions(activity, 4, "activity").missions), (std::vector<int>{10, 11, 12}));
    // Positions count from 1 and there are four activity chapters, so 5 and 0 lie just past either
    // end. Both give an empty list.
    EXPECT_TRUE(Scroll::listMissions(activity, 5, "activity").missions.empty());
    EXPECT_TRUE(Scroll::listMissions(activity, 0, "activity").missions.empty());
}

TEST_F(SelectMissionLevelScrollTest, NormalRowsShowStarsPassedOrNewAndTheirPlace) {
    // Next id 7 splits chapter 2: missions 5 and 6 lie below it and are passed, 7 equals it and is
    // new, 8 and 9 are out of reach.
    UserData::maxMissionID = 7;
    mission(5)->normalStar = 3;
    mission(6)->normalStar = 1;
    // A different elite count on the same record: the single yellow star expected for row 6 below
    // proves that a normal list reads normalStar.
    mission(6)->eliteStar = 2;
    auto list = levels("normal", 2);
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"7", "6", "5"}));
    EXPECT_EQ(UserData::missionName, "鹰愁涧");
    // The place is counted from the chapter's first mission: chapter 2 starts at 5, so mission 7
    // is 7 - 5 + 1 = 3, hence "2-3".
    EXPECT_TRUE(rowShows("7", "2-3"));
    EXPECT_TRUE(rowShows("6", "2-2"));
    EXPECT_TRUE(rowShows("5", "2-1"));
    struct Expect {
        const char* id;
        const char* status;
        int stars;
        const char* background;
    };
    const Expect expect[] = {{"7", "tx_xinkaiqi", 0, "bg_7"},
                             {"6", "tx_yitongguan", 1, "bg_6"},
                             {"5", "tx_yitongguan", 3, "bg_5"}};
    for (const Expect& e : expect) {
        SCOPED_TRACE(e.id);
        // An exact count, so a status picture drawn twice fails as well as a missing one.
        EXPECT_EQ(count(e.id, e.status), 1);
        EXPECT_EQ(count(e.id, "黄星星"), e.stars);
        EXPECT_EQ(count(e.id, "星星底图"), 1);
        // The background alone takes taps.
        auto bg = stage().find(e.background);
        ASSERT_TRUE(bg);
        EXPECT_TRUE(bg->touchable());
    }
    // Mission 6 has special drops: the red row.
    EXPECT_EQ(count("6", "bg_captal1red"), 1);
    // The plain row as contrast. count() compares whole names, so "bg_captal1red" would not pass
    // for "bg_captal1".
    EXPECT_EQ(count("7", "bg_captal1"), 1);
    // Stars sit on the five places of the star background.
    auto base = row("5")->getChildByName("星星底图");
    // Measured from the star background, so moving the background together with its stars keeps
    // this valid. The order of the children matters: three stars fill the first three places in
    // turn.
    std::vector<engine::Point> placed;
    for (const auto& child : row("5")->children())
        if (child->name() == "黄星星") placed.push_back({child->x() - base->x(), child->y() - base->y()});
    EXPECT_EQ(placed, (std::vector<engine::Point>{{25, 4}, {47, 22}, {38, 46}}));

    // The stars of the type shown, at most five.
    mission(6)->heroStar = 9;
    // One record now holds 1 normal, 2 elite and 9 hero stars: each type reads its own field, 9 is
    // cut to 5, and activity gives 0 whatever the record holds.
    EXPECT_EQ(Scroll::starsOf(*mission(6), "elite"), 2);
    EXPECT_EQ(Scroll::starsOf(*mission(6), "hero"), 5);
    EXPECT_EQ(Scroll::starsOf(*mission(6), "activity"), 0);
}

TEST_F(SelectMissionLevelScrollTest, ANewPlayerSeesMissionOneNewWithoutStars) {
    UserData::maxMissionID = 1;
    auto list = levels("normal", 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(rowShows("1", "1-1"));
    EXPECT_EQ(count("1", "tx_xinkaiqi"), 1);
    EXPECT_EQ(count("1", "黄星星"), 0);
    // The first row stands where the tutorial's mask expects it.
    EXPECT_FLOAT_EQ(list->itemArr.front()->x(), 34);
    // The same 235 is the base from which the chapter text's position is reckoned in the test of
    // that text below.
    EXPECT_FLOAT_EQ(list->itemArr.front()->y(), 235);
}

TEST_F(SelectMissionLevelScrollTest, AnActivityMissionIsOpenOnItsWeekdayAndCostsTwiceOnOtherDays) {
    struct Case {
        int openWeek;
        int day;  // 0 Sunday .. 6 Saturday
        bool open;
    };
    // Values 1 to 6 name their own day; 7 and the negative ones mean Sunday; 0 and those from 8 up
    // are open daily. The day is passed in, so these cases hold whenever the test runs.
    const Case cases[] = {
        {3, 3, true}, {3, 1, false}, {3, 0, false},                  // Wednesday only
        {1, 1, true}, {6, 6, true},  {6, 5, false},                  // Monday, Saturday
        {8, 2, true}, {12, 0, true},                                 // every day
        {0, 4, true}, {0, 0, true},                                  // every day
        {7, 0, true}, {7, 6, false}, {-1, 0, true}, {-3, 2, false},  // Sunday only
    };
    MissionModel m;
    m.energy = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE("open_week " + std::to_string(c.openWeek) + " day " + std::to_string(c.day));
        EXPECT_EQ(Scroll::isOpenOn(c.openWeek, c.day), c.open);
        m.open_week = c.openWeek;
        // A closed day doubles the mission's energy instead of refusing it: 10 becomes 20.
        EXPECT_EQ(Scroll::activityEnergy(m, c.day), c.open ? 10 : 20);
    }
    const struct {
        int week;
        std::string_view picture;
    } weekdays[] = {{1, "tx_xingqiyi"}, {3, "tx_xingqisan"}, {6, "tx_xingqiliu"},
                    {0, "tx_xingqiri"}, {7, "tx_xingqiri"},  {-2, "tx_xingqiri"}};
    // The picture has its own mapping: 0 is drawn as Sunday here, although isOpenOn() takes it as
    // every day.
    for (const auto& w : weekdays) EXPECT_EQ(Misc::getWeekImgStr(w.week), w.picture) << w.week;

    // On screen, on the server's day: each row shows its weekday and today's price, which the record keeps.
    const int today = SystemData::getDaySystem();
    auto list = levels("activity", 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"2", "3", "1"}));
    for (const auto& m2 : list->tempUserMissionArr) {
        SCOPED_TRACE("mission " + std::to_string(m2->id));
        const int price = Scroll::activityEnergy(*m2, today);
        // Drawing the list writes today's price into physicalPower; the energy check at the end of
        // this test relies on that stored value.
        EXPECT_EQ(m2->physicalPower, price);
        EXPECT_TRUE(rowShows(std::to_string(m2->id), "体力:" + std::to_string(price)));
        const auto names = pictures(std::to_string(m2->id));
        const bool weekday =
            std::find(names.begin(), names.end(), Misc::getWeekImgStr(m2->open_week)) != names.end();
        // Missions with open_week from 8 up are open daily and carry no weekday picture.
        EXPECT_EQ(weekday, m2->open_week < 8);
        EXPECT_EQ(count(std::to_string(m2->id), "黄星星"), 0);
    }
    // The price drawn is what a battle costs.
    UserData::currentMissionType = "activity";
    for (const auto& m2 : list->tempUserMissionArr) EXPECT_EQ(Misc::getMissionEnery(m2), m2->physicalPower);
}

// The order of the checks shows only where several would refuse at once, so some cases break two
// or three rules and expect the message of the first alone.
TEST_F(SelectMissionLevelScrollTest, ATapChecksTheDailyCapThenTheGateThenTheLevel) {
    struct Case {
        const char* name;
        std::string_view type;
        int chapter;
        int mission;
        // Runs after the fresh set-up and before the list opens, so its changes land on this
        // case's own records.
        std::function<void()> arrange;
        const char* hint;    // "" none
        const char* dialog;  // "" none
        bool notice;
        // Kept apart from opens because a level refusal comes late: the mission has already become
        // the current one, yet no window opens.
        bool current;  // becomes the current mission
        bool opens;    // the pre-battle window opens
    };
    // Both progress values are 7 in every case, so elite chapter 2 is refused by the gate: normal
    // missions 7 to 9 are still open. A cap of 0 refuses a tap without any count having been
    // raised.
    const Case cases[] = {
        {"all pass", "normal", 2, 7, [] {}, "", "", false, true, true},
        {"cap reached", "normal", 2, 7, [] { mission(7)->normalCount = 10; }, "超过最大挑战次数", "", false,
         false, false},
        {"cap before the gate and the level", "elite", 2, 6,
         [] {
             // All three checks would refuse here: the count is over the cap, the gate is shut and
             // level 99 is out of reach. Only the cap's hint may appear.
             mission(6)->eliteCount = 12;
             mission(6)->limited = 99;
         },
         "超过最大挑战次数", "", false, false, false},
        {"cap 0 refuses activity missions too", "activity", 1, 2, [] { setCap(0); }, "超过最大挑战次数", "",
         false, false, false},
        {"gate before the level", "elite", 2, 6, [] { mission(6)->limited = 99; }, "",
         "请先通关普通难度的章节：\n鹰愁涧", false, false, false},
        {"level too low", "normal", 2, 6, [] { mission(6)->limited = 12; }, "", "", true, true, false},
        {"activity passes", "activity", 1, 2, [] { UserData::userInfo.setLevel(30); }, "", "", false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own environment, closed by TearDown() at the end of the body. If
        // an assertion leaves the loop early, the environment is still up for the framework's own
        // TearDown().
        SetUp();
        UserData::maxMissionID = 7;
        UserData::superMaxMissionID = 7;
        HeroEvolution::vitCode = "purple_hero";
        // A distinct object as marker: comparing pointers later shows whether the tap replaced the
        // current mission.
        const auto before = std::make_shared<MissionModel>();
        UserData::currentMission = before;
        c.arrange();
        auto list = levels(c.type, c.chapter);
        ASSERT_TRUE(list);
        list->onClick("bg_" + std::to_string(c.mission));
        frames(1);
        // The id is stored even when the tap is refused; only currentMission waits for the cap and
        // the gate.
        EXPECT_EQ(UserData::currentMissionID, c.mission);
        // The first character of an empty string is 0, so this expects the hint exactly in the
        // cases that name one.
        EXPECT_EQ(testing_support::showsText(*home()->container, "超过最大挑战次数"), *c.hint != 0);
        EXPECT_EQ(dialogText(), c.dialog);
        EXPECT_EQ(static_cast<bool>(row(std::to_string(c.mission))->getChildByName("leve_enough")), c.notice);
        if (c.current) {
            ASSERT_TRUE(UserData::currentMission);
            EXPECT_EQ(UserData::currentMission->id, c.mission);
            EXPECT_EQ(UserData::prevMission, UserData::currentMission);
            EXPECT_EQ(UserData::missionName, UserData::currentMission->name);
        } else {
            EXPECT_EQ(UserData::currentMission, before);
        }
        // Long enough for a delayed window switch, so a refused tap is also shown to open nothing
        // late.
        seconds(0.2);
        EXPECT_EQ(MainData::wStatus(),
                  c.opens ? R::WINDOW_STATUS_WARREADY : R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        // Only a mission that passes every check ends the evolution-item hunt.
        EXPECT_EQ(HeroEvolution::vitCode, c.opens ? "" : "purple_hero");
        // The type of the list stays; an activity mission is started as "activity".
        EXPECT_EQ(UserData::currentMissionType, c.type);
        EXPECT_EQ(UserData::missionLevel, c.type);
        TearDown();
    }
    // The last case has torn its environment down; this one is for the framework's TearDown()
    // after the test.
    SetUp();
}

TEST_F(SelectMissionLevelScrollTest, TheLevelNoticeShowsOnceOnTheTappedRow) {
    UserData::maxMissionID = 15;
    // Level 12 is above the player's level in this environment, while mission 9 keeps its own
    // limit and serves as the untouched row.
    mission(8)->limited = 12;
    auto list = levels("normal", 2);
    ASSERT_TRUE(stage().tapOn("bg_8"));
    seconds(0.3);
    auto notice = row("8")->getChildByName("leve_enough");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(testing_support::showsText(*row("8"), "需要等级12级"));
    EXPECT_FLOAT_EQ(notice->alpha(), 1);
    ASSERT_TRUE(stage().tapOn("bg_8"));
    seconds(0.3);
    int notices = 0;
    // Counts the notices by name: the second tap must not stack another one on the row.
    for (const auto& child : row("8")->children()) notices += child->name() == "leve_enough";
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(row("9")->getChildByName("leve_enough"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    // A mission not on the page: the first row carries the notice.
    list->levelLimited(99, 20);
    // levelLimited() takes the mission to look for and the level to print. No row is named 99, so
    // the first row gets the text with 20.
    EXPECT_TRUE(testing_support::showsText(*list->itemArr.front(), "需要等级20级"));
}

TEST_F(SelectMissionLevelScrollTest, TheButtonsLeadToTheTabsAndBackToTheListsType) {
    struct Case {
        std::string_view type;
        const char* button;
        int to;
    };
    // The four tabs lead to the same windows whatever the list shows; only the back button depends
    // on the list's type.
    const Case cases[] = {
        {"normal", "tx_putong", R::WINDOW_STATUS_MISSION},
        {"normal", "tx_jingying", R::WINDOW_STATUS_SUPERMISSION},
        {"normal", "tx_huodong", R::WINDOW_STATUS_ACTIVITYCOUNTERPART},
        {"normal", "tx_yingxiong", R::STATE_HEROMISSION},
        {"normal", "tx_back", R::WINDOW_STATUS_MISSION},
        {"elite", "tx_back", R::WINDOW_STATUS_SUPERMISSION},
        {"hero", "tx_back", R::STATE_HEROMISSION},
        {"activity", "tx_back", R::WINDOW_STATUS_ACTIVITYCOUNTERPART},
    };
    // Next id 15 lies past the last mission, so chapter 1 has rows for each shared type.
    UserData::maxMissionID = UserData::superMaxMissionID = UserData::heroMaxMissionID = 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.button);
        levels(c.type, 1);
        ASSERT_TRUE(stage().tapOn(c.button));
        seconds(0.2);
        EXPECT_EQ(MainData::wStatus(), c.to);
    }
    // While a request is in flight, or before a chapter list was drawn, the hero tab (and the way back
    // to it) waits; the others do not.
    for (const auto& [button, type] : {std::pair{"tx_yingxiong", "normal"}, std::pair{"tx_back", "hero"}}) {
        levels(type, 1);
        MainData::isLoading = true;
        stage().tapOn(button);
        seconds(0.2);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL) << button;
        // Loading is cleared before isLoaderComplete is dropped, so the second tap is held by the
        // missing list alone.
        MainData::isLoading = false;
        MainData::isLoaderComplete = false;
        stage().tapOn(button);
        seconds(0.2);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL) << button;
        // Set again for the next round, whose first tap is meant to be held by the loading alone.
        MainData::isLoaderComplete = true;
    }
    levels("normal", 1);
    // Both conditions at once, and the elite tab still opens: it looks at neither.
    MainData::isLoading = true;
    MainData::isLoaderComplete = false;
    stage().tapOn("tx_jingying");
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SUPERMISSION);
    MainData::isLoading = false;
}

TEST_F(SelectMissionLevelScrollTest, ItReopensOnThePageLeftLastAtTheTopEvenAfterANewSignIn) {
    // Chapter 1 holds mission 1 and chapter 2 missions 2 to 26. With next id 30 all 25 are listed,
    // at 20 a page: two pages.
    installChapters({1, 25});
    UserData::maxMissionID = 30;
    auto list = levels("normal", 2);
    ASSERT_EQ(list->pageCount, 2);
    EXPECT_EQ(list->currentPage, 0);
    list->currentPage = 1;
    // A scrolled position that must not survive: leaving keeps the page but stores 0 as the
    // offset, unlike the shared chapter tabs, which keep both.
    list->scrollSprite->setY(-90);
    open(R::WINDOW_STATUS_WARREADY);
    EXPECT_EQ(Scroll::keepCurrentPanel, 1);
    EXPECT_DOUBLE_EQ(Scroll::keepPrevY, 0);
    open(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    ASSERT_TRUE(this->list<Scroll>());
    EXPECT_EQ(this->list<Scroll>()->currentPage, 1);
    EXPECT_DOUBLE_EQ(this->list<Scroll>()->offset(), 0);
    EXPECT_EQ(this->list<Scroll>()->itemArr.front()->name(), "6");  // the 21st of missions 26 down to 2
    // A new sign-in keeps it; a chapter of one page brings it back to that page.
    open(R::WINDOW_STATUS_HOME);
    ResetRegistry::relogin();
    EXPECT_EQ(Scroll::keepCurrentPanel, 1);
    // Filled in by hand after the sign-in, because a list that lacks data such as the fragments
    // asks for it and waits for the answer instead of drawing at once.
    UserData::taskDatas = TaskData::readTable();
    UserData::FragmentDatasArr.emplace();
    MissionData::missionStarArr.emplace();
    MissionData::isGetMissionCount = true;
    // The kept page 1 does not exist in a chapter of one mission, so the list falls back to page
    // 0.
    EXPECT_EQ(levels("normal", 1)->currentPage, 0);
}

TEST_F(SelectMissionLevelScrollTest, AResumedMissionFindsItsChapterAndTheChaptersAreBuiltWhenMissing) {
    UserData::maxMissionID = 12;
    UserData::currentMissionType = "normal";
    UserData::userMission.clear();
    // Holds a mission id, not a chapter: 8 lies in 5 to 9, so chapter 2 must win over the chapter
    // 1 chosen on the next line.
    UserData::prevSelectType = 8;
    UserData::currentSelectType = 1;
    // Opened directly, since levels() would write the chosen chapter and prepare the missions
    // itself.
    open(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    EXPECT_EQ(UserData::currentSelectType, 2);
    // Used once and cleared, so the next opening follows the chapter the player chooses.
    EXPECT_EQ(UserData::prevSelectType, 0);
    // The emptied list is rebuilt by the window: next id 12 lies inside chapter 3, so three
    // chapters are open.
    ASSERT_EQ(UserData::userMission.size(), 3u);
    EXPECT_EQ(rows(*list<Scroll>()), (std::vector<std::string>{"9", "8", "7", "6", "5"}));
    // A mission of no listed chapter: the first chapter.
    EXPECT_EQ(Scroll::getPrevMissionType(40), 1);
    // 10 is the first mission of chapter 3, the lower edge of its range; 40 above belongs to no
    // chapter and falls back to 1.
    EXPECT_EQ(Scroll::getPrevMissionType(10), 3);
}

TEST_F(SelectMissionLevelScrollTest, TheChapterTextSlidesInBelowTheRows) {
    // Next id 7 gives three rows, the number used in the positions below.
    UserData::maxMissionID = 7;
    auto list = levels("normal", 2);
    ASSERT_TRUE(list->titleText && list->decText);
    EXPECT_EQ(list->titleText->text(), "鹰愁涧");
    EXPECT_EQ(list->decText->text(), "\t鹰愁涧的故事。");
    // Below the third row, in place.
    EXPECT_FLOAT_EQ(list->titleText->y(), 235 + 3 * 162);
    EXPECT_FLOAT_EQ(list->titleText->x(), 44);
    // Three rows of 154 with two gaps of 8 between them, and 200 more for the text: 678 at least,
    // so that the text can be scrolled into view.
    EXPECT_GE(list->pannelHeight, 3 * 154 + 2 * 8 + 200);
    // Scrolled into view, the leading tab indents the text (no missing-glyph box).
    seconds(0.5);
    stage().drag({320, 650}, {320, 350}, 8);
    seconds(1);
    screenshot("mission_chapter_text.png");
    // Dragged back by the same distance before the tab is tapped.
    stage().drag({320, 350}, {320, 650}, 8);
    seconds(1);
    // Leaving slides it out.
    stage().tapOn("tx_putong");
    seconds(0.1);
    // Read shortly after the tap, while the text is on its way out to the right of its resting
    // place at 44. The pointer held here keeps the list readable.
    EXPECT_GT(list->titleText->x(), 44);
}

TEST_F(SelectMissionLevelScrollTest, ScreenshotOfALevelListWithStars) {
    UserData::maxMissionID = 9;
    // Different star counts on neighbouring rows, with mission 9 as the new one, put several looks
    // of a row into one picture.
    mission(5)->normalStar = 3;
    mission(6)->normalStar = 2;
    mission(7)->normalStar = 5;
    mission(8)->normalStar = 1;
    mission(8)->limited = 12;
    levels("normal", 2);
    stage().tapOn("bg_8");
    // The level notice has to be fully visible before the picture is taken.
    seconds(0.5);
    screenshot("mission_levels.png");
    levels("activity", 2);
    screenshot("mission_levels_activity.png");
}
