// The commands of a battle the server drives (the client's server-driven mode): Left, Right,
// Advance, Hold, a drag and a pickup.
//
//   battle/pve ML | MR | MF | HD | MV | PC   action_id (the request key), and for MV and PC hero, x,
//               y, target, x1, y1. Every command is kept in the player's "battle"."commands" as
//               received. The answer is the next one of the mission's scripted fight
//               (battle_scripts.<mission code of the player's battle> in the world, handed out in
//               turn; the place is kept in "battle"."script_at") with the request's action_id:
//               {"ret":0,"action_id":..,"row":..,"items":[..],"gameover":{..}}, or with its msg (a
//               language key) for a refused command. A scripted answer marked "stale": true
//               answers another action_id instead (and is used up). Past the script's end, or for
//               a mission without one: {"ret":0,"action_id":..,"items":[]}. No battle started:
//               110 "error_para". A command sent again with the last key (its answer was lost)
//               gets that key's answer again, and is neither kept nor moves the script on;
//               another command under that key is 110 "error_para". The key, its command and its
//               answer are kept in "battle"."last_key", "last_command" and "last_answer" (a
//               stale answer is not kept: it answered another command).
//
// The world's sample_fights ("win" and "loss") are whole fight answers for the replay screen, as
// the arena and society fights answer them.

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/Texts.h"

namespace testserver {

namespace {

using engine::Json;

constexpr const char* kCommands[] = {"ML", "MR", "MF", "HD", "MV", "PC"};

Reply battleCommand(HandlerContext& c) {
    Json& player = *c.player();
    Json& battle = player["battle"];
    if (!battle.is_object()) return Reply::fail(ret::kWarning, "error_para");
    const std::string key = c.request.str("action_id");
    Json received = Json::object();
    for (const char* name : {"action", "action_id", "hero", "x", "y", "target", "x1", "y1"}) {
        if (!c.request.has(name)) continue;
        if (!soundText(c.request.str(name), TextUse::Name)) return Reply::fail(ret::kWarning, "error_para");
        received[name] = c.request.str(name);
    }
    // A key sent again is the same command sent again: another command under it is refused.
    if (!key.empty() && engine::jstr(battle, "last_key") == key && engine::jget(battle, "last_answer").is_object()) {
        if (engine::jget(battle, "last_command") != received) return Reply::fail(ret::kWarning, "error_para");
        return Reply::ok(battle["last_answer"]);
    }
    if (!battle["commands"].is_array()) battle["commands"] = Json::array();
    battle["commands"].push_back(received);

    const std::string mission = engine::jstr(battle, "mission");
    const Json& script = engine::jget(engine::jget(c.world.doc(), "battle_scripts"), mission);
    const std::int64_t at = engine::jint(battle, "script_at");
    Json answer = Json::object();
    if (script.is_array() && at >= 0 && at < static_cast<std::int64_t>(script.size())) {
        answer = script[static_cast<std::size_t>(at)];
        if (!answer.is_object()) answer = Json::object();
        battle["script_at"] = at + 1;
    } else {
        answer["items"] = Json::array();
    }
    const bool stale = engine::jbool(answer, "stale");
    answer.erase("stale");
    answer["action_id"] = stale ? key + "0" : key;
    if (stale) {
        battle.erase("last_key");
        battle.erase("last_answer");
        battle.erase("last_command");
    } else {
        battle["last_key"] = key;
        battle["last_answer"] = answer;
        battle["last_command"] = std::move(received);
    }
    return Reply::ok(answer);
}

const HandlerRegistrar battleCommandHandlers([](HandlerRegistry& r) {
    for (const char* action : kCommands) r.add({"battle", action, "pve"}, Method::Get, Access::Player, battleCommand);
});

}  // namespace

}  // namespace testserver
