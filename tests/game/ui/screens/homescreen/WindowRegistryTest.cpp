/*
 * Checks the registry that gives a window state its class name, its built flag and its window. The
 * loops walk from kFirstState to kLastState, so a state added within that range is covered without
 * a change here. A named state that is not built must open an UnbuiltWindow and stand in the
 * README; once built, it must leave that list and open with a signed-in player's data. Tests enter
 * a state through MainData::setWStatus and then run frames, in which the home screen follows it.
 */
#include "ui/screens/homescreen/WindowRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/HomeTestEnv.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/Menu.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"

namespace {

class WindowRegistryTest : public testing_support::HomeTestEnv {};

// The whole game signed in as the test server's fixture player, on its home screen.
class WindowRegistryPlayerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        signIn();
    }
};

// The states README.md lists under "Windows not built yet": lines "- N `Class`".
std::set<int> listedAsUnbuilt() {
    // Found from the asset folder, so the working directory does not matter. An unreadable file
    // ends as an empty set.
    std::ifstream in(DataAssets::assetDir() + "/../README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const auto start = all.find("## Windows not built yet");
    std::set<int> states;
    // An empty set agrees with the registry only when every named window is built, so a lost
    // heading is otherwise noticed.
    if (start == std::string::npos) return states;
    // The space after the two signs keeps deeper headings such as "### " inside the section. The
    // last section of the file runs to its end.
    const auto end = all.find("\n## ", start + 1);
    const std::string section = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        // Looks at the start of the line alone, so prose and indented bullets are passed over.
        if (line.rfind("- ", 0) != 0) continue;
        // A bullet that does not begin with a number leaves name empty. The expected text has at
        // least its two backticks, so the check below then fails.
        int state = -1;
        std::string name;
        std::istringstream fields(line.substr(2));
        // "- 2 `Arena`" gives 2 and "`Arena`", backticks included. Reading stops at a space, so
        // words after the name are ignored.
        fields >> state >> name;
        EXPECT_EQ(name, "`" + std::string(WindowRegistry::className(state)) + "`") << "README names state " << state;
        states.insert(state);
    }
    return states;
}

}  // namespace

// Every window state opened once, headless: its window (or the stand-in) shows, and state 7 none.
TEST_F(WindowRegistryTest, EveryStateOpensItsWindow) {
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    for (int state = WindowRegistry::kFirstState; state <= WindowRegistry::kLastState; ++state) {
        MainData::setWStatus(state);
        frames(2);
        SCOPED_TRACE("state " + std::to_string(state));
        if (state == R::WINDOW_STATUS_PUB) {
            // No window opens for this state, so the screen still reports the one from the
            // previous round. This relies on the loop going up by one.
            EXPECT_EQ(home()->lastState, state - 1);
            continue;
        }
        ASSERT_EQ(home()->lastState, state);
        const auto window = home()->currentWindow;
        ASSERT_TRUE(window);
        // Being on the stage shows that the window was added to the screen, not merely created.
        EXPECT_EQ(window->container->stage(), &stage().stage());
        if (WindowRegistry::isBuilt(state)) {
            EXPECT_FALSE(std::dynamic_pointer_cast<UnbuiltWindow>(window));
        } else {
            auto unbuilt = std::dynamic_pointer_cast<UnbuiltWindow>(window);
            ASSERT_TRUE(unbuilt);
            EXPECT_EQ(unbuilt->className, WindowRegistry::className(state));
        }
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<Home>(WindowRegistry::create(R::WINDOW_STATUS_HOME)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Menu>(WindowRegistry::create(R::WINDOW_STATUS_HELP)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Menu>(WindowRegistry::create(R::WINDOW_STATUS_MENU)));
    EXPECT_FALSE(WindowRegistry::create(R::WINDOW_STATUS_PUB));
    EXPECT_FALSE(WindowRegistry::create(-1));
    EXPECT_FALSE(WindowRegistry::create(86));
    EXPECT_EQ(WindowRegistry::className(2), "Arena");
    // Two states can share a class, so a class name alone does not identify a state.
    EXPECT_EQ(WindowRegistry::className(33), "Arena");
    EXPECT_EQ(WindowRegistry::className(85), "MissionInfo");
}

TEST_F(WindowRegistryTest, ReadmeListsExactlyTheWindowsNotBuiltYet) {
    std::set<int> unbuilt;
    // A state without a class name has no window to build and is left out of the comparison.
    for (int state = WindowRegistry::kFirstState; state <= WindowRegistry::kLastState; ++state)
        if (!WindowRegistry::className(state).empty() && !WindowRegistry::isBuilt(state)) unbuilt.insert(state);
    // Fails in both directions: for a built window still listed and for an unbuilt one left out.
    EXPECT_EQ(listedAsUnbuilt(), unbuilt);
}

TEST_F(WindowRegistryTest, AWindowNotBuiltYetLeadsBackToTheHub) {
    int unbuilt = -1;
    // Stops at the first match, so the test does not depend on which windows are still to be
    // built.
    for (int state = WindowRegistry::kFirstState; state <= WindowRegistry::kLastState && unbuilt < 0; ++state)
        if (!WindowRegistry::className(state).empty() && !WindowRegistry::isBuilt(state)) unbuilt = state;
    if (unbuilt < 0) GTEST_SKIP() << "every window is built";
    MainData::setWStatus(unbuilt);
    openHome();
    ASSERT_TRUE(std::dynamic_pointer_cast<UnbuiltWindow>(home()->currentWindow));
    ASSERT_TRUE(stage().tapOn("tx_back"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    // The state is already the hub's; this frame lets the screen replace its window.
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Home>(home()->currentWindow));
}

// Every built window opens with the signed-in player's data and is saved for a person to look at:
// build/<kind>/screenshots/windows/<state>-<Class>.png.
// A built window that does not open fails here; the states not built yet are README's list.
TEST_F(WindowRegistryPlayerTest, EveryBuiltWindowOpensWithThePlayersData) {
    // Without a team the windows would open on empty data and the test would prove little.
    ASSERT_GT(UserData::team.length(), 0);
    int opened = 0;
    for (int state = WindowRegistry::kFirstState; state <= WindowRegistry::kLastState; ++state) {
        if (!WindowRegistry::isBuilt(state)) continue;
        SCOPED_TRACE("state " + std::to_string(state) + " " + std::string(WindowRegistry::className(state)));
        MainData::setWStatus(state);
        // Shown, its requests answered, and its entrance played (three seconds of game time).
        int settled = 0;
        const bool shown = runUntil([&] {
            auto screen = home();
            const bool up = screen && screen->lastState == state && screen->currentWindow &&
                            screen->currentWindow->container->stage() != nullptr;
            // Counts checks in a row and falls back to 0 whenever a request is under way: one that
            // starts at 100 makes the full 180 begin again.
            settled = up && MainData::loadingNum == 0 ? settled + 1 : 0;
            return settled >= 180;
        });
        // Ends the whole test, since the lines below use the window; later states are then not
        // tried.
        ASSERT_TRUE(shown) << "the window did not open";
        EXPECT_FALSE(std::dynamic_pointer_cast<UnbuiltWindow>(home()->currentWindow));
        // The number keeps states that share a class apart, as in "2-Arena.png" and
        // "33-Arena.png".
        const std::string file =
            "windows/" + std::to_string(state) + "-" + std::string(WindowRegistry::className(state)) + ".png";
        EXPECT_TRUE(h->stage().saveScreenshot(file)) << file;
        ++opened;
    }
    // If isBuilt() were false for every state, the loop would check nothing and pass; this count
    // catches that.
    EXPECT_GE(opened, 3);
}
