// The arena and the society league: the requests of the game's PvP data managers, answered from the
// world. A player record keeps its part under its own members:
//
//   "arenas": [{"id": 7, "level_type": "white", "gold": 100000, "pay": 20000, "time": 24,
//               "created": "2023-11-14 10:00:00", "total": 0, "winner": ",12", "lose": 0,
//               "status": 0, "score": 0, "team": "<team text>",
//               "history": [{"id", "user_id", "name", "challenge_id", "gold", "result", "status", "created"}]}]
//       one per colour at a time; an arena is live until `time` hours after `created` (an arena the
//       world lists without `created` is dated by the first request that sees it), and an expired
//       one stays in the owner's list until a new one of its colour is made
//   "arena_teams": {"defence": {"white": "<team text>", ...}, "attack": {...}}   the saved team texts
//   "society_events": [{"id", "created", "event": "{'event':'slave','user_name':'X',...}"}]
//   "society_wins":   [{"id", "created", "target_id"}]                          society fights won
//   and in "user": society_jointime (null: not a member), society_exittime, society_rank,
//   society_pre_rank, society_score, society_team.
//
// The world keeps "league": {"relations": [{"id", "master", "slave", "created", "status"}] (status 1
// while the slave works at a stove; a relation ends slave_intertime hours after it was made),
// "ranking": {"time": seconds} (the ranking is made anew from the members' scores once
// society.rank_time seconds have passed), "win_score" (default 10), "lose_score" (default -3) and
// "fight_winner" ("attacker" or "defender" fixes who wins every fight)}.
//
// challenge_cancel takes down the player's live, unattacked arena of a colour and refunds its pool
// less the challenge.cancel share.
//
// Refusals: 110 with error_para (a bad colour, amount or team), pvp_not_enough, not_enough_gold,
// challenge_exist, challenge_not_exist, already_join_society, society_join_wait, no_join_society,
// slave_not_exist, slave_is_working, team_is_empty; and ret 0 with challenge_attacked (and the
// arena's total) for a changed defence of an arena already attacked, and with no_join_society for a
// society fight against a player who is not in the league.

#include "testserver/HandlerRegistry.h"
#include "testserver/League.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/handlers/TaskStates.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace testserver {

namespace {

using engine::Json;
namespace lg = league;

// Times here are milliseconds, so hours from settings or arenas are multiplied by this before they
// are added to a parsed date. An arena with `time` 24 lives 24 x 3,600,000 = 86,400,000 ms.
constexpr std::int64_t kHour = 3'600'000;

// ---- records

Json& userOf(Json& player) { return lg::objectOf(player, "user"); }
std::string nameOf(const Json& player) { return engine::jstr(engine::jget(player, "user"), "name"); }

// Every member the handlers write to exists, so that references taken afterwards stay good.
void prepare(Json& player) {
    userOf(player);
    lg::listOf(player, "arenas");
    // The two inner objects are reached through this reference, so arena_teams has to be an object
    // before they can be made.
    Json& teams = lg::objectOf(player, "arena_teams");
    lg::objectOf(teams, "defence");
    lg::objectOf(teams, "attack");
    lg::listOf(player, "society_events");
    lg::listOf(player, "society_wins");
}

// Makes the league's two working members when the world lacks them and returns a reference into
// the world's document, so what callers write through it is kept.
Json& leagueOf(HandlerContext& c) {
    Json& league = lg::objectOf(c.world.doc(), "league");
    lg::listOf(league, "relations");
    lg::objectOf(league, "ranking");
    return league;
}

// The group is looked up in the world's document at every call, so a changed setting counts from
// the next request on.
const Json& settings(HandlerContext& c, std::string_view group) {
    return engine::jget(engine::jget(c.world.doc(), "settings"), group);
}

std::int64_t now(HandlerContext& c) { return lg::now(c.world); }

// The hero kinds whose rake sweeps only the row in front of them, which the fights never bring an
// enemy to: they fell nobody either.
const std::set<std::string> kSweepers = {"Pigsy"};

// The hero kinds whose shot heals (the hero table's type "doctor"): they fell nobody in a fight.
std::set<std::string> healers(HandlerContext& c) {
    // The set is built from the hero table for the fight at hand and goes to lg::resolve beside
    // kSweepers.
    std::set<std::string> codes;
    const Json rows = tableRows(c, "hero", "data/hero.xml");
    for (const Json& row : engine::asList(rows))
        if (engine::jtext(row, "type") == "doctor") codes.insert(engine::jtext(row, "code"));
    return codes;
}

// Every player prepared and every undated arena dated; then the signed-in player.
Json& begin(HandlerContext& c) {
    // The league is made before any player is touched, so later calls of leagueOf find it in place
    // and add no member to the document while handlers hold references into it.
    leagueOf(c);
    // One stamp serves all undated arenas met in this request, so they start, and with equal
    // `time` end, together.
    const std::string today = lg::dateText(now(c));
    for (Json& player : c.world.doc()["players"]) {
        // Other players are prepared too, because fights credit gold, scores and events to them,
        // and lists read their members through const references, where operator[] cannot create a
        // missing key.
        prepare(player);
        for (Json& arena : player["arenas"])
            if (!engine::jset(arena, "created")) arena["created"] = today;
    }
    // The pointer is not tested: the handlers rely on being registered with Access::Player at the
    // end of the file.
    return *c.player();
}

// A null join time, as exitSociety writes it, means not a member, and so do an empty text and the
// words "null" and "undefined". Any other text counts as joined; it is not parsed as a date.
bool isMember(const Json& player) {
    const std::string joined = engine::jtext(engine::jget(player, "user"), "society_jointime");
    return !joined.empty() && joined != "null" && joined != "undefined";
}

// A negative amount takes away, and there is no lower bound. Callers check gold and pvp before
// they charge; society_score is not checked and may fall below zero.
void addTo(Json& record, std::string_view key, std::int64_t amount) {
    record[std::string(key)] = engine::jint(record, key) + amount;
}

// ---- arenas

bool isLive(HandlerContext& c, const Json& arena) {
    // An arena whose date cannot be read is not live, nor is one with a status other than 0. The
    // end is exclusive: made at 10:00:00 with `time` 24, it is live at 09:59:59 the next day and
    // over at 10:00:00.
    const auto made = lg::parseDate(engine::jstr(arena, "created"));
    return made && engine::jint(arena, "status") == 0 && now(c) < *made + engine::jint(arena, "time") * kHour;
}

// The row shown to players, the owner's own list included. It leaves out the team text and the
// history, so the defence is shown by no more than its first hero's code as the image, or the
// owner's head image when the stored team comes out empty.
Json arenaRow(const Json& owner, const Json& arena) {
    const auto team = lg::storedTeam(owner, engine::jstr(arena, "team"));
    return Json{{"id", engine::jint(arena, "id")},
                {"user_id", playerId(owner)},
                {"level_type", engine::jstr(arena, "level_type")},
                {"title", nameOf(owner)},
                {"gold", engine::jint(arena, "gold")},
                {"pay", engine::jint(arena, "pay")},
                {"time", engine::jint(arena, "time")},
                {"created", engine::jstr(arena, "created")},
                {"total", engine::jint(arena, "total")},
                {"winner", engine::jstr(arena, "winner")},
                {"lose", engine::jint(arena, "lose")},
                {"status", engine::jint(arena, "status")},
                {"score", engine::jint(arena, "score")},
                {"image", team.empty() ? lg::headOf(owner) : engine::jstr(team.front().hero, "code")}};
}

// The pointer leads into the player's "arenas" array, so adding or erasing arenas makes it
// invalid; take what is needed from it first. An expired arena of the colour is passed over and
// does not count as found.
Json* liveArena(HandlerContext& c, Json& player, std::string_view colour) {
    for (Json& arena : player["arenas"])
        if (engine::jstr(arena, "level_type") == colour && isLive(c, arena)) return &arena;
    return nullptr;
}

// All colours of lg::kColours get a key, also those with no saved text, so the reply has the same
// shape for every player.
Json teamTexts(const Json& player, std::string_view kind) {
    const Json& saved = engine::jget(engine::jget(player, "arena_teams"), kind);
    Json texts = Json::object();
    for (std::string_view colour : lg::kColours) texts[std::string(colour)] = engine::jstr(saved, colour);
    return texts;
}

// No test for isLive here: the owner also sees expired arenas, which stay until challengeNew
// replaces them.
Reply challengeMy(HandlerContext& c) {
    Json& player = begin(c);
    Json item = Json::array();
    for (const Json& arena : player["arenas"]) item.push_back(arenaRow(player, arena));
    return Reply::ok({{"item", item}});
}

// Live arenas of one colour across all players. The signed-in player's own arena and arenas
// already beaten are listed too; challengeFight sorts those out when it picks an opponent.
Reply challengeList(HandlerContext& c) {
    begin(c);
    const std::string colour = c.request.str("pvp_type");
    if (lg::qualityOf(colour) == 0) return Reply::fail(ret::kWarning, "error_para");
    Json item = Json::array();
    for (const Json& owner : c.world.doc()["players"])
        for (const Json& arena : owner["arenas"])
            if (engine::jstr(arena, "level_type") == colour && isLive(c, arena)) item.push_back(arenaRow(owner, arena));
    return Reply::ok({{"item", item}});
}

// Searches all players' arenas, expired ones included, so a history can be read as long as its
// arena exists. It is stored inside the arena and goes when that is cancelled or replaced.
Reply challengeHistory(HandlerContext& c) {
    begin(c);
    const std::int64_t id = c.request.integer("id", -1);
    for (const Json& owner : c.world.doc()["players"])
        for (const Json& arena : owner["arenas"])
            if (engine::jint(arena, "id") == id) return Reply::ok({{"item", engine::jlist(arena, "history")}});
    return Reply::fail(ret::kWarning, "challenge_not_exist");
}

Reply getChallenge(HandlerContext& c) {
    return Reply::ok({{"item", Json::array({teamTexts(begin(c), "defence")})}});
}

Reply getFightChallenge(HandlerContext& c) {
    return Reply::ok({{"item", Json::array({teamTexts(begin(c), "attack")})}});
}

// All refusals come before the first write, so a refused request leaves gold, arenas and saved
// teams as they were.
Reply challengeNew(HandlerContext& c) {
    Json& player = begin(c);
    const std::string colour = c.request.str("pvp_type");
    const int quality = lg::qualityOf(colour);
    // The defaults of -1 make a missing pool, fee or duration fail the range check below. A fee of
    // 0 is allowed, a pool of 0 is not.
    const std::int64_t pool = c.request.integer("gold", -1);
    const std::int64_t fee = c.request.integer("pay", -1);
    const std::int64_t hours = c.request.integer("time", -1);
    // The upper limits also keep later sums within 64 bits: 10,000 hours are 36,000,000,000 ms in
    // isLive.
    if (quality == 0 || pool <= 0 || fee < 0 || hours <= 0 || pool > 1'000'000'000 || fee > 1'000'000'000 || hours > 10'000)
        return Reply::fail(ret::kWarning, "error_para");
    const std::string text = c.request.str("team");
    if (!lg::readTeam(player, text, quality)) return Reply::fail(ret::kWarning, "error_para");
    if (liveArena(c, player, colour)) return Reply::fail(ret::kWarning, "challenge_exist");
    const double rate = engine::jnum(settings(c, "challenge"), "create");
    // The creation share comes on top of the pool and is cut toward zero. With a rate of 0.25, a
    // pool of 1001 costs 1001 + 250 = 1251, while the arena records 1001.
    const std::int64_t cost = pool + static_cast<std::int64_t>(static_cast<double>(pool) * rate);
    Json& user = player["user"];
    if (engine::jint(user, "gold") < cost) return Reply::fail(ret::kWarning, "not_enough_gold");

    addTo(user, "gold", -cost);
    Json& arenas = player["arenas"];
    // A live arena of this colour was refused above, so what is removed here has ended. This keeps
    // one arena per colour, and the old one's history goes with it.
    arenas.erase(std::remove_if(arenas.begin(), arenas.end(),
                                [&](const Json& a) { return engine::jstr(a, "level_type") == colour; }),
                 arenas.end());
    arenas.push_back(Json{{"id", c.world.nextId("arena")},
                          {"level_type", colour},
                          {"gold", pool},
                          {"pay", fee},
                          {"time", hours},
                          {"created", lg::dateText(now(c))},
                          {"total", 0},
                          {"winner", ""},
                          {"lose", 0},
                          {"status", 0},
                          {"score", 0},
                          {"team", text},
                          {"history", Json::array()}});
    // The text is kept twice: fights read the arena's copy, getChallenge reads this one, which
    // outlasts the arena's expiry.
    player["arena_teams"]["defence"][colour] = text;
    completeTask(player, "newbie_challenge_new");
    return Reply::ok();
}

// Changes the defence of a live arena as long as nobody has attacked it; after the first fight,
// won or lost, `total` is above 0 and the team is fixed.
Reply challengeTeam(HandlerContext& c) {
    Json& player = begin(c);
    const std::string colour = c.request.str("pvp_type");
    const int quality = lg::qualityOf(colour);
    if (quality == 0) return Reply::fail(ret::kWarning, "error_para");
    Json* arena = liveArena(c, player, colour);
    if (!arena) return Reply::fail(ret::kWarning, "challenge_not_exist");
    // This refusal carries ret::kOk and the number of attacks, unlike challengeCancel, which
    // answers the same condition with a warning.
    if (const std::int64_t total = engine::jint(*arena, "total"); total > 0)
        return Reply::fail(ret::kOk, "challenge_attacked").with({{"total", total}});
    const std::string text = c.request.str("team");
    if (!lg::readTeam(player, text, quality)) return Reply::fail(ret::kWarning, "error_para");
    (*arena)["team"] = text;
    // Both copies change together, so getChallenge shows the team that opponents will meet.
    player["arena_teams"]["defence"][colour] = text;
    return Reply::ok();
}

// Saves the attack team for getFightChallenge to return. challengeFight does not read it: it takes
// the team from its own request.
Reply challengeFightTeam(HandlerContext& c) {
    Json& player = begin(c);
    const std::string colour = c.request.str("pvp_type");
    const int quality = lg::qualityOf(colour);
    const std::string text = c.request.str("team");
    if (quality == 0 || !lg::readTeam(player, text, quality)) return Reply::fail(ret::kWarning, "error_para");
    player["arena_teams"]["attack"][colour] = text;
    return Reply::ok();
}

// Finds an opponent's arena, settles the fight through lg::resolve, then books the costs and the
// result. Everything that can refuse stands before the first charge, so a refused attack costs
// neither pvp nor gold.
Reply challengeFight(HandlerContext& c) {
    Json& player = begin(c);
    Json& user = player["user"];
    const std::int64_t self = playerId(player);
    if (engine::jint(user, "pvp") <= 0) return Reply::fail(ret::kWarning, "pvp_not_enough");
    const std::string colour = c.request.str("level_type");
    const int quality = lg::qualityOf(colour);
    if (quality == 0) return Reply::fail(ret::kWarning, "error_para");
    const auto team = lg::readTeam(player, c.request.str("team"), quality);
    if (!team) return Reply::fail(ret::kWarning, "error_para");

    // A positive battle_id names one arena, and pvp_id must then be its owner. Without it the
    // handler picks an opponent itself and pvp_id is ignored.
    const std::int64_t battleId = c.request.integer("battle_id", 0);
    const std::int64_t ownerId = c.request.integer("pvp_id", 0);
    // Ids in "winner" each have a comma in front, as in ",12,112". The search adds a comma behind
    // on both sides, so player 12 looks for ",12," and is not mistaken for 112 in ",112,".
    const std::string beaten = "," + std::to_string(self);
    Json* owner = nullptr;
    Json* arena = nullptr;
    for (Json& p : c.world.doc()["players"]) {
        for (Json& a : p["arenas"]) {
            // Once an arena is chosen the loops run on but skip the rest, so the first match in
            // the order of the world's players wins.
            if (arena || engine::jstr(a, "level_type") != colour || !isLive(c, a)) continue;
            const bool chosen = battleId > 0 ? engine::jint(a, "id") == battleId && playerId(p) == ownerId
                                             : playerId(p) != self &&
                                                   (engine::jstr(a, "winner") + ",").find(beaten + ",") == std::string::npos;
            if (chosen) owner = &p, arena = &a;
        }
    }
    if (!arena) return Reply::fail(ret::kWarning, "challenge_not_exist");
    // The automatic pick leaves out the player's own arenas, so this catches a request that names
    // one by its id. It also keeps the fee from being moved from the player to the same player.
    if (playerId(*owner) == self) return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t fee = engine::jint(*arena, "pay");
    if (engine::jint(user, "gold") < fee) return Reply::fail(ret::kWarning, "not_enough_gold");

    // The defence is read from the arena's own text at the time of the fight, not from the owner's
    // saved teams.
    lg::Fight fight = lg::resolve(c.world, player, *team, *owner, lg::storedTeam(*owner, engine::jstr(*arena, "team")),
                                  healers(c), kSweepers);
    // One pvp point and the fee are charged whatever the outcome, and the fee goes to the arena's
    // owner. With `pay` 20000 the attacker loses 20000 gold and the owner gains it.
    addTo(user, "pvp", -1);
    addTo(user, "gold", -fee);
    addTo((*owner)["user"], "gold", fee);
    addTo(*arena, "total", 1);
    // Entering the player in "winner" keeps this arena out of that player's later automatic picks;
    // after a defeat it can come up again. `lose` counts the defence's defeats, `total` all its
    // fights.
    if (fight.attackerWins) {
        (*arena)["winner"] = engine::jstr(*arena, "winner") + beaten;
        addTo(*arena, "lose", 1);
    }
    // The history belongs to the arena, seen from the attacker's side: user_id and name are the
    // attacker's, and result 1 means the defence was beaten.
    lg::listOf(*arena, "history")
        .push_back(Json{{"id", c.world.nextId("arena_event")},
                        {"user_id", self},
                        {"name", nameOf(player)},
                        {"challenge_id", engine::jint(*arena, "id")},
                        {"gold", fee},
                        {"result", fight.attackerWins ? 1 : 0},
                        {"status", 0},
                        {"created", lg::dateText(now(c))}});
    // Won or lost, the player has fought in the arena.
    completeTask(player, "newbie_challenge_join");
    return Reply::ok(fight.answer);
}

// The player's live arena of the colour, not yet attacked, taken down: the pool comes back less
// the share of challenge.cancel, and the colour's defence team goes with it.
Reply challengeCancel(HandlerContext& c) {
    Json& player = begin(c);
    const std::string colour = c.request.str("pvp_type");
    if (lg::qualityOf(colour) == 0) return Reply::fail(ret::kWarning, "error_para");
    Json* arena = liveArena(c, player, colour);
    if (!arena) return Reply::fail(ret::kWarning, "challenge_not_exist");
    // An attacked arena has to run its time, so a pool that others have paid to fight for cannot
    // be withdrawn.
    if (engine::jint(*arena, "total") > 0) return Reply::fail(ret::kWarning, "challenge_attacked");
    const std::int64_t pool = engine::jint(*arena, "gold");
    const double rate = engine::jnum(settings(c, "challenge"), "cancel");
    // The share kept is cut toward zero, so a fraction falls to the player: a pool of 1001 at a
    // rate of 0.25 keeps 250 and returns 751. The creation share paid in challengeNew is not part
    // of the pool and is not returned.
    const std::int64_t refund = pool - static_cast<std::int64_t>(static_cast<double>(pool) * rate);
    addTo(player["user"], "gold", refund);
    // The id is copied first because remove_if moves elements about in the array `arena` points
    // into.
    const std::int64_t id = engine::jint(*arena, "id");
    Json& arenas = player["arenas"];
    arenas.erase(std::remove_if(arenas.begin(), arenas.end(), [&](const Json& a) { return engine::jint(a, "id") == id; }),
                 arenas.end());
    player["arena_teams"]["defence"].erase(colour);
    return Reply::ok();
}

// ---- society league

// The live relations; ended ones are dropped.
Json& relations(HandlerContext& c) {
    // Every reading of the relations goes through here, so ended ones disappear when next looked
    // at, without a timer. The call may erase elements: the returned list stays usable, but
    // iterators and references to single relations from before it do not.
    Json& list = leagueOf(c)["relations"];
    const std::int64_t hours = engine::jint(settings(c, "society"), "slave_intertime");
    const std::int64_t today = now(c);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Json& r) {
                                  // A relation ends at the exact moment its hours are full: with
                                  // slave_intertime 24, one made at 10:00:00 is dropped from
                                  // 10:00:00 the next day. One without a date passes this test and
                                  // is dated below, so its hours run from now.
                                  const auto made = lg::parseDate(engine::jstr(r, "created"));
                                  return made && today >= *made + hours * kHour;
                              }),
               list.end());
    const std::string stamp = lg::dateText(today);
    for (Json& r : list)
        if (!engine::jset(r, "created")) r["created"] = stamp;
    return list;
}

// Ended relations are dropped first, then those the predicate picks. Nobody is told: callers write
// any events themselves.
void dropRelations(HandlerContext& c, const std::function<bool(const Json&)>& ends) {
    Json& list = relations(c);
    list.erase(std::remove_if(list.begin(), list.end(), ends), list.end());
}

// An event of the log: its object written with single quotes, as the game reads it.
void addEvent(HandlerContext& c, Json& player, std::string_view code, const std::string& userName,
              std::optional<std::pair<std::int64_t, std::int64_t>> scores = std::nullopt) {
    // The scores are added for a won slave alone: first the points gained, then the winner's new
    // total. Events without them carry just the code and the name, which may be empty.
    Json event{{"event", code}, {"user_name", userName}};
    if (scores) {
        event["score"] = scores->first;
        event["society_score"] = scores->second;
    }
    std::string text = engine::toJsonText(event);
    std::replace(text.begin(), text.end(), '"', '\'');
    lg::listOf(player, "society_events")
        .push_back(Json{{"id", c.world.nextId("society_event")}, {"created", lg::dateText(now(c))}, {"event", text}});
}

// The ranking made anew from the members' scores once its time is up; its time in seconds.
std::int64_t ranking(HandlerContext& c) {
    // Works on players that begin has prepared, since the sort below reads "user" through const
    // pointers. Call it before reading ranks, as societyRank does.
    Json& made = leagueOf(c)["ranking"];
    const std::int64_t seconds = now(c) / 1000;
    // Without a stored time the first call just starts the clock; the ranks stay as the world gave
    // them until rank_time has passed.
    if (!engine::jget(made, "time").is_number()) {
        made["time"] = seconds;
        return seconds;
    }
    // With the time at 1000 and rank_time 3600, calls up to second 4599 return 1000, and the call
    // at 4600 ranks anew.
    if (seconds < engine::jint(made, "time") + engine::jint(settings(c, "society"), "rank_time"))
        return engine::jint(made, "time");
    std::vector<Json*> members;
    for (Json& p : c.world.doc()["players"])
        if (isMember(p)) members.push_back(&p);
    // Highest score first. The stable sort leaves equal scores in the order of the world's
    // players, so a tie gives the same ranks each time.
    std::stable_sort(members.begin(), members.end(), [](const Json* a, const Json* b) {
        return engine::jint((*a)["user"], "society_score") > engine::jint((*b)["user"], "society_score");
    });
    // The old rank moves to society_pre_rank before it is overwritten; in the other order both
    // would show the new one. A member going from third to first ends with 3 and 1. Players
    // outside the league keep what they had.
    for (std::size_t i = 0; i < members.size(); ++i) {
        Json& user = (*members[i])["user"];
        user["society_pre_rank"] = engine::jint(user, "society_rank");
        user["society_rank"] = static_cast<std::int64_t>(i + 1);
    }
    // The next period counts from now, not from the old time plus rank_time, so several periods
    // without a request lead to one new ranking.
    made["time"] = seconds;
    return seconds;
}

Reply societyRank(HandlerContext& c) {
    begin(c);
    // This must run before the rows are built, or they would show the ranks from before a ranking
    // that is due. The rows follow the order of the world's players and carry the rank as a
    // member.
    const std::int64_t time = ranking(c);
    Json rows = Json::array();
    for (const Json& p : c.world.doc()["players"]) {
        if (!isMember(p)) continue;
        const Json& user = p["user"];
        rows.push_back(Json{{"id", playerId(p)},
                            {"name", nameOf(p)},
                            {"society_pre_rank", engine::jint(user, "society_pre_rank")},
                            {"society_rank", engine::jint(user, "society_rank")},
                            {"society_score", engine::jint(user, "society_score")},
                            {"image", lg::headOf(p)},
                            {"level", engine::jint(user, "level")}});
    }
    return Reply::ok({{"item", {{"time", time}, {"item", rows}}}});
}

// Lists the relations the player takes part in, on either side, with the details of the other
// player.
Reply masterSlave(HandlerContext& c) {
    const Json& player = begin(c);
    const std::int64_t self = playerId(player);
    Json item = Json::array();
    for (const Json& r : relations(c)) {
        const std::int64_t master = engine::jint(r, "master"), slave = engine::jint(r, "slave");
        if (master != self && slave != self) continue;
        // The other side is whichever id is not the player's. A relation whose other player is not
        // in the world is left out of the answer but stays stored.
        const Json* other = c.world.player(master == self ? slave : master);
        if (!other) continue;
        const Json& user = (*other)["user"];
        // "relation" says what the other player is to the one asking, while user_id and slave_id
        // keep the fixed roles of master and slave whoever asks.
        item.push_back(Json{{"created", engine::jstr(r, "created")},
                            {"name", nameOf(*other)},
                            {"relation", master == self ? "slave" : "master"},
                            {"id", engine::jint(r, "id")},
                            {"image", lg::headOf(*other)},
                            {"user_id", master},
                            {"slave_id", slave},
                            {"status", engine::jint(r, "status")},
                            {"level", engine::jint(user, "level")},
                            {"society_rank", engine::jint(user, "society_rank")},
                            {"society_score", engine::jint(user, "society_score")}});
    }
    return Reply::ok({{"item", item}});
}

// The log comes in stored order, oldest first as addEvent appends. user_id is the reader's own id,
// not that of the player the event names.
Reply societyEvent(HandlerContext& c) {
    const Json& player = begin(c);
    Json item = Json::array();
    for (const Json& e : player["society_events"])
        item.push_back(Json{{"created", engine::jstr(e, "created")},
                            {"id", engine::jint(e, "id")},
                            {"user_id", playerId(player)},
                            {"event", engine::jstr(e, "event")}});
    return Reply::ok({{"item", item}});
}

Reply societyHistory(HandlerContext& c) {
    const Json& player = begin(c);
    return Reply::ok({{"item", player["society_wins"]}});
}

Reply joinSociety(HandlerContext& c) {
    Json& player = begin(c);
    if (isMember(player)) return Reply::fail(ret::kWarning, "already_join_society");
    Json& user = player["user"];
    // The wait applies to players with a readable exit time; one who has not left before can join
    // at once.
    if (const auto left = lg::parseDate(engine::jstr(user, "society_exittime"))) {
        // Read as a fraction, so parts of an hour work: 0.5 gives a wait of 1,800,000 ms.
        const double hours = engine::jnum(settings(c, "society"), "join_intertime");
        if (now(c) < *left + static_cast<std::int64_t>(hours * kHour)) return Reply::fail(ret::kWarning, "society_join_wait");
    }
    // Joining writes the time and nothing else of the league's members, so score, ranks and team
    // from an earlier membership carry on.
    user["society_jointime"] = lg::dateText(now(c));
    addEvent(c, player, "join_society", "");
    completeTask(player, "newbie_society_join");
    return Reply::ok();
}

Reply exitSociety(HandlerContext& c) {
    Json& player = begin(c);
    if (!isMember(player)) return Reply::fail(ret::kWarning, "no_join_society");
    const std::int64_t self = playerId(player);
    // One text serves the stored exit time and the reply, so the game's countdown and joinSociety
    // start from the same moment.
    const std::string left = lg::dateText(now(c));
    Json& user = player["user"];
    user["society_jointime"] = nullptr;
    user["society_exittime"] = left;
    // Relations end on both sides, as master and as slave, working slaves included, although
    // freeSlave refuses those. The other players get no event.
    dropRelations(c, [&](const Json& r) { return engine::jint(r, "master") == self || engine::jint(r, "slave") == self; });
    addEvent(c, player, "exit_society", "");
    return Reply::ok({{"item", Json::array({Json{{"time", left}}})}});
}

Reply freeSlave(HandlerContext& c) {
    Json& player = begin(c);
    const std::int64_t self = playerId(player);
    const std::int64_t id = c.request.integer("id", -1);
    // Ended relations are gone after this call, so an id whose time has run out is answered with
    // slave_not_exist.
    Json& list = relations(c);
    auto found = std::find_if(list.begin(), list.end(), [&](const Json& r) {
        return engine::jint(r, "id") == id && engine::jint(r, "master") == self;
    });
    if (found == list.end()) return Reply::fail(ret::kWarning, "slave_not_exist");
    if (engine::jint(*found, "status") == 1) return Reply::fail(ret::kWarning, "slave_is_working");
    // The slave is looked up before the erase, as `found` is no longer valid after it. If that
    // player is missing from the world, the relation still goes, but neither side gets an event.
    Json* slave = c.world.player(engine::jint(*found, "slave"));
    list.erase(found);
    if (slave) {
        addEvent(c, player, "free_slave", nameOf(*slave));
        addEvent(c, *slave, "freed_slave", nameOf(player));
    }
    return Reply::ok();
}

// Unlike the arena teams, this one is read without a quality. The saved text serves both ways in
// societyFight: for the player's own attacks and as the defence against others.
Reply societyTeam(HandlerContext& c) {
    Json& player = begin(c);
    const std::string text = c.request.str("team");
    if (!lg::readTeam(player, text)) return Reply::fail(ret::kWarning, "error_para");
    player["user"]["society_team"] = text;
    return Reply::ok();
}

// Settles a league fight in three steps: scores, then the relation between the two, then the
// record and the answer. Either side may win, so the code after the fight works with winner and
// loser, not attacker and target.
Reply societyFight(HandlerContext& c) {
    Json& player = begin(c);
    const std::int64_t self = playerId(player);
    if (!isMember(player)) return Reply::fail(ret::kWarning, "no_join_society");
    if (engine::jint(player["user"], "pvp") <= 0) return Reply::fail(ret::kWarning, "pvp_not_enough");
    const std::int64_t targetId = c.request.integer("pvp_id", 0);
    if (targetId == self) return Reply::fail(ret::kWarning, "error_para");
    Json* target = c.world.player(targetId);
    if (!target || !isMember(*target)) return Reply::fail(ret::kOk, "no_join_society");
    // The saved team is read anew at each fight, because the heroes may have changed since
    // societyTeam accepted it.
    const auto team = lg::readTeam(player, engine::jstr(player["user"], "society_team"));
    if (!team) return Reply::fail(ret::kWarning, "team_is_empty");

    lg::Fight fight = lg::resolve(c.world, player, *team, *target,
                                  lg::storedTeam(*target, engine::jstr((*target)["user"], "society_team")), healers(c),
                                  kSweepers);
    addTo(player["user"], "pvp", -1);
    Json& winner = fight.attackerWins ? player : *target;
    Json& loser = fight.attackerWins ? *target : player;
    const std::int64_t w = playerId(winner), l = playerId(loser);
    const Json& league = leagueOf(c);
    // The loss is a signed number and is added like the gain. With the defaults, a winner at 100
    // goes to 110 and a loser at 50 to 47.
    const std::int64_t gain = engine::jint(league, "win_score", 10);
    const std::int64_t loss = engine::jint(league, "lose_score", -3);
    addTo(winner["user"], "society_score", gain);
    addTo(loser["user"], "society_score", loss);

    // "0" stays in the answer when the fight makes no slave: the winner has just been freed or has
    // no room for another.
    std::string slaveName = "0";
    Json& list = relations(c);
    // A slave who beats the master is freed and no more: this branch makes no relation the other
    // way round, which would take another fight.
    const auto freed = std::find_if(list.begin(), list.end(), [&](const Json& r) {
        return engine::jint(r, "master") == l && engine::jint(r, "slave") == w;
    });
    if (freed != list.end()) {
        list.erase(freed);
        addEvent(c, winner, "relieve_slave", nameOf(loser));
        addEvent(c, loser, "relieve_master", nameOf(winner));
    } else {
        // The loser is left out of the count, so beating one's own slave again renews the relation
        // even with all places taken. With slave_max 2 and two slaves, one of them the loser, held
        // is 1 and the relation is made anew.
        const auto held = std::count_if(list.begin(), list.end(), [&](const Json& r) {
            return engine::jint(r, "master") == w && engine::jint(r, "slave") != l;
        });
        if (held < engine::jint(winner["user"], "slave_max")) {
            // A player has one master at a time: the loser's relations as a slave end, whoever the
            // master was, before the new one is added. Slaves the loser holds are kept, and a
            // former master gets no event.
            dropRelations(c, [&](const Json& r) { return engine::jint(r, "slave") == l; });
            relations(c).push_back(Json{{"id", c.world.nextId("relation")},
                                        {"master", w},
                                        {"slave", l},
                                        {"created", lg::dateText(now(c))},
                                        {"status", 0}});
            // The score is read after the gain was booked above, so the event shows the new total.
            addEvent(c, winner, "slave", nameOf(loser),
                     std::make_pair(gain, engine::jint(winner["user"], "society_score")));
            addEvent(c, loser, "master", nameOf(winner));
            slaveName = nameOf(loser);
        }
    }
    // Wins are recorded for the attacker alone; a target who holds off an attack gets the score
    // but no entry.
    if (fight.attackerWins)
        lg::listOf(player, "society_wins")
            .push_back(Json{{"id", c.world.nextId("society_win")}, {"created", lg::dateText(now(c))}, {"target_id", targetId}});
    // master_addscore is the winner's change and slave_addscore the loser's, also when no relation
    // came of the fight. The outcome has to be set before fight.answer is sent.
    lg::setOutcome(fight, {{"master_addscore", gain}, {"slave_addscore", loss}, {"slave", slaveName}});
    // Won or lost, the player has fought in the league.
    completeTask(player, "newbie_society_battle");
    return Reply::ok(fight.answer);
}

// Building this object during static initialization hands over the routes, so no other code here
// has to call it. All of them ask for Access::Player, which begin depends on when it dereferences
// the signed-in player; a route with less would break that.
const HandlerRegistrar leagueHandlers([](HandlerRegistry& r) {
    r.add({"pvp", "challenge_my", ""}, Method::Get, Access::Player, challengeMy);
    r.add({"pvp", "challenge_list", ""}, Method::Get, Access::Player, challengeList);
    r.add({"pvp", "challenge_history", ""}, Method::Get, Access::Player, challengeHistory);
    r.add({"pvp", "get_challenge", ""}, Method::Get, Access::Player, getChallenge);
    r.add({"pvp", "get_fight_challenge", ""}, Method::Get, Access::Player, getFightChallenge);
    r.add({"pvp", "challenge_new", ""}, Method::Get, Access::Player, challengeNew);
    r.add({"pvp", "challenge_team", ""}, Method::Get, Access::Player, challengeTeam);
    r.add({"pvp", "challenge_fight_team", ""}, Method::Get, Access::Player, challengeFightTeam);
    r.add({"battle", "challenge", "pvp"}, Method::Get, Access::Player, challengeFight);
    r.add({"pvp", "challenge_cancel", ""}, Method::Get, Access::Player, challengeCancel);
    r.add({"pvp", "society_rank", ""}, Method::Get, Access::Player, societyRank);
    r.add({"pvp", "master_slave", ""}, Method::Get, Access::Player, masterSlave);
    r.add({"pvp", "society_event", ""}, Method::Get, Access::Player, societyEvent);
    r.add({"pvp", "get_society_history", ""}, Method::Get, Access::Player, societyHistory);
    r.add({"pvp", "join_society", ""}, Method::Get, Access::Player, joinSociety);
    r.add({"pvp", "exit_society", ""}, Method::Get, Access::Player, exitSociety);
    r.add({"pvp", "free_slave", ""}, Method::Get, Access::Player, freeSlave);
    r.add({"pvp", "society_team", ""}, Method::Get, Access::Player, societyTeam);
    r.add({"battle", "society", "pvp"}, Method::Get, Access::Player, societyFight);
});

}  // namespace

}  // namespace testserver
