#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "testserver/Handler.h"

namespace testserver {

// Fills a battle just saved by the start request with what its resume hands back: the mission's
// units from its layout (name, cell, health from the monster table times the mission's setting),
// the counters at 0, the revives allowed, and the team's heroes.
void seedBattle(HandlerContext& c, engine::Json& battle);

// The level the account's experience reaches, with the capacities and energy of the levels passed.
void applyLevelUp(HandlerContext& c, engine::Json& user);

// The result of a won battle of the saved battle's mission: its stars by the star rule (revives and
// steps of the statistics over the layout's rows), saved if better; the mission's gold with the
// stars' bonus and the gold and soul the battle's step records carried paid (never the statistics'
// own), the statistics' money, treasures, fragments and drops kept, the mission's experience paid;
// the answer's "gameover" record, whose items are what was paid. `prize` (goods by warehouse kind
// and a "drop" list, or null) joins them.
engine::Json settleWin(HandlerContext& c, const engine::Json& battle, const engine::Json& statistics,
                       const engine::Json& prize);

// The row of a mission of the type ("activity", else the mission table) by the code a start names,
// or by id in a table without codes; null when there is none.
engine::Json missionRowOf(HandlerContext& c, const std::string& type, std::int64_t code);

// The monster symbols of a mission's layout, one per occupied cell.
std::vector<std::string> layoutSymbols(const engine::Json& mission);

// The most rows a layout of the mission or activity tables has.
std::int64_t tallestLayout(HandlerContext& c);

// What the kills of a saved battle's mission can drop, from its tables for the battle's type: at
// most one drop a kill, a boss from its boss table, a barrier no treasure, money or soul.
struct BattleLoot {
    std::int64_t gold = 0;
    std::int64_t soul = 0;
    std::int64_t money = 0;
};
BattleLoot battleLoot(HandlerContext& c, const engine::Json& battle);

// Whether a win's money, treasures, hero and equipment fragments and drops could all have dropped
// in the saved battle's mission (each piece from a kill whose table holds it, at most 8 treasure
// pieces). False: refuse, keep nothing.
bool lootWithinMission(HandlerContext& c, const engine::Json& battle, const engine::Json& statistics);

// A battle's result statistics as the client sends them: every count whole, not negative and below
// a ceiling no battle reaches; every dropped item, hero fragment and equipment fragment of a code
// the tables hold; the mission's own gold within the ceiling too. False: refuse, keep nothing.
bool soundStatistics(HandlerContext& c, const engine::Json& battle, const engine::Json& statistics);

// A battle or mop-up settled: every rented member of the player's team (use_count above 0) has one
// battle less, as the client's result window counts it.
void spendRentedUses(engine::Json& player);

}  // namespace testserver
