/*
 * Turns a JSON file into a checked game world, answers lookups in it, adds accounts and players,
 * and writes it back. Loading merges a file with the fixtures it extends, then passes the result
 * through the shape checks, and only a document that passes becomes a World. Lookups scan that
 * document and hand out pointers straight into it, so a change made through one is a change to the
 * world. New records draw their ids from counters kept in the same document, which is why
 * numbering carries on after a save and a load. Nothing here locks, so threads sharing a World
 * must take turns.
 */
#include "testserver/World.h"

#include "engine/Storage.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace testserver {

using engine::Json;

namespace {

// Gives false so that a bool function can return the call itself; functions that give an optional
// call it and then return nullopt. A null `error` just drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A number written as 3.0 is stored as floating point and so is refused, even though its value is
// whole.
bool isWholeNumber(const Json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// Expects an array, which fromJson has made sure of. In each test the type check comes before the
// read, because operator[] on a const object must not be given a missing key.
bool checkAccounts(const Json& accounts, std::string* error) {
    std::set<std::int64_t> ids;
    std::set<std::string> names;
    for (size_t i = 0; i < accounts.size(); ++i) {
        const Json& a = accounts[i];
        const std::string where = "accounts[" + std::to_string(i) + "]";
        if (!a.is_object()) return fail(error, where + " is not an object");
        // An id beyond the signed 64-bit range turns negative in the conversion, so the test
        // against 0 refuses it too.
        if (!isWholeNumber(engine::jget(a, "id")) || a["id"].get<std::int64_t>() <= 0)
            return fail(error, where + ": id must be a whole number above 0");
        if (!engine::jget(a, "name").is_string() || a["name"].get<std::string>().empty())
            return fail(error, where + ": name must be a non-empty text");
        if (!engine::jget(a, "pwd").is_string()) return fail(error, where + ": pwd must be a text");
        if (!ids.insert(a["id"].get<std::int64_t>()).second) return fail(error, where + ": id used twice");
        if (!names.insert(a["name"].get<std::string>()).second) return fail(error, where + ": name used twice");
    }
    return true;
}

// Player names are not compared here, so two players may share one; only user.id and the partner
// identity must be unique.
bool checkPlayers(const Json& players, std::string* error) {
    std::set<std::int64_t> ids;
    std::set<std::pair<std::string, std::string>> partners;
    for (size_t i = 0; i < players.size(); ++i) {
        const Json& p = players[i];
        const std::string where = "players[" + std::to_string(i) + "]";
        if (!p.is_object()) return fail(error, where + " is not an object");
        if (!engine::jget(p, "partner_id").is_string() || !engine::jget(p, "partner_user_id").is_string())
            return fail(error, where + ": partner_id and partner_user_id must be texts");
        const Json& user = engine::jget(p, "user");
        if (!user.is_object()) return fail(error, where + ": user must be an object");
        if (!isWholeNumber(engine::jget(user, "id")) || user["id"].get<std::int64_t>() <= 0)
            return fail(error, where + ": user.id must be a whole number above 0");
        if (!ids.insert(user["id"].get<std::int64_t>()).second) return fail(error, where + ": user.id used twice");
        // The two texts count as a pair: ("1", "10001") and ("2", "10001") are different players.
        if (!partners.emplace(p["partner_id"].get<std::string>(), p["partner_user_id"].get<std::string>()).second)
            return fail(error, where + ": partner identity used twice");
        if (p.contains("team") && !p["team"].is_array()) return fail(error, where + ": team must be a list");
    }
    return true;
}

Json* findIn(Json& list, const auto& match) {
    for (Json& row : list)
        if (match(row)) return &row;
    return nullptr;
}

}  // namespace

World::World()
    : doc_(Json{{"format", kFormat},
                {"counters", Json::object()},
                {"versions", Json::object()},
                {"accounts", Json::array()},
                {"players", Json::array()},
                {"new_player", Json{{"user", Json::object()}, {"team", Json::array()}}}}) {}

std::optional<World> World::fromJson(Json doc, std::string* error) {
    if (!doc.is_object()) {
        fail(error, "the world is not a JSON object");
        return std::nullopt;
    }
    const Json& format = engine::jget(doc, "format");
    // A document without a format is taken as the current one. The fallback -1 can't equal
    // kFormat, so a format that doesn't read as a number is refused.
    if (!format.is_null() && engine::asInt(format, -1) != kFormat) {
        fail(error, "unknown world format " + engine::asText(format));
        return std::nullopt;
    }
    // Defaults for what a fixture may leave out; anything else is kept as given.
    const World empty;
    // Only missing top-level members are filled in. One that is present but null counts as given,
    // and the type checks below refuse it. `empty` is a named variable because items() refers to
    // its document for the whole loop.
    for (const auto& [key, value] : empty.doc_.items())
        if (!doc.contains(key)) doc[key] = value;
    for (const char* list : {"accounts", "players"})
        if (!doc[list].is_array()) {
            fail(error, std::string(list) + " must be a list");
            return std::nullopt;
        }
    for (const char* obj : {"counters", "versions", "new_player"})
        if (!doc[obj].is_object()) {
            fail(error, std::string(obj) + " must be an object");
            return std::nullopt;
        }
    // The defaults above don't reach inside a given new_player, so its user is filled in
    // separately; addPlayer writes the id, name and race into it.
    if (!doc["new_player"].contains("user")) doc["new_player"]["user"] = Json::object();
    if (!doc["new_player"]["user"].is_object()) {
        fail(error, "new_player.user must be an object");
        return std::nullopt;
    }
    if (!checkAccounts(doc["accounts"], error) || !checkPlayers(doc["players"], error)) return std::nullopt;
    return World(std::move(doc));
}

namespace {

// A world file; one that names another fixture in "extends" is laid over it: its lists are appended
// to the other's, its objects' members replace the other's, anything else replaces the other's.
std::optional<Json> readWorldFile(const std::string& file, int depth, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(error, "cannot read " + file);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string parseError;
    auto doc = engine::parseJson(text.str(), &parseError);
    if (!doc) {
        fail(error, file + ": " + parseError);
        return std::nullopt;
    }
    // A document that is not an object is passed on as it is: fromJson refuses it, or the check on
    // the base below does.
    if (!doc->is_object() || !doc->contains("extends")) return doc;
    const Json& base = (*doc)["extends"];
    const std::string name = base.is_string() ? base.get<std::string>() : "";
    // A plain fixture name beside this file, never a path.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    if (!plain) {
        fail(error, file + ": \"extends\" names a fixture by letters, digits, \"_\" and \"-\"");
        return std::nullopt;
    }
    // The file asked for has depth 0, so a chain may hold five files and the fifth may not extend
    // another. This also ends a cycle, such as a fixture that extends itself.
    if (depth >= 4) {
        fail(error, file + ": fixtures extend each other too deeply");
        return std::nullopt;
    }
    const std::string baseFile = (std::filesystem::path(file).parent_path() / (name + ".json")).string();
    auto merged = readWorldFile(baseFile, depth + 1, error);
    if (!merged) return std::nullopt;
    if (!merged->is_object()) {
        fail(error, baseFile + ": not an object");
        return std::nullopt;
    }
    for (auto& [key, value] : doc->items()) {
        if (key == "extends") continue;
        // A key the base lacks is created here as null, which is neither list nor object, so the
        // last branch below sets it to the value.
        Json& into = (*merged)[key];
        if (into.is_array() && value.is_array()) {
            // Entries are appended without matching ids. Repeating a base account's id doesn't
            // override that account: the merged list then fails checkAccounts with "id used
            // twice".
            for (const Json& entry : value) into.push_back(entry);
        } else if (into.is_object() && value.is_object()) {
            // The merge goes one level deep. With a base "versions" of
            // {"min":"1","tables":{"a":"1","b":"1"}} and {"tables":{"a":"2"}} laid over it, "min"
            // stays but "tables" becomes {"a":"2"}, without "b".
            for (auto& [member, v] : value.items()) into[member] = v;
        } else {
            into = value;
        }
    }
    return merged;
}

}  // namespace

std::optional<World> World::load(const std::string& file, std::string* error) {
    auto doc = readWorldFile(file, 0, error);
    if (!doc) return std::nullopt;
    std::string why;
    // The reason is collected apart so that the file name can be put before it. That is the file
    // asked for, even when the faulty entry came from a fixture it extends.
    auto world = fromJson(std::move(*doc), &why);
    if (!world) fail(error, file + ": " + why);
    return world;
}

bool World::save(const std::string& file, std::string* error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Made absolute first, since a bare name such as "world.json" has an empty parent path and
    // would give Storage no folder.
    const fs::path target = fs::absolute(file, ec);
    if (ec) return fail(error, "cannot write " + file + ": " + ec.message());
    const engine::Storage folder(target.parent_path());
    // With the replace handler, bytes that are not valid UTF-8 are written as the replacement
    // character; the default handler would throw and nothing would be saved.
    return folder.write(target.filename().string(), doc_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", error);
}

Json* World::account(std::int64_t id) {
    return findIn(doc_["accounts"], [&](const Json& a) { return engine::jint(a, "id") == id; });
}

Json* World::accountByName(std::string_view name) {
    return findIn(doc_["accounts"], [&](const Json& a) { return engine::jstr(a, "name") == name; });
}

// Doesn't look for an account of the same name. Callers check with accountByName first, because
// fromJson refuses a saved world in which a name occurs twice.
Json& World::addAccount(std::string_view name, std::string_view pwd, std::string_view email) {
    // A fixture may list accounts without moving the counter past them. With ids 1 and 2 present
    // and no counter, this draws 1, 2 and then 3, and keeps 3.
    std::int64_t id = nextId("account");
    while (account(id)) id = nextId("account");
    Json& list = doc_["accounts"];
    list.push_back(Json{{"id", id}, {"name", name}, {"pwd", pwd}, {"email", email}});
    return list.back();
}

Json* World::player(std::int64_t id) {
    return findIn(doc_["players"], [&](const Json& p) { return playerId(p) == id; });
}

Json* World::playerOf(std::string_view partnerId, std::string_view partnerUserId) {
    return findIn(doc_["players"], [&](const Json& p) {
        return engine::jstr(p, "partner_id") == partnerId && engine::jstr(p, "partner_user_id") == partnerUserId;
    });
}

// Names may repeat, so this gives the first match in list order.
Json* World::playerByName(std::string_view name) {
    return findIn(doc_["players"],
                  [&](const Json& p) { return engine::jstr(engine::jget(p, "user"), "name") == name; });
}

Json& World::addPlayer(std::string_view partnerId, std::string_view partnerUserId, std::string_view name,
                       std::string_view race) {
    std::int64_t id = nextId("player");
    while (player(id)) id = nextId("player");
    Json p = Json::object();
    p["partner_id"] = partnerId;
    p["partner_user_id"] = partnerUserId;
    // Values are copied, so the template stays unchanged for the next player. Identity members in
    // it are skipped, or they would overwrite the ones just set.
    for (const auto& [key, value] : doc_["new_player"].items())
        if (key != "partner_id" && key != "partner_user_id") p[key] = value;
    Json& user = p["user"];
    user["id"] = id;
    user["name"] = name;
    user["race"] = race;
    if (!p.contains("team")) p["team"] = Json::array();
    if (p.contains("heroes") && p["heroes"].is_array()) {
        // The team names its heroes by u_id.
        std::map<std::string, std::string> renamed;
        for (Json& hero : p["heroes"]) {
            if (!hero.is_object()) continue;
            // This player is not in the list yet, so newHeroId can't see the heroes numbered so
            // far; they still differ because the counter moves on with each call.
            const std::int64_t fresh = newHeroId();
            hero["id"] = fresh;
            if (!hero.contains("u_id")) continue;
            const std::string was = engine::jstr(hero, "u_id");
            // The "r_" prefix is kept: with a fresh id of 12, "r_7" becomes "r_12" and "7" becomes
            // "12".
            const std::string now = (was.rfind("r_", 0) == 0 ? "r_" : "") + std::to_string(fresh);
            renamed[was] = now;
            hero["u_id"] = now;
        }
        // Done after all heroes are renumbered, when the map is complete. A team entry that
        // matches no old u_id keeps its id.
        if (p["team"].is_array())
            for (Json& member : p["team"])
                if (const auto it = renamed.find(engine::jstr(member, "id")); it != renamed.end()) member["id"] = it->second;
    }
    Json& list = doc_["players"];
    // Moving `p` ends the use of `user`, which points into it. The push may also move the other
    // players, so pointers from earlier lookups are no longer valid.
    list.push_back(std::move(p));
    return list.back();
}

std::int64_t World::nextId(std::string_view counter) {
    Json& c = doc_["counters"][std::string(counter)];
    // A missing counter starts at 1, and one below 1 is raised to it. A stored 10003 is handed out
    // and 10004 stored.
    const std::int64_t id = std::max<std::int64_t>(engine::asInt(c, 1), 1);
    c = id + 1;
    return id;
}

// The ids in use are gathered once, before the loop. A hero without an id adds 0, which nextId
// can't give.
std::int64_t World::newHeroId() {
    std::set<std::int64_t> taken;
    for (const Json& p : engine::jlist(doc_, "players"))
        for (const Json& hero : engine::jlist(p, "heroes")) taken.insert(engine::jint(hero, "id"));
    std::int64_t id = nextId("hero");
    while (taken.count(id)) id = nextId("hero");
    return id;
}

std::string World::versionTableXml() const {
    const Json& v = engine::jget(doc_, "versions");
    pugi::xml_document xml;
    // Added by hand because the declaration pugixml writes by itself would not name the encoding.
    pugi::xml_node decl = xml.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node data = xml.append_child("data");
    pugi::xml_node client = data.append_child("client");
    if (engine::jhas(v, "update")) client.append_attribute("update") = engine::jstr(v, "update").c_str();
    if (engine::jhas(v, "min")) client.append_attribute("min") = engine::jstr(v, "min").c_str();
    // The element is written even when no client version is set. pugixml copies the text, so
    // passing a temporary string's c_str() is fine.
    client.text() = engine::jstr(v, "client").c_str();
    const Json& tables = engine::jget(v, "tables");
    if (tables.is_object())
        for (const auto& [name, version] : tables.items())
            data.append_child(name.c_str()).text() = engine::asStr(version).c_str();
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Checked players have ids above 0, so the 0 of a record without one can't be mistaken for a real
// player.
std::int64_t playerId(const Json& player) { return engine::jint(engine::jget(player, "user"), "id"); }

}  // namespace testserver
