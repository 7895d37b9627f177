// What a won mission battle pays: the gold its step records carried (bounded by what its kills can
// drop), and the money, treasures, fragments and drops it names when its mission's tables could
// have given them. The tables are read as the client reads them, from the server's own answers.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace servertest;
using engine::Json;

namespace {

// Drives one battle through its three requests: start, process for each step record, and result
// for the win. The readers below take the player or world record as it stands, so the cases
// compare snapshots from before and after a request.
class BattleLoot : public SignedInHandlers {
protected:
    Answer pve(const std::string& action, const testserver::Params& extra) {
        return client.getSigned("battle", with(with(common(action, token), {{"type", "pve"}}), extra), key);
    }
    Answer start(const std::string& code, const std::string& type) {
        return pve("start", {{"code", code}, {"mission_type", type}, {"level", type}, {"vit", ""}});
    }
    // The action id is the record's identity: sending the same id again is a resend, while a new
    // id is a further step. The record travels as JSON text inside one request parameter.
    Answer process(std::int64_t actionId, std::int64_t gold, std::int64_t revivePrice = 0) {
        const Json record = {{"gridrow", 0}, {"gold", gold}, {"soul", 0}, {"resume_gold", revivePrice}, {"step", 1},
                             {"hero_resume", 0}, {"action_id", actionId}, {"item", Json::array()}};
        return pve("process", {{"battle_id", "0"}, {"data", engine::toJsonText(record)}});
    }
    // The statistics are the client's claim of what the battle brought, and the battle is always
    // reported as won.
    Answer result(const std::string& id, const Json& statistics) {
        return pve("result", {{"battle_id", id}, {"winner", "1"}, {"data", engine::toJsonText(statistics)}});
    }
    // Returns a copy of the answer's rows, so they outlive the temporary answer they come from.
    Json rowsOf(const std::string& path, const std::string& action, const testserver::Params& extra) {
        return engine::jget(client.getSigned(path, with(common(action, token), extra), key).json, "item");
    }
    std::int64_t userField(const char* field) { return engine::jint(engine::jget(player(), "user"), field); }
    static std::int64_t userOf(const Json& p, const char* field) { return engine::jint(engine::jget(p, "user"), field); }
    static std::int64_t warehouseOf(const Json& p, const std::string& kind) { return engine::jint(engine::jget(p, "warehouse"), kind); }
    // How many of the code the player's list holds; without a code, of every code.
    static std::int64_t heldIn(const Json& p, const char* list, const std::string& code = "") {
        std::int64_t n = 0;
        for (const Json& row : engine::jlist(p, list))
            if (code.empty() || engine::jstr(row, "code") == code) n += engine::jint(row, "count");
        return n;
    }
};

// A table column as a list: the text it holds, written with single quotes at times.
Json lootColumn(const Json& mission, const std::string& column) {
    // The text is parsed as it stands first, and quotes are swapped only when that fails, so an
    // apostrophe inside a properly quoted string stays intact. Text that is no list either way
    // gives an empty list, which means no drops.
    std::string text = engine::jstr(mission, column);
    auto parsed = engine::parseJson(text);
    if (!parsed) {
        std::replace(text.begin(), text.end(), '\'', '"');
        parsed = engine::parseJson(text);
    }
    return parsed && parsed->is_array() ? *parsed : Json::array();
}

// The symbols of a layout's cells, six a row.
std::vector<std::string> lootSymbols(const std::string& layout) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < layout.size()) {
        size_t end = layout.find('\n', start);
        if (end == std::string::npos) end = layout.size();
        std::string row = layout.substr(start, end - start);
        start = end + 1;
        // Blanks and carriage returns go before the cells are counted, since each would otherwise
        // take up one of the six columns.
        row.erase(std::remove_if(row.begin(), row.end(), [](char ch) { return ch == ' ' || ch == '\r'; }), row.end());
        int column = 0;
        // An empty cell uses up a column just as a symbol does, and whatever follows the sixth
        // cell of a row is ignored.
        for (size_t i = 0; i < row.size() && column < 6; ++column) {
            const unsigned char lead = static_cast<unsigned char>(row[i]);
            // A symbol is one UTF-8 character, whose length follows from its first byte: 军 starts
            // with 0xE5, so it takes three bytes. Stepping byte by byte would split it and match
            // no monster.
            const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (row.substr(i, n) != ".") out.push_back(row.substr(i, n));
            i += n;
        }
    }
    return out;
}

// The same keys name a treasure in the claimed statistics, in the paid items and in the player's
// warehouse, so one loop can compare all three.
constexpr const char* kTreasureKeys[] = {"phoenix1", "phoenix2", "phoenix3", "peento1", "peento2", "peento3", "sapodilla"};

// The best a battle of the mission can bring: each kill's first piece of its table (a treasure while
// fewer than eight have dropped, a fragment, an item), else its largest money; and the most gold.
struct BestWin {
    // A kill brings either a piece or money in the statistics. If its table holds a piece and 1
    // money, it adds 1 to pieces and 1 to mostMoney but nothing to money.
    Json statistics = Json::object();
    std::int64_t gold = 0, money = 0, pieces = 0;
    std::int64_t mostMoney = 0;  // every kill's largest money
};

// Walks the layout symbol by symbol, finds each one's kind and picks from the matching drop table.
// Normal and activity missions read the columns without a suffix, elite and hero missions their
// own. The result is both the claim to send and the totals to expect.
BestWin bestWin(const Json& mission, const std::string& type, const std::map<std::string, std::string>& kindOf,
                const std::set<std::string>& items) {
    const std::string suffix = type == "elite" ? "_elite" : type == "hero" ? "_hero" : "";
    const Json ordinary = lootColumn(mission, "random_drops" + suffix);
    const Json bossTable = lootColumn(mission, "drops" + suffix);
    // The boss's rows sit one level deeper than the ordinary ones, in the value list of the
    // column's first entry.
    const Json boss = bossTable.empty() ? Json::array() : engine::jlist(bossTable[0], "value");
    BestWin best;
    Json& s = best.statistics;
    for (const char* key : kTreasureKeys) s[key] = 0;
    s["m_hero"] = Json::array();
    s["drop"] = Json::array();
    std::string equipFragments;
    std::int64_t treasures = 0;
    for (const std::string& symbol : lootSymbols(engine::jstr(mission, "layout"))) {
        const auto kind = kindOf.find(symbol);
        // A symbol that is no monster's short name drops nothing.
        if (kind == kindOf.end()) continue;
        const bool barrier = kind->second == "barrier";
        const Json& rows = kind->second == "boss" ? boss : ordinary;
        std::int64_t gold = 0, money = 0;
        bool taken = false;
        for (const Json& row : engine::asList(rows)) {
            const std::string code = engine::jstr(row, "code");
            const double value = engine::jnum(row, "value");
            // A gold drop can reach a tenth above its table value, rounded down: 25 gives at most
            // floor(27.5) = 27.
            if (code == "gold") gold = std::max(gold, static_cast<std::int64_t>(std::floor(value * 1.1)));
            if (code == "money" && !barrier) money = std::max(money, static_cast<std::int64_t>(value));
            // This stands after the gold and money lines so that rows behind the chosen piece
            // still count towards the two maxima.
            if (taken) continue;
            std::string key = code;
            // Table codes may start with a capital where the treasure keys do not.
            if (!key.empty()) key[0] = static_cast<char>(std::tolower(key[0]));
            // "Sapodilla" with a capital is the monster.
            const bool treasure = std::find(std::begin(kTreasureKeys), std::end(kTreasureKeys), key) != std::end(kTreasureKeys) &&
                                  code != "Sapodilla";
            if (treasure) {
                // The limit of eight holds for the whole battle, not for one kill. A treasure
                // passed over here leaves taken false, so a later row of the same table can still
                // give the kill its piece.
                if (barrier || treasures >= 8) continue;
                s[key] = engine::jint(s, key) + 1;
                ++treasures;
            } else if (code == "r_m_hero") {
                // This code stands for a fragment of any hero, so a fixed one is claimed. It has
                // to be tested before the r_m_ prefix below, which would turn it into a hero
                // called "hero".
                s["m_hero"].push_back({{"code", "SonGoku"}});
            } else if (code.rfind("r_m_", 0) == 0 || code.rfind("h_m_", 0) == 0) {
                s["m_hero"].push_back({{"code", code.substr(4)}});
            } else if (code.rfind("e_m_", 0) == 0) {
                // Equipment fragments are claimed as one comma-separated text, where hero
                // fragments are a list of objects.
                equipFragments += (equipFragments.empty() ? "" : ",") + code.substr(4);
            } else if (items.count(code)) {
                s["drop"].push_back({{"code", code}});
            } else {
                // Gold, money and unknown codes are no pieces, so the search goes on with the next
                // row.
                continue;
            }
            taken = true;
            ++best.pieces;
        }
        best.gold += gold;
        best.mostMoney += money;
        if (!taken) best.money += money;
    }
    s["m_equip"] = equipFragments;
    s["money"] = best.money;
    s["gold"] = best.gold;
    s["soul"] = 0;
    s["hero_resume"] = 0;
    s["step"] = 1;
    return best;
}

}  // namespace

TEST_F(BattleLoot, EveryMissionWonAtItsBestPaysWhatItsTablesGiveAndAnswersWhatWasPaid) {
    std::map<std::string, std::string> kindOf;
    const Json monsters = rowsOf("system", "", {{"type", "monster"}});
    // When two monsters share a short name, emplace keeps the first one's type.
    for (const Json& row : engine::asList(monsters))
        if (!engine::jstr(row, "short").empty()) kindOf.emplace(engine::jstr(row, "short"), engine::jstr(row, "type"));
    std::set<std::string> items;
    const Json pieces = rowsOf("system", "", {{"type", "equip"}});
    for (const Json& row : engine::asList(pieces)) items.insert(engine::jstr(row, "code"));
    {
        const Answer vit = client.getSigned("system", with(common("", token), {{"type", "vit"}}), key);
        // The rows are members of the answer itself, next to plain values such as ret, which the
        // object test leaves out.
        for (const auto& [id, row] : vit.json.items())
            if (row.is_object()) items.insert(engine::jstr(row, "code"));
    }
    const double starGold = engine::jnum(engine::jget(engine::jget(server.world(), "settings"), "star"), "gold5");
    const Json normal = rowsOf("battle", "info", {{"type", "pve"}, {"level", "normal"}, {"mission_type", "normal"}});
    const Json activity = rowsOf("battle", "info", {{"type", "pve"}, {"level", "normal"}, {"mission_type", "activity"}});
    ASSERT_EQ(normal.size(), 50u);
    ASSERT_EQ(activity.size(), 12u);

    std::int64_t actionId = 1000, piecesPaid = 0;
    // Plays one mission from start to win: the full gold is reported, one claim too many is
    // refused, and then the best claim is paid and compared with the player's holdings.
    const auto play = [&](const Json& mission, const std::string& type) {
        const std::string code = engine::jstr(mission, "code");
        SCOPED_TRACE(type + " " + code);
        const BestWin best = bestWin(mission, type, kindOf, items);
        ASSERT_EQ(start(code, type).ret(), 0);
        // Taken after the start, so anything the start itself changes stays out of the differences
        // below.
        const Json before = player();
        if (best.gold > 0) {
            ASSERT_EQ(process(++actionId, best.gold).ret(), 0);
            EXPECT_EQ(process(actionId, best.gold).ret(), 0) << "its resend is answered, not counted";
        }
        // Not a piece of gold more than the kills can drop.
        EXPECT_EQ(process(++actionId, 1).ret(), 110);

        // One more piece of money than the tables give is refused, and the battle stays.
        Json greedy = best.statistics;
        // The bound is mostMoney because best.money leaves out kills that gave a piece, and the
        // server may allow their money.
        greedy["money"] = best.mostMoney + 1;
        EXPECT_EQ(result(engine::jstr(mission, "id"), greedy).ret(), 110);
        EXPECT_TRUE(engine::jget(player(), "battle").is_object());

        // The client names an activity mission by its row id.
        const Answer won = result(engine::jstr(mission, "id"), best.statistics);
        ASSERT_EQ(won.ret(), 0) << won.body << " " << best.statistics.dump();
        const Json& over = engine::jget(won.json, "gameover");
        ASSERT_EQ(engine::jint(over, "star_count"), 5);
        const Json& paid = engine::jget(over, "items");
        const Json after = player();
        const std::int64_t tableGold = engine::jint(mission, "gold");
        EXPECT_EQ(engine::jint(paid, "gold"), tableGold + best.gold);
        // The star bonus is reckoned on the mission's table gold alone, not on the gold the kills
        // dropped, and its fraction is cut off.
        EXPECT_EQ(userOf(after, "gold") - userOf(before, "gold"),
                  engine::jint(paid, "gold") + static_cast<std::int64_t>(starGold * static_cast<double>(tableGold)));
        EXPECT_EQ(engine::jint(paid, "money"), best.money);
        EXPECT_EQ(userOf(after, "money") - userOf(before, "money"), best.money);
        EXPECT_EQ(userOf(after, "exp") - userOf(before, "exp"), engine::jint(paid, "exp"));
        for (const char* t : kTreasureKeys) {
            EXPECT_EQ(engine::jint(paid, t), engine::jint(best.statistics, t)) << t;
            EXPECT_EQ(warehouseOf(after, t) - warehouseOf(before, t), engine::jint(paid, t)) << t;
        }
        const Json& drops = engine::jget(paid, "drop");
        ASSERT_EQ(drops.size(), engine::jlist(best.statistics, "drop").size());
        // The same item can drop more than once and may land in either of two lists, so the growth
        // of both together has to equal its count.
        std::map<std::string, std::int64_t> dropped;
        for (const Json& d : drops) ++dropped[engine::jstr(d, "code")];
        for (const auto& [dropCode, n] : dropped)
            EXPECT_EQ(heldIn(after, "vit", dropCode) - heldIn(before, "vit", dropCode) + heldIn(after, "equip", dropCode) -
                          heldIn(before, "equip", dropCode),
                      n)
                << dropCode;
        EXPECT_EQ(heldIn(after, "hero_material") - heldIn(before, "hero_material"),
                  static_cast<std::int64_t>(engine::jlist(paid, "material").size()));
        EXPECT_EQ(engine::jget(paid, "material"), engine::jget(best.statistics, "m_hero"));
        EXPECT_EQ(engine::jstr(paid, "equip_material"), engine::jstr(best.statistics, "m_equip"));
        const std::string fragments = engine::jstr(best.statistics, "m_equip");
        // The fragments are counted by their commas: two codes have one comma, hence the added 1,
        // and an empty text means none.
        EXPECT_EQ(heldIn(after, "equip_material") - heldIn(before, "equip_material"),
                  fragments.empty() ? 0 : static_cast<std::int64_t>(std::count(fragments.begin(), fragments.end(), ',')) + 1);
        piecesPaid += best.pieces;
    };
    // Fifty missions in three types and twelve activities make 162 battles in one session, so the
    // action ids run on from battle to battle.
    for (const Json& mission : normal)
        for (const char* type : {"normal", "elite", "hero"}) play(mission, type);
    for (const Json& mission : activity) play(mission, "activity");
    // Without this, tables read as empty would let every comparison above pass on zeros.
    EXPECT_GT(piecesPaid, 100) << "the tables drop pieces";
}

TEST_F(BattleLoot, GoldIsWhatTheRecordsCarriedAndTheRevivePriceIsTakenOnce) {
    ASSERT_EQ(start("5", "normal").ret(), 0);
    const std::int64_t gold = userField("gold");
    // The revive price leaves the purse at once, while the record's 20 gold is only followed and
    // paid with the win.
    ASSERT_EQ(process(1000, 20, 300).ret(), 0);
    EXPECT_EQ(userField("gold"), gold - 300);
    // The resend of that record is neither counted nor charged again.
    ASSERT_EQ(process(1000, 20, 300).ret(), 0);
    EXPECT_EQ(userField("gold"), gold - 300);
    // A price beyond the purse is refused, and nothing of the record is kept.
    const Json kept = player();
    // The price is the purse from before the first revive, which is 300 more than the player holds
    // now.
    const Answer poor = process(1001, 0, gold);
    EXPECT_EQ(poor.ret(), 110);
    EXPECT_EQ(poor.msg(), "not_enough_gold");
    EXPECT_EQ(player(), kept);

    // The next record was lost on the way: the win names 50 gold, the server followed 20.
    const Answer won = result("5", {{"gold", 50}, {"money", 0}, {"hero_resume", 1}, {"step", 10}});
    ASSERT_EQ(won.ret(), 0) << won.body;
    const Json& over = engine::jget(won.json, "gameover");
    EXPECT_EQ(engine::jint(engine::jget(over, "items"), "gold"), 200 + 20);
    const double bonus = engine::jnum(engine::jget(engine::jget(server.world(), "settings"), "star"),
                                      "gold" + std::to_string(engine::jint(over, "star_count")));
    // With a bonus of 1.5, for example, the purse would end at -300 + 220 + 300 = 220 above where
    // it began.
    EXPECT_EQ(userField("gold"), gold - 300 + 220 + static_cast<std::int64_t>(bonus * 200));
}

TEST_F(BattleLoot, AClaimBeyondTheMissionsTablesIsRefusedAndTheBattleStays) {
    ASSERT_EQ(start("5", "normal").ret(), 0);
    // Mission 5: seven ordinary kills (at most 1 money each, its ordinary table drops no piece),
    // a barrier and the boss 军 (an Eyebrow, an Ironsword fragment or a TangMonk fragment).
    const struct {
        const char* what;
        Json statistics;
    } greedy[] = {
        {"a billion money", {{"money", 1000000000}}},
        {"money past seven kills", {{"money", 8}}},
        {"a treasure no table holds", {{"sapodilla", 1}}},
        {"two Eyebrows from one boss", {{"drop", Json::array({{{"code", "Eyebrow"}}, {{"code", "Eyebrow"}}})}}},
        {"the boss's item and fragment at once", {{"drop", Json::array({{{"code", "Eyebrow"}}})}, {"m_equip", "Ironsword"}}},
        {"an item another mission drops", {{"drop", Json::array({{{"code", "Bodhi"}}})}}},
        {"a fragment of another hero", {{"m_hero", Json::array({{{"code", "SonGoku"}}})}}},
    };
    const Json before = player();
    // Since each refusal must leave the whole player record unchanged, all the claims can be tried
    // against one and the same battle.
    for (const auto& g : greedy) {
        const Answer a = result("5", g.statistics);
        EXPECT_EQ(a.ret(), 110) << g.what << " " << a.body;
        EXPECT_EQ(a.msg(), "error_para") << g.what;
        EXPECT_EQ(player(), before) << g.what;
    }
    // This claim sits exactly on the limit: 1 money from each of the seven ordinary kills and one
    // piece from the boss.
    const Answer fair = result("5", {{"money", 7}, {"drop", Json::array({{{"code", "Eyebrow"}}})}});
    ASSERT_EQ(fair.ret(), 0) << fair.body;
    EXPECT_EQ(engine::jint(engine::jget(engine::jget(fair.json, "gameover"), "items"), "money"), 7);
}

TEST_F(BattleLoot, AHuntedItemAndAnyHerosFragmentComeFromTheirBoss) {
    // No table of activity mission 10 holds an Agate: its boss drops one on a hunt for it alone.
    ASSERT_EQ(pve("start", {{"code", "10"}, {"mission_type", "activity"}, {"level", "normal"}, {"vit", ""}}).ret(), 0);
    EXPECT_EQ(result("10", {{"drop", Json::array({{{"code", "Agate"}}})}}).ret(), 110);
    // Only the hunted item differs from the first start, so it alone makes the same claim
    // acceptable.
    ASSERT_EQ(pve("start", {{"code", "10"}, {"mission_type", "activity"}, {"level", "normal"}, {"vit", "Agate"}}).ret(), 0);
    const Answer hunt = result("10", {{"drop", Json::array({{{"code", "Agate"}}})}});
    EXPECT_EQ(hunt.ret(), 0) << hunt.body;
    // Hero mission 5's boss drops a fragment of any hero.
    ASSERT_EQ(start("5", "hero").ret(), 0);
    const Answer any = result("5", {{"m_hero", Json::array({{{"code", "Erlang"}}})}});
    EXPECT_EQ(any.ret(), 0) << any.body;
    EXPECT_EQ(engine::jget(engine::jget(engine::jget(any.json, "gameover"), "items"), "material"),
              Json::array({{{"code", "Erlang"}}}));
}
