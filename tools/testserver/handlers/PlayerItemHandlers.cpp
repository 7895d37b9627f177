// What a player owns of equipment, fragments and evolution items, and the player's mission progress,
// stars and battles of the day. A player record keeps them under its own members:
//
//   "equip":          [{"id": 1, "code": "Eyebrow", "count": 1}, ...]
//   "equip_material": [{"id", "code", "cost", "count", "level_type", "total", "equip_type"}, ...]
//   "vit":            [{"code": "Relics", "count": 2}, ...]
//   "hero_material":  [{"id", "code", "cname", "cost", "count", "level_type", "total"}, ...]
//   "missions": {"max":    {"normal": 0, "elite": 0, "hero": 0},   highest mission cleared
//                "stars":  {"normal": "1:3,2:2,", "elite": "", "hero": ""},
//                "counts": {"normal": "1:1,", "elite": "", "hero": ""}}
//   "battle":   the unfinished battle saved for the player, if any
//
// The world's "first_wins": {"normal": {"1": {"sapodilla": 3, "drop": [{"code": "Leather"}]}}} adds a
// prize to the first win of a mission: its goods (warehouse kinds) are kept in the warehouse and
// answered in the result's items, its drops are kept and answered as the battle's own drops.
//
// A win pays the mission's gold, its stars' bonus and the gold and soul the battle's step records
// carried; the money, treasures, fragments and drops it names are kept when the mission's kills
// could have dropped them all, else the result is refused (110 "error_para") and the battle stays.
// The stars are the result's own: its revives and steps (a resumed battle counts its revives anew).

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/BattleSync.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

Reply listOf(HandlerContext& c, std::string_view member) {
    return Reply::ok({{"item", engine::jlist(*c.player(), member)}});
}

Reply userEquip(HandlerContext& c) { return listOf(c, "equip"); }
Reply userEquipMaterial(HandlerContext& c) { return listOf(c, "equip_material"); }
Reply userVit(HandlerContext& c) { return listOf(c, "vit"); }
Reply userHeroMaterial(HandlerContext& c) { return listOf(c, "hero_material"); }

Json& missions(HandlerContext& c) {
    Json& player = *c.player();
    if (!player["missions"].is_object()) player["missions"] = Json::object();
    return player["missions"];
}

Reply missionMax(HandlerContext& c) {
    const Json& max = engine::jget(missions(c), "max");
    return Reply::ok({{"item",
                       {{"normal", engine::jint(max, "normal")},
                        {"elite", engine::jint(max, "elite")},
                        {"hero", engine::jint(max, "hero")}}}});
}

Reply texts(HandlerContext& c, std::string_view member) {
    const Json& group = engine::jget(missions(c), member);
    return Reply::ok({{"item",
                       {{"normal", engine::jstr(group, "normal")},
                        {"elite", engine::jstr(group, "elite")},
                        {"hero", engine::jstr(group, "hero")}}}});
}

Reply stars(HandlerContext& c) { return texts(c, "stars"); }
Reply counts(HandlerContext& c) { return texts(c, "counts"); }

// The world's prize of a mission's first win, or null: its goods (warehouse kinds) and its drops
// are settled with the battle's own.
Json firstWinPrize(HandlerContext& c, const std::string& key, std::int64_t mission) {
    const Json& prize = engine::jget(engine::jget(engine::jget(c.world.doc(), "first_wins"), key), std::to_string(mission));
    return prize.is_object() ? prize : Json();
}

// Whether the result names the saved battle: by the code its start named or, for an activity
// mission, by the row id the client counts it by.
bool resultOfBattle(HandlerContext& c, const Json& battle, std::int64_t mission) {
    if (!battle.is_object()) return false;
    if (engine::jint(battle, "mission") == mission) return true;
    const Json row = missionRowOf(c, engine::jstr(battle, "mission_type"), engine::jint(battle, "mission"));
    return row.is_object() && engine::jint(row, "id") == mission;
}

// A won battle clears its mission: the progress of its type rises to it. The saved battle ends either way;
// a win of a saved battle is settled and answered with its gameover record.
Reply battleResult(HandlerContext& c) {
    const std::int64_t mission = c.request.integer("battle_id");
    const std::string winner = c.request.str("winner");
    Json& player = *c.player();
    Json battle = player.is_object() && player.contains("battle") ? player["battle"] : Json();
    const bool won = !winner.empty() && winner != "0" && mission > 0;
    const bool ofBattle = resultOfBattle(c, battle, mission);
    // The statistics are checked before anything changes.
    Json statistics = Json::object();
    if (c.request.has("data") && !c.request.str("data").empty()) {
        auto parsed = engine::parseJson(c.request.str("data"));
        if (!parsed || !soundStatistics(c, battle, *parsed)) return Reply::fail(ret::kWarning, "error_para");
        statistics = std::move(*parsed);
    }
    // What the win names beyond what its mission's kills could drop is refused, the battle kept.
    if (won && ofBattle && !lootWithinMission(c, battle, statistics)) return Reply::fail(ret::kWarning, "error_para");
    if (player.is_object()) player.erase("battle");
    // A battle of this player's ends in the result window, won or lost.
    if (battle.is_object()) spendRentedUses(player);
    completeMissionBattleTasks(player, battle, won);
    if (!won) return Reply::ok();
    completeTask(player, "newbie_battle");
    // Only a win of the saved battle moves its type's progress on; activity missions have none.
    if (!ofBattle) return Reply::ok();
    Json& max = missions(c)["max"];
    if (!max.is_object()) max = {{"normal", 0}, {"elite", 0}, {"hero", 0}};
    const std::string type = engine::jstr(battle, "mission_type");
    const std::string key = type == "elite" || type == "hero" ? type : "normal";
    const std::int64_t code = engine::jint(battle, "mission");
    const bool firstWin = type != "activity" && engine::jint(max, key) < code;
    if (firstWin) max[key] = code;
    const Json prize = firstWin ? firstWinPrize(c, key, code) : Json();
    return Reply::ok({{"gameover", settleWin(c, battle, statistics, prize)}});
}

// The player leaves a battle: the saved one is dropped, whatever mission it was.
Reply battleDismiss(HandlerContext& c) {
    if (auto* player = c.player(); player && player->is_object()) player->erase("battle");
    return Reply::ok();
}

const HandlerRegistrar playerItemHandlers([](HandlerRegistry& r) {
    r.add({"user", "equip", ""}, Method::Get, Access::Player, userEquip);
    r.add({"user", "equip_material", ""}, Method::Get, Access::Player, userEquipMaterial);
    r.add({"user", "vit", ""}, Method::Get, Access::Player, userVit);
    r.add({"user", "hero_material", ""}, Method::Get, Access::Player, userHeroMaterial);
    r.add({"user", "user_mission_max", ""}, Method::Get, Access::Player, missionMax);
    r.add({"user", "getstar", ""}, Method::Get, Access::Player, stars);
    r.add({"user", "user_mission_count", ""}, Method::Get, Access::Player, counts);
    r.add({"battle", "result", "pve"}, Method::Get, Access::Player, battleResult);
    r.add({"battle", "battle_dismiss", "pve"}, Method::Get, Access::Player, battleDismiss);
});

}  // namespace

}  // namespace testserver
