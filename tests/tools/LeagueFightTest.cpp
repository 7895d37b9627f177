// The fights the test server makes up for the arena and the society, read as the game replays them:
// the defenders on rows the view shows, every exchange opening a turn, nobody stepping onto another's
// cell, and the losers felled one each by a killing hit while the winners all stand.

#include "testserver/League.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Json;
using testserver::league::TeamEntry;

struct Side {
    std::vector<std::pair<int, int>> cells;  // x, formation row
    int quality;
};

std::vector<TeamEntry> team(const Side& side, int firstId, const char* code) {
    std::vector<TeamEntry> out;
    for (const auto& [x, y] : side.cells)
        out.push_back({Json{{"id", firstId}, {"u_id", std::to_string(firstId)}, {"code", code}, {"level", 5},
                            {"level_type", side.quality}},
                       x, y});
    for (auto& e : out) e.hero["id"] = firstId++;
    return out;
}

const Json kAttacker = {{"user", {{"id", 1}, {"name", "A"}}}};
const Json kDefender = {{"user", {{"id", 2}, {"name", "D"}}}};

}  // namespace

TEST(LeagueFight, EveryExchangeIsATurnOnFreeCellsAndEveryLoserFalls) {
    struct Case {
        const char* name;
        Side attack, defence;
        const char* fixedWinner;
        const char* defenceCode = "WhiteHorse";
    };
    const Case cases[] = {
        {"stronger attack, one column", {{{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 2}, {{{2, 0}, {2, 3}}, 1}, ""},
        {"stronger defence, full rows", {{{0, 0}, {1, 0}}, 1}, {{{0, 0}, {1, 0}, {2, 3}, {5, 1}}, 3}, ""},
        {"equal colours, the attacker set to win", {{{1, 0}, {3, 0}}, 1}, {{{1, 0}, {3, 0}, {4, 2}}, 1}, "attacker"},
        {"one against one", {{{0, 3}}, 1}, {{{0, 3}}, 1}, "defender"},
        // A healer's shot heals: healers win without felling anybody themselves, or lose healing.
        {"healers in front of a striker", {{{2, 0}}, 1}, {{{1, 0}, {3, 0}}, 2}, "defender", "TangMonk"},
        {"healers beaten", {{{2, 0}, {3, 0}}, 3}, {{{1, 0}, {3, 0}}, 1}, "", "TangMonk"},
        // A sweeper's rake reaches only the row in front of it: it fells nobody either.
        {"sweepers in front of a striker", {{{2, 0}}, 1}, {{{1, 0}, {3, 0}, {4, 1}}, 2}, "defender", "Pigsy"},
    };
    const std::set<std::string> healers{"TangMonk"}, sweepers{"Pigsy"};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testserver::World world;
        if (*k.fixedWinner) world.doc()["league"] = {{"fight_winner", k.fixedWinner}};
        auto defence = team(k.defence, 200, k.defenceCode);
        // A side of healers or sweepers still holds one hero that strikes.
        if (std::string(k.defenceCode) != "WhiteHorse") defence.front().hero["code"] = "WhiteHorse";
        const auto fight = testserver::league::resolve(world, kAttacker, team(k.attack, 100, "WhiteHorse"), kDefender,
                                                       defence, healers, sweepers);
        const Json& answer = fight.answer;

        // Every unit by its name, standing on its starting cell.
        std::map<std::string, std::pair<int, int>> at;
        std::set<std::string> attackers, winners, losers;
        for (const char* side : {"attacker", "defender"})
            for (const Json& row : engine::jlist(answer, side)) {
                const int x = static_cast<int>(engine::jint(row, "x")), y = static_cast<int>(engine::jint(row, "y"));
                const std::string name = engine::jstr(row, "code") + std::to_string(x) + "_" + std::to_string(y);
                EXPECT_TRUE(at.emplace(name, std::make_pair(x, y)).second) << name;
                if (std::string(side) == "defender") {
                    EXPECT_TRUE(y >= 5 && y <= 8) << name;
                } else {
                    attackers.insert(name);
                }
                ((std::string(side) == "attacker") == fight.attackerWins ? winners : losers).insert(name);
            }

        int turns = 0;
        std::set<std::string> felled;
        for (const Json& step : engine::jlist(answer, "items")) {
            const Json& trigger = step[0];
            std::string actor;
            if (trigger == "") {
                ++turns;
            } else {
                actor = trigger[0].get<std::string>();
                ASSERT_TRUE(at.count(actor)) << actor;
                EXPECT_FALSE(felled.count(actor)) << actor << " acts after its fall";
                EXPECT_EQ(std::make_pair(int(trigger[1]), int(trigger[2])), at[actor]) << actor << " acts from its cell";
            }
            for (std::size_t i = 1; i < step.size(); ++i) {
                const std::string unit = step[i][0][0].get<std::string>();
                ASSERT_TRUE(at.count(unit)) << unit;
                for (std::size_t a = 1; a < step[i].size(); ++a) {
                    const Json& action = step[i][a];
                    const std::string code = action[0].get<std::string>();
                    if (code == "MF" || code == "HD") {
                        EXPECT_TRUE(attackers.count(unit)) << unit << " " << code;
                        const std::pair<int, int> to{int(action[1]), int(action[2])};
                        const std::pair<int, int> expected =
                            code == "HD" ? at[unit] : std::make_pair(at[unit].first, at[unit].second + 1);
                        EXPECT_EQ(to, expected) << unit << " " << code;
                        at[unit] = to;
                    } else if (code == "AT" && action[2] == 1) {
                        EXPECT_TRUE(felled.insert(unit).second) << unit << " felled twice";
                        for (const char* weak : {"TangMonk", "Pigsy"})
                            EXPECT_NE(actor.rfind(weak, 0), 0u) << actor << " fells " << unit;
                    }
                }
            }
            // Nobody shares a cell with anybody still standing.
            std::set<std::pair<int, int>> taken;
            for (const auto& [name, cell] : at)
                if (!felled.count(name)) {
                    EXPECT_TRUE(taken.insert(cell).second) << name;
                }
            // The view shows every attacker once it has scrolled with the first turn.
            for (const auto& name : attackers) {
                if (!felled.count(name)) {
                    EXPECT_GE(at[name].second, turns > 0 ? 1 : 0) << name;
                }
            }
        }
        EXPECT_EQ(turns, static_cast<int>(losers.size()));
        EXPECT_EQ(felled, losers);
        const std::int64_t winner = engine::jint(engine::jget(answer, "gameover"), "winner");
        EXPECT_EQ(winner, fight.attackerWins ? 1 : 2);
    }
}
