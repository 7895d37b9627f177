#include "ui/screens/battlescreen/BattleAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "engine/Base64.h"
#include "engine/HttpFakeClient.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/Misc.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Bubble.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"

namespace {

using engine::Json;
using testing_support::BattleTestEnv;

Json parse(const std::string& text) {
    auto parsed = engine::parseJson(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : Json();
}

// The fight of the replay tests: SonGoku and WhiteHorse attack from row 1, TangMonk and Pigsy
// defend on row 8, each with 500 health.
constexpr const char* A = "SonGoku2_1";
constexpr const char* B = "WhiteHorse3_1";
constexpr const char* C = "TangMonk2_8";
constexpr const char* D = "Pigsy3_8";

class BattleActionTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        loadTables();
        HeroData::setPubData();
        bindSpriteUnits({"SonGoku", "WhiteHorse", "TangMonk", "Pigsy"}, {});
        UserData::userInfo.id = 1;
        Config::APIUrl = "http://game.test/";
        Config::md5_key = "quendaltest";
        http_ = std::make_shared<engine::HttpFakeClient>();
        HttpRequest::setClient(http_);
        HttpRequest::setTimers(&stage().app().timers());
    }
    void TearDown() override {
        HttpRequest::setTimers(nullptr);
        HttpRequest::setClient(nullptr);
        BattleTestEnv::TearDown();
    }

    static Json row(const char* code, int x, int y, int id) {
        return Json{{"code", code}, {"level", 1}, {"level_type", 1}, {"health_max", 500}, {"id", id},
                    {"u_id", std::to_string(id)}, {"x", x}, {"y", y}};
    }

    // The replay screen of a fight with these rounds, built and run to the first round.
    std::shared_ptr<BattleAction> openFight(const Json& items, int winner = 1) {
        MainData::gStatus = R::STATE_SCREEN_PVP;
        UserData::societyBattleData = Json{
            {"attacker", Json::array({row("SonGoku", 2, 1, 11), row("WhiteHorse", 3, 1, 12)})},
            {"defender", Json::array({row("TangMonk", 2, 8, 21), row("Pigsy", 3, 8, 22)})},
            {"items", items},
            {"gameover", Json{{"winner", winner}}}};
        auto screen = openBattleScreen();
        auto layer = std::dynamic_pointer_cast<BattleAction>(screen->actionLayer());
        EXPECT_TRUE(layer);
        return layer;
    }
    void toFirstRound() { runFrames(static_cast<int>(BattleScreen::kStageDelay * 60)); }

    static std::shared_ptr<Character> unit(const std::string& name) { return Misc::getCharacterByName(name); }
    static Cell cellOf(const std::string& name) { return unit(name) ? unit(name)->loc : Cell{-99, -99}; }

    // Runs until the lock is released; false when it is still on after the seconds.
    bool runToRelease(double seconds = 20) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (!MainData::isPlaying) return true;
            runFrames(1);
        }
        return !MainData::isPlaying;
    }

    std::shared_ptr<engine::HttpFakeClient> http_;
};

// ---------------------------------------------------------------- the rounds' effects

TEST_F(BattleActionTest, EveryActionCodeOfARoundTakesItsEffect) {
    struct Case {
        const char* name;
        const char* items;
        std::function<void()> before;
        std::function<void()> check;
    };
    const auto health = [](const char* n) { return unit(n) ? unit(n)->health : -1; };
    const Case cases[] = {
        {"AT hits", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["AT",120,0]]]])", nullptr,
         [&] { EXPECT_EQ(health(C), 380); }},
        {"AT below 0 is a dodge", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["AT",-1,0]]]])", nullptr,
         [&] { EXPECT_EQ(health(C), 500); }},
        {"AT that kills", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["AT",500,1]]]])", nullptr,
         [&] { EXPECT_LE(health(C), 0); }},
        {"ATS passes a hit on", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["AT",100,0],["ATS","Pigsy3_8",0,0,60,0]]]])",
         nullptr, [&] {
             EXPECT_EQ(health(C), 400);
             EXPECT_EQ(health(D), 440);
         }},
        {"PB pushes the hit unit back", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["AT",10,0],["PB",2,9]]]])", nullptr,
         [&] { EXPECT_EQ(cellOf(C), (Cell{2, 9})); }},
        {"UHYP ends a hypnosis", R"([["",[["TangMonk2_8"],["UHYP"]]]])", [] { unit(C)->HYP = true; },
         [] { EXPECT_FALSE(unit(C)->HYP); }},
        {"HLS heals the unit itself, cut to a whole number", R"([["",[["TangMonk2_8"],["HLS",50.7]]]])",
         [] { unit(C)->health = 300; }, [&] { EXPECT_EQ(health(C), 350); }},
        {"ML hops", R"([["",[["SonGoku2_1"],["ML",1,1]]]])", nullptr, [] { EXPECT_EQ(cellOf(A), (Cell{1, 1})); }},
        {"MR hops", R"([["",[["WhiteHorse3_1"],["MR",4,1]]]])", nullptr, [] { EXPECT_EQ(cellOf(B), (Cell{4, 1})); }},
        {"HD hops in place", R"([["",[["WhiteHorse3_1"],["HD",3,1]]]])", nullptr,
         [] { EXPECT_EQ(cellOf(B), (Cell{3, 1})); }},
        {"MV moves", R"([["",[["Pigsy3_8"],["MV",4,7]]]])", nullptr, [] { EXPECT_EQ(cellOf(D), (Cell{4, 7})); }},
        {"BLK puts a blocked hero back on its cell",
         R"([["",[["SonGoku2_1"],["ML",2,1]],[["WhiteHorse3_1"],["BLK"]]]])", [] { unit(B)->setX(10); },
         [] { EXPECT_EQ(unit(B)->x(), 3 * 95 + 33); }},
        {"UFRZ ends a hold", R"([["",[["TangMonk2_8"],["UFRZ"]]]])", [] { unit(C)->hasLock = true; },
         [] { EXPECT_FALSE(unit(C)->hasLock); }},
        {"ITC swaps the trigger and the unit", R"([[["SonGoku2_1",2,1],[["WhiteHorse3_1"],["ITC",3,1]]]])", nullptr,
         [] {
             EXPECT_EQ(cellOf(A), (Cell{3, 1}));
             EXPECT_EQ(cellOf(B), (Cell{2, 1}));
         }},
        {"MSG shows the key's text in a bubble", R"([["",[["TangMonk2_8"],["MSG","wait_me"]]]])", nullptr, [] {
             auto bubbles = BattleState::dialogLayer.lock();
             ASSERT_TRUE(bubbles && bubbles->current());
             EXPECT_EQ(bubbles->current()->text()->text(), Misc::lang("wait_me"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFight(parse(c.items));
        if (c.before) c.before();
        toFirstRound();
        runSeconds(3);
        c.check();
        EXPECT_FALSE(MainData::isPlaying);
        closeBattleScreen();
    }
}

TEST_F(BattleActionTest, CodesWithoutAnEffectArePassedOver) {
    for (const char* code : {"MS", "PCD", "DP", "RS", "hero_resume_max", "NULL", "XYZ"}) {
        SCOPED_TRACE(code);
        openFight(Json::array({Json::array({Json::array({A, 2, 1}), Json::array({Json::array({C}), Json::array({code, 5, 5})})})}));
        toFirstRound();
        runSeconds(3);
        EXPECT_EQ(unit(C)->health, 500);
        EXPECT_EQ(cellOf(C), (Cell{2, 8}));
        EXPECT_EQ(cellOf(A), (Cell{2, 1}));
        EXPECT_FALSE(MainData::isPlaying);
        closeBattleScreen();
    }
}

// ---------------------------------------------------------------- timing

TEST_F(BattleActionTest, AHopWaitsBeforeTheShotAndTheNextRoundWaitsForBoth) {
    // Hop 0.45 s; the shot starts then, plus 0.45 s because the heroes moved; the round lasts the hop,
    // the shot's 0.48 s, the heroes' 0.55 s walk back and a frame.
    openFight(parse(R"([[["SonGoku2_1",2,1],[["SonGoku2_1"],["HD",2,1]],[["TangMonk2_8"],["AT",10,0]]],
                       ["",[["Pigsy3_8"],["MV",4,7]]]])"));
    toFirstRound();
    const auto shotInFlight = [&] { return particleLayer()->getChildByName(std::string(A) + "_pro0") != nullptr; };
    runSeconds(0.85);
    EXPECT_FALSE(shotInFlight());
    runSeconds(0.1);
    EXPECT_TRUE(shotInFlight());
    // 0.45 + 0.48 + 0.55 + 1/60 = 1.497 s after the first round.
    runSeconds(1.45 - 0.95);
    EXPECT_EQ(cellOf(D), (Cell{3, 8}));
    runSeconds(0.07);
    EXPECT_EQ(cellOf(D), (Cell{4, 7}));
}

TEST_F(BattleActionTest, AUnitMoveIsWaitedForByTheNextEntry) {
    openFight(parse(R"([["",[["Pigsy3_8"],["MV",4,7]],[["TangMonk2_8"],["MS"]]],
                       ["",[["SonGoku2_1"],["ML",1,1]]]])"));
    toFirstRound();
    // The MS entry adds the move's 0.45 s: the next round comes at 0.45 + 1/60 s.
    runSeconds(0.43);
    EXPECT_EQ(cellOf(A), (Cell{2, 1}));
    runSeconds(0.05);
    EXPECT_EQ(cellOf(A), (Cell{1, 1}));
}

// ---------------------------------------------------------------- forward rounds

TEST_F(BattleActionTest, OnTheReplayScreenTheGridScrollsAtMostFiveTimes) {
    Json items = Json::array();
    for (int i = 0; i < 7; ++i)
        items.push_back(Json::array({"", Json::array({Json::array({A}), Json::array({"MF", 2, 2 + i})})}));
    auto layer = openFight(items);
    toFirstRound();
    std::vector<int> rows;
    for (int i = 0; i < 7 * 60 && MainData::isPlaying; ++i) {
        if (rows.empty() || rows.back() != UserData::currentGridRow) rows.push_back(UserData::currentGridRow);
        runFrames(1);
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(UserData::currentGridRow, 5);
    // The forward moves go on without scrolling; the defenders stepped forward five times.
    EXPECT_EQ(cellOf(A), (Cell{2, 8}));
    EXPECT_EQ(unit(C)->y(), (9 - (8 - 5)) * 96);
    EXPECT_EQ(layer->roundTime, 7);
}

TEST_F(BattleActionTest, ARowFarAheadScrollsEveryRoundUntilItIsTwoAhead) {
    auto layer = openFight(Json::array());
    layer->systemSetp = 4;
    layer->playAction(parse(R"([["",[["SonGoku2_1"],["MS"]]],["",[["SonGoku2_1"],["MS"]]],
                                ["",[["SonGoku2_1"],["MS"]]],["",[["SonGoku2_1"],["MS"]]]])"));
    runSeconds(10);
    EXPECT_EQ(UserData::currentGridRow, 2);
}

// ---------------------------------------------------------------- triggers

TEST_F(BattleActionTest, ARoundWithoutAShooterCountsARoundAndSkipsItsHits) {
    auto layer = openFight(parse(R"([[["Nobody0_0",1,1],[["TangMonk2_8"],["AT",100,0]]],
                                     ["",[["TangMonk2_8"],["HYP"]]]])"));
    toFirstRound();
    EXPECT_EQ(layer->roundTime, 1);
    // The skipped hit's empty ending frees the input after 600 ms.
    runSeconds(0.5);
    EXPECT_TRUE(MainData::isPlaying);
    runSeconds(0.15);
    EXPECT_EQ(layer->roundTime, 2);
    runSeconds(3);
    EXPECT_EQ(unit(C)->health, 500);
    EXPECT_FALSE(unit(C)->HYP);
}

TEST_F(BattleActionTest, ABlackWhiteTriggerJumpsToItsCellAndShootsAtNobody) {
    openFight(Json::array());
    auto bw = monster("BlackWhite", 1, 6);
    auto layer = std::dynamic_pointer_cast<BattleAction>(battleScreen()->actionLayer());
    layer->playAction(parse(R"([[["BlackWhite1_6",4,7]],["",[["SonGoku2_1"],["ML",1,1]]]])"));
    EXPECT_EQ(bw->loc, (Cell{4, 7}));
    const double wait = bw->getShootDuration() + BattleAction::kRoundGap;
    runSeconds(wait - 0.05);
    EXPECT_EQ(cellOf(A), (Cell{2, 1}));
    runSeconds(0.07);
    EXPECT_EQ(cellOf(A), (Cell{1, 1}));
}

// ---------------------------------------------------------------- pickups and the side heal

TEST_F(BattleActionTest, PickupsHealWithinTheMaximumOrCountMoneyAndLeaveTheCell) {
    openFight(parse(R"([["",[["SonGoku2_1"],["PC","health",400]],[["WhiteHorse3_1"],["PC","money",7]],
                           [["TangMonk2_8"],["PC","soul",9]]]])"));
    unit(A)->health = 300;
    BattleState::moneyNum = 3;
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, Cell{2, 1}, 50);
    const auto stones = [&] { return assetsLayer()->container->numChildren(); };
    ASSERT_EQ(stones(), 1);
    const std::size_t heard = playedSounds().size();
    toFirstRound();
    runSeconds(0.5);
    EXPECT_EQ(unit(A)->health, 300);
    runSeconds(0.1);
    EXPECT_EQ(unit(A)->health, 500);
    EXPECT_EQ(BattleState::moneyNum, 10);
    EXPECT_EQ(unit(C)->health, 500);
        const auto all = playedSounds();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(heard), all.end()),
              (std::vector<std::string>{"bottle_pick", "gold"}));
    runSeconds(0.5);
    EXPECT_EQ(stones(), 0);
}

TEST_F(BattleActionTest, TheMartyrsSideHealHealsEveryLivingUnitOfItsSide) {
    openFight(parse(R"([["",[["SonGoku2_1"],["MTR"]]]])"));
    unit(A)->health = 100;
    unit(B)->health = 0;
    unit(B)->isDie = true;
    unit(C)->health = 100;
    toFirstRound();
    runSeconds(0.2);
    EXPECT_EQ(unit(A)->health, 500);
    EXPECT_EQ(unit(B)->health, 0);
    EXPECT_EQ(unit(C)->health, 100);
}

// ---------------------------------------------------------------- the end of a fight

TEST_F(BattleActionTest, AFightEndsInAWinOrALossTwoSecondsAfterTheLockIsReleased) {
    for (const int winner : {1, 2}) {
        SCOPED_TRACE(winner);
        SocietyData::isSocietyFight = false;
        UserData::pathMissionData = Json{{"winner", winner}};
        openFight(parse(R"([["",[["SonGoku2_1"],["MS"]]]])"), winner);
        const std::size_t heard = playedSounds().size();
        const auto since = [&] {
            const auto all = playedSounds();
            return std::vector<std::string>(all.begin() + static_cast<long>(heard), all.end());
        };
        toFirstRound();
        // The last round waits at least 0.6 s.
        runSeconds(0.6);
        EXPECT_TRUE(MainData::isPlaying);
        runSeconds(0.05);
        EXPECT_FALSE(MainData::isPlaying);
        runSeconds(1.9);
        EXPECT_TRUE(since().empty());
        runSeconds(0.1);
        if (winner == 1) {
            EXPECT_EQ(since(), std::vector<std::string>{"pk_win"});
            EXPECT_TRUE(SocietyData::isSocietyFight);
            EXPECT_TRUE(UserData::pathMissionData);
        } else {
            EXPECT_EQ(since(), std::vector<std::string>{"pk_fail"});
            EXPECT_FALSE(SocietyData::isSocietyFight);
            EXPECT_FALSE(UserData::pathMissionData);
        }
        closeBattleScreen();
    }
}

// ---------------------------------------------------------------- answers of the wrong shape

TEST_F(BattleActionTest, RoundsAndEntriesOfTheWrongShapeAreSkippedAndTheLockIsReleased) {
    const char* lists[] = {
        R"([])",
        R"([5])",
        R"([[]])",
        R"(["x"])",
        R"([[7,[["SonGoku2_1"],["ML",1,1]]]])",
        R"([[{"a":1}]])",
        R"([["",5,"x",[]]])",
        R"([["",[5]]])",
        R"([["",[["SonGoku2_1"],5,[7],["AT"],["ML","a",null],["PC",[1],{}],["HLS","x"],["MSG",null]]]])",
        R"([[["SonGoku2_1","a",1e300],[["TangMonk2_8"],["AT",1e300,"1",{},[]],["ATS",5,0,0,"x",null]]]])",
        R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["FRZ"],["ITC",2,1],["MF","x","y"]]]])",
    };
    for (const char* text : lists) {
        SCOPED_TRACE(text);
        openFight(parse(text));
        toFirstRound();
        EXPECT_TRUE(runToRelease(10));
        closeBattleScreen();
    }
}

}  // namespace
