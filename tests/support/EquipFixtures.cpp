/*
 * Builds the equipment data that equipment tests read, straight into the static holders of
 * UserData and EquipData. One function replaces the equipment table, another replaces the player's
 * bag with tokens from EquipFactory, and the third reads a count back from that bag. Since the
 * holders are static, each install discards what an earlier test left there.
 */
#include "support/EquipFixtures.h"

#include "data/EquipData.h"
#include "data/UserData.h"
#include "support/TableFixtures.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"

namespace testing_support {

void installEquipTable() {
    struct Row {
        const char* code;
        const char* name;
        int levelType;
        int equipType;
        const char* target;
        double p;
        int cost;
        int sale;
        double damage;
        int freezer;
        int pushback;
        int shots;
    };
    // A target is itself a code of this table, in the same equip_type and one level_type higher,
    // so Eyebrow leads to Stick, Pestle and then Bar. An empty target ends the chain.
    const Row rows[] = {
        {"Eyebrow", "齐眉棍", 1, 1, "Stick", 0.3, 500, 100, 0, 0, 0, 0},
        {"Ironsword", "铁剑", 1, 1, "Sword", 0.3, 500, 100, 0.1, 0, 0, 0},
        {"Sword", "青锋剑", 2, 1, "Pestle", 0.25, 200, 250, 0, 0, 0, 0},
        {"Stick", "哨棒", 2, 1, "Pestle", 0.18, 2000, 400, 120, 0, 1, 2},
        {"Pestle", "降魔杵", 3, 1, "Bar", 0.18, 100000, 1500, 300, 0, 0, 0},
        {"Bar", "如意金箍棒", 4, 1, "", 0, 0, 100, 1000, 0, 0, 0},
        {"PurpleXia", "紫青宝剑", 4, 1, "", 0, 0, 5000, 0.25, 0, 0, 0},
        {"Leather", "皮甲", 1, 2, "Skirt", 0.3, 500, 100, 0, 0, 0, 0},
        {"Skirt", "战裙", 2, 2, "", 0, 0, 400, 0, 0, 0, 0},
        {"Kam", "布靴", 1, 3, "Cloud", 0.3, 500, 100, 0, 0, 0, 0},
        {"Cloud", "云靴", 2, 3, "", 0, 0, 400, 0, 0, 0, 0},
        {"Cymbals", "金铙", 2, 6, "", 0.5, 10, 5000, 0, 2, 0, 0},
    };
    std::vector<engine::Json> table;
    int id = 0;
    for (const Row& r : rows) {
        // Ids follow the row order from 1, so Eyebrow is 1 and Cymbals 12; a row inserted in the
        // middle shifts the ids after it.
        table.push_back(tableRow({{"id", ++id},
                                  {"code", r.code},
                                  {"name", r.name},
                                  {"level_type", r.levelType},
                                  {"equip_type", r.equipType},
                                  {"target_code", r.target},
                                  {"p", r.p},
                                  {"cost", r.cost},
                                  {"sale", r.sale},
                                  {"damage", r.damage},
                                  {"freezer", r.freezer},
                                  {"pushback", r.pushback},
                                  {"num_shots", r.shots},
                                  {"desc", std::string(r.name) + "。"},
                                  {"way", "关卡掉落"}}));
    }
    UserData::systemEquip.emplace();
    EquipData::equipBaseDatas.emplace();
    EquipData::build(engine::Json(table));
}

void setBag(const std::vector<Held>& entries) {
    UserData::userEquip.emplace();
    for (const Held& e : entries) {
        const engine::Json row = {{"id", e.id}, {"code", e.code}, {"count", e.count}};
        auto token = EquipFactory::create(e.code, &row);
        // A code the factory makes no token for is skipped, so the bag can be shorter than the
        // entries.
        if (!token) continue;
        token->count = e.count;  // the factory makes a count of 0 into 1; a test may mean 0
        UserData::userEquip->push_back(token);
    }
}

int heldCount(const std::string& code) {
    if (!UserData::userEquip) return -1;
    // Duplicates are not summed: Stick entries of 1 and 4 give 1. A result of 0 means an entry
    // exists with no pieces left, unlike -1.
    for (const auto& entry : *UserData::userEquip)
        if (entry && entry->code == code) return entry->count;
    return -1;
}

}  // namespace testing_support
