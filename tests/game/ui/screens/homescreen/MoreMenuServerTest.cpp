// The more menu's windows and the rename end to end: the whole game, headless, signed in as the test
// server's fixture player over loopback with the real request road.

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
#include "engine/TextInput.h"
#include "engine/WebView.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/ChangeNickName.h"
#include "ui/screens/homescreen/DeveloperLogo.h"
#include "ui/screens/homescreen/GameStrategy.h"
#include "ui/screens/homescreen/GameStrategyScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/Menu.h"
#include "ui/screens/homescreen/NetNotice.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/SystemSet.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// Adds the steps these tests share: tapping through to a window, opening the rename and paying for
// it. The client's state is read from the shared data and the server's through serverUser(), so a
// change on the screen can be told from a stored one.
class MoreMenuServerTest : public testing_support::ServerHomeEnv {
protected:
    // Taps the named object, then runs the game until shown<Window>() finds the wanted window. The
    // half second after that lets the window settle before the next tap. Window cannot be deduced,
    // so the caller names it.
    template <class Window>
    void tapAndWaitFor(const std::string& name) {
        ASSERT_TRUE(h->tapOn(name)) << name;
        ASSERT_TRUE(runUntil([&] { return shown<Window>() != nullptr; })) << name;
        h->runSeconds(0.5);
    }
    std::shared_ptr<ChangeNickName> openRename() {
        switchTo(R::STATE_CHANGENICKNAME);
        return shown<ChangeNickName>();
    }
    // Types the name and confirms its price.
    void rename(const std::string& name) {
        // The field belongs to the home screen and may already hold text, so it is emptied one
        // backspace at a time before typing; inserting alone would add to what is there.
        auto field = HomeScreen::textInput;
        ASSERT_TRUE(field);
        while (!field->text().empty()) field->playerBackspace();
        field->playerInsert(name);
        ASSERT_TRUE(h->tapOn(std::string(R::UI_CHANGE_NICKNAME)));
        // The question gets a frame to come up before its button is tapped.
        h->runFrames(1);
        tapDialog("selectDialog", "combtnok_");
    }
};

}  // namespace

TEST_F(MoreMenuServerTest, TheMoreMenusWindowsOpenAndLeave) {
    signIn();
    tapAndWaitFor<Menu>(std::string(R::UI_BUTTON_HELP));

    tapAndWaitFor<SystemSet>("bg_5");
    ASSERT_TRUE(h->tapOn("btn1"));
    // One tap changes the flag in memory and the stored setting together, the latter as the text
    // "0". The second tap puts the music back on.
    EXPECT_FALSE(UserData::bgMusic);
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "0");
    ASSERT_TRUE(h->tapOn("btn1"));
    EXPECT_TRUE(UserData::bgMusic);
    tapAndWaitFor<Menu>(std::string(R::UI_BUTTION_BACK));

    tapAndWaitFor<NetNotice>("bg_3");
    auto notice = shown<NetNotice>();
    ASSERT_TRUE(notice->webView() && notice->webView()->attached());
    EXPECT_EQ(notice->webView()->location(), Config::noticeURL);
    tapAndWaitFor<Menu>(std::string(R::UI_BUTTION_BACK));
    EXPECT_FALSE(h->find("webView"));

    tapAndWaitFor<GameStrategy>("bg_4");
    EXPECT_EQ(shown<GameStrategy>()->list->itemArr.size(), 1u);
    tapAndWaitFor<Menu>(std::string(R::UI_BUTTION_BACK));

    tapAndWaitFor<DeveloperLogo>("bg_6");
    // Signed in with the game's own accounts: the version check read the embedded file.
    EXPECT_TRUE(h->find(std::string(R::MENU_DEVELOPER_LOGO)));
    tapAndWaitFor<Menu>(std::string(R::UI_BUTTION_BACK));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
}

TEST_F(MoreMenuServerTest, ARenameHoldsAtTheNextSignIn) {
    signIn();
    ASSERT_EQ(UserData::userInfo.name, "测试玩家");
    // Exactly the price of one rename: 100 before it and 0 after.
    ASSERT_EQ(UserData::userInfo.money(), 100);
    ASSERT_TRUE(openRename());
    rename("齐天大圣");
    ASSERT_TRUE(runUntil([] { return UserData::userInfo.name == "齐天大圣"; }));
    EXPECT_EQ(UserData::userInfo.money(), 0);
    EXPECT_EQ(ShowUserInfo::nameText->text(), "齐天大圣");
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Read from the server's record, so the new name and the charge are known to be stored and not
    // just shown.
    EXPECT_EQ(engine::jstr(serverUser(), "name"), "齐天大圣");
    EXPECT_EQ(engine::jint(serverUser(), "money"), 0);

    // A second sign-in loads the player again, so the name has to come back from the server.
    signIn();
    EXPECT_EQ(UserData::userInfo.name, "齐天大圣");
    EXPECT_EQ(UserData::userInfo.money(), 0);
    ASSERT_TRUE(ShowUserInfo::nameText);
    EXPECT_EQ(ShowUserInfo::nameText->text(), "齐天大圣");
}

TEST_F(MoreMenuServerTest, EveryFailedRenameFreesTheButtonAndChangesNothing) {
    signIn();
    // A request the server holds ends with the client's time-out.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    // One refused rename. Without a fault the server judges the typed name itself; with one it
    // misbehaves as planned. The message is compared as a beginning only, so the dialog may carry
    // more text after it.
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        const char* typed;
        std::string message;  // how the dialog's text begins
    };
    const Case cases[] = {
        {"forbidden word", std::nullopt, "客服小王", StringUtil::replaceFirst(LangManager::lang("forbidden_word"), "{txt}", " ")},
        {"110", Fault::answer("change_name", 110, "not_enough_money").onPath("user"), "悟空", LangManager::lang("not_enough_money")},
        {"no answer", Fault::noAnswer("change_name").onPath("user"), "悟空", LangManager::lang(R::NETWORK)},
        {"drop", Fault::drop("change_name").onPath("user"), "悟空", LangManager::lang(R::NETWORK)},
        {"malformed", Fault::malformed("change_name").onPath("user"), "悟空", "解析json错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before and after each case, so that a fault meant for one rename cannot reach
        // the next.
        server->clearFaults();
        if (c.fault) server->injectFault(*c.fault);
        ASSERT_TRUE(openRename());
        rename(c.typed);
        // The refusal is shown in the request layer's words, and the button is free again.
        ASSERT_TRUE(runUntil([&] {
            // All three have to hold at the same moment: the dialog is up, the latch is off and no
            // loading is counted. Waiting for the dialog alone could let the checks run too early.
            return dialog("confirmationDialog") && !MainData::isTimeDelayed && MainData::loadingNum == 0;
        }));
        EXPECT_TRUE(testing_support::dialogMessage(home(), "confirmationDialog").starts_with(c.message))
            << testing_support::dialogMessage(home(), "confirmationDialog");
        EXPECT_EQ(UserData::userInfo.name, "测试玩家");
        EXPECT_EQ(UserData::userInfo.money(), 100);
        EXPECT_EQ(engine::jstr(serverUser(), "name"), "测试玩家");
        // Closed before the next case, whose wait could otherwise find this old dialog.
        tapDialog("confirmationDialog", "combtnok_");
        server->clearFaults();
        settle();
    }
    // Five cases, five requests: the forbidden word is sent to the server as well, and no failed
    // rename is sent twice.
    EXPECT_EQ(server->requests("change_name").size(), std::size(cases));

    // A slow answer still renames, and the latch holds until it comes.
    server->injectFault(Fault::delay("change_name", 400).onPath("user"));
    // 400 ms stays below both time-outs set above, 2000 and 800 ms, so the answer is late but
    // still accepted.
    ASSERT_TRUE(openRename());
    rename("悟空");
    EXPECT_TRUE(MainData::isTimeDelayed);
    ASSERT_TRUE(runUntil([] { return UserData::userInfo.name == "悟空"; }));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::userInfo.money(), 0);
}
