// The race change end to end: the whole game, headless, signed in as the test server's fixture player
// over loopback with the real request road.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/CredentialStore.h"
#include "engine/HttpClient.h"
#include "engine/Md5.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/heroes/ChangeRace.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// The tests compare two sides after each step: UserData, which the client shows, and serverUser(),
// the test server's own record of the player. A change counts as complete when both agree.
class ChangeRaceServerTest : public testing_support::ServerHomeEnv {
protected:
    std::shared_ptr<ChangeRace> openWindow() {
        switchTo(R::STATE_CHANGERACE);
        return shown<ChangeRace>();
    }
    // Picks the race and confirms its price.
    void change(const std::string& race) {
        // A fatal assertion in a helper leaves the helper and not the test, so a failed tap here
        // skips the price question and the calling test runs on to its own checks.
        ASSERT_TRUE(h->tapOn(race));
        h->runFrames(1);
        ASSERT_TRUE(h->tapOn(std::string(R::UI_TX_CHANGERACE)));
        h->runFrames(1);
        tapDialog("selectDialog", "combtnok_");
    }
};

}  // namespace

TEST_F(ChangeRaceServerTest, ARaceChangeHoldsAtTheNextSignIn) {
    signIn();
    ASSERT_EQ(UserData::userInfo.race, "human");
    // The balance is exactly the price of one change, so a successful change must leave 0 on both
    // sides.
    ASSERT_EQ(UserData::userInfo.money(), 100);
    ASSERT_TRUE(openWindow());
    change("god");
    ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") != nullptr; }));
    EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog"),
              "种族已由" + LangManager::lang("humam_race") + "更换为" + LangManager::lang("god_race") + "!");
    // The server has already changed the race and taken the money while the success message is
    // still open. The client's copy is checked after the OK below, because that tap applies the
    // change to UserData.
    EXPECT_EQ(engine::jstr(serverUser(), "race"), "god");
    EXPECT_EQ(engine::jint(serverUser(), "money"), 0);
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_EQ(UserData::userInfo.race, "god");
    EXPECT_EQ(UserData::userInfo.money(), 0);
    EXPECT_EQ(ShowUserInfo::userMoneyText->text(), "0");
    EXPECT_FALSE(MainData::isTimeDelayed);

    // The second sign-in shows that the result came back from the server's record and was not just
    // left in the client's memory.
    signIn();
    EXPECT_EQ(UserData::userInfo.race, "god");
    EXPECT_EQ(UserData::userInfo.money(), 0);
    auto window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->changeRacName, "god");
}

TEST_F(ChangeRaceServerTest, EveryFailedChangeFreesTheButtonAndChangesNothing) {
    signIn();
    // A request the server holds ends with the client's time-out.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    struct Case {
        const char* name;
        Fault fault;
        std::string message;  // how the dialog's text begins
    };
    // Each of these cases must fail without spending anything, so they can share one account with
    // 100. The delayed success uses up the money and therefore has to run after the loop.
    const Case cases[] = {
        {"110", Fault::answer("change_race", 110, "not_enough_money").onPath("user"), LangManager::lang("not_enough_money")},
        {"no answer", Fault::noAnswer("change_race").onPath("user"), LangManager::lang(R::NETWORK)},
        {"malformed", Fault::malformed("change_race").onPath("user"), "解析json错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault);
        ASSERT_TRUE(openWindow());
        change("monster");
        // After a failure the latch is freed while the message is still open, so the wait covers
        // the dialog, the latch and the loading count together before anything is read.
        ASSERT_TRUE(runUntil([&] {
            return dialog("confirmationDialog") && !MainData::isTimeDelayed && MainData::loadingNum == 0;
        }));
        EXPECT_TRUE(testing_support::dialogMessage(home(), "confirmationDialog").starts_with(c.message))
            << testing_support::dialogMessage(home(), "confirmationDialog");
        EXPECT_EQ(UserData::userInfo.race, "human");
        EXPECT_EQ(UserData::userInfo.money(), 100);
        EXPECT_EQ(engine::jstr(serverUser(), "race"), "human");
        tapDialog("confirmationDialog", "combtnok_");
        server->clearFaults();
        settle();
    }
    // One request per case: each confirmed change reached the server, and no failure made the
    // client send again by itself.
    EXPECT_EQ(server->requests("change_race").size(), std::size(cases));

    // A slow answer still changes the race, and the latch holds until the success message's OK.
    server->injectFault(Fault::delay("change_race", 400).onPath("user"));
    // The shortened time-outs still apply here, so the delay has to stay below them for the answer
    // to count as a success.
    ASSERT_TRUE(openWindow());
    change("monster");
    EXPECT_TRUE(MainData::isTimeDelayed);
    ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") != nullptr; }));
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The answer alone leaves the client's race as it was; the OK on the message moves it to
    // "monster" and takes the money.
    EXPECT_EQ(UserData::userInfo.race, "human");
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::userInfo.race, "monster");
    EXPECT_EQ(UserData::userInfo.money(), 0);
    EXPECT_EQ(engine::jstr(serverUser(), "race"), "monster");
}
