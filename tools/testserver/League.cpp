#include "testserver/League.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>

namespace testserver::league {

using engine::Json;

int qualityOf(std::string_view colour) {
    for (int i = 0; i < 6; ++i)
        if (kColours[i] == colour) return i + 1;
    return 0;
}

std::int64_t now(const World& world) {
    const Json& fixed = engine::jget(world.doc(), "time");
    if (fixed.is_number()) return engine::asInt(fixed);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string dateText(std::int64_t ms) {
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
    if (std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(seconds) * 1000;
}

namespace {

const Json* ownedHero(const Json& player, std::int64_t id) {
    for (const Json& hero : engine::jlist(player, "heroes"))
        if (engine::jint(hero, "id") == id && engine::jint(hero, "use_count") == -1) return &hero;
    return nullptr;
}

}  // namespace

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
        team.push_back({*hero, x, y});
    }
    return team;
}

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
    for (const Json& hero : engine::jlist(player, "heroes")) return engine::jstr(hero, "code");
    return "";
}

namespace {

struct Unit {
    Json row;
    std::string name;
    int health = 0;
    int damage = 0;
};

std::vector<Unit> unitsOf(const std::vector<TeamEntry>& team, bool attacking) {
    std::vector<Unit> units;
    for (const TeamEntry& e : team) {
        const int quality = static_cast<int>(engine::jint(e.hero, "level_type"));
        const int level = static_cast<int>(engine::jint(e.hero, "level"));
        Unit u;
        u.health = 100 * quality + 10 * level;
        u.damage = 20 * quality + 2 * level;
        const int x = e.x;
        const int y = attacking ? e.y : 9 - e.y;
        u.row = Json{{"code", engine::jstr(e.hero, "code")},
                     {"level", level},
                     {"level_type", quality},
                     {"health_max", u.health},
                     {"id", engine::jint(e.hero, "id")},
                     {"u_id", engine::jstr(e.hero, "u_id")},
                     {"x", x},
                     {"y", y}};
        u.name = engine::jstr(e.hero, "code") + std::to_string(x) + "_" + std::to_string(y);
        units.push_back(std::move(u));
    }
    return units;
}

int power(const std::vector<Unit>& units) {
    int sum = 0;
    for (const Unit& u : units) sum += u.health + u.damage;
    return sum;
}

Json actor(const Unit& u) { return Json::array({u.name, engine::jint(u.row, "x"), engine::jint(u.row, "y")}); }

}  // namespace

Fight resolve(const World& world, const Json& attacker, const std::vector<TeamEntry>& attackTeam,
              const Json& defender, const std::vector<TeamEntry>& defenceTeam) {
    std::vector<Unit> attack = unitsOf(attackTeam, true);
    std::vector<Unit> defence = unitsOf(defenceTeam, false);
    const std::string fixed = engine::jstr(engine::jget(world.doc(), "league"), "fight_winner");
    Fight fight;
    fight.attackerWins = fixed == "attacker" ? true : fixed == "defender" ? false : power(attack) > power(defence);
    std::vector<Unit>& winners = fight.attackerWins ? attack : defence;
    std::vector<Unit>& losers = fight.attackerWins ? defence : attack;

    Json items = Json::array();
    if (losers.empty() || winners.empty()) {
        const Unit& u = winners.empty() ? losers.front() : winners.front();
        items.push_back(Json::array({"", Json::array({Json::array({u.name}),
                                                      Json::array({"HD", engine::jint(u.row, "x"), engine::jint(u.row, "y")})})}));
    }
    if (!winners.empty()) {
        Unit& target = winners.front();
        for (std::size_t i = 0; i < losers.size(); ++i) {
            // The loser's hero hits once without felling anybody; then a winner's hero fells it.
            const int hit = std::max(0, std::min(losers[i].damage, target.health - 1));
            target.health -= hit;
            items.push_back(Json::array({actor(losers[i]), Json::array({Json::array({target.name}),
                                                                        Json::array({"AT", hit, 0})})}));
            const Unit& striker = winners[i % winners.size()];
            items.push_back(Json::array({actor(striker), Json::array({Json::array({losers[i].name}),
                                                                      Json::array({"AT", losers[i].health, 1})})}));
        }
    }

    Json attackRows = Json::array(), defenceRows = Json::array();
    for (const Unit& u : attack) attackRows.push_back(u.row);
    for (const Unit& u : defence) defenceRows.push_back(u.row);
    const Json& winner = fight.attackerWins ? attacker : defender;
    fight.answer = Json{{"attacker", attackRows},
                        {"defender", defenceRows},
                        {"defender_name", engine::jstr(engine::jget(defender, "user"), "name")},
                        {"items", items},
                        {"gameover",
                         {{"winner", engine::jint(engine::jget(winner, "user"), "id")},
                          {"items", {{"master_addscore", 0}, {"slave_addscore", 0}, {"slave", "0"}}}}}};
    return fight;
}

void setOutcome(Fight& fight, const Json& outcome) { fight.answer["gameover"]["items"] = outcome; }

Json& listOf(Json& owner, std::string_view name) {
    Json& list = owner[std::string(name)];
    if (!list.is_array()) list = Json::array();
    return list;
}

Json& objectOf(Json& owner, std::string_view name) {
    Json& obj = owner[std::string(name)];
    if (!obj.is_object()) obj = Json::object();
    return obj;
}

}  // namespace testserver::league
