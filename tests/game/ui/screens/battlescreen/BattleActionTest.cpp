/*
 * Checks how BattleAction plays lists of fight rounds, which reach it in two ways. The replay
 * tests store a whole fight in UserData, open the battle screen on it, run to the first round and
 * then read the units; the command tests tap the bar, inspect the request a fake HTTP client
 * recorded and hand back an answer whose rounds are played. A round is an array holding a trigger,
 * either empty or a shooter with its cell, and then entries that each pair a unit with action
 * codes. MainData::isPlaying is the lock that tells whether a list is still running. Much of the
 * state is static, so loops over several fights close each screen before opening the next.
 */
#include "ui/screens/battlescreen/BattleAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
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
#include "ui/character/UnitRoster.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Bubble.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testing_support::BattleTestEnv;

// Text that does not parse is recorded as a failure, but the test goes on with a null value,
// because a function that returns a value cannot use the ASSERT macros.
Json parse(const std::string& text) {
    auto parsed = engine::parseJson(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : Json();
}

// The fight of the replay tests: SonGoku and WhiteHorse attack from row 1, TangMonk and Pigsy
// defend on row 8, each with 500 health.
constexpr const char* A = "SonGoku2_1";
// A name is the code, the starting column, an underscore and the starting row, so these constants
// must agree with the rows in openFight(). The name stays the same when the unit moves, which is
// why cellOf() can still find it after a hop.
constexpr const char* B = "WhiteHorse3_1";
constexpr const char* C = "TangMonk2_8";
constexpr const char* D = "Pigsy3_8";

class BattleActionTest : public BattleTestEnv {
protected:
    // The base fixture comes first because the HTTP timers are taken from its stage. With those
    // timers and the fake client, requests and their time-outs follow the test's stepping and no
    // network is used.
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
    // The timers belong to the stage's app, so the static pointer to them is dropped before the
    // base fixture takes the stage down.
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
        // The status and the fight data are set before the screen is opened, since the screen is
        // built from them: with this status its action layer is a BattleAction, which the cast
        // below relies on.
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
    // openFight() stops before this delay has passed. Tests use that gap to change health, holds
    // or positions on units that already stand on the stage, before a round can touch them.
    void toFirstRound() { runFrames(static_cast<int>(BattleScreen::kStageDelay * 60)); }

    static std::shared_ptr<Character> unit(const std::string& name) { return Misc::getCharacterByName(name); }
    // A unit that has left the stage gives a cell no test expects, so a comparison fails with a
    // readable value instead of following a null pointer.
    static Cell cellOf(const std::string& name) { return unit(name) ? unit(name)->loc : Cell{-99, -99}; }

    // Runs until the lock is released; false when it is still on after the seconds.
    bool runToRelease(double seconds = 20) {
        // The lock is looked at before each frame, so one that is already off costs no time. The
        // default of 20 seconds allows 1200 frames.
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
    // The items are the rounds as JSON text. The optional before step prepares the units once they
    // stand but before the first round, and check reads them after the rounds have run.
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
             // TangMonk loses 100 of 500, and the passed-on hit takes its own 60 from Pigsy,
             // leaving 440.
             EXPECT_EQ(health(C), 400);
             EXPECT_EQ(health(D), 440);
         }},
        {"PB pushes the hit unit back", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["AT",10,0],["PB",2,9]]]])", nullptr,
         [&] { EXPECT_EQ(cellOf(C), (Cell{2, 9})); }},
        {"HYP hypnotises the unit the shot reaches", R"([[["SonGoku2_1",2,1],[["TangMonk2_8"],["HYP"]]]])", nullptr,
         [&] {
             // The shot carries the hypnosis only, so the full health shows that it does no
             // damage.
             EXPECT_TRUE(unit(C)->HYP);
             EXPECT_EQ(health(C), 500);
         }},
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
             // The round names {3, 1} for SonGoku, the cell WhiteHorse held, and WhiteHorse ends
             // on SonGoku's old cell {2, 1}.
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
        // This must follow openFight(), because the steps look units up by name and the units
        // exist only once the screen is built.
        if (c.before) c.before();
        toFirstRound();
        // Three seconds outlast each of these single rounds, so the lock must be off as well as
        // the effect visible.
        runSeconds(3);
        c.check();
        EXPECT_FALSE(MainData::isPlaying);
        closeBattleScreen();
    }
}

TEST_F(BattleActionTest, CodesWithoutAnEffectArePassedOver) {
    for (const char* code : {"MS", "PCD", "DP", "RS", "hero_resume_max", "NULL", "XYZ"}) {
        SCOPED_TRACE(code);
        // The code gets the arguments 5 and 5, so that reading it as a move would put TangMonk on
        // {5, 5} and reading it as a hit would leave 495 health. Both would show in the checks
        // below.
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
    // A shot is a child of the particle layer named after its shooter with "_pro0" added, and it
    // is there only while it flies.
    const auto shotInFlight = [&] { return particleLayer()->getChildByName(std::string(A) + "_pro0") != nullptr; };
    // The shot is due at 0.45 + 0.45 = 0.9 s, so the checks at 0.85 s and 0.95 s stand on either
    // side of it.
    runSeconds(0.85);
    EXPECT_FALSE(shotInFlight());
    runSeconds(0.1);
    EXPECT_TRUE(shotInFlight());
    // 0.45 + 0.48 + 0.55 + 1/60 = 1.497 s after the first round.
    runSeconds(1.45 - 0.95);
    EXPECT_EQ(cellOf(D), (Cell{3, 8}));
    // The total is now 1.52 s, just past the 1.497 s at which the second round moves Pigsy.
    runSeconds(0.07);
    EXPECT_EQ(cellOf(D), (Cell{4, 7}));
}

TEST_F(BattleActionTest, AUnitMoveIsWaitedForByTheNextEntry) {
    // MS does nothing to TangMonk; it is there to be the entry after the move, which is what makes
    // the round wait for the move.
    openFight(parse(R"([["",[["Pigsy3_8"],["MV",4,7]],[["TangMonk2_8"],["MS"]]],
                       ["",[["SonGoku2_1"],["ML",1,1]]]])"));
    toFirstRound();
    // The MS entry adds the move's 0.45 s: the next round comes at 0.45 + 1/60 s.
    runSeconds(0.43);
    EXPECT_EQ(cellOf(A), (Cell{2, 1}));
    // This takes the total from 0.43 s to 0.48 s, across the expected start at about 0.467 s.
    runSeconds(0.05);
    EXPECT_EQ(cellOf(A), (Cell{1, 1}));
}

// ---------------------------------------------------------------- forward rounds

TEST_F(BattleActionTest, OnTheReplayScreenTheGridScrollsAtMostFiveTimes) {
    // Seven forward rounds take SonGoku from row 1 to row 8, two more than the grid will follow.
    Json items = Json::array();
    for (int i = 0; i < 7; ++i)
        items.push_back(Json::array({"", Json::array({Json::array({A}), Json::array({"MF", 2, 2 + i})})}));
    auto layer = openFight(items);
    toFirstRound();
    std::vector<int> rows;
    // A row is noted only when it differs from the last one noted, so the list shows the order of
    // the scrolls and not their length. The frame limit ends the loop if the lock is never
    // released.
    for (int i = 0; i < 7 * 60 && MainData::isPlaying; ++i) {
        if (rows.empty() || rows.back() != UserData::currentGridRow) rows.push_back(UserData::currentGridRow);
        runFrames(1);
    }
    // The first round has already played by the first sample, so the list starts at 1 and not at
    // 0. Its five values are the five scrolls.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(UserData::currentGridRow, 5);
    // The forward moves go on without scrolling; the defenders stepped forward five times.
    EXPECT_EQ(cellOf(A), (Cell{2, 8}));
    EXPECT_EQ(unit(C)->y(), (9 - (8 - 5)) * 96);
    // The count includes the last two rounds, which no longer scroll.
    EXPECT_EQ(layer->roundTime, 7);
}

TEST_F(BattleActionTest, ARowFarAheadScrollsEveryRoundUntilItIsTwoAhead) {
    auto layer = openFight(Json::array());
    // With 4 set here and the grid starting at row 0, the scrolling stops at 4 - 2 = 2. The four
    // rounds below would otherwise have reached row 4.
    layer->systemSetp = 4;
    // The opened fight has no rounds of its own, so this list is handed to the layer directly and
    // starts without the stage delay.
    layer->playAction(parse(R"([["",[["SonGoku2_1"],["MS"]]],["",[["SonGoku2_1"],["MS"]]],
                                ["",[["SonGoku2_1"],["MS"]]],["",[["SonGoku2_1"],["MS"]]]])"));
    runSeconds(10);
    EXPECT_EQ(UserData::currentGridRow, 2);
}

// ---------------------------------------------------------------- triggers

TEST_F(BattleActionTest, ARoundWithoutAShooterCountsARoundAndSkipsItsHits) {
    // No unit is called Nobody0_0, and the second round has an empty trigger. Both the AT and the
    // HYP need a shot to carry them, so neither may reach TangMonk, yet both rounds are counted.
    auto layer = openFight(parse(R"([[["Nobody0_0",1,1],[["TangMonk2_8"],["AT",100,0]]],
                                     ["",[["TangMonk2_8"],["HYP"]]]])"));
    toFirstRound();
    EXPECT_EQ(layer->roundTime, 1);
    // The skipped hit's empty ending frees the input after 600 ms.
    runSeconds(0.5);
    // At 0.5 s the lock is still on and the second round has not started; by 0.65 s it has.
    EXPECT_TRUE(MainData::isPlaying);
    runSeconds(0.15);
    EXPECT_EQ(layer->roundTime, 2);
    runSeconds(3);
    EXPECT_EQ(unit(C)->health, 500);
    EXPECT_FALSE(unit(C)->HYP);
}

TEST_F(BattleActionTest, ABlackWhiteTriggerJumpsToItsCellAndShootsAtNobody) {
    openFight(Json::array());
    // The monster is placed on {1, 6} because the round below calls it BlackWhite1_6. Its trigger
    // names another cell, {4, 7}, and has no entries to hit.
    auto bw = monster("BlackWhite", 1, 6);
    auto layer = std::dynamic_pointer_cast<BattleAction>(battleScreen()->actionLayer());
    layer->playAction(parse(R"([[["BlackWhite1_6",4,7]],["",[["SonGoku2_1"],["ML",1,1]]]])"));
    // No frame has run since playAction(), so the jump is immediate and not animated.
    EXPECT_EQ(bw->loc, (Cell{4, 7}));
    // The wait is computed from the unit's own shooting time, so the test still holds if that time
    // changes. The checks come 0.05 s before it and 0.02 s after it.
    const double wait = bw->getShootDuration() + BattleAction::kRoundGap;
    runSeconds(wait - 0.05);
    EXPECT_EQ(cellOf(A), (Cell{2, 1}));
    runSeconds(0.07);
    EXPECT_EQ(cellOf(A), (Cell{1, 1}));
}

TEST_F(BattleActionTest, ABossReplaysItsShotsFromTheMiddleOfItsBlockAndStaysInItsPlace) {
    openFight(Json::array());
    const auto boss = place(UnitRoster::makeMonster(*UnitRoster::monster("ApricotFairy")), 1, 5);
    // The rounds and sprite names below spell this name out, so a change in naming is caught here
    // first.
    ASSERT_EQ(boss->name, "ApricotFairy1_5");
    auto layer = std::dynamic_pointer_cast<BattleAction>(battleScreen()->actionLayer());
    layer->playAction(parse(R"([[["ApricotFairy1_5",1,5],[["TangMonk2_8"],["AT",10,0]],[["Pigsy3_8"],["AT",10,0]]]])"));
    // One frame is enough for the shots to exist but too short for them to leave their starting
    // point.
    runFrames(1);
    const engine::Point middle{static_cast<float>(boss->x() + 48), static_cast<float>(boss->y() + 48)};
    // The number at the end follows the order of the entries: 0 aims at TangMonk and 1 at Pigsy.
    for (const auto& [sprite, target] : {std::pair{"ApricotFairy1_5_0", C}, std::pair{"ApricotFairy1_5_1", D}}) {
        SCOPED_TRACE(sprite);
        auto shot = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(sprite));
        ASSERT_TRUE(shot);
        // Still waiting for its tenth of a second: where it starts.
        EXPECT_EQ(shot->x(), middle.x);
        EXPECT_EQ(shot->y(), middle.y);
        const auto aimed = unit(target);
        // The quarter turn fits a sprite drawn pointing up. As y grows downwards, a target
        // straight above has the angle -pi/2 and needs no rotation, while one directly to the
        // right has 0 and needs pi/2.
        const double turn = std::atan2(aimed->attackPosY() - middle.y, aimed->attackPosX() - middle.x) + std::numbers::pi / 2;
        EXPECT_NEAR(shot->rotation(), turn, 1e-4);
    }
    EXPECT_FALSE(particleLayer()->getChildByName("ApricotFairy1_5_pro0")) << "the plain unit's names are not the boss's";
    EXPECT_EQ(boss->z, 0) << "a boss is not raised above the others while it fires";
}

// ---------------------------------------------------------------- pickups and the side heal

TEST_F(BattleActionTest, PickupsHealWithinTheMaximumOrCountMoneyAndLeaveTheCell) {
    openFight(parse(R"([["",[["SonGoku2_1"],["PC","health",400]],[["WhiteHorse3_1"],["PC","money",7]],
                           [["TangMonk2_8"],["PC","soul",9]]]])"));
    // 300 + 400 would be 700, so the expected 500 shows the cap. The money starts at 3 so that
    // adding 7 to reach 10 can be told from simply setting it.
    unit(A)->health = 300;
    BattleState::moneyNum = 3;
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, Cell{2, 1}, 50);
    const auto stones = [&] { return assetsLayer()->container->numChildren(); };
    ASSERT_EQ(stones(), 1);
    // Sounds pile up during the whole test, so the ones already played are counted and only the
    // later ones are compared.
    const std::size_t heard = playedSounds().size();
    toFirstRound();
    runSeconds(0.5);
    EXPECT_EQ(unit(A)->health, 300);
    // The total goes from 0.5 s to 0.6 s, and the pickups take effect in between and not when the
    // round starts.
    runSeconds(0.1);
    EXPECT_EQ(unit(A)->health, 500);
    EXPECT_EQ(BattleState::moneyNum, 10);
    EXPECT_EQ(unit(C)->health, 500);
        const auto all = playedSounds();
    // The sounds come in the order of the entries, and the unknown kind soul adds none.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(heard), all.end()),
              (std::vector<std::string>{"bottle_pick", "gold"}));
    // The picked-up stone fades out first, so it is looked for again only at 1.1 s.
    runSeconds(0.5);
    EXPECT_EQ(stones(), 0);
}

TEST_F(BattleActionTest, TheMartyrsSideHealHealsEveryLivingUnitOfItsSide) {
    openFight(parse(R"([["",[["SonGoku2_1"],["MTR"]]]])"));
    unit(A)->health = 100;
    unit(B)->health = 0;
    // WhiteHorse is marked dead as well as set to 0 health, so the heal has to pass it over.
    // TangMonk is hurt too, to show that the other side gets nothing.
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
        // Both values start opposite to what one of the results leaves behind: a win must raise
        // the flag, and a loss must clear the mission data. Without this the second fight could
        // pass on what the first one left.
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
        // 0.65 s + 1.9 s = 2.55 s is still before the result, which is due about 2.6 s in; the
        // next step goes to 2.65 s.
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
    // The faults move inwards: no rounds, rounds that are not arrays, bad triggers, bad entries,
    // then codes with missing or wrongly typed arguments. 1e300 is a valid JSON number that does
    // not fit an int.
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
        // There is no effect to compare. The list passes if it runs without a crash and the lock
        // comes off within ten seconds, since a lock left on would keep the player from acting.
        EXPECT_TRUE(runToRelease(10));
        closeBattleScreen();
    }
}

// ---------------------------------------------------------------- as a person sees it

TEST_F(BattleActionTest, ScreenshotOfAFightMidReplay) {
    LangManager::init();
    openFight(parse(R"([["",[["SonGoku2_1"],["MF",2,2]],[["WhiteHorse3_1"],["MF",3,2]]],
                       ["",[["TangMonk2_8"],["MSG","wait_me"]]],
                       [["SonGoku2_1",2,2],[["TangMonk2_8"],["AT",120,0]]],
                       [["WhiteHorse3_1",3,2],[["Pigsy3_8"],["AT",80,0]]]])"));
    toFirstRound();
    // The bubble stands and WhiteHorse's shot is in flight.
    for (int i = 0; i < 8 * 60 && !particleLayer()->getChildByName(std::string(B) + "_pro0"); ++i) runFrames(1);
    // Six more frames carry the shot 0.1 s away from its shooter. The next check makes sure it is
    // still flying when the picture is taken.
    runFrames(6);
    ASSERT_TRUE(particleLayer()->getChildByName(std::string(B) + "_pro0"));
    ASSERT_TRUE(stage().saveScreenshot("fight_replay.png"));
}

// ---------------------------------------------------------------- commands of a server-driven battle

// A battle against monsters in the server-driven mode, on a scripted transport: SonGoku stands on
// stage and the bar takes commands.
class BattleCommandTest : public BattleActionTest {
protected:
    // The mode and the status are set before the screen opens because they decide which action
    // layer it builds. The extra 1.5 s lets the hero arrive, so every test starts with the lock
    // off and no request sent.
    void SetUp() override {
        BattleActionTest::SetUp();
        Config::actionStatus = R::BATTLE_NET;
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        setAppearRow(8);
        teamHero("SonGoku", 2, 1);
        useMission({"......", "......", "......"});
        openBattleScreen();
        runSeconds(BattleScreen::kStageDelay + 1.5);
        layer = std::dynamic_pointer_cast<BattleAction>(battleScreen()->actionLayer());
        ASSERT_TRUE(layer);
        ASSERT_EQ(BattleState::heros.size(), 1u);
        hero = BattleState::heros.values().front();
        ASSERT_FALSE(MainData::isPlaying);
    }

    // The values of a sent request, Base64-decoded.
    std::map<std::string, std::string> sent(std::size_t index) const {
        std::map<std::string, std::string> out;
        // A request that was not sent gives an empty map, so the comparisons fail instead of
        // reading past the end of the list.
        if (index >= http_->requests().size()) return out;
        std::string body = http_->requests()[index].body;
        const auto q = http_->requests()[index].url.find('?');
        // A request without a body carries its values in the URL after the question mark.
        if (body.empty() && q != std::string::npos) body = http_->requests()[index].url.substr(q + 1);
        std::size_t start = 0;
        // The last pair sets end to the body's length and start to one more, which ends the loop.
        // A body that ends in "&" gives one last empty pair, which has no "=" and is skipped.
        while (start <= body.size()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string pair = body.substr(start, end - start);
            // The split is at the first "=", so Base64 padding stays in the value: "a=MQ==" gives
            // the name a and the value "MQ==", which decodes to "1".
            const auto eq = pair.find('=');
            if (eq != std::string::npos) {
                const std::string name = pair.substr(0, eq), value = pair.substr(eq + 1);
                // The signature is kept as sent because it is not Base64 text. Any other value
                // that fails to decode becomes "?" and so shows up in a comparison.
                out[name] = name == "sig" ? value : engine::base64Decode(value).value_or("?");
            }
            start = end + 1;
        }
        return out;
    }
    std::size_t requests() const { return http_->requests().size(); }
    // Answers the last request with the JSON object (its ret 0 added) and delivers it.
    void answer(Json body) {
        body["ret"] = 0;
        ASSERT_TRUE(http_->complete(http_->requests().back().id, engine::toJsonText(body)));
        // complete() only stores the answer; the callbacks run in poll(), so the layer has dealt
        // with the answer when this returns.
        http_->poll();
    }
    // The key is read when the body is built, so this has to be called while the command is
    // pending: once its answer has arrived the key is empty.
    Json keyed(Json body) const {
        body["action_id"] = layer->requestKey;
        return body;
    }
    std::string heroName() const { return hero->name; }

    std::shared_ptr<BattleAction> layer;
    std::shared_ptr<Hero> hero;
};

TEST_F(BattleCommandTest, ACommandGoesWithItsKeyAndItsAnswerIsPlayedOnTheSecondFrame) {
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    ASSERT_EQ(requests(), 1u);
    auto params = sent(0);
    EXPECT_EQ(params["type"], "pve");
    EXPECT_EQ(params["action"], "ML");
    // A button commands the whole team, so no hero is named, unlike in a drag.
    EXPECT_FALSE(params.count("hero"));
    EXPECT_EQ(params["action_id"], layer->requestKey);
    EXPECT_FALSE(layer->requestKey.empty());
    EXPECT_TRUE(MainData::isPlaying);
    // The step is counted when the command is sent, before any answer.
    EXPECT_EQ(BattleState::stepNum, 1);
    EXPECT_EQ(BattleState::actionType, "ML");

    const Cell from = hero->loc;
    answer(keyed(Json{{"row", 0}, {"items", Json::array({Json::array({"", Json::array({Json::array({heroName()}),
                                                                                        Json::array({"ML", from.x - 1, from.y})})})})}}));
    // The key is cleared as soon as the answer is delivered, before its rounds play. The first
    // frame after that leaves the hero in place and the second one moves it.
    EXPECT_TRUE(layer->requestKey.empty());
    runFrames(1);
    EXPECT_EQ(hero->loc, from);
    runFrames(1);
    EXPECT_EQ(hero->loc, (Cell{from.x - 1, from.y}));
    EXPECT_TRUE(runToRelease(3));
    // Taps are taken again.
    ASSERT_TRUE(tapCommand(R::UI_ACTION_RIGHT));
    EXPECT_EQ(requests(), 2u);
    EXPECT_EQ(sent(1)["action"], "MR");
    EXPECT_EQ(BattleState::stepNum, 2);
}

TEST_F(BattleCommandTest, WhileACommandIsPendingEverySendRepeatsIt) {
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    const auto first = sent(0);
    // A lost answer frees the input; the next command sends the pending one again.
    ASSERT_TRUE(http_->fail(http_->requests().back().id, engine::HttpOutcome::IoError, "lost"));
    http_->poll();
    EXPECT_FALSE(MainData::isPlaying);
    // The tap asks for a move to the right, but the request must still say ML with the first key:
    // the new command is dropped in favour of the pending one.
    ASSERT_TRUE(tapCommand(R::UI_ACTION_RIGHT));
    // The wait dialog's time-out and a pickup do the same.
    HttpRequest::timeOut();
    BattleState::sendDonAction(R::ACTION_TYPE_PICKUP, hero, "health", hero->loc);
    // The four are the first tap, the second tap, the time-out and the pickup.
    ASSERT_EQ(requests(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        auto again = sent(i);
        EXPECT_EQ(again["action"], "ML") << i;
        EXPECT_EQ(again["action_id"], first.at("action_id")) << i;
    }
}

TEST_F(BattleCommandTest, AnAnswerForAnotherKeySendsThePendingCommandAgain) {
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    const std::string key = layer->requestKey;
    // Adding a character makes the key certain to differ. The answer also carries a hop to {0, 0},
    // which would be visible if its rounds were played by mistake.
    answer(Json{{"action_id", key + "0"}, {"items", Json::array({Json::array({"", Json::array({Json::array({heroName()}),
                                                                                                 Json::array({"ML", 0, 0})})})})}});
    EXPECT_EQ(layer->requestKey, key);
    ASSERT_EQ(requests(), 2u);
    EXPECT_EQ(sent(1)["action"], "HD");
    EXPECT_EQ(sent(1)["action_id"], key);
    // An accepted answer plays on its second frame, so three frames are enough to show that this
    // one was dropped.
    runFrames(3);
    EXPECT_TRUE(layer->actionStream.empty());
    EXPECT_NE(hero->loc, (Cell{0, 0}));
    // The answer of the key then counts.
    answer(keyed(Json{{"items", Json::array()}}));
    EXPECT_TRUE(layer->requestKey.empty());
}

TEST_F(BattleCommandTest, ARefusalPutsTheHeroesBackAndReleasesTheLockLater) {
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    const int placeX = hero->x();
    // The hero is pushed 40 points off its place so that the refusal has something to put right.
    // It is back at once, before any frame runs.
    hero->setX(placeX + 40);
    answer(keyed(Json{{"msg", "refused"}}));
    EXPECT_EQ(hero->x(), placeX);
    EXPECT_TRUE(layer->requestKey.empty());
    // The lock is due to come off after 0.6 s; the checks are at 0.58 s and 0.63 s.
    runSeconds(0.58);
    EXPECT_TRUE(MainData::isPlaying);
    runSeconds(0.05);
    EXPECT_FALSE(MainData::isPlaying);
    // The step stays counted.
    EXPECT_EQ(BattleState::stepNum, 1);
}

TEST_F(BattleCommandTest, AnEmptyAnswerReleasesTheLockOrEndsAnOverBattleASecondLater) {
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    answer(keyed(Json{{"items", Json::array()}}));
    runSeconds(0.58);
    EXPECT_TRUE(MainData::isPlaying);
    runSeconds(0.05);
    EXPECT_FALSE(MainData::isPlaying);

    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    // Old mission data is left in place so that the loss can be seen clearing it. It must survive
    // 0.95 s and be gone by 1.05 s.
    UserData::pathMissionData = Json{{"kept", 1}};
    const std::size_t heard = playedSounds().size();
    answer(keyed(Json{{"items", Json::array()}, {"gameover", Json{{"isover", 1}, {"winner", 0}}}}));
    EXPECT_TRUE(layer->isOver);
    runSeconds(0.95);
    EXPECT_TRUE(UserData::pathMissionData);
    runSeconds(0.1);
    EXPECT_FALSE(UserData::pathMissionData);
    const auto all = playedSounds();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(heard), all.end()),
              std::vector<std::string>{"pk_fail"});
    // Once the battle is over the lock stays on, so no further command can be given.
    EXPECT_TRUE(MainData::isPlaying);
}

TEST_F(BattleCommandTest, AWonBattleEndsTwoSecondsAfterItsLastRound) {
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    const Json gameover{{"isover", 1}, {"winner", 1}, {"star", 3}};
    answer(keyed(Json{{"gameover", gameover},
                      {"items", Json::array({Json::array({"", Json::array({Json::array({heroName()}), Json::array({"MS"})})})})}}));
    // The answer starts playing on the second frame, so the times below count from the start of
    // its round.
    runFrames(2);
    // The last round waits 0.6 s, then 2 s more.
    runSeconds(2.55);
    // 2.55 s is just short of 0.6 + 2 = 2.6 s, and the next step passes it.
    EXPECT_FALSE(UserData::pathMissionData);
    runSeconds(0.1);
    ASSERT_TRUE(UserData::pathMissionData);
    EXPECT_EQ(*UserData::pathMissionData, gameover);
    // The heroes march off, then the win.
    runSeconds(4);
    const auto all = playedSounds();
    EXPECT_NE(std::find(all.begin(), all.end(), "pk_win"), all.end());
}

TEST_F(BattleCommandTest, ADragGoesWithItsCellsAndCountsAStepOnlyAfterTheFirstCommand) {
    const Cell to{hero->locX() + 1, hero->locY()};
    // The hero is put on the target cell before the drag is reported, so both pairs of coordinates
    // in the request hold the same cell.
    hero->setLocX(to.x);
    layer->doDragAction(hero, to, "");
    EXPECT_EQ(BattleState::stepNum, 0);
    ASSERT_EQ(requests(), 1u);
    auto params = sent(0);
    EXPECT_EQ(params["action"], "MV");
    EXPECT_EQ(params["hero"], heroName());
    EXPECT_EQ(params["x"], std::to_string(to.x));
    EXPECT_EQ(params["y"], std::to_string(to.y));
    EXPECT_EQ(params["target"], "");
    EXPECT_EQ(params["x1"], std::to_string(to.x));
    EXPECT_EQ(params["y1"], std::to_string(to.y));
    // The drag has to be answered, or the next tap would send it again instead of its own command.
    // The 0.7 s then outlasts the 0.6 s release of the lock.
    answer(keyed(Json{{"items", Json::array()}}));
    runSeconds(0.7);

    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    answer(keyed(Json{{"items", Json::array()}}));
    runSeconds(0.7);
    EXPECT_EQ(BattleState::stepNum, 1);
    // The same drag now counts: the hold made the step number 1, and this makes it 2. Before the
    // first button command it stayed at 0.
    layer->doDragAction(hero, to, "");
    EXPECT_EQ(BattleState::stepNum, 2);
}

TEST_F(BattleCommandTest, AButtonCommandClearsTheWholeBubbleLayerAndADragFadesTheBubbleShown) {
    auto bubbles = BattleState::dialogLayer.lock();
    ASSERT_TRUE(bubbles);
    // This adds a bubble directly as a child, without making it the one shown. That tells clearing
    // the whole layer apart from fading only the current bubble.
    const auto fading = [&] {
        auto bubble = std::make_shared<Bubble>(hero);
        bubble->name = "fading";
        bubbles->addChild(bubble);
    };
    fading();
    bubbles->addDialogBubble(hero, "wait");
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    EXPECT_EQ(bubbles->childrens.size(), 0);
    EXPECT_EQ(bubbles->container->numChildren(), 0);
    answer(keyed(Json{{"items", Json::array()}}));
    runSeconds(0.7);

    fading();
    bubbles->addDialogBubble(hero, "wait");
    layer->doDragAction(hero, hero->loc, "");
    EXPECT_EQ(bubbles->childrens.size(), 2) << "the drag only fades the bubble shown";
    runSeconds(DialogueLayer::kFadeSeconds + 0.05);
    // The bubble left is the one added directly; the shown one has finished fading and is gone.
    EXPECT_EQ(bubbles->childrens.size(), 1);
}

TEST_F(BattleCommandTest, AdvanceThatAHeroCannotMakeDoesNothing) {
    hero->hasLock = true;
    // The grid row is set one below the hero's and stays there for both taps, so the hold on the
    // hero is the only thing that differs between them.
    UserData::currentGridRow = hero->locY() - 1;
    // The tap itself succeeds, since the button is there and takes it. That nothing happens has to
    // be read from the requests, the lock and the step number.
    ASSERT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    EXPECT_EQ(requests(), 0u);
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_EQ(BattleState::stepNum, 0);
    hero->hasLock = false;
    ASSERT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    EXPECT_EQ(sent(0)["action"], "MF");
}

}  // namespace
