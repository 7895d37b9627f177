/*
 * Drives the hub through the home screen and checks what it builds, opens and asks for. Tests set
 * the shared user, mail, task and system data first and open the hub afterwards, because the grey
 * gates are fixed from that data when the hub is built. Time is stepped in frames or seconds, and
 * network answers come from a fake client that a test completes or fails by hand.
 */
#include "ui/screens/homescreen/Home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/EmailData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MailModel.h"
#include "dataclass/TaskModel.h"
#include "engine/Json.h"
#include "engine/MovieClip.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

class HomeTest : public testing_support::HomeTestEnv {
protected:
    // The hub shown, built (the first hub after a sign-in builds 120 ms late).
    std::shared_ptr<Home> openHub() {
        // The status picks the window, so it is set before the home screen opens.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        seconds(0.2);
        // Null when some other window is current, which is what ASSERT_TRUE(hub) guards against in
        // the tests.
        return std::dynamic_pointer_cast<Home>(home()->currentWindow);
    }
    // Replaces the whole mail list with one model per number, in order: {1, 0} makes a read mail
    // followed by an unread one.
    static void mail(std::vector<int> isread) {
        UserData::emailArr.emplace();
        for (int r : isread) {
            auto m = std::make_shared<MailModel>();
            m->isread = r;
            UserData::emailArr->push_back(m);
        }
    }
    // Same pattern for tasks, with the number landing in isComplete; in the badge test {0, 0}
    // earns no badge and {0, 3} does.
    static void tasks(std::vector<int> complete) {
        UserData::taskDatas.emplace();
        for (int c : complete) {
            auto t = std::make_shared<TaskModel>();
            t->isComplete = c;
            UserData::taskDatas->push_back(t);
        }
    }
    // The texts of the hints on the screen.
    std::vector<std::string> hints() const {
        std::vector<std::string> out;
        // Walks the display tree with an explicit stack. The last object pushed is visited first,
        // so the texts don't come back in the order of display and a caller comparing several has
        // to sort them.
        std::vector<std::shared_ptr<engine::DisplayObject>> todo{home()->container};
        while (!todo.empty()) {
            auto o = todo.back();
            todo.pop_back();
            // A hint is told apart by its font size alone, so another text field of that size
            // under the container would be listed too.
            if (auto t = std::dynamic_pointer_cast<engine::TextField>(o); t && t->fontSize() == R::FONT_SIZE_30)
                out.push_back(t->text());
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(o))
                for (const auto& c : s->children()) todo.push_back(c);
        }
        return out;
    }
};

}  // namespace

TEST_F(HomeTest, TheFirstHubAfterSignInBuildsLateAndLaterOnesAtOnce) {
    // The flag reads the other way round: false before the first hub, true once that hub has been
    // opened.
    ASSERT_FALSE(game().isFirstLogin);
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    auto hub = std::dynamic_pointer_cast<Home>(home()->currentWindow);
    ASSERT_TRUE(hub);
    EXPECT_EQ(Home::home, hub);
    EXPECT_TRUE(game().isFirstLogin);
    EXPECT_FALSE(hub->isBuilt);
    EXPECT_FALSE(stage().find("pub"));
    // 0.1 s and then 0.05 s more straddle the 120 ms delay: at 100 ms the hub is not built, at 150
    // ms it is.
    seconds(0.1);
    EXPECT_FALSE(hub->isBuilt);
    seconds(0.05);
    EXPECT_TRUE(hub->isBuilt);
    EXPECT_TRUE(stage().find("pub"));

    openHome();
    hub = std::dynamic_pointer_cast<Home>(home()->currentWindow);
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->isBuilt);
}

TEST_F(HomeTest, BuildingsOpenTheirWindowsDirectly) {
    struct Case {
        const char* building;
        int state;
    };
    const Case cases[] = {
        {"reward", R::WINDOW_STATUS_ASSIGNMENTREWARD}, {"pub", R::WINDOW_STATUS_BUYHERO},
        {"hero", R::WINDOW_STATUS_MYTEAM},             {"upgrade", R::WINDOW_STATUS_UpGrade},
        {"mission", R::WINDOW_STATUS_MISSION},         {"prison", R::WINDOW_STATUS_SALECAPTIVE},
        {"equip", R::WINDOW_STATUS_HEROEQUIP},         {"btn_email", R::WINDOW_STATUS_MAILBOX},
    };
    for (const auto& c : cases) {
        openHub();
        ASSERT_TRUE(stage().tapOn(c.building)) << c.building;
        EXPECT_EQ(MainData::wStatus(), c.state) << c.building;
    }
    // The mailbox waits while something loads.
    openHub();
    MainData::isLoading = true;
    ASSERT_TRUE(stage().tapOn("btn_email"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    MainData::isLoading = false;
}

TEST_F(HomeTest, GatedBuildingsAreGreyAndHintBelowTheirLevel) {
    // One below the society gate of 25. The challenge gate lies higher: still grey at 25 and open
    // at 30.
    UserData::userInfo.setLevel(24);
    auto hub = openHub();
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->societyLevel, 25);
    EXPECT_TRUE(hub->societyBtn->container->filter());
    EXPECT_TRUE(hub->elixirBtn->container->filter());
    EXPECT_TRUE(hub->challengeBtn->container->filter());

    ASSERT_TRUE(stage().tapOn("society"));
    ASSERT_TRUE(stage().tapOn("elixir"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    auto shown = hints();
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected{"25级开启帮会", "25级开启炼丹炉"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    // A level-up leaves them grey until the next hub, but the tap already opens.
    UserData::userInfo.setLevel(25);
    EXPECT_TRUE(hub->societyBtn->container->filter());
    ASSERT_TRUE(stage().tapOn("elixir"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACEMY);

    hub = openHub();
    EXPECT_FALSE(hub->societyBtn->container->filter());
    EXPECT_TRUE(hub->challengeBtn->container->filter());
    ASSERT_TRUE(stage().tapOn("society"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_SOCIETYLIST);

    UserData::userInfo.setLevel(30);
    hub = openHub();
    EXPECT_FALSE(hub->challengeBtn->container->filter());
    ASSERT_TRUE(stage().tapOn("challenge"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_MYCHALLENGE);
}

TEST_F(HomeTest, BadgesShowOnceForUnreadMailAndClaimableTasks) {
    mail({1, 0});
    tasks({0, 0});
    auto hub = openHub();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->emailNew);
    EXPECT_FLOAT_EQ(hub->emailNew->x(), 54);
    EXPECT_FLOAT_EQ(hub->emailNew->y(), 156);
    EXPECT_FALSE(hub->taskNew);

    // Ten calls on top of the badge the hub already has must still leave a single object on the
    // stage.
    for (int i = 0; i < 10; ++i) Home::newEmail();
    EXPECT_EQ(stage().findAll("newContent").size(), 1u);

    tasks({0, 3});
    Home::newTask();
    ASSERT_TRUE(hub->taskNew);
    EXPECT_EQ(hub->taskNew->name(), "newTask");
    EXPECT_FLOAT_EQ(hub->taskNew->x(), 390);
    EXPECT_FLOAT_EQ(hub->taskNew->y(), 299);

    // Another window up: nothing; the next hub decides again.
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    frames(1);
    // Leaving the hub empties the static pointer, so the newEmail() call below has no hub to put a
    // badge on.
    EXPECT_FALSE(Home::home);
    Home::newEmail();
    EXPECT_TRUE(stage().findAll("newContent").empty());
    mail({1, 1});
    UserData::taskDatas.reset();
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(1);
    // Shorter than the 120 ms wait of a first hub, which is enough here because a later one builds
    // at once.
    seconds(0.1);
    hub = std::dynamic_pointer_cast<Home>(home()->currentWindow);
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->emailNew);
    EXPECT_FALSE(hub->taskNew);
}

TEST_F(HomeTest, TheHubAsksForTheFloatingButtonAndShowsTheBottomMenu) {
    std::vector<std::string> events;
    for (auto name : {R::API_ACTION_SHOWFLOATBUTTON, R::API_ACTION_HIDEFLOATBUTTON})
        game().container->addEventListener(name, [&events](engine::Event& e) { events.emplace_back(e.type()); });
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    openHome();
    // Hidden by hand first, so that the check below shows the hub turning it back on.
    HomeScreen::addHomeScreenBtnSprite->setVisible(false);
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(1);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    EXPECT_EQ(events, std::vector<std::string>{"api_Showfloatbutton"});
    // Left in the ordinary way: no hide.
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    frames(1);
    EXPECT_EQ(events.size(), 1u);
    // A hub that was never shown is enough here: calling exit() directly sends the hide event that
    // an ordinary change of window does not.
    std::make_shared<Home>()->exit();
    EXPECT_EQ(events.back(), "api_Hidefloatbutton");
}

TEST_F(HomeTest, TheCraneAndCloudsFlyTenFramesInAndEveryThirtySecondsAfter) {
    openHome();  // a later hub: built at once
    openHome();
    auto hub = std::dynamic_pointer_cast<Home>(home()->currentWindow);
    // The first opening uses up the late build; the second gives a hub whose crane and clouds
    // exist without stepping time.
    ASSERT_TRUE(hub && hub->crane);
    ASSERT_EQ(hub->clouds.size(), 3u);
    EXPECT_FALSE(hub->crane->visible());
    frames(10);
    EXPECT_TRUE(hub->crane->visible());
    EXPECT_TRUE(hub->clouds[2]->visible());
    EXPECT_GT(hub->crane->x(), 900);
    EXPECT_TRUE(hub->crane->isPlaying());

    // The slowest cloud lands after 15 s, then 1800 frames of rest.
    seconds(15.1);
    EXPECT_FALSE(hub->clouds[2]->visible());
    EXPECT_FALSE(hub->crane->visible());
    // Thirty seconds as 1800 frames means 60 a second, so the extra 0.1 s above is about 6 frames
    // of rest. With 1790 more the count is near 1796, just short; the next 20 carry it past 1800.
    frames(1790);
    EXPECT_FALSE(hub->crane->visible());
    frames(20);
    EXPECT_TRUE(hub->crane->visible());
}

TEST_F(HomeTest, TheGatesComeFromTheServerSettings) {
    SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    SystemData::systemDataModel->society = *engine::parseJson(R"({"open":"20"})");
    // Has a max but no open, the key that gives the society its gate above.
    SystemData::systemDataModel->challenge = *engine::parseJson(R"({"max":3})");
    UserData::userInfo.setLevel(1);
    auto hub = openHub();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->societyLevel, 20);
    // No value: open at every level.
    EXPECT_EQ(hub->challengeLevel, 0);
    EXPECT_FALSE(hub->challengeBtn->container->filter());
    ASSERT_TRUE(stage().tapOn("challenge"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_MYCHALLENGE);
}

TEST_F(HomeTest, TheBadgesWaitForTheServerClockAndAFailedAskShowsNone) {
    mail({0});
    SystemData::serverTime = 0;
    auto hub = openHub();
    ASSERT_TRUE(hub);
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_FALSE(hub->emailNew);
    http().complete(http().last()->id, R"({"ret":0,"time":"1700352000000"})");
    frames(1);
    EXPECT_TRUE(hub->emailNew);

    // Back to zero so that the second hub has to ask for the time again.
    SystemData::serverTime = 0;
    hub = openHub();
    ASSERT_EQ(http().requests().size(), 2u);
    http().fail(http().last()->id, engine::HttpOutcome::IoError, "down");
    frames(2);
    EXPECT_FALSE(hub->emailNew);
}

// The chain: the server clock, then the mail once per sign-in, then the tasks, then the badges.
TEST_F(HomeTest, TheMailIsFetchedOncePerSignInBetweenTheClockAndTheTasks) {
    // Mail not yet fetched and both lists absent, so the chain runs from the mail on. The clock is
    // already set, as the first request being the mail shows.
    EmailData::isGetEmail = false;
    UserData::emailArr.reset();
    UserData::taskDatas.reset();
    auto hub = openHub();
    ASSERT_TRUE(hub);
    // Names a request by its action, or by its type when it has no action; at() throws if both are
    // missing.
    const auto kindOf = [](const engine::HttpFakeClient::Request& r) {
        const auto p = testing_support::requestParams(r);
        return p.count("action") ? p.at("action") : p.at("type");
    };
    ASSERT_EQ(http().requests().size(), 1u) << "nothing of the tasks before the mail has answered";
    EXPECT_EQ(kindOf(http().requests()[0]), "get");
    EXPECT_EQ(testing_support::requestParams(http().requests()[0]).at("type"), "email");
    http().complete(http().last()->id,
                    R"({"ret":0,"item":[{"id":3,"isread":0,"sender_id":0,"send_time":"2026-12-20 10:00:00"}]})");
    frames(1);
    ASSERT_GE(http().requests().size(), 2u) << "then the task list's loading";
    EXPECT_NE(kindOf(http().requests()[1]), "get");
    EXPECT_FALSE(hub->emailNew) << "the badges wait for the tasks";

    // An empty list stands for the tasks' answer, so the next hub can pass that step and show the
    // badge for the mail fetched above.
    UserData::taskDatas.emplace();
    const size_t sent = http().requests().size();
    hub = openHub();
    frames(2);
    EXPECT_EQ(http().requests().size(), sent) << "the next hub asks nothing again";
    EXPECT_TRUE(hub->emailNew);
}
