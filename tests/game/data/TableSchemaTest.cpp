// The game's own data tables, checked against the constants, the unit factories and each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "engine/Utf8.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "utils/ResetRegistry.h"
#include "utils/TableRows.h"
#include "engine/Json.h"
#include "testserver/TestServer.h"

#include <fstream>
#include <sstream>

namespace {

using engine::Json;

// These tables must be listed, parse and hold at least one row. A file that is listed but not
// named here may be empty, so a new table gets the strict check only once it is added.
const std::string_view kAuthored[] = {
    DataAssets::HeroXml,   DataAssets::MonsterXml, DataAssets::EquipXml,   DataAssets::Equip_material,
    DataAssets::VitXml,    DataAssets::HeroMaterial, DataAssets::SceneXml, DataAssets::MissionXml,
    DataAssets::MissionActivityXml, DataAssets::ActivityMissionXml,
    DataAssets::Furnace, DataAssets::SmelteryElixir,
};

Json rows(std::string_view file) { return TableRows::fromFile(file); }

// The prefix is matched against the constant's identifier, while the set holds the name it stands
// for. With "MONSTER_" the result is therefore the codes of those constants, not their
// identifiers; the empty default takes the whole kind.
std::set<std::string> constantsOf(R::ArtKind kind, std::string_view prefix = "") {
    std::set<std::string> out;
    for (const R::ArtName& n : R::codeNames())
        if (n.kind == kind && n.constant.starts_with(prefix)) out.insert(std::string(n.name));
    return out;
}

// Duplicates collapse in the set, so a caller that cares about them must compare its size with the
// row count, as the hero test does.
std::set<std::string> columnOf(const Json& table, const char* column) {
    std::set<std::string> out;
    for (const Json& r : table) out.insert(TableRows::text(r, column));
    return out;
}

// Splits a layout row into its symbols. decodeUtf8 moves i past one character and the bytes it
// crossed become one string: "A塔." is five bytes but gives three entries. Layout columns must be
// counted on this result, as a byte offset is wrong after the first Chinese symbol.
std::vector<std::string> characters(const std::string& row) {
    std::vector<std::string> out;
    for (size_t i = 0; i < row.size();) {
        const size_t start = i;
        engine::decodeUtf8(row, i);
        out.push_back(row.substr(start, i - start));
    }
    return out;
}

// The registry is reset on both sides of a test because the tables are loaded into static data,
// and one test's missions or equipment must not reach the next.
class TableSchemaTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }

    // Goes from a layout symbol to the unit code of its class. An unknown symbol gives an empty
    // string, so a comparison with a real code fails instead of crashing.
    static std::string classCode(const std::string& symbol) {
        auto kind = MonsterFactory::getInstance().types.get(symbol);
        return kind ? kind->code : "";
    }
    static std::set<std::string> factoryClasses() {
        std::set<std::string> out;
        for (const auto& kind : MonsterFactory::getInstance().types.values()) out.insert(kind->code);
        return out;
    }
};

TEST_F(TableSchemaTest, EveryAuthoredTableIsListedAndReadable) {
    const auto listed = DataAssets::files();
    for (std::string_view file : kAuthored) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end()) << file;
        const engine::XmlDocument doc = DataAssets::xml(file);
        // Stops at the first unreadable table and prints the parser's message, since counting the
        // rows of a broken document would tell nothing more.
        ASSERT_TRUE(doc.ok()) << file << ": " << doc.error();
        EXPECT_FALSE(rows(file).empty()) << file;
    }
    for (std::string_view file : listed) {
        if (DataAssets::bytes(file).empty()) continue;  // a table another part of the game authors
        EXPECT_TRUE(DataAssets::xml(file).ok()) << file;
    }
}

TEST_F(TableSchemaTest, HeroesAreTheFortyHeroClasses) {
    const Json heroes = rows(DataAssets::HeroXml);
    // The row count and the count of distinct codes are both checked: 40 rows with one code
    // repeated would pass here but leave only 39 in the set.
    ASSERT_EQ(heroes.size(), 40u);
    const std::set<std::string> codes = columnOf(heroes, "code");
    EXPECT_EQ(codes.size(), 40u) << "each hero once";
    const std::set<std::string> units = constantsOf(R::ArtKind::Unit);
    for (const std::string& code : codes) {
        // A hero code has to be known in two more places, the factory that builds the unit and the
        // unit constants. Renaming a hero in the table alone breaks both checks.
        EXPECT_TRUE(HeroFactory::getInstance().types.containsKey(code)) << code;
        EXPECT_TRUE(units.count(code)) << code << " is no unit constant";
    }
    for (const Json& r : heroes) {
        const std::string code = TableRows::text(r, "code");
        auto p = CharacterBaseData::fromRow(r);
        ASSERT_TRUE(p) << code;
        EXPECT_FALSE(p->cname.empty()) << code;
        EXPECT_TRUE(p->race == "god" || p->race == "human" || p->race == "monster") << code;
        EXPECT_TRUE(p->type == "melee" || p->type == "remote" || p->type == "doctor") << code;
        EXPECT_TRUE(p->isHero) << code;
        // Heroes carry no layout symbol; only monsters with a class are placed through one.
        EXPECT_EQ(p->short_, "") << code;
        EXPECT_GE(p->health_base, 500) << code;
        EXPECT_GT(p->damage, 0) << code;
        EXPECT_GT(p->cost, 0) << code;
        EXPECT_TRUE(p->canmove) << code;
        EXPECT_EQ(p->movePattern->size(), 9u) << code;
    }
}

TEST_F(TableSchemaTest, StrongerHeroesCostMore) {
    const Json heroes = rows(DataAssets::HeroXml);
    // Cost tells the tier; within a career a dearer hero is never weaker.
    for (const Json& a : heroes) {
        // Both orders of each pair come up, so skipping the case where a is not dearer loses
        // nothing. Heroes of equal cost are never compared and may differ freely. Equal health or
        // damage at a higher cost is allowed as well.
        for (const Json& b : heroes) {
            if (TableRows::text(a, "type") != TableRows::text(b, "type")) continue;
            if (TableRows::integer(a, "cost") <= TableRows::integer(b, "cost")) continue;
            EXPECT_GE(TableRows::integer(a, "health_base"), TableRows::integer(b, "health_base"))
                << TableRows::text(a, "code") << " vs " << TableRows::text(b, "code");
            EXPECT_GE(TableRows::integer(a, "damage_base"), TableRows::integer(b, "damage_base"))
                << TableRows::text(a, "code") << " vs " << TableRows::text(b, "code");
        }
    }
}

TEST_F(TableSchemaTest, EveryMonsterBossAndBarrierHasOneRowWithItsSymbol) {
    const Json monsters = rows(DataAssets::MonsterXml);
    std::map<std::string, Json> byCode;
    for (const Json& r : monsters) {
        const std::string code = TableRows::text(r, "code");
        // emplace refuses a code that is already there and keeps the first row, so its second
        // value tells of a duplicate.
        EXPECT_TRUE(byCode.emplace(code, r).second) << code << " twice";
    }
    const std::set<std::string> units = constantsOf(R::ArtKind::Unit);
    for (const auto& [code, row] : byCode) EXPECT_TRUE(units.count(code)) << code << " is no unit constant";
    // The check above goes from rows to constants; this one goes the other way, so a new MONSTER_
    // constant without a row is caught too.
    for (const std::string& code : constantsOf(R::ArtKind::Unit, "MONSTER_"))
        EXPECT_TRUE(byCode.count(code)) << "no row for " << code;

    const std::set<std::string> classes = factoryClasses();
    // A class added to or taken from the factory changes this number, which has to be updated
    // together with the monster table.
    EXPECT_EQ(classes.size(), 166u);
    for (const std::string& code : classes) {
        // This has to stop the test, because byCode[code] below would quietly insert an empty row
        // for a missing code.
        ASSERT_TRUE(byCode.count(code)) << "no row for the class " << code;
        const std::string symbol = TableRows::text(byCode[code], "short");
        // A resumed battle goes from the code to the row, from the row's symbol back to the class.
        EXPECT_EQ(classCode(symbol), code) << code << " has the symbol " << symbol;
    }
    for (const auto& [code, row] : byCode) {
        // The reverse of the loop above: a row may exist without a class, but then it must not
        // claim a symbol, as the factory could not turn it back into a unit.
        if (classes.count(code)) continue;
        EXPECT_EQ(TableRows::text(row, "short"), "") << code << " has no class, so no symbol";
    }

    const std::set<std::string> types = {"melee", "remote", "doctor", "boss", "barrier", "resource"};
    const std::set<std::string> races = {"god", "human", "monster", "barrier", "all"};
    for (const auto& [code, row] : byCode) {
        auto p = CharacterBaseData::fromRow(row);
        ASSERT_TRUE(p) << code;
        EXPECT_FALSE(p->isHero) << code;
        EXPECT_FALSE(p->cname.empty()) << code;
        EXPECT_TRUE(types.count(p->type)) << code << ": " << p->type;
        EXPECT_TRUE(races.count(p->race)) << code << ": " << p->race;
        EXPECT_GT(p->health, 0) << code;
        // Type and race must agree on this point: a row is a barrier in both columns or in
        // neither.
        EXPECT_EQ(p->type == "barrier", p->race == "barrier") << code;
        // Barriers and resources stand still and have no cells to attack. Everything else needs
        // both damage and at least one attack position, though it need not be able to move.
        if (p->type == "barrier" || p->type == "resource") {
            EXPECT_FALSE(p->canmove) << code;
            EXPECT_TRUE(p->attackPos->empty()) << code;
        } else {
            EXPECT_GT(p->damage, 0) << code;
            EXPECT_FALSE(p->attackPos->empty()) << code;
        }
        for (const auto* pattern : {p->movePattern.get(), p->attackPattern.get()}) {
            for (const std::string& line : *pattern) {
                // Pattern rows are nine wide and hold only '.' and 'X'. Both are single bytes, so
                // the plain string size is the column count here, unlike in mission layouts.
                EXPECT_EQ(line.size(), 9u) << code;
                EXPECT_EQ(line.find_first_not_of(".X"), std::string::npos) << code;
            }
        }
    }
    // The kinds follow the factory's symbol groups.
    for (const auto& [symbol, code] : std::vector<std::pair<std::string, std::string>>{
             {"n", "barrier"}, {"┬", "barrier"}, {"/", "barrier"}, {"塔", "boss"}, {"阎", "boss"}, {"A", "melee"}, {"参", "resource"}}) {
        // One or more symbols of each group stand for the whole group. The lookup goes from symbol
        // to class code to row, so a wrong symbol in the factory shows up here as a wrong type.
        EXPECT_EQ(TableRows::text(byCode[classCode(symbol)], "type"), code) << symbol;
    }
}

TEST_F(TableSchemaTest, EquipmentIsTheFiftyTwoCodesWithChainsUpOneQualityInOneSlot) {
    const Json table = rows(DataAssets::EquipXml);
    ASSERT_EQ(table.size(), 52u);
    EXPECT_EQ(columnOf(table, "code"), constantsOf(R::ArtKind::Equipment));
    // Fills both equipBaseDatas, which is looked up by code, and UserData::systemEquip, the
    // ordered list walked below. It has to run before either is read.
    EquipData::initEquipBaseData(nullptr);
    const auto& byCode = *EquipData::equipBaseDatas;
    for (const auto& m : *UserData::systemEquip) {
        EXPECT_GE(m->equip_type, 1) << m->code;
        EXPECT_LE(m->equip_type, 6) << m->code;
        EXPECT_GE(m->level_type, 1) << m->code;
        EXPECT_LE(m->level_type, 6) << m->code;
        EXPECT_FALSE(m->name.empty()) << m->code;
        EXPECT_GT(m->sale, 0) << m->code;
        // An empty target ends a chain or marks a piece that belongs to none. The chance and cost
        // of an upgrade are therefore required only of pieces that lead somewhere.
        if (m->target_code.empty()) continue;
        auto next = byCode.get(m->target_code);
        ASSERT_TRUE(next) << m->code << " leads to an unknown " << m->target_code;
        // An upgrade raises the quality by exactly one and stays in the same slot, so a chain can
        // neither skip a colour nor loop back to itself.
        EXPECT_EQ(next->level_type, m->level_type + 1) << m->code;
        EXPECT_EQ(next->equip_type, m->equip_type) << m->code;
        EXPECT_GT(m->p, 0) << m->code;
        EXPECT_GT(m->cost, 0) << m->code;
    }
    // Every chain runs from white to purple, one after the other at the head of the list.
    int chained = 0;
    for (const auto& m : *UserData::systemEquip) {
        // Entries with index 1000 stand outside the chains and are not counted, so they do not
        // shift the colour expected of the next chained piece.
        if (m->index == 1000) continue;
        // The expected quality cycles 1, 2, 3, 4 as chained grows: the sixth chained piece has
        // chained at 5, and 5 % 4 + 1 is 2. The final 36 thus means nine full chains of four.
        EXPECT_EQ(m->level_type, (chained % 4) + 1) << m->code;
        ++chained;
    }
    EXPECT_EQ(chained, 36);
    // These samples fail if a fraction is cut to a whole number on loading: 0.2 and 0.25 would
    // both become 0.
    EXPECT_DOUBLE_EQ(byCode.get("Bar")->exp, 0.2);
    EXPECT_DOUBLE_EQ(byCode.get("Bar")->damage, 1000);
    EXPECT_DOUBLE_EQ(byCode.get("PurpleXia")->damage, 0.25);
}

TEST_F(TableSchemaTest, EquipmentFragments) {
    const Json table = rows(DataAssets::Equip_material);
    ASSERT_EQ(table.size(), 49u);
    const std::set<std::string> equipment = columnOf(rows(DataAssets::EquipXml), "code");
    std::set<int> ids;
    for (const Json& r : table) {
        const int id = TableRows::integer(r, "id");
        ids.insert(id);
        EXPECT_TRUE(equipment.count(TableRows::text(r, "code"))) << id;
        const int cost = TableRows::integer(r, "cost");
        const int total = TableRows::integer(r, "total");
        // The id alone decides the price, and the conditions are tried in order. Id 12 fails the
        // first two and matches the third, so it costs 300000 and needs 20 pieces. Ids 16 to 20
        // and 35 to 38 fall through to 100000 and 15.
        const int expected = (id <= 5 || (id >= 21 && id <= 25) || id >= 39) ? 1000000
                             : id <= 10 || (id >= 27 && id <= 30)         ? 500000
                             : id <= 15 || (id >= 31 && id <= 34)         ? 300000
                                                                           : 100000;
        EXPECT_EQ(cost, expected) << id;
        EXPECT_EQ(total, expected == 1000000 ? 30 : expected == 500000 ? 25 : expected == 300000 ? 20 : 15) << id;
    }
    // The numbering has gaps, so a row's position cannot be worked out from its id. Id 24 is
    // absent although the range 21 to 25 above spans it.
    for (int missing : {24, 26, 41}) EXPECT_FALSE(ids.count(missing)) << missing;
    // The first and last rows are pinned, so a change of order at either end is noticed even when
    // every row is right in itself.
    EXPECT_EQ(TableRows::text(table[0], "code"), "Bar");
    EXPECT_EQ(TableRows::text(table[48], "code"), "Rope");
}

TEST_F(TableSchemaTest, EvolutionItemsAndHeroFragments) {
    const Json vit = rows(DataAssets::VitXml);
    ASSERT_EQ(vit.size(), 22u);
    // The columns are code, cname, level_type and count, in the order of the table's rows.
    // Inserting an item in the middle shifts the ids after it and needs the same insertion here.
    const std::vector<std::tuple<std::string, std::string, int, int>> expected = {
        {"Relics", "舍利子", 2, 1},       {"Bodhi", "菩提子", 2, 1},       {"GiantClam", "砗磲", 2, 1},
        {"Coloured", "琉璃", 2, 1},       {"Agate", "玛瑙", 2, 1},         {"green_elixir", "绿丹", 2, 1},
        {"Confidence", "信心珠", 3, 1},   {"Replete", "念心珠", 3, 1},     {"Diligence", "精进心珠", 3, 1},
        {"Blazing", "慧心珠", 3, 1},      {"Centering", "定心珠", 3, 1},   {"blue_elixir", "蓝丹", 3, 2},
        {"Dharma", "护法珠", 4, 1},       {"Back", "回向珠", 4, 1},        {"Wary", "戒心珠", 4, 1},
        {"SHeart", "舍心珠", 4, 1},       {"Benefit", "愿心珠", 4, 1},     {"purple_elixir", "紫丹", 4, 3},
        {"orange_elixir", "橙丹", 5, 4},  {"gold_elixir", "金丹", 6, 5},   {"purple_hero", "英雄", 5, 1},
        {"orange_hero", "英雄", 6, 2},
    };
    const std::set<std::string> items = constantsOf(R::ArtKind::Item);
    // The size check above keeps expected[i] in range, as the list holds 22 entries too.
    for (size_t i = 0; i < vit.size(); ++i) {
        const auto& [code, cname, quality, count] = expected[i];
        EXPECT_EQ(TableRows::integer(vit[i], "id"), static_cast<int>(i + 1));
        EXPECT_EQ(TableRows::text(vit[i], "code"), code);
        EXPECT_EQ(TableRows::text(vit[i], "cname"), cname);
        EXPECT_EQ(TableRows::integer(vit[i], "level_type"), quality) << code;
        EXPECT_EQ(TableRows::integer(vit[i], "count"), count) << code;
        EXPECT_TRUE(items.count(code)) << code;
        EXPECT_FALSE(TableRows::text(vit[i], "desc").empty()) << code;
    }

    const Json fragments = rows(DataAssets::HeroMaterial);
    ASSERT_EQ(fragments.size(), 40u);
    const std::set<std::string> heroes = columnOf(rows(DataAssets::HeroXml), "code");
    // Only the exceptions are listed; a code not found here needs 50 pieces. Omnipotent is listed
    // with 0 and is let through below even if it is no hero code.
    const std::map<std::string, int> totals = {{"WhiteHorse", 30},    {"HouYi", 30},        {"GoldenHornKing", 30},
                                               {"SilverHornKing", 30}, {"BullDemonKing", 70}, {"GreatWhitePlanet", 70},
                                               {"JadeEmperor", 70},   {"Peacock", 70},      {"Buddha", 80},
                                               {"Omnipotent", 0}};
    for (const Json& r : fragments) {
        const std::string code = TableRows::text(r, "code");
        EXPECT_TRUE(heroes.count(code) || code == R::TX_OMNIPOTENT) << code;
        EXPECT_EQ(TableRows::integer(r, "cost"), 8000) << code;
        const auto t = totals.find(code);
        EXPECT_EQ(TableRows::integer(r, "total"), t == totals.end() ? 50 : t->second) << code;
        const int quality = code == "Fox" ? 2 : code == "Avalokitesvara" ? 3 : 1;
        EXPECT_EQ(TableRows::integer(r, "level_type"), quality) << code;
    }
    // The fortieth row has id 41, so one number is skipped on the way and ids must not be used as
    // row indexes here either.
    EXPECT_EQ(TableRows::integer(fragments[39], "id"), 41);
    EXPECT_FALSE(columnOf(fragments, "code").count("YellowRobeBlame"));
}

// What a drop code may name: a pickup, experience, an item, a fragment or a captive.
bool validDrop(const std::string& code, const std::set<std::string>& equipment, const std::set<std::string>& vit,
               const std::set<std::string>& heroes, const std::set<std::string>& monsters) {
    if (code == "gold" || code == "health" || code == "money" || code == "soul") return true;
    if (equipment.count(code) || vit.count(code) || monsters.count(code)) return true;
    if (code.starts_with("e_m_")) return equipment.count(code.substr(4)) > 0;
    if (code == "r_m_hero") return true;
    if (code.starts_with("r_m_") || code.starts_with("h_m_")) return heroes.count(code.substr(4)) > 0;
    return false;
}

TEST_F(TableSchemaTest, MissionLayoutsUseKnownSymbolsAndDropKnownThings) {
    const std::set<std::string> equipment = columnOf(rows(DataAssets::EquipXml), "code");
    const std::set<std::string> vit = columnOf(rows(DataAssets::VitXml), "code");
    const std::set<std::string> heroes = columnOf(rows(DataAssets::HeroXml), "code");
    const std::set<std::string> monsterCodes = columnOf(rows(DataAssets::MonsterXml), "code");
    std::map<std::string, Json> monsterRows;
    for (const Json& r : rows(DataAssets::MonsterXml)) monsterRows[TableRows::text(r, "code")] = r;

    // The story and the activity missions pass through the same checks, each scene table with its
    // own mission table.
    for (const auto& [sceneFile, missionFile] : {std::pair{DataAssets::SceneXml, DataAssets::MissionXml},
                                                 std::pair{DataAssets::ActivityMissionXml, DataAssets::MissionActivityXml}}) {
        const Json scenes = rows(sceneFile);
        const Json missions = rows(missionFile);
        std::vector<std::shared_ptr<MissionModel>> grouped;
        MissionData::Missions byId;
        MissionData::group(scenes, missions, grouped, byId);
        // byId is filled by way of the scenes, so a mission whose parent matches no scene, or an
        // id used twice, makes it smaller than the table.
        EXPECT_EQ(byId.size(), static_cast<int>(missions.size())) << missionFile << ": every row under its scene";
        for (const auto& s : grouped) EXPECT_TRUE(s->chidrens) << "scene " << s->id << " has missions";

        int expectedId = 1;
        for (const Json& row : missions) {
            auto m = MissionData::missionFromRow(row);
            const std::string where = std::string(missionFile) + " mission " + std::to_string(m->id);
            // Ids run 1, 2, 3 in file order without a gap and start again at 1 in the second file.
            EXPECT_EQ(m->id, expectedId++) << where;
            EXPECT_FALSE(m->title.empty()) << where;
            EXPECT_FALSE(m->map.empty()) << where;
            ASSERT_TRUE(m->monster_param.is_array()) << where;
            ASSERT_FALSE(m->layout.empty()) << where;

            std::vector<std::vector<std::string>> cells;
            std::set<std::string> symbols;
            for (const std::string& line : m->layout) {
                cells.push_back(characters(line));
                // A layout row is six cells wide, counted in characters and not in bytes.
                EXPECT_EQ(cells.back().size(), 6u) << where << ": " << line;
                for (const std::string& c : cells.back()) {
                    if (c == ".") continue;
                    const std::string code = [&] {
                        auto kind = MonsterFactory::getInstance().types.get(c);
                        return kind ? kind->code : "";
                    }();
                    // The symbol must lead to a class and the class to a row before
                    // monsterRows[code] is read, since that lookup would otherwise add an empty
                    // row.
                    ASSERT_FALSE(code.empty()) << where << ": unknown symbol " << c;
                    ASSERT_TRUE(monsterRows.count(code)) << where << ": no row for " << code;
                    symbols.insert(c);
                    if (TableRows::text(monsterRows[code], "type") != "boss") continue;
                    // A boss covers its cell, the one to its right and the two below them.
                    const size_t r = cells.size() - 1;
                    // c refers to an element inside cells.back(), so the distance from the
                    // vector's start is its column. This works only while the loop variable is a
                    // reference; a copy would have an unrelated address.
                    const size_t col = static_cast<size_t>(&c - cells.back().data());
                    // With six columns, 4 is the last one that still leaves a cell to the right.
                    // Likewise a boss cannot stand in the bottom row, as it reaches one row down.
                    EXPECT_LE(col, 4u) << where;
                    EXPECT_LT(r + 1, m->layout.size()) << where;
                    EXPECT_EQ(cells.back()[col + 1], ".") << where;
                    const auto below = characters(m->layout[r + 1]);
                    // The row below has not been split by the outer loop yet, so it is split here
                    // ahead of its turn.
                    EXPECT_EQ(below[col], ".") << where;
                    EXPECT_EQ(below[col + 1], ".") << where;
                }
            }
            EXPECT_FALSE(symbols.empty()) << where;
            // Parameters may be given for "all" or for a symbol that occurs in this very layout; a
            // leftover entry for a removed monster fails. p scales a unit's health and damage, so
            // 0 would leave it without either.
            for (const Json& p : m->monster_param) {
                EXPECT_GT(engine::jnum(p, "p"), 0) << where;
                EXPECT_GE(engine::jint(p, "l"), 1) << where;
                const std::string s = engine::jstr(p, "s");
                EXPECT_TRUE(s == "all" || symbols.count(s)) << where << ": parameters for " << s;
            }
            // The fixed drops sit one level deeper than the random ones: the first element of the
            // list holds a "value" array with the rows.
            for (const Json* drops : {&m->drops, &m->drops_elite, &m->drops_hero}) {
                for (const Json& d : engine::jlist(engine::jat(*drops, 0), "value"))
                    EXPECT_TRUE(validDrop(engine::jstr(d, "code"), equipment, vit, heroes, monsterCodes))
                        << where << ": " << engine::jstr(d, "code");
            }
            for (const Json* drops : {&m->random_drops, &m->random_drops_elite, &m->random_drops_hero}) {
                // A kill's roll walks the rows by their bounds: a bound not above the last one
                // would leave its row nothing.
                int bound = 0;
                for (const Json& d : engine::asList(*drops)) {
                    EXPECT_TRUE(validDrop(engine::jstr(d, "code"), equipment, vit, heroes, monsterCodes))
                        << where << ": " << engine::jstr(d, "code");
                    // Each p is an upper bound, not a chance of its own. Bounds 20 and 50 give the
                    // first row 20 points and the second 30, and the other 50 belong to no row.
                    // Equal bounds fail as well.
                    EXPECT_GT(engine::jint(d, "p"), bound) << where << ": " << engine::jstr(d, "code");
                    bound = static_cast<int>(engine::jint(d, "p"));
                }
                EXPECT_LE(bound, 100) << where;
            }
            // Gold, money, health and soul drop their row's value: without one they drop nothing.
            Json allRows = Json::array();
            // Both shapes of drop table are flattened into one list, because the rule about values
            // is the same for either.
            for (const Json* drops : {&m->random_drops, &m->random_drops_elite, &m->random_drops_hero})
                for (const Json& d : engine::asList(*drops)) allRows.push_back(d);
            for (const Json* drops : {&m->drops, &m->drops_elite, &m->drops_hero})
                for (const Json& d : engine::jlist(engine::jat(*drops, 0), "value")) allRows.push_back(d);
            for (const Json& d : allRows) {
                const std::string code = engine::jstr(d, "code");
                if (code == "gold" || code == "money" || code == "health" || code == "soul") {
                    EXPECT_GT(engine::jnum(d, "value"), 0) << where << ": " << code;
                }
            }
        }
    }
}

// The evolution window sends a hero of quality q (1 white to 3 blue) to hunt an item of the next
// colour in activity mission 9 + q; only the mission's boss drops the hunted item.
TEST_F(TableSchemaTest, EachHuntMissionOpensWithItsGuardianWhoDropsTheHuntedColour) {
    std::map<std::string, Json> monsterRows;
    for (const Json& r : rows(DataAssets::MonsterXml)) monsterRows[TableRows::text(r, "code")] = r;
    std::map<std::string, std::int64_t> colourOf;
    for (const Json& r : rows(DataAssets::VitXml)) colourOf[TableRows::text(r, "code")] = engine::jint(r, "level_type");
    std::map<int, std::shared_ptr<MissionModel>> byCode;
    for (const Json& row : rows(DataAssets::MissionActivityXml)) {
        // The missions are keyed by code here, not by id, because the hunt is looked up by code.
        auto m = MissionData::missionFromRow(row);
        byCode[m->code] = m;
    }
    // Qualities 1, 2 and 3 lead to mission codes 10, 11 and 12. A code without a mission gives a
    // null pointer from the map, which the check below catches.
    for (int quality = 1; quality <= 3; ++quality) {
        SCOPED_TRACE(quality);
        const auto m = byCode[9 + quality];
        ASSERT_TRUE(m);
        std::string first;
        // Reads the layout row by row from the left and keeps the first cell that is not empty.
        // The guardian must therefore come before its followers in reading order, not merely be
        // present.
        for (const std::string& line : m->layout)
            for (const std::string& c : characters(line))
                if (first.empty() && c != ".") first = c;
        const auto kind = MonsterFactory::getInstance().types.get(first);
        ASSERT_TRUE(kind) << first;
        EXPECT_EQ(TableRows::text(monsterRows[kind->code], "type"), "boss") << "the first unit is " << kind->code;
        const Json& drops = engine::jlist(engine::jat(m->drops, 0), "value");
        ASSERT_FALSE(drops.empty());
        // For quality 1 each drop must have level_type 2. A code that is not in the item table
        // reads as 0 from the map and fails too, as the lowest expected value is 2.
        for (const Json& d : drops) EXPECT_EQ(colourOf[engine::jstr(d, "code")], quality + 1) << engine::jstr(d, "code");
    }
}

TEST_F(TableSchemaTest, TheFirstChapterIsWithinReachOfANewPlayer) {
    // The base data has to be loaded before units are created, since both the hero and the
    // monsters take their health and damage from it.
    CharacterBaseData::initCharacter();
    MissionData::getMissionInfo(nullptr);  // stars and counts wait for a server; the tables do not
    const Json missions = rows(DataAssets::MissionXml);
    // A level-1 white hero of the cheapest kind.
    const auto hero = CharacterBaseData::getCharacterData("WhiteHorse", R::ALLEGIANCE_HERO);
    ASSERT_TRUE(hero);
    for (const Json& row : missions) {
        auto m = MissionData::missionFromRow(row);
        // Only the missions of scene 1 count; later ones may ask for more than a new player has.
        if (m->parent != 1) continue;
        EXPECT_LE(m->limited, 1) << "mission " << m->id;
        for (const std::string& line : m->layout) {
            for (const std::string& c : characters(line)) {
                if (c == ".") continue;
                auto unit = MonsterFactory::getInstance().create(c);
                ASSERT_TRUE(unit) << c;
                // Barriers are left out, so their health is not held to the hit limits below.
                if (unit->charType == "barrier") continue;
                double p = 0;
                // The loop does not stop at a match, so the last fitting entry wins. A symbol
                // listed after "all" overrides the general value; listed before it, the symbol
                // would be overruled.
                for (const Json& e : m->monster_param)
                    if (engine::jstr(e, "s") == "all" || engine::jstr(e, "s") == c) p = engine::jnum(e, "p");
                const double health = unit->health * p;
                const double damage = unit->damage * p;
                // A common monster may take up to 3 of the hero's hits and a boss up to 25. With a
                // hero damage of 100 that allows 300 and 2500 health.
                const double hits = unit->charType == "boss" ? 25 : 3;
                EXPECT_LE(health, hits * hero->damage) << "mission " << m->id << " " << unit->code;
                // One blow takes at most 15 percent of the hero's health. By these plain numbers
                // six blows take 90 percent at worst, so the hero falls on the seventh at the
                // earliest.
                EXPECT_LE(damage, 0.15 * hero->health) << "mission " << m->id << " " << unit->code;
            }
        }
    }
}

// The scripted first battle looks its units up by their cells: the new player's roster puts the horse
// then the monk in team slots 0 and 1, and mission 1 must hold Spalpeen in cell (2, 5).
TEST_F(TableSchemaTest, TheScriptedFirstBattleFindsItsUnitsWhereItLooks) {
    CharacterBaseData::initCharacter();
    std::vector<std::shared_ptr<MissionModel>> grouped;
    MissionData::Missions byId;
    MissionData::group(rows(DataAssets::SceneXml), rows(DataAssets::MissionXml), grouped, byId);
    // The grouped missions are put in place directly, without asking a server, because
    // getMissionDetail looks them up there.
    MissionData::missions = byId;
    auto first = MissionData::getMissionDetail(R::MISSION_TYPE_EASY, 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->monsters);
    std::vector<std::string> atCell;
    // A point may be null and is skipped. The coordinates are those of the loaded mission, so a
    // change to the layout of mission 1 can move the unit away from here.
    for (const auto& point : first->monsters->values())
        if (point && point->x == 2 && point->y == 5) atCell.push_back(classCode(point->type));
    // Comparing the whole list also demands that nothing else is reported in that cell.
    EXPECT_EQ(atCell, std::vector<std::string>{"Spalpeen"});

    std::ifstream in(testserver::TestServer::defaultFixturesDir() + "/default.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto world = engine::parseJson(text.str());
    ASSERT_TRUE(world);
    std::vector<std::string> roster;
    // The roster comes from the test server's default world, and its order matters: a swap of the
    // two heroes would keep the same members but change their slots.
    for (const Json& hero : engine::jget(engine::jget(*world, "new_player"), "heroes"))
        roster.push_back(engine::jtext(hero, "code"));
    EXPECT_EQ(roster, (std::vector<std::string>{"WhiteHorse", "TangMonk"}));
}

}  // namespace
