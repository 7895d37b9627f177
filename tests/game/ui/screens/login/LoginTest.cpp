// The sign-in layer: the form, its checks, the automatic sign-in and the remembered sign-in.
#include <gtest/gtest.h>

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Md5.h"
#include "engine/Stage.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/SignInTestEnv.h"
#include "ui/Misc.h"
#include "ui/NativeFields.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/screens/login/Login.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/EventManager.h"
#include "utils/LoginStatus.h"

namespace {

const std::string kDigest = engine::md5Hex("tester123");

class LoginTest : public testing_support::SignInTestEnv {
protected:
    void SetUp() override {
        answers["ver"] = embeddedVersions();
        answers["login"] = R"({"ret":0,"id":10001})";
    }
    // The game up to its first sign-in layer, with what the device remembers.
    void startRemembering(const std::string& name, const std::string& digest, int aiSwitch,
                          testing_support::GameHarness::Options options = {}) {
        start(options, [&] {
            if (!name.empty() || !digest.empty()) UserConfigManager::writeLogin(name, digest);
            if (aiSwitch >= 0) UserConfigManager::writeAILogin(aiSwitch);
        });
        ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
        h().runFrames(2);
    }
    std::shared_ptr<Login> login() const {
        auto screen = h().currentScreen();
        return screen ? std::dynamic_pointer_cast<Login>(screen->getChildByName("login")) : nullptr;
    }
    std::string aiSwitch() const {
        const auto ai = UserConfigManager::getAILogin();
        return ai ? ai->aiLogin : "<none>";
    }
    // The visible ticks of the form (remember box, automatic sign-in box).
    int visibleTicks() const {
        int n = 0;
        for (const auto& t : h().stage().findAll("mp_select")) n += t->visible() ? 1 : 0;
        return n;
    }
    void signInTap() {
        ASSERT_TRUE(h().tapOn("tx_btnlogin"));
        h().runFrames(1);
    }
};

}  // namespace

TEST_F(LoginTest, WithNothingRememberedTheFormWaitsForTheName) {
    startRemembering("", "", -1);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
    EXPECT_EQ(InfoDialog::existing(), nullptr);  // the status notice went with the layout
    ASSERT_NE(field("txtUserName"), nullptr);
    ASSERT_NE(field("txtPassWord"), nullptr);
    EXPECT_TRUE(field("txtUserName")->focused());
    EXPECT_TRUE(field("txtPassWord")->password());
    EXPECT_EQ(field("txtUserName")->maxChars(), 21);
    EXPECT_EQ(field("txtPassWord")->maxChars(), 21);
    EXPECT_EQ(field("txtUserName")->field().fontSize(), 22);
    EXPECT_FALSE(login()->isKeepPwd);
    EXPECT_EQ(visibleTicks(), 0);
    EXPECT_TRUE(sent("login").empty());
}

TEST_F(LoginTest, TheChecksOfTheSignInButtonInTheirOrder) {
    startRemembering("", "", -1);
    // An empty name (white space only) empties the password and makes the fields read-only until OK.
    type("txtUserName", "  \t ");
    type("txtPassWord", "secret1");
    signInTap();
    EXPECT_EQ(dialogText(), Misc::lang("name_empty"));
    EXPECT_EQ(field("txtPassWord")->text(), "");
    EXPECT_FALSE(field("txtUserName")->editable());
    EXPECT_FALSE(field("txtPassWord")->editable());
    ASSERT_TRUE(tapDialogButton());
    EXPECT_TRUE(field("txtUserName")->editable());

    // A forbidden word, in another letter case, inside the name: the name is emptied.
    type("txtUserName", "SuperADMIN ");
    type("txtPassWord", "secret1");
    signInTap();
    std::string refused = Misc::lang("forbidden_word");
    refused.replace(refused.find("{txt}"), 5, "SuperADMIN");
    EXPECT_EQ(dialogText(), refused);
    EXPECT_EQ(field("txtUserName")->text(), "");
    EXPECT_EQ(field("txtPassWord")->text(), "secret1");
    ASSERT_TRUE(tapDialogButton());

    // An edited password that is blank.
    type("txtUserName", "tester");
    type("txtPassWord", "   ");
    signInTap();
    EXPECT_EQ(dialogText(), Misc::lang("pass_empty"));
    EXPECT_EQ(field("txtPassWord")->text(), "");
    ASSERT_TRUE(tapDialogButton());
    EXPECT_TRUE(sent("login").empty());

    // Accepted: the trimmed name and the digest of the trimmed password travel; the password never does.
    type("txtPassWord", " tester123 ");
    signInTap();
    const auto logins = sent("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].at("name"), "tester");
    EXPECT_EQ(logins[0].at("pwd"), kDigest);
    for (const auto& r : h().http()->requests()) EXPECT_EQ(r.body.find("tester123"), std::string::npos);
}

TEST_F(LoginTest, AnUntouchedPasswordFieldSendsTheRememberedDigestOrNothing) {
    startRemembering("", "", -1);
    type("txtUserName", "tester");
    signInTap();
    ASSERT_EQ(sent("login").size(), 1u);
    EXPECT_EQ(sent("login")[0].at("pwd"), "");
}

TEST_F(LoginTest, ARememberedNameFillsTheFormAndTicksTheBox) {
    startRemembering("tester", kDigest, 0);
    ASSERT_NE(login(), nullptr);
    EXPECT_EQ(field("txtUserName")->text(), "tester");
    EXPECT_EQ(field("txtPassWord")->text(), std::string(Login::kPlaceholder));
    EXPECT_TRUE(login()->isKeepPwd);
    EXPECT_EQ(visibleTicks(), 1);
    // A new name with the untouched password: the remembered digest goes with the new name.
    type("txtUserName", "tester2");
    signInTap();
    ASSERT_EQ(sent("login").size(), 1u);
    EXPECT_EQ(sent("login")[0].at("name"), "tester2");
    EXPECT_EQ(sent("login")[0].at("pwd"), kDigest);
    h().runFrames(2);
    // The box was ticked: the new pair is remembered.
    ASSERT_TRUE(store().stored());
    EXPECT_EQ(store().stored()->account, "tester2");
    EXPECT_EQ(store().stored()->secret, kDigest);
}

TEST_F(LoginTest, ASuccessfulSignInMovesOnToTheServerLine) {
    startRemembering("tester", kDigest, 0);
    // Unticking the box forgets the pair on success; the next start shows an empty form.
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    EXPECT_FALSE(login()->isKeepPwd);
    EXPECT_EQ(visibleTicks(), 0);
    signInTap();
    h().runFrames(2);
    EXPECT_EQ(Config::PartnerUserID, "10001");
    EXPECT_EQ(LoginManager::status, LoginStatus::SERVICE_LIST);
    EXPECT_EQ(login(), nullptr);
    ASSERT_NE(h().currentScreen()->getChildByName("ServiceList"), nullptr);
    EXPECT_EQ(field("txtUserName"), nullptr);
    EXPECT_EQ(field("txtPassWord"), nullptr);
    EXPECT_FALSE(store().stored());
    const auto remembered = UserConfigManager::getLogin();
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->userName, "");
}

TEST_F(LoginTest, ASuccessWithoutTheAccountIdIsRefused) {
    for (const char* answer : {R"({"ret":0})", R"({"ret":0,"id":""})", R"({"ret":0,"id":null})"}) {
        SCOPED_TRACE(answer);
        answers["login"] = answer;
        startRemembering("tester", kDigest, 0);
        signInTap();
        h().runFrames(2);
        // The server line is not reached with nobody to sign in; the form stays for another try.
        EXPECT_EQ(dialogText(), Misc::lang("error_server"));
        EXPECT_EQ(Config::PartnerUserID, "");
        EXPECT_EQ(LoginManager::status, LoginStatus::LOGIN);
        ASSERT_NE(login(), nullptr);
        EXPECT_EQ(h().currentScreen()->getChildByName("ServiceList"), nullptr);
        ASSERT_TRUE(tapDialogButton());
        EXPECT_NE(field("txtUserName"), nullptr);
        TearDown();
    }
    // An automatic sign-in answered so lays out the form.
    answers["login"] = R"({"ret":0})";
    startRemembering("tester", kDigest, 1);
    EXPECT_EQ(sent("login").size(), 1u);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
    EXPECT_EQ(LoginManager::status, LoginStatus::LOGIN);
}

TEST_F(LoginTest, AutomaticSignInSendsTheRememberedPairWithoutAForm) {
    startRemembering("tester", kDigest, 1);
    ASSERT_EQ(sent("login").size(), 1u);
    EXPECT_EQ(sent("login")[0].at("name"), "tester");
    EXPECT_EQ(sent("login")[0].at("pwd"), kDigest);
    // The answer came in the same frames: on to the server line, which takes the notice away.
    EXPECT_EQ(LoginManager::status, LoginStatus::SERVICE_LIST);
    EXPECT_EQ(field("txtUserName"), nullptr);
    EXPECT_EQ(InfoDialog::existing(), nullptr);
    ASSERT_TRUE(store().stored());
    EXPECT_EQ(store().stored()->account, "tester");
    EXPECT_GE(store().saves(), 2);
}

TEST_F(LoginTest, WhileTheAutomaticSignInIsUnderWayOnlyTheNoticeShows) {
    answers.erase("login");
    startRemembering("tester", kDigest, 1);
    ASSERT_NE(login(), nullptr);
    EXPECT_FALSE(login()->initLayout);
    EXPECT_NE(InfoDialog::existing(), nullptr);
    EXPECT_EQ(field("txtUserName"), nullptr);
}

TEST_F(LoginTest, ARefusedAutomaticSignInLaysOutTheForm) {
    for (const char* refusal : {R"({"ret":119,"msg":"not_exist"})", R"({"ret":110,"msg":"not_register"})",
                                R"({"ret":2,"msg":"sig_error"})", "{not json"}) {
        SCOPED_TRACE(refusal);
        answers["login"] = refusal;
        startRemembering("tester", kDigest, 1);
        ASSERT_NE(login(), nullptr);
        EXPECT_TRUE(login()->initLayout);
        ASSERT_NE(field("txtUserName"), nullptr);
        EXPECT_EQ(field("txtUserName")->text(), "tester");
        EXPECT_EQ(field("txtPassWord")->text(), std::string(Login::kPlaceholder));
        // The automatic sign-in had switched remembering on; the form's toggle turns it off again.
        EXPECT_FALSE(login()->isKeepPwd);
        TearDown();
    }
}

TEST_F(LoginTest, AnAutomaticSignInLostToTheNetworkLeavesOnlyTheNetworkNotice) {
    answers["login"] = "";
    startRemembering("tester", kDigest, 1);
    ASSERT_NE(login(), nullptr);
    EXPECT_EQ(dialogText(), Misc::lang("network"));
    // Not laid out now, nor once the failure's flag has gone.
    h().runFrames(3);
    EXPECT_FALSE(login()->initLayout);
    EXPECT_EQ(field("txtUserName"), nullptr);
    EXPECT_EQ(dialogText(), Misc::lang("network"));
}

TEST_F(LoginTest, TheAccountNoticeNotExistLaysOutTheForm) {
    answers.erase("login");
    startRemembering("tester", kDigest, 1);
    ASSERT_FALSE(login()->initLayout);
    Login::loginLost = true;
    h().runFrames(1);
    EXPECT_FALSE(Login::loginLost);
    EXPECT_TRUE(login()->initLayout);
    // Signing in from it without ticking the box forgets the pair.
    answers["login"] = R"({"ret":0,"id":10001})";
    signInTap();
    h().runFrames(2);
    EXPECT_FALSE(store().stored());
}

TEST_F(LoginTest, TheAutomaticSignInBoxWritesTheSwitchAtOnce) {
    // Switch on but no digest remembered: the form, with the tick hidden.
    startRemembering("tester", "", 1);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
    EXPECT_TRUE(sent("login").empty());
    EXPECT_TRUE(login()->isAILogin);
    ASSERT_TRUE(h().tapOn("selectAi"));
    EXPECT_FALSE(login()->isAILogin);
    EXPECT_EQ(aiSwitch(), "0");
    ASSERT_TRUE(h().tapOn("selectAi"));
    EXPECT_TRUE(login()->isAILogin);
    EXPECT_EQ(aiSwitch(), "1");
}

TEST_F(LoginTest, ALaterSignInLayerTurnsTheSwitchOff) {
    startRemembering("tester", kDigest, 0);
    UserConfigManager::writeAILogin(1);
    LoginManager::status = LoginStatus::REGISTER;
    h().runFrames(1);
    LoginManager::status = LoginStatus::LOGIN;
    h().runFrames(2);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
    EXPECT_EQ(aiSwitch(), "0");
    EXPECT_TRUE(sent("login").empty());
    EXPECT_EQ(sent("ver").size(), 1u);
}

TEST_F(LoginTest, TheRegistrationLinkOpensTheRegistrationLayer) {
    startRemembering("", "", -1);
    ASSERT_TRUE(h().tapOn("tx_nouser"));
    EXPECT_EQ(LoginManager::status, LoginStatus::REGISTER);
    EXPECT_EQ(field("txtPassWord"), nullptr);
    h().runFrames(1);
    EXPECT_EQ(login(), nullptr);
    ASSERT_NE(h().currentScreen()->getChildByName("Register"), nullptr);
    EXPECT_NE(field("txtEmail"), nullptr);
}

TEST_F(LoginTest, TheWebBuildRemembersNothing) {
    startRemembering("", "", -1, testing_support::GameHarness::Options().set("Platform", "web"));
    type("txtUserName", "tester");
    type("txtPassWord", "tester123");
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    ASSERT_TRUE(h().tapOn("selectAi"));
    signInTap();
    h().runFrames(2);
    EXPECT_EQ(LoginManager::status, LoginStatus::SERVICE_LIST);
    EXPECT_EQ(store().saves(), 0);
    EXPECT_FALSE(UserConfigManager::getAILogin());
}

TEST_F(LoginTest, FieldsGoWhenTheScreenGoes) {
    startRemembering("", "", -1);
    ASSERT_EQ(NativeFields::liveCount(), 2u);
    MainData::gStatus = R::STATE_SCREEN_LOAD;
    h().runFrames(2);
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    EXPECT_EQ(field("txtUserName"), nullptr);
}
