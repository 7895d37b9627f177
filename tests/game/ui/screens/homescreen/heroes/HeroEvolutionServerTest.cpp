// Evolution end to end: the whole game, headless, signed in as the test server's fixture player over
// loopback with the real request road.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/MissionModel.h"
#include "Game.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/Drop.h"
#include "dataclass/BuddhaBeads.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/newbie/NewbieBase.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"
#include "utils/LangManager.h"
#include "utils/Rnd.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// The step from white to green takes one of each of these six. The button vitBtn1 belongs to the
// entry at index 1, Bodhi.
constexpr const char* kGreen[] = {"Relics", "Bodhi", "GiantClam", "Coloured", "Agate", "green_elixir"};

// Lets each result be checked on two sides, in the game's statics and in the server's own world.
// The tests sign in themselves, so they can still change that world beforehand.
class HeroEvolutionServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        // The white WhiteHorse (id 2) can be fed to its cap, and every green item is owned twice.
        server->editWorld([](testserver::World& w) {
            for (Json& p : w.doc()["players"]) {
                if (engine::jint(engine::jget(p, "user"), "id") != LocalServer::kPlayerId) continue;
                p["user"]["gold"] = 100000;
                p["warehouse"]["exp"] = 1000000;
                // The list is replaced as a whole, so no entry from before can shift a count.
                // Starting from 2, a single charge leaves 1, which differs from no charge and from
                // a double one.
                p["vit"] = Json::array();
                for (const char* code : kGreen) p["vit"].push_back({{"code", code}, {"count", 2}});
            }
        });
    }
    // Looks the hero up on each call, so a check after a second sign-in does not read an object
    // kept from the first.
    std::shared_ptr<Hero> hero(int id) const { return Misc::getHeroCamp(id); }
    // Passes through the home state first, so a repeated call leaves the old window before asking
    // for it again. It then waits until the window takes taps and tempArr has its six entries, and
    // returns null if the window is missing or takes no taps.
    std::shared_ptr<HeroEvolution> openEvolution(int heroId) {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        h->runFrames(2);
        UserData::selectUpgradeHeroId = heroId;
        MainData::setWStatus(R::WINDOW_STATUS_HEROEVOLUTION);
        std::shared_ptr<HeroEvolution> w;
        runUntil([&] {
            w = home() ? std::dynamic_pointer_cast<HeroEvolution>(home()->currentWindow) : nullptr;
            return w && w->isCanClick && w->tempArr.size() == 6;
        });
        if (!w || !w->isCanClick) return nullptr;
        // Taps go to the window only once no answer is awaited and the loading dialog is gone.
        settle();
        return w;
    }
    // The pointer leads into world_, which is overwritten by the next call, also by one made
    // through serverHero or serverVit. Use the result before asking again.
    const Json* serverPlayer() {
        world_ = server->world();
        for (const Json& p : engine::jlist(world_, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId) return &p;
        return nullptr;
    }
    const Json* serverHero(int id) {
        const Json* p = serverPlayer();
        if (!p) return nullptr;
        for (const Json& row : engine::jlist(*p, "heroes"))
            if (engine::jint(row, "id") == id) return &row;
        return nullptr;
    }
    // A missing row reads as 0, just like a row with that count. The fixture player has to be in
    // the world.
    int serverVit(const std::string& code) {
        const Json* p = serverPlayer();
        for (const Json& row : engine::jlist(*p, "vit"))
            if (engine::jstr(row, "code") == code) return static_cast<int>(engine::jint(row, "count"));
        return 0;
    }
    // Starts the step and confirms it but does not wait for the answer, so a test can look at the
    // latch while the request is under way. The frame in between gives the dialog time to appear.
    void evolve() {
        ASSERT_TRUE(h->tapOn("btn_anagenesis"));
        h->runFrames(1);
        tapDialog("selectDialog", "combtnok_");
    }
    // Drags a hero of the battle with the finger onto a cell of the view.
    void dragHero(const std::shared_ptr<Hero>& hero, const Cell& cell) {
        const engine::Point from = testing_support::TestStage::centreOf(*hero->container);
        // A cell measures 95 by 96 on the stage, and a higher row has a smaller stage y. One
        // column to the right and two rows up is a drag by +95 and -192.
        h->stage().drag(from, {from.x + static_cast<float>(cell.x - hero->locX()) * 95.f,
                               from.y - static_cast<float>(cell.y - hero->locY()) * 96.f});
    }
    // The client's counterpart of serverVit. A list that is not loaded and an item that is not in
    // it both give 0.
    static int ownedVit(const std::string& code) {
        if (!VitData::userVit) return 0;
        for (const auto& item : *VitData::userVit)
            if (item && item->code == code) return item->count;
        return 0;
    }
    Json world_;
};

}  // namespace

TEST_F(HeroEvolutionServerTest, AWhiteHeroFedToItsCapEvolvesToGreenAndStaysSoAtTheNextSignIn) {
    signIn();
    ASSERT_TRUE(hero(2));
    ASSERT_EQ(hero(2)->level, 1);

    // Fed to its cap in the level-up window with the default feed (the pool).
    UserData::selectUpgradeHeroId = 2;
    UpGrade::isSelectHero = true;
    MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
    ASSERT_TRUE(runUntil([&] {
        auto w = home() ? std::dynamic_pointer_cast<UpGrade>(home()->currentWindow) : nullptr;
        return w && w->isClick;
    }));
    ASSERT_TRUE(h->tapOn("tx_upmax"));
    // The level alone is not enough to go on: a latch that is still held could swallow the next
    // tap.
    ASSERT_TRUE(runUntil([&] { return hero(2)->level == 30 && !MainData::isTimeDelayed; }));
    // The roster's first hero at the cap raises the tutorial's evolution guide; this player skips it.
    ASSERT_TRUE(runUntil([&] { return home() && home()->getChildByName(NewbieBase::kName); }));
    ASSERT_TRUE(h->tapOn(std::string(NewbieBase::kSkipName)));
    h->runFrames(2);
    // Read after the feeding, so the 1000 checked below is the price of the evolution alone.
    const int goldFed = UserData::userInfo.gold();

    auto w = openEvolution(2);
    ASSERT_TRUE(w);
    EXPECT_EQ(server->requests("vit").size(), 2u) << "the sign-in's counts and this colour's";
    EXPECT_FALSE(w->arrowGrey());
    evolve();
    // This dialog appears after a failed step as well, so it only tells that the step is over. The
    // checks that follow decide how it ended.
    ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") != nullptr; }));
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(hero(2)->level_type, 2);
    EXPECT_EQ(UserData::userInfo.gold(), goldFed - 1000);
    for (const char* code : kGreen) EXPECT_EQ(VitData::baseVitDatas->get(code)->count, 1) << code;
    ASSERT_TRUE(serverHero(2));
    EXPECT_EQ(engine::jint(*serverHero(2), "level_type"), 2);
    EXPECT_EQ(engine::jint(*serverHero(2), "exp"), hero(2)->exp);
    for (const char* code : kGreen) EXPECT_EQ(serverVit(code), 1) << code;

    // Copied as plain values, because the second sign-in loads the player again and its figures
    // have to match these.
    const int exp = hero(2)->exp, health = hero(2)->health, gold = UserData::userInfo.gold();
    signIn();
    ASSERT_TRUE(hero(2));
    EXPECT_EQ(hero(2)->level_type, 2);
    EXPECT_EQ(hero(2)->level, 30);
    EXPECT_EQ(hero(2)->exp, exp);
    EXPECT_EQ(hero(2)->health, health);
    EXPECT_EQ(UserData::userInfo.gold(), gold);
    auto again = openEvolution(2);
    ASSERT_TRUE(again);
    // With the green step done, the window moves on to the next colour. The green counts still at
    // 1 show that signing in again took no second charge.
    EXPECT_EQ(again->whichColor, "blue");
    for (const char* code : kGreen) EXPECT_EQ(VitData::baseVitDatas->get(code)->count, 1) << code;
}

TEST_F(HeroEvolutionServerTest, EveryFailedEvolutionChangesNothingAndFreesTheLatch) {
    // The level is raised in the server's world before the sign-in, so the client loads a hero
    // that is already at its cap and no feeding is needed.
    server->editWorld([](testserver::World& w) {
        for (Json& p : w.doc()["players"])
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId)
                for (Json& row : p["heroes"])
                    if (engine::jint(row, "id") == 2) row["level"] = 30;
    });
    signIn();
    // Short limits keep a fault without an answer from holding up the test. They are set after the
    // sign-in, which has already finished by then.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    // The first fault is a readable refusal; the others give the client no usable answer. They are
    // bound to the evolve action on the hero path, so the requests made by opening the window are
    // not meant.
    const Fault faults[] = {Fault::answer("evolve", 110, "not_enough_gold").onPath("hero"),
                            Fault::noAnswer("evolve").onPath("hero"), Fault::malformed("evolve").onPath("hero"),
                            Fault::drop("evolve").onPath("hero")};
    for (const auto& fault : faults) {
        SCOPED_TRACE(testserver::faultKindName(fault.kind));
        server->clearFaults();
        server->injectFault(fault);
        auto w = openEvolution(2);
        ASSERT_TRUE(w);
        evolve();
        // A failure has to do three things: show its dialog, free the latch and bring the loading
        // count back to 0. Waiting for them together catches one that is left out.
        ASSERT_TRUE(runUntil([&] {
            return dialog("confirmationDialog") && !MainData::isTimeDelayed && MainData::loadingNum == 0;
        }));
        tapDialog("confirmationDialog", "combtnok_");
        EXPECT_EQ(hero(2)->level_type, 1);
        EXPECT_EQ(UserData::userInfo.gold(), 100000);
        for (const char* code : kGreen) EXPECT_EQ(VitData::baseVitDatas->get(code)->count, 2) << code;
        // The server's row is still white too, so both sides agree after a fault and the next
        // round can start from the same state.
        EXPECT_EQ(engine::jint(*serverHero(2), "level_type"), 1);
        EXPECT_FALSE(MainData::isTimeDelayed);
        server->clearFaults();
        settle();
    }

    // A slow answer holds the latch and still evolves.
    server->injectFault(Fault::delay("evolve", 400).onPath("hero"));
    auto w = openEvolution(2);
    ASSERT_TRUE(w);
    evolve();
    // This look comes straight after the taps, before any waiting lets the answer in. The delay of
    // 400 ms is below both limits set above, so the answer still arrives in time.
    EXPECT_TRUE(MainData::isTimeDelayed);
    ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") != nullptr; }));
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(hero(2)->level_type, 2);
    EXPECT_EQ(engine::jint(*serverHero(2), "level_type"), 2);
}

TEST_F(HeroEvolutionServerTest, TheServerRefusesAStepItsRulesDoNotAllow) {
    // Below the cap, the server says no even when the client asks.
    signIn();
    auto w = openEvolution(2);
    ASSERT_TRUE(w);
    HeroEvolution::reset();
    bool answered = false;
    // Calls the bridge directly, so none of the window's own checks stand between the level 1 hero
    // and the server.
    DataBridge::heroEvolve({{"hero", "2"}}, [&](const URLRequestOperation&) { answered = true; });
    // The loading count can be 0 before the request has left, so the server must have seen the
    // request as well.
    ASSERT_TRUE(runUntil([&] { return !server->requests("evolve").empty() && MainData::loadingNum == 0; }));
    settle();
    // A ret of 110 does not reach the callback, so it must not have run even after everything has
    // settled.
    EXPECT_FALSE(answered);
    EXPECT_EQ(server->requests("evolve").back().ret.value_or(-1), 110);
    EXPECT_EQ(engine::jint(*serverHero(2), "level_type"), 1);
}

TEST_F(HeroEvolutionServerTest, ASpecialDropRunStartsItsBattleWithTheHuntAndItsPrice) {
    signIn();
    ASSERT_EQ(UserData::userInfo.money(), 100);
    auto w = openEvolution(2);
    ASSERT_TRUE(w);
    ASSERT_TRUE(h->tapOn("vitBtn1"));
    h->runFrames(1);
    tapDialog("getTreasureDialog", "specially");
    tapDialog("selectDialog", "combtnok_");
    EXPECT_EQ(HeroEvolution::vitCode, "Bodhi");
    ASSERT_TRUE(UserData::currentMission);
    EXPECT_EQ(UserData::currentMission->code, 10);
    // The price is ten times the mission's energy: an energy of 4 would cost 40 and leave 60 of
    // the 100. It is kept in a local to compare with the money left after the start.
    const int price = UserData::currentMission->energy * 10;
    EXPECT_EQ(HeroEvolution::missionMoney, price);
    ASSERT_TRUE(runUntil([&] {
        return home() && home()->lastState == R::WINDOW_STATUS_WARREADY && !MainData::isLoading &&
               MainData::loadingNum == 0;
    }));
    h->runSeconds(0.5);
    ASSERT_TRUE(h->tapOn(std::string(R::UI_BG_WARREADY_INTO)));
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_BATTLE; }));
    // Exactly one start may go out, and it has to name the hunted item, since that is how the
    // server learns what the run is for.
    const auto starts = server->requests("start");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_TRUE(starts[0].param("vit"));
    EXPECT_EQ(*starts[0].param("vit"), "Bodhi");
    EXPECT_EQ(UserData::userInfo.money(), 100 - price);
    EXPECT_EQ(UserData::currentMissionType, R::MISSION_TYPE_ACTIVITY);
}

TEST_F(HeroEvolutionServerTest, ASpecialDropRunWonEndsBackInTheEvolutionWindowWithTheHuntOver) {
    // The hunt of the table's own mission and its guardian, every unit firing its own attack.
    signIn();
    ASSERT_TRUE(openEvolution(2));
    // The count before the hunt. One drop has to make it 3 at the end, on the client and on the
    // server.
    ASSERT_EQ(ownedVit("Bodhi"), 2);
    ASSERT_TRUE(h->tapOn("vitBtn1"));
    h->runFrames(1);
    tapDialog("getTreasureDialog", "specially");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(HeroEvolution::vitCode, "Bodhi");
    // The hunted item is dropped by the mission's guardian, so a mission without a boss could not
    // carry the rest of the test.
    ASSERT_TRUE(UserData::currentMission && UserData::currentMission->boss);
    ASSERT_TRUE(runUntil([&] {
        return home() && home()->lastState == R::WINDOW_STATUS_WARREADY && !MainData::isLoading &&
               MainData::loadingNum == 0;
    }));
    h->runSeconds(0.5);
    // Only a winning row of the guardian's table is hunted: its roll is held to a key that wins one.
    // (A key that no row wins drops row 0, "Relics", as it stands.)
    Drop::standIn = [](const Character& attacker, const Character& target) {
        // Only the guardian's key is fixed. Other targets keep a random key, made by multiplying
        // by 100 and cutting to a whole number.
        const int key = target.charType == R::RACE_BOSS ? 10 : static_cast<int>(Rnd::random() * 100);
        return Drop::rollWithKey(attacker, target, key);
    };
    ASSERT_TRUE(h->tapOn(std::string(R::UI_BG_WARREADY_INTO)));

    // Both lambdas look their object up on each call, because the battle screen is not there yet
    // and the action layer is held weakly. They give null until it exists.
    const auto engine = [] { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); };
    const auto battle = [&] { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); };
    ASSERT_TRUE(runUntil([&] {
        return battle() && engine() && !engine()->isPlaying() && !BattleState::heros.isEmpty();
    }));
    h->runSeconds(5 * 0.2 + 0.8 + 0.2);
    const auto layer = battle()->characterLayer();
    ASSERT_TRUE(layer);
    // Waits for the running step to end, then a little longer, and tells whether it ended. The
    // callers assert that, so a stuck step stops the test at its own turn.
    const auto finish = [&] {
        const bool ended = runUntil([&] { return !engine()->isStepRunning(); });
        h->runSeconds(0.2);
        return ended;
    };
    // Up to the guardian by the bar; once it has dropped in and Advance is grey, the heroes are
    // dragged to the top of their zone under it and hold there until it falls.
    for (int i = 0; i < 120 && !BattleState::isOver; ++i) {
        // Names the turn in a failure message. The loop gives up after 120 turns, and the isOver
        // check below then fails, so an endless battle cannot hang the test.
        SCOPED_TRACE(i);
        const auto boss = layer->boss;
        if (boss && boss->visible()) {
            int column = boss->locX();
            bool dragged = false;
            for (const auto& hero : BattleState::heros.values()) {
                // One hero moves per turn: once a drag has started a step, the remaining heroes
                // are passed over.
                if (hero->isDie || dragged) continue;
                // Living heroes are given neighbouring columns, starting with the guardian's own:
                // if it stands in column 2, they aim for 2, 3 and so on. The column moves on even
                // when a cell turns out to be taken.
                const Cell under{column++, UserData::currentGridRow + 4};
                // A hero that is already in place stays there, and a cell with another character
                // in it is not a target.
                if (hero->loc == under || LocalAction::getPosCharacter(under)) continue;
                dragHero(hero, under);
                // A drag that starts no step does not count, so the next hero gets a try in the
                // same turn.
                dragged = engine()->isStepRunning();
            }
            if (dragged) {
                ASSERT_TRUE(finish());
                continue;
            }
        }
        // Reached when no hero was dragged. Advance is tapped only while it is enabled and no
        // guardian is in view; otherwise Hold gives the turn a step, so the battle goes on.
        ASSERT_TRUE(h->tapOn(std::string(engine()->disAction || (boss && boss->visible()) ? R::UI_ACTION_HOLD
                                                                                          : R::UI_ACTION_ADVANCE)));
        ASSERT_TRUE(finish());
    }
    // A lost battle is over too, so the win and the guardian's fall are checked separately.
    ASSERT_TRUE(BattleState::isOver);
    ASSERT_TRUE(BattleState::isWin);
    EXPECT_TRUE(BattleState::bossDie);
    EXPECT_EQ(HeroEvolution::vitCode, "Bodhi") << "the hunt outlives its battle";

    // The overlay leads to the result window, which shows the hunted item the guardian dropped.
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->getChildByName("SettleAccounts"); }));
    h->runSeconds(1.0);
    ASSERT_TRUE(h->tapOn("SettleAccounts"));
    std::shared_ptr<FightFinish> result;
    ASSERT_TRUE(runUntil([&] {
        result = shown<FightFinish>();
        return result && result->resultShown && !MainData::isLoading;
    }));
    h->runSeconds(0.5);
    const auto results = server->requests("result");
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].param("data"));
    // The client reports the drop in its result request, so the item has to be in that data for
    // the server to add it.
    EXPECT_NE(results[0].param("data")->find("\"code\":\"Bodhi\""), std::string::npos) << *results[0].param("data");
    EXPECT_FALSE(result->againBtn);
    EXPECT_FALSE(h->stage().find("tx_jszaicitiaozhan")) << "no fight again during a run";
    EXPECT_FALSE(h->stage().find("tx_jsxiayiguan"));
    EXPECT_TRUE(result->prizeDrawn);
    EXPECT_EQ(ownedVit("Bodhi"), 3);
    EXPECT_EQ(serverVit("Bodhi"), 3) << "the server keeps what the guardian dropped";

    ASSERT_TRUE(h->tapOn("tx_jsfanhui"));
    h->runFrames(2);
    // Leaving the result window ends the hunt at once, before the evolution window has come up.
    EXPECT_TRUE(HeroEvolution::vitCode.empty());
    ASSERT_TRUE(runUntil([&] { return shown<HeroEvolution>() && !MainData::isLoading; }));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
}
