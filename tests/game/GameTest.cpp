#include "Game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Main.h"
#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/task/TaskAction.h"
#include "utils/DebugManager.h"

using testing_support::GameHarness;

namespace {

// A screen that reports what it sees on each of its updates.
class ProbeScreen : public GameScreen {
public:
    std::function<void(ProbeScreen&)> onUpdate;
    int updates = 0;
    int update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
        return GameScreen::update();
    }
};

// A screen with a touchable 100 x 100 square named "pad" at (100, 100).
class PadScreen : public ProbeScreen {
public:
    PadScreen() {
        auto pad = engine::Quad::create(100, 100, 0x336699);
        pad->setName("pad");
        pad->setPosition(100, 100);
        container->addChild(pad);
    }
};

struct Seen {
    std::string phase;
    std::string target;
    bool hasTouch = false;
    engine::TouchPhase touchPhase = engine::TouchPhase::Began;
};

class GameTest : public ::testing::Test {
protected:
    // A harness that has reached the (bare) sign-in screen.
    void startAtSignIn(GameHarness& h) {
        ASSERT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN));
        ASSERT_NE(h.game(), nullptr);
    }
    template <class S>
    static std::shared_ptr<S> useScreen(int state) {
        auto s = std::make_shared<S>();
        ScreenRegistry::set(state, [s] { return s; });
        return s;
    }
};

}  // namespace

TEST_F(GameTest, StartUpShowsTheSignInStateWhileTheSoundsLoad) {
    GameHarness h;
    Game* game = h.game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Game::game, game);
    EXPECT_EQ(game->currentScreen, nullptr);
    // Every embedded sound was queued; the store is still loading them, and the sign-in state is set.
    EXPECT_TRUE(h.sound().has("click"));
    EXPECT_TRUE(h.sound().has("start"));
    EXPECT_LT(h.sound().progress(), 1.0);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_LOGIN);
    ASSERT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN, 1));
    EXPECT_EQ(MainData::gLastStatus, -1);
    EXPECT_EQ(game->childrens[R::STATE_SCREEN_LOGIN], game->currentScreen);
    EXPECT_EQ(game->container->numChildren(), 1);
    EXPECT_EQ(Config::PartnerID, "2");
}

TEST_F(GameTest, StoreBuildsTakeTheirPartnerId) {
    {
        GameHarness h(GameHarness::Options().set("API", "qh360"));
        EXPECT_EQ(Config::PartnerID, "3");
    }
    {
        GameHarness h(GameHarness::Options().set("API", "uc").set("PartnerID", "9"));
        EXPECT_EQ(Config::PartnerID, "2");
    }
}

TEST_F(GameTest, MusicSwitchesComeFromTheLocalSettingsFile) {
    GameHarness h(GameHarness::Options().withoutStart());
    UserConfigManager::writeMusicInfo("0", "1");
    h.start();
    EXPECT_FALSE(UserData::bgMusic);
    EXPECT_TRUE(UserData::warMusic);
}

TEST_F(GameTest, OneScreenAtATimeAndTheOldOneGoesAtTheEndOfTheFrame) {
    GameHarness h;
    startAtSignIn(h);
    Game& game = *h.game();
    const auto signIn = game.currentScreen;

    // Writing the state already shown rebuilds nothing.
    MainData::gStatus = R::STATE_SCREEN_LOGIN;
    h.runFrames(3);
    EXPECT_EQ(game.currentScreen, signIn);

    auto home = useScreen<ProbeScreen>(R::STATE_SCREEN_HOME);
    bool oldOffTheRoot = false, oldStillWhole = false;
    home->onUpdate = [&](ProbeScreen& s) {
        if (s.updates != 1) return;
        // Built and updated in the frame of the switch, while the old screen waits for the frame's end.
        oldOffTheRoot = signIn->container->parent() == nullptr;
        oldStillWhole = !signIn->isReleased();
    };
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(1);
    EXPECT_EQ(game.currentScreen, home);
    EXPECT_EQ(home->updates, 1);
    EXPECT_TRUE(oldOffTheRoot);
    EXPECT_TRUE(oldStillWhole);
    EXPECT_TRUE(signIn->isReleased());
    EXPECT_EQ(game.container->numChildren(), 1);
    EXPECT_EQ(game.container->getChildAt(0), home->container);
    EXPECT_EQ(MainData::gLastStatus, R::STATE_SCREEN_LOGIN);
    EXPECT_EQ(game.lastState, R::STATE_SCREEN_HOME);
    EXPECT_EQ(game.childrens[R::STATE_SCREEN_HOME], home);

    // A state without a screen class of its own gets a bare screen.
    MainData::gStatus = R::STATE_SCREEN_LOAD;
    h.runFrames(1);
    ASSERT_NE(game.currentScreen, nullptr);
    EXPECT_NE(game.currentScreen, home);
    EXPECT_EQ(MainData::gLastStatus, R::STATE_SCREEN_HOME);

    // With lastState forgotten the same state builds anew.
    const auto loading = game.currentScreen;
    game.lastState = -1;
    h.runFrames(1);
    EXPECT_NE(game.currentScreen, loading);
    EXPECT_EQ(MainData::gLastStatus, -1);
}

TEST_F(GameTest, NoScreenStateNeitherSwitchesNorUpdates) {
    GameHarness h;
    startAtSignIn(h);
    auto home = useScreen<ProbeScreen>(R::STATE_SCREEN_HOME);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(1);
    ASSERT_EQ(home->updates, 1);
    for (int state : {-1, 9}) {
        MainData::gStatus = state;
        h.runFrames(3);
        EXPECT_EQ(h.game()->currentScreen, home) << state;
    }
    // -1 stops the updates; a state above 7 switches nothing but the screen still runs.
    EXPECT_EQ(home->updates, 4);
}

TEST_F(GameTest, FrameOrder) {
    GameHarness h;
    startAtSignIn(h);
    auto pad = useScreen<PadScreen>(R::STATE_SCREEN_HOME);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(1);

    std::vector<Seen> seen;
    bool netErrorSeen = false;
    pad->onUpdate = [&](ProbeScreen&) {
        Seen s;
        s.phase = MainData::touchPhase;
        s.hasTouch = MainData::touch != nullptr;
        if (MainData::touch) {
            if (auto t = MainData::touch->targetObject()) s.target = t->name();
            s.touchPhase = MainData::touch->phase;
        }
        seen.push_back(s);
        netErrorSeen = MainData::netError;
        // Asks for a tutorial step and a task: the reactors run after the screen in the same frame.
        MainData::newbieType = 3;
        MainData::taskType = 1;
        MainData::taskCode = "t1";
    };
    // A bus handler between frames raises the network flag: the screen sees it for exactly one frame.
    MainData::netError = true;
    h.stage().press({150, 150});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_EQ(seen[0].target, "pad");
    EXPECT_TRUE(netErrorSeen);
    EXPECT_FALSE(MainData::netError);
    EXPECT_EQ(MainData::touchPhase, "");
    EXPECT_EQ(MainData::touch, nullptr);
    EXPECT_EQ(MainData::newbieType, 0);
    // The task trigger is consumed in the same frame (lost here: no task list).
    EXPECT_EQ(MainData::taskType, 0);

    h.stage().release({150, 150});
    EXPECT_EQ(seen.back().phase, "ended");
    EXPECT_FALSE(netErrorSeen);
}

TEST_F(GameTest, AnEndedTouchSticksForTheFrame) {
    GameHarness h;
    startAtSignIn(h);
    auto pad = useScreen<PadScreen>(R::STATE_SCREEN_HOME);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(1);
    Seen last;
    pad->onUpdate = [&](ProbeScreen&) {
        last = Seen{};
        last.phase = MainData::touchPhase;
        last.hasTouch = MainData::touch != nullptr;
        if (MainData::touch) last.touchPhase = MainData::touch->phase;
    };
    h.stage().press({150, 150});
    // The touch ends and a new one begins within one frame.
    h.app().queueTouch(engine::TouchPhase::Ended, {150, 150});
    h.app().queueTouch(engine::TouchPhase::Began, {160, 160});
    h.runFrames(1);
    EXPECT_EQ(last.phase, "ended");
    ASSERT_TRUE(last.hasTouch);
    EXPECT_EQ(last.touchPhase, engine::TouchPhase::Began);
    // The next frame starts clean.
    h.runFrames(1);
    EXPECT_EQ(last.phase, "");
    EXPECT_FALSE(last.hasTouch);
    h.stage().release({160, 160});

    // A touch on no object (the stage itself) is not polled.
    h.stage().press({500, 800});
    EXPECT_EQ(last.phase, "");
    EXPECT_FALSE(last.hasTouch);
    h.stage().release({500, 800});
}

TEST_F(GameTest, StageLockFollowsIsPlayingWithItsStartUpQuirk) {
    GameHarness h;
    startAtSignIn(h);
    auto pad = useScreen<PadScreen>(R::STATE_SCREEN_HOME);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    std::string phase;
    pad->onUpdate = [&](ProbeScreen&) { phase = MainData::touchPhase; };
    h.runFrames(1);
    Game& game = *h.game();

    // isPlaying starts true, yet touches are taken until it has been false and then true again.
    ASSERT_TRUE(MainData::isPlaying);
    EXPECT_FALSE(game.canTouch());
    EXPECT_TRUE(h.app().stage().touchable());
    h.stage().press({150, 150});
    EXPECT_EQ(phase, "began");
    h.stage().release({150, 150});

    MainData::isPlaying = false;
    h.runFrames(1);
    EXPECT_TRUE(game.canTouch());
    EXPECT_TRUE(h.app().stage().touchable());

    MainData::isPlaying = true;
    h.runFrames(1);
    EXPECT_FALSE(game.canTouch());
    EXPECT_FALSE(h.app().stage().touchable());
    h.stage().press({150, 150});
    EXPECT_EQ(phase, "");
    h.stage().release({150, 150});

    MainData::isPlaying = false;
    h.runFrames(1);
    EXPECT_TRUE(h.app().stage().touchable());
    h.stage().press({150, 150});
    EXPECT_EQ(phase, "began");
}

TEST_F(GameTest, ExitStateLeavesAtTheNextFrame) {
    {
        GameHarness h;
        startAtSignIn(h);
        MainData::gStatus = R::STATE_EXIT;
        EXPECT_FALSE(h.app().exitRequested());
        h.runFrames(1);
        EXPECT_TRUE(h.app().exitRequested());
        EXPECT_EQ(h.app().exitCode(), 0);
    }
    {
        // The "uc" build asks its store SDK, once; its adapter then closes the application.
        GameHarness h(GameHarness::Options().set("API", "uc"));
        startAtSignIn(h);
        int asked = 0;
        h.game()->container->addEventListener(R::API_ACTION_EXIT, [&](engine::Event&) { ++asked; });
        MainData::gStatus = R::STATE_EXIT;
        h.runFrames(3);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(h.app().exitRequested());
    }
}

TEST_F(GameTest, SwitchStopsTheMusicExceptIntoTheLoadingState) {
    GameHarness h;
    startAtSignIn(h);
    auto channel = SoundManager::playSound("start", 0, 999);
    ASSERT_TRUE(channel.has_value());
    MainData::backGroundMp3 = channel;
    MainData::gStatus = R::STATE_SCREEN_LOAD;
    h.runFrames(1);
    EXPECT_TRUE(MainData::backGroundMp3.has_value());
    EXPECT_TRUE(h.sound().playing(*channel));
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(1);
    EXPECT_FALSE(MainData::backGroundMp3.has_value());
    EXPECT_FALSE(h.sound().playing(*channel));
}

TEST_F(GameTest, SwitchesAreTracedAndTheRootMeasuresOnceItHasContent) {
    GameHarness h(GameHarness::Options().set("DEBUG", "true"));
    // A bare screen in place of the sign-in screen, which draws its background at once.
    useScreen<GameScreen>(R::STATE_SCREEN_LOGIN);
    startAtSignIn(h);
    EXPECT_NE(DebugManager::console().text().find("stageStatus changge：6"), std::string::npos);

    Game& game = *h.game();
    EXPECT_EQ(game.gameWidth(), 0);  // nothing drawn: measured again next time
    game.currentScreen->container->addChild(engine::Quad::create(640, 960, 0));
    EXPECT_EQ(game.gameWidth(), 640);
    EXPECT_EQ(game.gameHeight(), 960);
    game.currentScreen->container->addChild(engine::Quad::create(800, 1000, 0));
    EXPECT_EQ(game.gameWidth(), 640);  // kept
}

TEST(Reactors, TriggersAreClearedWhenServed) {
    struct Tutorial : NewbieAction {
        std::vector<int> shown;
        void showStep(int type) override { shown.push_back(type); }
    };
    MainData::reset();
    Tutorial tutorial;
    tutorial.update();
    EXPECT_TRUE(tutorial.shown.empty());
    MainData::newbieType = 4;
    tutorial.update();
    EXPECT_EQ(tutorial.shown, std::vector<int>{4});
    EXPECT_EQ(MainData::newbieType, 0);

    // With no task list loaded the task trigger is consumed all the same, and lost.
    TaskAction tasks;
    MainData::taskType = 1;
    MainData::taskCode = "newbie_battle";
    tasks.update();
    EXPECT_EQ(MainData::taskType, 0);
    MainData::reset();
}

TEST(GameStoreChannel, StoreRequestsAreEventsOnTheRoot) {
    GameHarness h;
    std::string seen;
    engine::Json payload;
    h.game()->container->addEventListener("api_Pay", [&](engine::Event& e) {
        seen = std::string(e.type());
        if (const auto* j = std::any_cast<engine::Json>(&e.data())) payload = *j;
    });
    DataBridge::raiseStoreEvent("api_Pay", engine::Json{{"money", 6}});
    EXPECT_EQ(seen, "api_Pay");
    EXPECT_EQ(payload.value("money", 0), 6);
}

TEST(GameStoreChannel, TheHarnessSendsThroughItsScriptedTransport) {
    GameHarness h;
    ASSERT_NE(h.http(), nullptr);
    DataBridge::keepOnline();
    h.runFrames(1);
    ASSERT_FALSE(h.http()->requests().empty());
}
