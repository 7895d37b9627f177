#pragma once
#include "engine/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testserver {

// The server's one world, kept as its JSON document so that handlers of later requests can keep
// whatever a player owns under a member of their own without changing this class. Members this
// class does not know are kept as they are, through save and load.
//
//   {
//     "format": 1,
//     "counters": {"account": 10003, "player": 2},         next ids to hand out
//     "versions": {"client": "0.9.3.6", "update": "0", "min": "0.9.2.5",
//                  "tables": {"mission": "0.91", ...}},     the version table
//     "accounts": [{"id": 10001, "name": "tester", "pwd": "<md5 hex>", "email": "..."}],
//     "players": [{"partner_id": "2", "partner_user_id": "10001",
//                  "user": {<account record as the login answer carries it>},
//                  "team": [{"id": "...", "x": 0, "y": 0}], ...}],
//     "new_player": {<a player without identity: what create_user starts from>}
//   }
class World {
public:
    static constexpr int kFormat = 1;

    // An empty world: no accounts, no players.
    World();

    // Checks the shape (lists of well-formed, unique accounts and players) and fills what an
    // omitted member defaults to. Gives nothing, and the reason, for a document it cannot serve.
    static std::optional<World> fromJson(engine::Json doc, std::string* error = nullptr);
    static std::optional<World> load(const std::string& file, std::string* error = nullptr);
    // Written through a temporary file of its own beside `file`, synced and renamed over it: a
    // crash leaves the old world or the new one.
    bool save(const std::string& file, std::string* error = nullptr) const;

    const engine::Json& doc() const { return doc_; }
    engine::Json& doc() { return doc_; }

    // Accounts of the game's own account platform. Pointers stay valid until the list changes.
    engine::Json* account(std::int64_t id);
    engine::Json* accountByName(std::string_view name);
    engine::Json& addAccount(std::string_view name, std::string_view pwd, std::string_view email);

    // Players, found by their own id, by the partner identity they signed in with, or by name.
    engine::Json* player(std::int64_t id);
    engine::Json* playerOf(std::string_view partnerId, std::string_view partnerUserId);
    engine::Json* playerByName(std::string_view name);
    // A copy of "new_player" with the identity, id, name and race filled in, and its heroes
    // numbered anew so that hero ids stay unique in the world.
    engine::Json& addPlayer(std::string_view partnerId, std::string_view partnerUserId, std::string_view name,
                            std::string_view race);

    // Hands out the next id of a counter ("account", "player", or any a handler names).
    std::int64_t nextId(std::string_view counter);
    // The next id of the "hero" counter that no player's hero has.
    std::int64_t newHeroId();

    // The version table as the game downloads it: root `data`, `client` with its attributes,
    // one element per table.
    std::string versionTableXml() const;

private:
    explicit World(engine::Json doc) : doc_(std::move(doc)) {}
    engine::Json doc_;
};

// The id of a player record (its user.id), 0 when it has none.
std::int64_t playerId(const engine::Json& player);

}  // namespace testserver
