/*
 * Builds a game root and a headless stage by hand and keeps one home screen on them. Touch events
 * are stored in MainData as they arrive; the frame routine then lets the current screen read them
 * and clears them. openHome and closeHome swap the screen both in the root and on the stage, and
 * the dialog helpers look among the current screen's children. TearDown undoes the set-up from the
 * screen outwards to the stage.
 */
#include "support/HomeTestEnv.h"

#include <gtest/gtest.h>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/EmailData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "engine/TouchEvent.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "support/GameProbe.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace testing_support {

HomeTestEnv::HomeTestEnv() = default;
HomeTestEnv::~HomeTestEnv() = default;

void HomeTestEnv::SetUp() {
    // Read before the base set-up and put back after it, so a directory set by the base does not
    // stay in force.
    const std::string builtArt = DataAssets::generatedDir();
    UiTestEnv::SetUp();
    // The game's own pictures: buttons are hit by their real sizes, and screenshots show the real art.
    DataAssets::setGeneratedDir(builtArt);
    Assets::reset();
    LangManager::init();

    stage_ = std::make_unique<TestStage>();
    game_ = std::make_unique<Game>();
    game_->app = &stage_->app();
    game_->isGameStart = true;
    http_ = std::make_shared<engine::HttpFakeClient>();
    HttpRequest::install(stage_->app(), http_);
    SystemData::serverTime = 1'700'000'000'000;
    // This sign-in's notices are fetched and there are none: no ticker, no notice request.
    UserData::noticeDatas.emplace();
    // The task list is loaded and empty: the hub's badge step asks nothing for it.
    UserData::taskDatas.emplace();
    // The mailbox was asked for this sign-in: the hub's chain sends nothing for it either.
    EmailData::isGetEmail = true;
    // So was the unfinished battle.
    UserData::isCheckBattle = true;
    stage_->stage().addEventListener(engine::events::Touch, [this](engine::Event& e) {
        const auto& t = static_cast<engine::TouchEvent&>(e).touch();
        const auto target = t.targetObject();
        // A touch on the bare stage, with no object under it, is not passed on.
        if (!target || target.get() == &stage_->stage()) return;
        // Once Ended is recorded it stays until the frame routine clears it. A press and release
        // between two frames reads as Ended, and a new press in the same gap cannot hide that
        // release.
        if (MainData::touchPhase != engine::touchPhaseName(engine::TouchPhase::Ended))
            MainData::touchPhase = engine::touchPhaseName(t.phase);
        MainData::touch = std::make_shared<engine::Touch>(t);
    });
    // The screen updates before the touch is cleared, so one frame gets to see it and the next
    // does not see it again.
    stage_->app().setFrameRoutine([this] {
        if (auto screen = game_ ? game_->currentScreen : nullptr) screen->update();
        MainData::touchPhase = "";
        MainData::touch.reset();
    });
}

// The order matters: closeHome still uses the game and the stage, the game holds a pointer to the
// stage's app, and HttpRequest was installed with that app, so the stage goes after all of them.
void HomeTestEnv::TearDown() {
    closeHome();
    game_.reset();
    HttpRequest::setClient(nullptr);
    HttpRequest::setTimers(nullptr);
    stage_.reset();
    UiTestEnv::TearDown();
}

void HomeTestEnv::openHome() {
    closeHome();
    home_ = std::make_shared<HomeScreen>();
    // The frame routine updates only the root's current screen, so this must be set before the
    // first frame runs.
    game_->currentScreen = home_;
    stage_->stage().addChild(home_->container);
    frames(1);
}

void HomeTestEnv::closeHome() {
    // With no home screen open this does nothing, so openHome can call it the first time and
    // TearDown after a case has closed it.
    if (!home_) return;
    if (game_) game_->currentScreen.reset();
    stage_->stage().removeChild(home_->container, false);
    home_->dispose();
    home_->childrens.clear();
    home_.reset();
}

void HomeTestEnv::screenshot(const std::string& file) {
    ASSERT_TRUE(stage_->saveScreenshot(file));
}

std::shared_ptr<BaseDialog> HomeTestEnv::dialog(const std::string& name) const {
    auto d = home() ? std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name)) : nullptr;
    // A closed dialog may still be among the children, so it is treated as absent.
    return d && !d->isClosed() ? d : nullptr;
}

void HomeTestEnv::tapDialog(const std::string& name, std::string_view prefix) {
    auto d = dialog(name);
    ASSERT_TRUE(d) << name;
    for (const auto& child : d->childrens.values())
        if (std::dynamic_pointer_cast<UIButton>(child) && child->name.rfind(prefix, 0) == 0) {
            ASSERT_TRUE(stage().tapOn(child->name));
            frames(1);
            return;
        }
    FAIL() << "no button " << prefix << " in " << name;
}

bool HomeTestEnv::shows(const std::string& text) { return showsText(stage().stage(), text); }

}  // namespace testing_support
