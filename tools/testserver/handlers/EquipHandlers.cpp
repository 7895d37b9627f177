// Selling and strengthening equipment. Both work on the player's "equip" rows ({"id", "code",
// "count"}, see PlayerItemHandlers.cpp) and price from the server's own equipment table (the
// embedded table, or `tables.equip` of the world); a kind whose count falls to 0 keeps its row.
//
//   user/sale_equip    code "Bar:2;Sword:1": the pieces leave the bag and their table `sale` is
//                      paid in gold; {"ret":0,"gold":N}.
//   user/enhance_equip code, count (the pieces spent, main piece included: 2 to 6): copies x `cost`
//                      gold is paid; with chance copies x `p` the pieces become one of `target_code`,
//                      {"ret":0,"id":"<id of its row>","code":target,"count":n}; otherwise the copies
//                      are lost and the main piece stays, {"ret":0,"id":"0","code":code,"count":n}.
//
//   user/compose_equip code: one composition from the player's fragments of the item ("equip_material"
//                      rows {"id", "code", "cost", "count", "total"}): `total` fragments and `cost` gold
//                      are spent, a fragment row with none left goes, and the bag gains one piece
//                      (a new row when it held none); {"ret":0,"id":"<id of its bag row>"}.
//
// The strengthening's roll comes from the world's "enhance_roll": {"seed": N}, a generator whose
// state is kept there; a number "fixed" (0 <= fixed < 1) in it is the roll of every strengthening
// instead, so that a test decides the verdict.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

constexpr int kMaxPieces = 6;        // the main piece and at most five copies
constexpr int kEquipMaxLevel = 4;    // this quality and above is not strengthened
constexpr int kTreasure = 6;

Json& bag(HandlerContext& c) {
    Json& player = *c.player();
    if (!player["equip"].is_array()) player["equip"] = Json::array();
    return player["equip"];
}

Json* rowOf(Json& rows, std::string_view code) {
    for (Json& row : rows)
        if (engine::jstr(row, "code") == code) return &row;
    return nullptr;
}

// The table record of the code; null when the table has none.
std::optional<Json> recordOf(HandlerContext& c, std::string_view code) {
    for (const Json& row : tableRows(c, "equip", "data/equip.xml"))
        if (engine::jstr(row, "code") == code) return row;
    return std::nullopt;
}

std::int64_t gold(HandlerContext& c) {
    return engine::jint(engine::jget(*c.player(), "user"), "gold");
}

void setGold(HandlerContext& c, std::int64_t value) {
    (*c.player())["user"]["gold"] = value;
}

// "A:2;B:1" as pieces per code, codes in order of their first pair; nothing for a text that is not
// such pairs with whole counts of 1 or more.
std::optional<std::vector<std::pair<std::string, std::int64_t>>> parsePairs(std::string_view text) {
    std::vector<std::pair<std::string, std::int64_t>> pairs;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view pair = text.substr(0, end);
        const size_t colon = pair.find(':');
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        const std::string code(pair.substr(0, colon));
        const std::string_view digits = pair.substr(colon + 1);
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::nullopt;
        const std::int64_t n = std::stoll(std::string(digits));
        if (n < 1) return std::nullopt;
        auto same = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == code; });
        if (same == pairs.end())
            pairs.emplace_back(code, n);
        else
            same->second += n;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        if (text.empty()) return std::nullopt;
    }
    if (pairs.empty()) return std::nullopt;
    return pairs;
}

Reply saleEquip(HandlerContext& c) {
    const auto pairs = parsePairs(c.request.str("code"));
    if (!pairs) return Reply::fail(ret::kWarning, "error_para");
    Json& rows = bag(c);
    std::int64_t earned = 0;
    // Everything is checked before anything changes.
    for (const auto& [code, n] : *pairs) {
        const Json* row = rowOf(rows, code);
        if (!row || engine::jint(*row, "count") < n) return Reply::fail(ret::kWarning, "not_enough_equip");
        const auto record = recordOf(c, code);
        if (!record) return Reply::fail(ret::kWarning, "no_asset");
        earned += engine::jint(*record, "sale") * n;
    }
    for (const auto& [code, n] : *pairs) {
        Json& row = *rowOf(rows, code);
        row["count"] = engine::jint(row, "count") - n;
    }
    setGold(c, gold(c) + earned);
    return Reply::ok({{"gold", earned}});
}

// The next roll in [0, 1).
double roll(HandlerContext& c) {
    Json& world = c.world.doc();
    if (!world["enhance_roll"].is_object()) world["enhance_roll"] = Json::object();
    Json& state = world["enhance_roll"];
    if (engine::jset(state, "fixed")) return engine::jnum(state, "fixed");
    std::uint64_t seed = static_cast<std::uint64_t>(engine::jint(state, "seed", 1));
    seed = (seed * 6364136223846793005ULL + 1442695040888963407ULL) & 0x7fffffffffffULL;
    state["seed"] = static_cast<std::int64_t>(seed);
    return static_cast<double>((seed >> 15) & 0xffffff) / static_cast<double>(1 << 24);
}

std::int64_t nextRowId(const Json& rows) {
    std::int64_t largest = 0;
    for (const Json& row : rows) largest = std::max(largest, engine::jint(row, "id"));
    return largest + 1;
}

Reply enhanceEquip(HandlerContext& c) {
    const std::string code = c.request.str("code");
    const std::int64_t pieces = c.request.integer("count", -1);
    if (code.empty() || pieces < 2 || pieces > kMaxPieces) return Reply::fail(ret::kWarning, "error_para");
    Json& rows = bag(c);
    Json* main = rowOf(rows, code);
    if (!main || engine::jint(*main, "count") < pieces) return Reply::fail(ret::kWarning, "not_enough_equip");
    const auto record = recordOf(c, code);
    if (!record) return Reply::fail(ret::kWarning, "no_asset");
    const std::string target = engine::jstr(*record, "target_code");
    if (engine::jint(*record, "level_type") >= kEquipMaxLevel || engine::jint(*record, "equip_type") == kTreasure ||
        target.empty() || !recordOf(c, target))
        return Reply::fail(ret::kWarning, "is_equip_highest");
    const std::int64_t copies = pieces - 1;
    const std::int64_t cost = copies * engine::jint(*record, "cost");
    if (gold(c) < cost) return Reply::fail(ret::kWarning, "not_enough_gold");

    const bool success = roll(c) < static_cast<double>(copies) * engine::jnum(*record, "p");
    setGold(c, gold(c) - cost);
    if (!success) {
        (*main)["count"] = engine::jint(*main, "count") - copies;
        return Reply::ok({{"id", "0"}, {"code", code}, {"count", engine::jint(*main, "count")}});
    }
    (*main)["count"] = engine::jint(*main, "count") - pieces;
    Json* made = rowOf(rows, target);
    if (made) {
        (*made)["count"] = engine::jint(*made, "count") + 1;
    } else {
        rows.push_back({{"id", nextRowId(rows)}, {"code", target}, {"count", 1}});
        made = &rows.back();
    }
    return Reply::ok({{"id", std::to_string(engine::jint(*made, "id"))},
                      {"code", target},
                      {"count", engine::jint(*made, "count")}});
}

Reply composeEquip(HandlerContext& c) {
    const std::string code = c.request.str("code");
    if (code.empty()) return Reply::fail(ret::kWarning, "error_para");
    Json& player = *c.player();
    if (!player["equip_material"].is_array()) player["equip_material"] = Json::array();
    Json& fragments = player["equip_material"];
    Json* fragment = rowOf(fragments, code);
    if (!fragment) return Reply::fail(ret::kWarning, "not_enough_material");
    const std::int64_t total = engine::jint(*fragment, "total");
    const std::int64_t held = engine::jint(*fragment, "count");
    if (total < 1 || held < total) return Reply::fail(ret::kWarning, "not_enough_material");
    if (!recordOf(c, code)) return Reply::fail(ret::kWarning, "no_asset");
    const std::int64_t cost = std::max<std::int64_t>(0, engine::jint(*fragment, "cost"));
    if (gold(c) < cost) return Reply::fail(ret::kWarning, "not_enough_gold");

    setGold(c, gold(c) - cost);
    if (held - total > 0) {
        (*fragment)["count"] = held - total;
    } else {
        for (auto it = fragments.begin(); it != fragments.end(); ++it) {
            if (&*it == fragment) {
                fragments.erase(it);
                break;
            }
        }
    }
    Json& rows = bag(c);
    Json* made = rowOf(rows, code);
    if (made) {
        (*made)["count"] = engine::jint(*made, "count") + 1;
    } else {
        rows.push_back({{"id", nextRowId(rows)}, {"code", code}, {"count", 1}});
        made = &rows.back();
    }
    completeTask(player, "newbie_compose_equip");
    return Reply::ok({{"id", std::to_string(engine::jint(*made, "id"))}});
}

const HandlerRegistrar equipHandlers([](HandlerRegistry& r) {
    r.add({"user", "sale_equip", ""}, Method::Get, Access::Player, saleEquip);
    r.add({"user", "enhance_equip", ""}, Method::Get, Access::Player, enhanceEquip);
    r.add({"user", "compose_equip", ""}, Method::Get, Access::Player, composeEquip);
});

}  // namespace

}  // namespace testserver
