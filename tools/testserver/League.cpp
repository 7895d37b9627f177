/*
 * Reads league teams and turns a fight into a script of steps. Teams arrive as JSON text and are
 * matched to the player's own heroes; resolve makes units of them and settles the winner by total
 * strength, unless the world document fixes it. Only then does it write the steps, so they
 * illustrate a result that is already decided. Helpers for the clock, for dates and for JSON
 * members that may be missing serve the league code around it.
 */
#include "testserver/League.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>

namespace testserver::league {

using engine::Json;

// The place in kColours counted from 1, so 1 to 6. An unknown colour gives 0, the value that
// readTeam takes as no restriction.
int qualityOf(std::string_view colour) {
    for (int i = 0; i < 6; ++i)
        if (kColours[i] == colour) return i + 1;
    return 0;
}

std::int64_t now(const World& world) {
    // A number under `time` in the world document replaces the system clock, so a run can be
    // repeated at a fixed moment. Both are in milliseconds.
    const Json& fixed = engine::jget(world.doc(), "time");
    if (fixed.is_number()) return engine::asInt(fixed);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string dateText(std::int64_t ms) {
    // Whole seconds only: 1999 ms is shown as second 1. The text is in local time, which parseDate
    // also assumes.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm t{};
    localtime_r(&seconds, &t);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::optional<std::int64_t> parseDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const std::string copy(text);
    // All six numbers must be there, so a date without a time of day is refused.
    if (std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // Lets mktime find out whether daylight saving applies on that date; 0 would put summer times
    // an hour off in zones that have it.
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(seconds) * 1000;
}

namespace {

// A hero counts as owned only when its `use_count` is exactly -1; with any other value it is
// treated as absent.
const Json* ownedHero(const Json& player, std::int64_t id) {
    for (const Json& hero : engine::jlist(player, "heroes"))
        if (engine::jint(hero, "id") == id && engine::jint(hero, "use_count") == -1) return &hero;
    return nullptr;
}

}  // namespace

// One bad row refuses the whole team. It needs 1 to 6 rows, each naming a different owned hero,
// with x from 0 to 5 and y from 0 to 3; a `quality` above 0 must also equal each hero's
// `level_type`.
std::optional<std::vector<TeamEntry>> readTeam(const Json& player, std::string_view text, int quality) {
    const auto rows = engine::parseJson(text);
    if (!rows || !rows->is_array() || rows->empty() || rows->size() > 6) return std::nullopt;
    std::vector<TeamEntry> team;
    std::set<std::int64_t> seen;
    for (const Json& row : *rows) {
        const std::int64_t id = engine::jint(row, "id");
        const Json* hero = ownedHero(player, id);
        if (!hero || !seen.insert(id).second) return std::nullopt;
        if (quality > 0 && engine::jint(*hero, "level_type") != quality) return std::nullopt;
        const int x = static_cast<int>(engine::jint(row, "x"));
        const int y = static_cast<int>(engine::jint(row, "y"));
        if (x < 0 || x > 5 || y < 0 || y > 3) return std::nullopt;
        // The hero comes from the player's data and only the cell from the text, so a sender
        // cannot choose a hero's strength.
        team.push_back({*hero, x, y});
    }
    return team;
}

// The lenient counterpart of readTeam: unreadable text gives an empty team, a hero no longer owned
// is left out, and cells are taken as stored.
std::vector<TeamEntry> storedTeam(const Json& player, std::string_view text) {
    std::vector<TeamEntry> team;
    const auto rows = engine::parseJson(text);
    if (!rows || !rows->is_array()) return team;
    for (const Json& row : *rows)
        if (const Json* hero = ownedHero(player, engine::jint(row, "id")))
            team.push_back({*hero, static_cast<int>(engine::jint(row, "x")), static_cast<int>(engine::jint(row, "y"))});
    return team;
}

std::string headOf(const Json& player) {
    const auto team = storedTeam(player, engine::jstr(engine::jget(player, "user"), "society_team"));
    if (!team.empty()) return engine::jstr(team.front().hero, "code");
    // Reached when the society team yields nobody. The loop returns in its first pass, so it takes
    // the first hero listed, and an empty list falls through to "".
    for (const Json& hero : engine::jlist(player, "heroes")) return engine::jstr(hero, "code");
    return "";
}

namespace {

// A hero during the fight. `row` goes into the answer and keeps the starting values, while
// `health` and `y` may change as the steps are written.
struct Unit {
    Json row;
    std::string name;
    int health = 0;
    int damage = 0;
    // Where the unit stands now; the name keeps the starting cell.
    int x = 0;
    int y = 0;
};

// Defenders stand on rows 8 down to 5: the top row of the view lies under the scoreboard.
constexpr int kDefenceTopRow = 8;

std::vector<Unit> unitsOf(const std::vector<TeamEntry>& team, bool attacking) {
    std::vector<Unit> units;
    for (const TeamEntry& e : team) {
        const int quality = static_cast<int>(engine::jint(e.hero, "level_type"));
        const int level = static_cast<int>(engine::jint(e.hero, "level"));
        Unit u;
        // Quality weighs ten times as much as level: quality 3 at level 20 gives 300 + 200 = 500
        // health and 60 + 40 = 100 damage.
        u.health = 100 * quality + 10 * level;
        u.damage = 20 * quality + 2 * level;
        u.x = e.x;
        // The defence is mirrored so that the fronts face each other: its y 0 becomes row 8 and
        // its y 3 row 5, while attackers stay on 0 to 3.
        u.y = attacking ? e.y : kDefenceTopRow - e.y;
        u.row = Json{{"code", engine::jstr(e.hero, "code")},
                     {"level", level},
                     {"level_type", quality},
                     {"health_max", u.health},
                     {"id", engine::jint(e.hero, "id")},
                     {"u_id", engine::jstr(e.hero, "u_id")},
                     {"x", u.x},
                     {"y", u.y}};
        // Code "a" at column 2, row 5 becomes "a2_5". The steps refer to a unit by this name even
        // after it has moved, so it must not be rebuilt.
        u.name = engine::jstr(e.hero, "code") + std::to_string(u.x) + "_" + std::to_string(u.y);
        units.push_back(std::move(u));
    }
    return units;
}

int power(const std::vector<Unit>& units) {
    int sum = 0;
    for (const Unit& u : units) sum += u.health + u.damage;
    return sum;
}

// A step is an array: first the acting unit, or "" when nobody strikes, then one entry for each
// unit it affects.
Json actor(const Unit& u) { return Json::array({u.name, u.x, u.y}); }

Json entry(const Unit& u, Json action) { return Json::array({Json::array({u.name}), std::move(action)}); }

// The step that opens the first turn: every attacker one row forward, which scrolls the view. Row 4
// lies between the sides, so no advance meets a defender, and all advance together.
Json advance(std::vector<Unit>& attack) {
    Json step = Json::array({""});
    for (Unit& u : attack) {
        // Changes the unit itself, so later steps give its new cell: an attacker that starts on
        // row 3 acts from row 4.
        ++u.y;
        step.push_back(entry(u, Json::array({"MF", u.x, u.y})));
    }
    return step;
}

// The step that opens a later turn: the unit hops on its own cell, so nobody steps onto another's.
Json hold(const Unit& u) { return Json::array({"", entry(u, Json::array({"HD", u.x, u.y}))}); }

}  // namespace

Fight resolve(const World& world, const Json& attacker, const std::vector<TeamEntry>& attackTeam,
              const Json& defender, const std::vector<TeamEntry>& defenceTeam, const std::set<std::string>& healers,
              const std::set<std::string>& sweepers) {
    std::vector<Unit> attack = unitsOf(attackTeam, true);
    std::vector<Unit> defence = unitsOf(defenceTeam, false);
    Json attackRows = Json::array(), defenceRows = Json::array();
    for (const Unit& u : attack) attackRows.push_back(u.row);
    for (const Unit& u : defence) defenceRows.push_back(u.row);

    const std::string fixed = engine::jstr(engine::jget(world.doc(), "league"), "fight_winner");
    Fight fight;
    // Without a fixed winner the attacker must be strictly stronger; 600 against 600 goes to the
    // defender.
    fight.attackerWins = fixed == "attacker" ? true : fixed == "defender" ? false : power(attack) > power(defence);
    std::vector<Unit>& winners = fight.attackerWins ? attack : defence;
    std::vector<Unit>& losers = fight.attackerWins ? defence : attack;

    Json items = Json::array();
    // With nobody to strike or be struck, a single hop is the whole script. One side may be empty
    // but not both, since the hop needs a unit.
    if (losers.empty() || winners.empty()) {
        const Unit& u = winners.empty() ? losers.front() : winners.front();
        items.push_back(hold(u));
    } else {
        // A healer's shot heals whom it reaches: it never fells, and as a loser it heals itself.
        const auto heals = [&healers](const Unit& u) { return healers.count(engine::jstr(u.row, "code")) > 0; };
        // A sweeper's shot reaches only the row in front of it, which the sides never come to.
        const auto sweeps = [&sweepers](const Unit& u) { return sweepers.count(engine::jstr(u.row, "code")) > 0; };
        // These pointers and `target` lead into the unit vectors, which must not grow or shrink
        // from here on.
        std::vector<const Unit*> strikers;
        for (const Unit& u : winners)
            if (!heals(u) && !sweeps(u)) strikers.push_back(&u);
        // A winning side of healers and sweepers alone must still fell the losers, so then all of
        // its units strike.
        if (strikers.empty())
            for (const Unit& u : winners) strikers.push_back(&u);
        Unit& target = winners.front();
        // One turn a loser's hero: it acts once without felling anybody, then a winner's hero fells
        // it. The attacker acting in the turn opens it, so the opener is never a fallen unit.
        for (std::size_t i = 0; i < losers.size(); ++i) {
            // Strikers take turns: with two of them, losers 0, 1 and 2 fall to strikers 0, 1 and
            // 0.
            const Unit& striker = *strikers[i % strikers.size()];
            // The attackers advance whichever side wins. Strikers or target on that side move
            // along, being the same units.
            if (i == 0) items.push_back(advance(attack));
            else items.push_back(hold(fight.attackerWins ? striker : losers[i]));
            if (heals(losers[i])) {
                // The next comrade still standing; its own cell when it is the last (the game shows
                // no shot at the healer itself).
                const Unit& healed = i + 1 < losers.size() ? losers[i + 1] : losers[i];
                items.push_back(Json::array({actor(losers[i]), entry(healed, Json::array({"HL", losers[i].damage}))}));
            } else {
                // Leaves the target at least 1 health, so no winner falls: at 30 health a hit of
                // 100 becomes 29, and later hits are 0.
                const int hit = std::max(0, std::min(losers[i].damage, target.health - 1));
                target.health -= hit;
                items.push_back(Json::array({actor(losers[i]), entry(target, Json::array({"AT", hit, 0}))}));
            }
            // The blow equals the loser's full health, which no earlier step lowers or raises:
            // hits go to the target, and a heal is only shown. The last number is 1 for a unit
            // that falls and 0 for one that stands.
            items.push_back(Json::array({actor(striker), entry(losers[i], Json::array({"AT", losers[i].health, 1}))}));
        }
    }

    const Json& winner = fight.attackerWins ? attacker : defender;
    // The scores start as zeros; setOutcome puts the real outcome in their place.
    fight.answer = Json{{"attacker", attackRows},
                        {"defender", defenceRows},
                        {"defender_name", engine::jstr(engine::jget(defender, "user"), "name")},
                        {"items", items},
                        {"gameover",
                         {{"winner", engine::jint(engine::jget(winner, "user"), "id")},
                          {"items", {{"master_addscore", 0}, {"slave_addscore", 0}, {"slave", "0"}}}}}};
    return fight;
}

// Replaces the whole object, so `outcome` must hold every member the answer is to have. It comes
// after resolve, which builds the answer.
void setOutcome(Fight& fight, const Json& outcome) { fight.answer["gameover"]["items"] = outcome; }

// A missing member is created, and one of another type is replaced by an empty list, so its old
// content is lost.
Json& listOf(Json& owner, std::string_view name) {
    Json& list = owner[std::string(name)];
    if (!list.is_array()) list = Json::array();
    return list;
}

// Works as listOf does, with an empty object for a missing member or one of another type.
Json& objectOf(Json& owner, std::string_view name) {
    Json& obj = owner[std::string(name)];
    if (!obj.is_object()) obj = Json::object();
    return obj;
}

}  // namespace testserver::league
