// The arena windows end to end over loopback, signed in as the fixture player: an arena created
// from the my-arenas window through the form, the formation and the picker, then its defence team
// changed, and a change refused because the arena was attacked meanwhile; an arena attacked, the
// fight replayed to its win or loss overlay and its outcome applied back on the arena list.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game.h"
#include "data/ChallengeData.h"
#include "data/SocietyData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/ChallengeMyModel.h"
#include "manager/R.h"
#include "support/LocalServer.h"
#include "support/PvpReplayWatch.h"
#include "support/ServerHomeEnv.h"
#include "support/TestStage.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/arena/ChallengeMy.h"
#include "ui/screens/homescreen/arena/ChallengeMyScroll.h"
#include "ui/screens/homescreen/arena/ChallengeSetFormation.h"

namespace {

using engine::Json;

class ArenaServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        editPlayer([](Json& p) {
            p["user"]["level"] = 20;
            p["user"]["gold"] = 2'000'000;
            // A second owned white hero beside WhiteHorse (the fixture's TangMonk is rented).
            p["heroes"].push_back(Json{{"id", 4}, {"u_id", "4"}, {"code", "Pigsy"}, {"level", 2}, {"level_type", 1},
                                       {"exp", 0}, {"use_count", -1}, {"equip_code1", ""}, {"equip_code2", ""},
                                       {"equip_code3", ""}, {"equip_code4", ""}, {"equip_code5", ""},
                                       {"equip_code6", ""}});
        });
    }
    // The picker opened from the window shown, these heroes ticked (in this order), confirmed.
    void pick(std::initializer_list<int> ids) {
        tapWhenShown(std::string(R::UI_SOCIETY_TEAM_MEMBER));
        settle(R::STATE_SELECTSOCIETYTEAM);
        for (int id : ids) tapWhenShown("bg_" + std::to_string(id), 0.3);
        tapWhenShown(std::string(R::UI_BG_SELECTEQUIP_ENTER), 0.3);
        settle(R::STATE_CHALLENGESETFORMATION);
    }
    // Drags the piece with injected touches onto the cell.
    void drag(const std::shared_ptr<Hero>& piece, int column, int row) {
        auto& stage = h->stage();
        const auto from = testing_support::TestStage::centreOf(*piece->container);
        const engine::Point to{static_cast<float>(column * 95 + 73), static_cast<float>((9 - row) * 96 + 76)};
        stage.press(from);
        h->runFrames(1);
        for (int i = 1; i <= 8; ++i) {
            stage.move({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            h->runFrames(1);
        }
        stage.release(to);
        h->runSeconds(0.6);
    }
    // From the arena list: the first white arena's details, the attack window, the heroes picked
    // (WhiteHorse unless told), OK and the fee confirmed; returns once the fight has been asked for.
    void attackTheFirstWhiteArena(std::initializer_list<int> ids = {2}) {
        tapWhenShown("bg_1");
        settle(R::STATE_CHALLENGINFO);
        ASSERT_TRUE(ChallengeData::currentChalleng);
        EXPECT_EQ(ChallengeData::currentChalleng->user_id, 101);
        tapWhenShown(std::string(R::UI_IN_A_MINUTE_FIGHT));
        settle(R::STATE_CHALLENGEFIGHT);

        tapWhenShown(std::string(R::UI_SOCIETY_TEAM_MEMBER));
        settle(R::STATE_SELECTSOCIETYTEAM);
        for (int id : ids) tapWhenShown("bg_" + std::to_string(id), 0.3);
        tapWhenShown(std::string(R::UI_BG_SELECTEQUIP_ENTER), 0.3);
        settle(R::STATE_CHALLENGEFIGHT);
        tap(std::string(R::UI_OK));
        answerDialog("selectDialog");
        ASSERT_TRUE(answered("challenge_fight_team", 1));
        ASSERT_TRUE(answered("challenge", 1));
    }
    bool overlayShown() const {
        auto screen = h->game()->currentScreen;
        return screen && screen->getChildByName("SettleAccounts") != nullptr;
    }
    static std::shared_ptr<ChallengModel> white() { return ChallengeData::challengeOf("white"); }
    Json serverArenas() { return engine::jget(serverPlayer(), "arenas"); }
};

TEST_F(ArenaServerTest, AnArenaIsCreatedThroughTheFormTheFormationAndThePicker) {
    signIn();
    open(R::STATE_MYCHALLENGE);
    ASSERT_TRUE(answered("challenge_my", 1));
    ASSERT_TRUE(answered("get_challenge", 1));
    tapWhenShown(std::string(R::PAGE_PUTARENA));
    settle(R::STATE_CHALLENGESET);
    tap("plusGold");
    tap(std::string(R::UI_SET_FORMATION));
    answerDialog("selectDialog");
    settle(R::STATE_CHALLENGESETFORMATION);
    ASSERT_TRUE(ChallengeData::isNewCreate);

    pick({4, 2});
    ASSERT_TRUE(white()->teamArr);
    ASSERT_EQ(white()->teamArr->size(), 2u);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("challenge_new", 1));
    settle(R::STATE_MYCHALLENGE);
    // The list is fetched again and shows the new arena; the gold is the server's.
    ASSERT_TRUE(answered("challenge_my", 2));
    settle(R::STATE_MYCHALLENGE, 30, true);
    ASSERT_TRUE(UserData::myChallengeData);
    ASSERT_EQ(UserData::myChallengeData->size(), 1u);
    const auto& made = UserData::myChallengeData->front();
    EXPECT_EQ(made->level_type, "white");
    EXPECT_EQ(made->gold, 200000);
    EXPECT_EQ(made->pay, 40000);
    EXPECT_EQ(made->time, 24);
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(serverUser(), "gold"));
    EXPECT_EQ(UserData::userInfo.gold(), 2'000'000 - 210000);
    EXPECT_TRUE(h->stage().find("bg_" + std::to_string(made->id)));
    const Json arenas = serverArenas();
    ASSERT_EQ(arenas.size(), 1u);
    EXPECT_EQ(engine::jstr(arenas[0], "team"),
              R"([{"id":4,"code":"Pigsy","x":0,"y":0},{"id":2,"code":"WhiteHorse","x":1,"y":0}])");

    // The defence team changed through the formation tab, once the task banner of the new arena,
    // which lies over the tabs, has gone.
    h->runSeconds(R::SHOW_TASK_TIME_MILLISECOND / 1000.0 + 1);
    tapWhenShown(std::string(R::PAGE_CHALLENGFORMATION));
    settle(R::STATE_CHALLENGESETFORMATION);
    EXPECT_FALSE(ChallengeData::isNewCreate);
    ASSERT_EQ(white()->teamArr->size(), 2u);
    drag((*white()->teamArr)[1], 4, 6);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("challenge_team", 1));
    settle(R::STATE_CHALLENGESETFORMATION, 30, true);
    EXPECT_EQ(engine::jstr(serverArenas()[0], "team"),
              R"([{"id":4,"code":"Pigsy","x":0,"y":0},{"id":2,"code":"WhiteHorse","x":4,"y":3}])");

    // Somebody attacks the arena; the next change is refused and the stored team comes back locked.
    editPlayer([](Json& p) { p["arenas"][0]["total"] = 1; });
    drag((*white()->teamArr)[0], 5, 4);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("challenge_team", 2));
    settle(R::STATE_CHALLENGESETFORMATION, 30, true);
    EXPECT_EQ(made->total, 1);
    auto window = shown<ChallengeSetFormation>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isMove);
    EXPECT_EQ((*white()->teamArr)[0]->loc, (Cell{0, 3}));
    EXPECT_EQ((*white()->teamArr)[1]->loc, (Cell{4, 6}));
    EXPECT_FALSE((*white()->teamArr)[0]->canDrag);
    EXPECT_EQ(engine::jstr(serverArenas()[0], "team"),
              R"([{"id":4,"code":"Pigsy","x":0,"y":0},{"id":2,"code":"WhiteHorse","x":4,"y":3}])");
}

TEST_F(ArenaServerTest, AnArenaIsAttackedFromTheListAndTheOutcomeIsAppliedOnTheReturn) {
    server->editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "attacker"; });
    signIn();
    open(R::STATE_CHALLENGELIST);
    ASSERT_TRUE(answered("get_fight_challenge", 1));
    ASSERT_TRUE(answered("challenge_list", 1));
    // Pigsy beside WhiteHorse: its rake reaches only the row in front of it, so the server has
    // WhiteHorse fell both defenders.
    ASSERT_NO_FATAL_FAILURE(attackTheFirstWhiteArena({2, 4}));
    ASSERT_TRUE(runUntil([] { return MainData::gStatus == R::STATE_SCREEN_PVP; }));
    EXPECT_FALSE(SocietyData::checkFightStatus);
    EXPECT_EQ(ChallengeData::winner, testsupport::LocalServer::kPlayerId);
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(serverUser(), "gold"));
    EXPECT_EQ(engine::jstr(engine::jget(engine::jget(serverPlayer(), "arena_teams"), "attack"), "white"),
              R"([{"id":2,"code":"WhiteHorse","x":0,"y":0},{"id":4,"code":"Pigsy","x":1,"y":0}])");

    // The fight is replayed as the server fought it, WhiteHorse against WhiteHorse and Pigsy, turn by
    // turn to its win overlay, which a tap leaves for the arena list.
    const auto seen = testing_support::PvpReplayWatch(*h).watch("pvp/arena-mid-round.png", 2, "pvp/arena-end.png");
    testing_support::PvpReplayWatch::expectFaithful(seen);
    EXPECT_EQ(seen.felled, (std::set<std::string>{"WhiteHorse2_8", "Pigsy3_8"}));
    ASSERT_TRUE(overlayShown());
    EXPECT_TRUE(SocietyData::isSocietyFight);
    h->runSeconds(1.5);
    const auto tappedAt = h->stage().clock().nowMs();
    ASSERT_TRUE(h->tapOn("SettleAccounts"));
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
    EXPECT_LT(h->stage().clock().nowMs() - tappedAt, 5000) << "the tap leaves, not the 30 s wait";
    settle(R::STATE_CHALLENGELIST, 30, true);
    const auto& attacked = ChallengeData::currentChalleng;
    ASSERT_TRUE(attacked);
    EXPECT_EQ(attacked->winnerArr.back(), std::to_string(testsupport::LocalServer::kPlayerId));
    EXPECT_EQ(ChallengeData::winner, 0);
    // A win fetches the colour again.
    ASSERT_TRUE(answered("challenge_list", 2));
    EXPECT_FALSE(SocietyData::isSocietyFight);
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(serverUser(), "gold"));
    EXPECT_EQ(UserData::userInfo.pvp, engine::jint(serverUser(), "pvp"));
}

TEST_F(ArenaServerTest, ALostAttackIsReplayedToItsLossAndCountedOnTheAttackedArena) {
    server->editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "defender"; });
    signIn();
    open(R::STATE_CHALLENGELIST);
    ASSERT_TRUE(answered("challenge_list", 1));
    ASSERT_NO_FATAL_FAILURE(attackTheFirstWhiteArena());
    ASSERT_TRUE(runUntil([] { return MainData::gStatus == R::STATE_SCREEN_PVP; }));
    const int attacksBefore = ChallengeData::currentChalleng->total;
    EXPECT_EQ(ChallengeData::winner, 101);

    const auto seen = testing_support::PvpReplayWatch(*h).watch("", 2, "pvp/arena-loss.png");
    testing_support::PvpReplayWatch::expectFaithful(seen);
    EXPECT_EQ(seen.felled, (std::set<std::string>{"WhiteHorse0_0"}));
    ASSERT_TRUE(overlayShown());
    EXPECT_FALSE(SocietyData::isSocietyFight);
    // Left alone, the overlay goes to the arena list by itself.
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
    settle(R::STATE_CHALLENGELIST, 30, true);
    ASSERT_TRUE(ChallengeData::currentChalleng);
    EXPECT_EQ(ChallengeData::currentChalleng->total, attacksBefore + 1);
    EXPECT_TRUE(ChallengeData::currentChalleng->winnerArr.empty() ||
                ChallengeData::currentChalleng->winnerArr.back() != std::to_string(testsupport::LocalServer::kPlayerId));
    EXPECT_EQ(ChallengeData::winner, 0);
    EXPECT_EQ(server->requests("challenge_list").size(), 1u) << "a loss keeps the cached list";
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(serverUser(), "gold"));
}

TEST_F(ArenaServerTest, AnOwnArenaIsCancelledWithItsRefund) {
    editPlayer([](Json& p) {
        p["arenas"].push_back(Json{{"id", 50}, {"level_type", "white"}, {"gold", 100000}, {"pay", 20000},
                                   {"time", 24}, {"total", 0}, {"winner", ""}, {"lose", 0}, {"status", 0},
                                   {"score", 0}, {"team", ""}, {"history", Json::array()}});
    });
    signIn();
    const auto before = engine::jint(serverUser(), "gold");
    open(R::STATE_MYCHALLENGE);
    tapWhenShown("bg_50");
    settle(R::STATE_CHALLENGINFO);
    ASSERT_TRUE(answered("challenge_history", 1));
    tapWhenShown(std::string(R::UI_TX_QUXIAOLEITAI));
    answerDialog("selectDialog");
    ASSERT_TRUE(answered("challenge_cancel", 1));
    settle(R::STATE_MYCHALLENGE, 30, true);
    // A cancel rate of 0.8: a fifth of the pool comes back.
    EXPECT_EQ(engine::jint(serverUser(), "gold"), before + 20000);
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(serverUser(), "gold"));
    EXPECT_TRUE(UserData::myChallengeData && UserData::myChallengeData->empty());
    EXPECT_TRUE(serverArenas().empty());
    EXPECT_FALSE(h->stage().find("bg_50"));
}

}  // namespace
