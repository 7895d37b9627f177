// The answer that asks for a new sign-in (ret 1002): the web build hands it to its hosting page, whose
// stand-in signs the player in again; the other builds free the buttons and tell the player.

#include "api/WebHost.h"

#include <gtest/gtest.h>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "ui/screens/GameScreen.h"
#include "utils/LangManager.h"

using engine::Json;
using testing_support::GameHarness;

namespace {

constexpr const char* kSignInAgain = R"({"ret":1002,"msg":"relogin"})";

// A request sent while the buttons wait for it, answered with `answer`; whether its callback ran.
bool answeredWhileLatched(GameHarness& h, const char* answer) {
    bool called = false;
    MainData::isTimeDelayed = true;
    HttpRequest::send("user", Json{{"format", "json"}, {"token", "t"}, {"action", "buy_hero"}},
                      [&](const URLRequestOperation&) { called = true; });
    EXPECT_TRUE(h.http()->complete(h.http()->last()->id, answer));
    h.runFrames(3);
    return called;
}

}  // namespace

TEST(WebHost, OutsideTheWebBuildASignInAgainFreesTheButtonsAndSaysSo) {
    GameHarness h;
    ASSERT_TRUE(testing_support::showScreen(h, R::STATE_SCREEN_HOME));
    EXPECT_EQ(h.game()->webHost, nullptr);
    const auto home = h.currentScreen();
    EXPECT_FALSE(answeredWhileLatched(h, kSignInAgain));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(testing_support::dialogMessage(home, "confirmationDialog"), LangManager::lang("error_server"));
    ASSERT_TRUE(testing_support::tapPrefixed(h, "combtnok_"));
    h.runFrames(2);
    EXPECT_EQ(h.currentScreen(), home);
}

TEST(WebHost, TheWebBuildAsksItsPageWhichSignsThePlayerInAgain) {
    GameHarness h(GameHarness::Options().set("Platform", "web"));
    ASSERT_TRUE(testing_support::showScreen(h, R::STATE_SCREEN_HOME));
    ASSERT_NE(h.game()->webHost, nullptr);
    const auto home = h.currentScreen();
    EXPECT_FALSE(answeredWhileLatched(h, kSignInAgain));
    EXPECT_EQ(h.game()->webHost->calls(), (std::vector<std::string>{std::string(WebHost::RELOGIN)}));
    // The page signs in again: the game is back on a fresh sign-in screen, signed out, nothing waiting.
    ASSERT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN, 10));
    EXPECT_NE(h.currentScreen(), home);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(testing_support::requestsFor(*h.http(), "logout").size(), 1u);
    EXPECT_EQ(testing_support::dialogMessage(h.currentScreen(), "confirmationDialog"), "");

    // Other answers never reach the page.
    answeredWhileLatched(h, R"({"ret":110,"msg":"not_enough_gold"})");
    EXPECT_EQ(h.game()->webHost->calls().size(), 1u);
}
