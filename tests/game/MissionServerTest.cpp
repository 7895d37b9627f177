// Mission selection end to end: the whole game, headless, signed in to the hub against the local test
// server over loopback; from the mission building through a chapter and a level to the pre-battle
// window, and every request of the lists' loading under the server's faults.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/MissionServerEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"

namespace {

using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

// The server, the game and the waiting helpers come from the base class. The tests move between
// windows by tapping nodes by name or by setting the window state, wait for a list to appear, and
// read its items, whose names are chapter or mission ids.
class MissionServerTest : public testing_support::MissionServerEnv {
public:

    int state() const { return MainData::wStatus(); }
    // Taps a node and waits a moment of game time.
    void tap(const std::string& name) {
        // A failed assertion leaves this helper alone, not the calling test; the name in the
        // message tells which tap failed.
        ASSERT_TRUE(h->tapOn(name)) << name;
        h->runSeconds(0.3);
    }
    // Counts what the server has logged so far. Taken before and after a step, it shows whether
    // that step sent a request.
    size_t received(std::string_view action) const { return server->requests(action).size(); }

};

}  // namespace

TEST_F(MissionServerTest, FromTheMissionBuildingThroughAChapterAndALevelToThePreBattleWindow) {
    signInWithTasks();
    tap("mission");
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    // Chapter 1 cleared on the server: chapter 2 is open, newest first.
    auto chapters = list<MissionScroll>();
    ASSERT_EQ(chapters->itemArr.size(), 2u);
    EXPECT_EQ(chapters->itemArr[0]->name(), "2");
    EXPECT_EQ(chapters->itemArr[1]->name(), "1");
    EXPECT_TRUE(testing_support::showsText(*chapters->itemArr[0], "新开启"));
    EXPECT_TRUE(testing_support::showsText(*chapters->itemArr[1], "已通关"));
    // One request served the whole loading of the tab.
    EXPECT_EQ(received("hero_material"), 1u);

    h->runSeconds(0.5);
    tap("bg_2");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));
    ASSERT_TRUE(runUntil([&] { return list<SelectMissionLevelScroll>() != nullptr; }));
    auto levels = list<SelectMissionLevelScroll>();
    // The next normal mission is 6, the first of chapter 2: it alone, new. It needs level 2.
    ASSERT_EQ(levels->itemArr.size(), 1u);
    EXPECT_EQ(levels->itemArr[0]->name(), "6");
    EXPECT_TRUE(testing_support::showsText(*levels->itemArr[0], "2-1"));
    h->runSeconds(0.5);
    tap("bg_6");
    // The tap on a level above the player's own yields a message, and the window stays where it
    // was.
    EXPECT_TRUE(testing_support::showsText(*levels->itemArr[0], "需要等级2级"));
    EXPECT_EQ(state(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);

    // Back to the tab, chapter 1, its last mission.
    tap("tx_back");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_MISSION));
    // The tab's list is built again on return, so it is waited for as on the first visit.
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    h->runSeconds(0.5);
    tap("bg_1");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));
    ASSERT_TRUE(runUntil([&] { return list<SelectMissionLevelScroll>() != nullptr; }));
    // Fetched anew, because the old pointer still holds the list of chapter 2.
    levels = list<SelectMissionLevelScroll>();
    // A cleared chapter shows all of its missions, the latest first, hence 5 at the top.
    ASSERT_EQ(levels->itemArr.size(), 5u);
    EXPECT_EQ(levels->itemArr[0]->name(), "5");
    h->runSeconds(0.5);
    tap("bg_5");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_WARREADY));
    // Asserted because the mission is dereferenced below.
    ASSERT_TRUE(UserData::currentMission);
    EXPECT_EQ(UserData::currentMission->id, 5);
    EXPECT_EQ(UserData::currentMissionID, 5);
    EXPECT_EQ(UserData::missionName, "双叉岭");
    EXPECT_EQ(UserData::currentMissionType, "normal");
    EXPECT_EQ(UserData::missionLevel, "normal");
    // Its layout was read for the pre-battle window.
    EXPECT_TRUE(UserData::currentMission->monsters);

    // Signed in again, the reloaded progress lists the same chapters, on the first page at the top.
    MissionScroll::keepPrevY = -100;
    signInWithTasks();
    EXPECT_DOUBLE_EQ(MissionScroll::keepPrevY, 0);
    EXPECT_EQ(UserData::maxMissionID, 6);
    tap("mission");
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    EXPECT_EQ(list<MissionScroll>()->itemArr.size(), 2u);
    EXPECT_DOUBLE_EQ(list<MissionScroll>()->offset(), 0);
}

TEST_F(MissionServerTest, AFailedRequestOfTheLoadingLeavesTheListUndrawnAndTheBottomMenuLeadsAway) {
    signInWithTasks();
    struct Case {
        // One way for the loading to fail: the window that starts it, the fault to inject, and
        // what must be dropped beforehand. The loaded data is static and survives a change of
        // window, so without the drop no request would go out and the fault would never be met.
        const char* name;
        int window;
        std::function<Fault()> fault;
        std::function<void()> forget;  // so that the loading asks for it again
    };
    // Shared by the cases whose request belongs to the same loading as the tasks.
    const auto tasks = [] {
        UserData::taskDatas.reset();
        UserData::userTask.reset();
    };
    const Case cases[] = {
        {"task list refused", R::WINDOW_STATUS_MISSION,
         [] { return Fault::answer("task", 110, "no_data").onPath("user"); }, tasks},
        {"stars refused", R::WINDOW_STATUS_SUPERMISSION,
         [] { return Fault::answer("getstar", 110, "no_data"); },
         [tasks] {
             tasks();
             MissionData::missionStarArr.reset();
         }},
        {"stars malformed", R::WINDOW_STATUS_MISSION, [] { return Fault::malformed("getstar"); },
         [tasks] {
             tasks();
             MissionData::missionStarArr.reset();
         }},
        {"counts refused", R::STATE_HEROMISSION,
         [] { return Fault::answer("user_mission_count", 110, "no_data"); },
         [tasks] {
             tasks();
             MissionData::isGetMissionCount = false;
         }},
        {"scene refused", R::WINDOW_STATUS_MISSION,
         [] { return Fault::answer("scene", 110, "no_data").onPath("xml"); },
         [tasks] {
             // Both the empty table and the flag are set, so that the loading asks for the scene.
             tasks();
             MissionData::missionArray.reset();
             SystemData::sysScene = true;
         }},
        {"mission table refused", R::WINDOW_STATUS_MISSION,
         [] { return Fault::answer("info", 110, "no_data").onPath("battle"); },
         [tasks] {
             // The flags outlive a case. The scene's is switched off here, so that the mission
             // table is what this loading asks for and the fault meets the intended request.
             tasks();
             MissionData::missionArray.reset();
             SystemData::sysScene = false;
             SystemData::sysMissions = true;
         }},
        {"activity table malformed", R::WINDOW_STATUS_ACTIVITYCOUNTERPART,
         [] { return Fault::malformed("info").onPath("battle"); },
         [] {
             // The mission table's flag goes off in the same way, which leaves the activity table:
             // both use the action "info" on the same path, so the fault could not tell them
             // apart.
             SystemData::sysMissions = false;
             SystemData::sysMissionActivity = true;
             MissionData::activityMissions.reset();
         }},
        {"fragments refused", R::WINDOW_STATUS_MISSION,
         [] { return Fault::answer("hero_material", 110, "no_data"); },
         [] { UserData::FragmentDatasArr.reset(); }},
        {"fragments malformed", R::WINDOW_STATUS_MISSION, [] { return Fault::malformed("hero_material"); },
         [] { UserData::FragmentDatasArr.reset(); }},
        {"fragments dropped", R::WINDOW_STATUS_MISSION, [] { return Fault::drop("hero_material"); },
         [] { UserData::FragmentDatasArr.reset(); }},
        {"fragments unanswered", R::WINDOW_STATUS_MISSION, [] { return Fault::noAnswer("hero_material"); },
         [] { UserData::FragmentDatasArr.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        BaseDialog::clearAll();
        // From the home window the later change to the case's window is a real change and starts a
        // loading, even when two cases in a row use the same window.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        ASSERT_TRUE(shown(R::WINDOW_STATUS_HOME));
        c.forget();
        const Fault fault = c.fault();
        server->injectFault(fault);
        // The sign-in and earlier cases may have sent this action already, so arrival is judged by
        // growth, not by a count above 0.
        const size_t before = received(fault.action);
        MainData::setWStatus(c.window);
        // Waited for first: before the loading has begun isLoading is false as well, so the next
        // condition alone could be judged too early.
        ASSERT_TRUE(runUntil([&] { return received(fault.action) > before; }));
        ASSERT_TRUE(runUntil([&] { return !MainData::isLoading && dialog("confirmationDialog"); }));
        h->runSeconds(0.3);
        EXPECT_EQ(home()->lastState, c.window);
        EXPECT_FALSE(list<MissionScroll>());
        EXPECT_FALSE(MainData::isLoaderComplete);
        // The tabs stay inert; the bottom menu still leads away.
        BaseDialog::clearAll();
        h->runFrames(2);
        // Taps a tab other than the open one: the elite tab from the normal window, the normal tab
        // from the others. A tap on the open tab would leave the state unchanged in any case and
        // prove nothing.
        tap(c.window == R::WINDOW_STATUS_MISSION ? "tx_jingying" : "tx_putong");
        EXPECT_EQ(state(), c.window);
        tap(std::string(R::UI_BUTTON_HOME));
        EXPECT_TRUE(shown(R::WINDOW_STATUS_HOME));
    }

    // Once the server answers again, the next list draws and frees the buttons.
    server->clearFaults();
    // The last table flag still set by the cases is cleared, so this loading goes through the
    // ordinary requests.
    SystemData::sysMissionActivity = false;
    MainData::setWStatus(R::WINDOW_STATUS_MISSION);
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    EXPECT_TRUE(MainData::isLoaderComplete);
    EXPECT_EQ(list<MissionScroll>()->itemArr.size(), 2u);
}

TEST_F(MissionServerTest, ANewPlayersProgressListsChapterOneAndTheEliteChapterWaits) {
    // The progress the server gives a new player.
    server->editWorld([](testserver::World& w) {
        // Done before the sign-in, since the progress is read from the server then. The rest of
        // the player's record stays as the fixture has it.
        w.doc()["players"][0]["missions"] = w.doc()["new_player"]["missions"];
    });
    signInWithTasks();
    EXPECT_EQ(UserData::maxMissionID, 1);
    tap("mission");
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    // With nothing cleared, chapter 1 is the whole list, where the fixture's progress gave two.
    ASSERT_EQ(list<MissionScroll>()->itemArr.size(), 1u);
    EXPECT_EQ(list<MissionScroll>()->itemArr[0]->name(), "1");
    EXPECT_TRUE(testing_support::showsText(*list<MissionScroll>()->itemArr[0], "新开启"));

    h->runSeconds(0.5);
    tap("tx_jingying");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SUPERMISSION));
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    h->runSeconds(0.5);
    tap("bg_1");
    EXPECT_TRUE(dialog("confirmationDialog"));
    // The elite chapter is listed but refuses to open. The dialog names the mission that has to be
    // cleared first, the same one that has id 5 at the end of the normal chapter 1.
    EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog"), "请先通关普通难度的章节：\n双叉岭");
    EXPECT_EQ(state(), R::WINDOW_STATUS_SUPERMISSION);
}

TEST_F(MissionServerTest, ALevelListWhoseLoadingFailsStaysUndrawnButItsButtonsStillLeadAway) {
    signInWithTasks();
    struct Case {
        const char* name;
        std::function<Fault()> fault;
    };
    const Case cases[] = {
        {"fragments refused", [] { return Fault::answer("hero_material", 110, "no_data"); }},
        {"fragments malformed", [] { return Fault::malformed("hero_material"); }},
        {"fragments unanswered", [] { return Fault::noAnswer("hero_material"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        BaseDialog::clearAll();
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        ASSERT_TRUE(shown(R::WINDOW_STATUS_HOME));
        UserData::FragmentDatasArr.reset();
        // The window is opened by its state, without a tap on a chapter, so the difficulty and the
        // chapter such a tap would choose are set by hand.
        UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
        UserData::currentSelectType = 1;
        const Fault fault = c.fault();
        server->injectFault(fault);
        const size_t before = received(fault.action);
        // Only the fragments were dropped above, so their request is the one that holds up this
        // list.
        MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        ASSERT_TRUE(runUntil([&] { return received(fault.action) > before; }));
        ASSERT_TRUE(runUntil([&] { return !MainData::isLoading && dialog("confirmationDialog"); }));
        h->runSeconds(0.3);
        EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        EXPECT_FALSE(list<SelectMissionLevelScroll>());
        BaseDialog::clearAll();
        h->runFrames(2);
        // Unlike the tabs of the chapter window after a failure, this one does respond and leads
        // back to the chapters.
        tap("tx_putong");
        EXPECT_TRUE(shown(R::WINDOW_STATUS_MISSION));
    }
    // Answered again, the level list of chapter 1 draws.
    server->clearFaults();
    // The failed cases left the chapter and difficulty in place, so dropping the fragments once
    // more is enough for a complete new loading.
    UserData::FragmentDatasArr.reset();
    MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    ASSERT_TRUE(runUntil([&] { return list<SelectMissionLevelScroll>() != nullptr; }));
    EXPECT_EQ(list<SelectMissionLevelScroll>()->itemArr.size(), 5u);
}
