/*
 * Parses the player-level XML into shared rows keyed by level on the first lookup; the registered
 * reset clears rows, count and flag together, so the next lookup parses again.
 */
#include "manager/UserLevel.h"

#include "engine/Json.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"
#include "utils/TableRows.h"

namespace {

const bool kReset = ResetRegistry::atFresh("UserLevel", &UserLevel::reset);

}  // namespace

void UserLevel::load() {
    // Set before parsing, so a table that yields no rows is not parsed again on each lookup.
    loaded_ = true;
    const engine::XmlDocument doc = DataAssets::xml(DataAssets::UserLevelXml);
    int rows = 0;
    for (const pugi::xml_node& row : doc.root().children()) {
        if (row.type() != pugi::node_element) continue;
        auto m = std::make_shared<LevelModel>();
        m->level = TableRows::xmlInteger(row, "level");
        m->exp = TableRows::xmlInteger(row, "exp");
        m->hero = TableRows::xmlInteger(row, "hero");
        m->prisoner = TableRows::xmlInteger(row, "prisoner");
        m->friend_ = TableRows::xmlInteger(row, "friend");
        m->energy = TableRows::xmlInteger(row, "energy");
        m->backpack = TableRows::xmlInteger(row, "equip");
        m->leadership = TableRows::xmlInteger(row, "leadership");
        levelInfo[m->level] = std::move(m);
        ++rows;
    }
    // Counts elements, not distinct levels: it equals the highest level only while rows run from 1
    // without gaps or repeats.
    playLevelMax = rows;
}

std::shared_ptr<LevelModel> UserLevel::getLevelInfo(int level) {
    if (!loaded_) load();
    // 121 is still looked up as itself, while 122 becomes 120.
    if (level > 121) level = 120;
    const auto it = levelInfo.find(level);
    return it == levelInfo.end() ? nullptr : it->second;
}

void UserLevel::reset() {
    levelInfo.clear();
    playLevelMax = 0;
    loaded_ = false;
}
