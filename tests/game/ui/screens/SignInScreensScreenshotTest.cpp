// The sign-in (with a dialog over it), registration, server-line and create-player screens in the game's
// built art, saved for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/Config.h"
#include "data/MainData.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "support/SignInTestEnv.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/LoginStatus.h"
#include "utils/Rnd.h"

namespace {

class SignInScreensScreenshot : public testing_support::SignInTestEnv {
protected:
    void SetUp() override {
        // Put in place before start(), so that the answer is ready when the game asks for it.
        answers["ver"] = embeddedVersions();
        start();
        ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
        h().runFrames(2);
        dir = std::filesystem::path(DataAssets::generatedDir()).parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
    }
    void shoot(const std::string& name) {
        // One frame first, so that what the test has just typed or tapped is on the stage when the
        // picture is taken.
        h().runFrames(1);
        EXPECT_TRUE(h().stage().screenshot((dir / (name + ".png")).string())) << name;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(SignInScreensScreenshot, SignInRegistrationServerLineAndCreatePlayer) {
    type("txtUserName", "tester");
    type("txtPassWord", "tester123");
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    shoot("screen_login");

    // A refusal over the form: the dialog's box hides the form behind it.
    Misc::showConfirmationDialog(Misc::lang("network"));
    shoot("screen_login_dialog");
    // The dialog must go before the next steps, or it would still cover the form. The frame lets
    // the removal take effect.
    BaseDialog::clearAll();
    h().runFrames(1);

    // Changing the status is what asks for another form. The frame gives the screen time to build
    // it before type() looks up its fields by name.
    LoginManager::status = LoginStatus::REGISTER;
    h().runFrames(1);
    type("txtUserName", "xiaoming");
    type("txtPassWord", "mima1234");
    type("txtConfirm", "mima1234");
    type("txtEmail", "xiaoming@example.com");
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    shoot("screen_register");

    LoginManager::status = LoginStatus::SERVICE_LIST;
    h().runFrames(1);
    shoot("screen_servicelist");

    // Seeded before the screen opens, so that what it picks at random, such as the offered name,
    // is the same on each run.
    Rnd::seed(3);
    MainData::gStatus = R::STATE_SCREEN_WELCOME;
    ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_WELCOME));
    ASSERT_TRUE(h().tapOn("selectImgGoblinbtn"));
    shoot("screen_createplayer");
}
