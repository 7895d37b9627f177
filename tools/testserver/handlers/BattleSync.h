#pragma once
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
// stars' bonus, the collected gold and money and the mission's experience paid; the answer's
// "gameover" record.
engine::Json settleWin(HandlerContext& c, const engine::Json& battle, const engine::Json& statistics);

// A battle's result statistics as the client sends them: every count whole, not negative and below
// a ceiling no battle reaches; every dropped item, hero fragment and equipment fragment of a code
// the tables hold; the mission's own gold within the ceiling too. False: refuse, keep nothing.
bool soundStatistics(HandlerContext& c, const engine::Json& battle, const engine::Json& statistics);

// A battle or mop-up settled: every rented member of the player's team (use_count above 0) has one
// battle less, as the client's result window counts it.
void spendRentedUses(engine::Json& player);

}  // namespace testserver
