#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Game.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "ui/character/Character.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Scoreboard.h"

namespace testing_support {

// An arena or society fight watched frame by frame on the PvP screen, from its units' arrival to its
// result overlay, against the fight answer the server gave (`societyBattleData`): the turns the
// answer opens, the units it fells, the round counter seen, and any defender seen under the
// scoreboard's top row. Optional pictures: one at the first frame of the given round, one of the
// overlay.
class PvpReplayWatch {
public:
    struct Seen {
        int turns = 0;                   // steps of the answer whose trigger is "" (new turns)
        std::set<std::string> felled;    // units the answer's killing hits name
        std::vector<int> rounds;         // the counter's values in the order shown
        std::set<std::string> fallen;    // units down at the overlay
        std::set<std::string> hidden;    // defenders seen in the top row, under the scoreboard
        bool overlay = false;
    };

    explicit PvpReplayWatch(GameHarness& h) : h_(h) {}

    Seen watch(const std::string& midRoundPicture = "", int pictureRound = 2, const std::string& endPicture = "") {
        Seen seen;
        if (!UserData::societyBattleData) return seen;
        const engine::Json answer = *UserData::societyBattleData;
        for (const engine::Json& step : engine::jlist(answer, "items")) {
            if (step.is_array() && !step.empty() && step[0] == "") ++seen.turns;
            for (std::size_t i = 1; step.is_array() && i < step.size(); ++i)
                for (std::size_t a = 1; a < step[i].size(); ++a)
                    if (step[i][a][0] == std::string(R::ACTION_TYPE_ATTACK) && step[i][a].size() > 2 && step[i][a][2] == 1)
                        seen.felled.insert(step[i][0][0].get<std::string>());
        }
        std::map<std::string, std::shared_ptr<Character>> units;
        std::set<std::string> defenders;
        bool pictured = false;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            h_.runFrames(1);
            if (units.empty()) {
                for (const auto& [key, unit] : BattleState::heros.index()) units[unit->name] = unit;
                for (const auto& [key, unit] : BattleState::monsters.index()) {
                    units[unit->name] = unit;
                    defenders.insert(unit->name);
                }
            }
            for (const auto& name : defenders) {
                const auto& unit = units[name];
                if (!down(*unit) && unit->y() < R::GRID_SIZE) seen.hidden.insert(name);
            }
            if (auto board = BattleState::scoreboard.lock())
                if (seen.rounds.empty() || seen.rounds.back() != board->roundTime()) seen.rounds.push_back(board->roundTime());
            if (!pictured && !midRoundPicture.empty() && !seen.rounds.empty() && seen.rounds.back() == pictureRound) {
                // Into the round far enough for its shots to fly.
                h_.runFrames(kShotFrames);
                h_.stage().saveScreenshot(midRoundPicture);
                pictured = true;
            }
            auto screen = h_.game()->currentScreen;
            if (screen && screen->getChildByName("SettleAccounts")) {
                seen.overlay = true;
                break;
            }
        }
        for (const auto& [name, unit] : units)
            if (down(*unit)) seen.fallen.insert(name);
        if (seen.overlay && !endPicture.empty()) {
            h_.runFrames(kShotFrames);
            h_.stage().saveScreenshot(endPicture);
        }
        return seen;
    }

    // What the replay must show of the answer: every turn counted one by one from 0, no defender
    // under the scoreboard, and exactly the units the answer fells down at the end.
    static void expectFaithful(const Seen& seen) {
        EXPECT_TRUE(seen.overlay);
        EXPECT_GT(seen.turns, 0);
        std::vector<int> counted;
        for (int i = 0; i <= seen.turns; ++i) counted.push_back(i);
        EXPECT_EQ(seen.rounds, counted);
        EXPECT_TRUE(seen.hidden.empty()) << *seen.hidden.begin();
        EXPECT_FALSE(seen.felled.empty());
        EXPECT_EQ(seen.fallen, seen.felled);
    }

private:
    // A hero falls as a tombstone, a defender leaves the grid.
    static bool down(const Character& unit) { return unit.isDie || unit.die; }

    static constexpr int kFrameLimit = 60 * 60;
    static constexpr int kShotFrames = 60;
    GameHarness& h_;
};

}  // namespace testing_support
