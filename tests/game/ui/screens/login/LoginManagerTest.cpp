// The sign-in screen's background and its layer switch.
#include "ui/screens/login/LoginManager.h"

#include <gtest/gtest.h>

#include "api/UCSdkStandIn.h"

#include "Game.h"
#include "Main.h"
#include "engine/Sprite.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "support/SignInTestEnv.h"
#include "utils/LoginStatus.h"

namespace {

// Starts the game up to the sign-in screen and checks which layer it shows. The static
// LoginManager::status is the only control: a test writes it, runs one frame, and the screen swaps
// its layer to match. The own-account build has layers of its own, while a store build passes the
// sign-in request on as an event.
class LoginManagerTest : public testing_support::SignInTestEnv {
protected:
    std::shared_ptr<LoginManager> screen() const { return std::dynamic_pointer_cast<LoginManager>(h().currentScreen()); }
};

}  // namespace

TEST_F(LoginManagerTest, TheBackgroundReplacesTheSplashAndTheStatusChoosesTheLayer) {
    // Set before start(), so the version question finds its answer during start-up.
    answers["ver"] = embeddedVersions();
    start();
    EXPECT_NE(h().main().background, nullptr);
    ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
    auto s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->hasAdded);
    // The start-up picture is dropped once this screen brings its own.
    EXPECT_EQ(h().main().background, nullptr);
    ASSERT_NE(s->background, nullptr);
    // Child 0 is drawn first, so every layer appears above the background.
    EXPECT_EQ(s->container->getChildAt(0), s->background);
    EXPECT_EQ(s->background->texture(), Assets::loginBg);
    EXPECT_EQ(s->background->width(), 640);

    // The own-account build starts on the sign-in layer.
    EXPECT_EQ(LoginManager::status, LoginStatus::LOGIN);
    EXPECT_NE(s->getChildByName("login"), nullptr);
    for (auto [status, name] : {std::pair{LoginStatus::REGISTER, "Register"}, {LoginStatus::SERVICE_LIST, "ServiceList"},
                                {LoginStatus::LOGIN, "login"}}) {
        LoginManager::status = status;
        h().runFrames(1);
        EXPECT_EQ(s->currentStatus, status);
        EXPECT_NE(s->getChildByName(name), nullptr) << name;
        EXPECT_EQ(s->childrens.size(), 1) << name;  // the old layer went in the same frame
    }
    // -1: no layer at all.
    LoginManager::status = -1;
    h().runFrames(1);
    EXPECT_EQ(s->currentLayer, nullptr);
    EXPECT_EQ(s->childrens.size(), 0);
}

TEST_F(LoginManagerTest, AStoreBuildAsksTheStoreToSignIn) {
    start(testing_support::GameHarness::Options().set("API", "uc"));
    // The store SDK stays silent: the status waits for it.
    UCSdkStandIn::get().script("init", SdkOutcome::Hold);
    ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
    EXPECT_EQ(LoginManager::status, -1);
    int asked = 0;
    // Listens on the game's container, where the request surfaces in place of the sign-in layer.
    h().game()->container->addEventListener(R::API_ACTION_LOGIN, [&](engine::Event&) { ++asked; });
    LoginManager::status = LoginStatus::LOGIN;
    h().runFrames(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(screen()->getChildByName("login"), nullptr);
    EXPECT_TRUE(sent("ver").empty());
    LoginManager::status = LoginStatus::SERVICE_LIST;
    h().runFrames(1);
    // Only the sign-in step goes to the store; the server list is still a layer of this screen.
    EXPECT_NE(screen()->getChildByName("ServiceList"), nullptr);
}
