#pragma once
#include "engine/Json.h"
#include "testserver/World.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the arena and the society league handlers share: the clock and dates of the world, PvP team
// texts read against a player's heroes, and the fight generator.
//
// A fight is resolved from both teams alone, so the same teams always give the same fight: each
// side's power is the sum over its heroes of 100 x quality + 10 x level (health) and 20 x quality
// + 2 x level (attack); the stronger side wins, a tie goes to the defender, and the world's
// `league.fight_winner` ("attacker" or "defender") overrides that for tests.
//
// The replay is one turn per hero of the losing side, each opened by a step without a trigger, so
// the game's round counter counts them: the first moves every attacker one row forward ("MF",
// which scrolls the view), later ones open with a hold hop ("HD") of an attacker on its own cell.
// In its turn the loser's hero hits once without felling anybody (a healer, one of `healers`,
// heals its next comrade instead), and a winner's hero that is neither a healer nor a sweeper (one
// of `sweepers`, whose shot reaches only the row in front of it) fells it. Attackers start
// on their formation rows 0 to 3, defenders on rows 8 down to 5 (formation row y on row 8 - y):
// the top row of the view, under the scoreboard, stays free. `items` is never empty: a side
// without heroes gives one hold hop.

namespace testserver::league {

constexpr std::string_view kColours[] = {"white", "green", "blue", "purple", "orange", "golden"};
// The quality of a colour word, 0 for any other word.
int qualityOf(std::string_view colour);

// Epoch milliseconds: the world's `time` when it holds a number, else now.
std::int64_t now(const World& world);
// "YYYY-MM-DD hh:mm:ss" in the server's time zone, as the game reads server dates.
std::string dateText(std::int64_t ms);
// The milliseconds of such a text; nothing when it does not read.
std::optional<std::int64_t> parseDate(std::string_view text);

// One entry of a team text: a hero of the player and its place (x column, y row from 0).
struct TeamEntry {
    engine::Json hero;
    int x = 0;
    int y = 0;
};
// The entries of a team text naming the player's heroes, in text order. Nothing for a text that is
// not a JSON array, has more than six entries, names a hero twice or names one the player does not
// own (or has rented), or has no entry at all; with `quality` above 0 every hero must be of it.
std::optional<std::vector<TeamEntry>> readTeam(const engine::Json& player, std::string_view text, int quality = 0);
// The same, but entries of heroes the player no longer has are passed over (a stored team).
std::vector<TeamEntry> storedTeam(const engine::Json& player, std::string_view text);

// The code of the hero whose head stands for the player: the first of the society team, else of
// the roster; "" without heroes.
std::string headOf(const engine::Json& player);

// The whole fight answer but `ret`: attacker, defender, defender_name, items and gameover with the
// winner and `outcome` as its items. `attackerWins` tells the caller who won.
struct Fight {
    engine::Json answer;
    bool attackerWins = false;
};
Fight resolve(const World& world, const engine::Json& attacker, const std::vector<TeamEntry>& attackTeam,
              const engine::Json& defender, const std::vector<TeamEntry>& defenceTeam,
              const std::set<std::string>& healers = {}, const std::set<std::string>& sweepers = {});
// Puts the outcome (master_addscore, slave_addscore, slave) into a resolved fight.
void setOutcome(Fight& fight, const engine::Json& outcome);

// A list member of a record, made a list when it is not one.
engine::Json& listOf(engine::Json& owner, std::string_view name);
engine::Json& objectOf(engine::Json& owner, std::string_view name);

}  // namespace testserver::league
