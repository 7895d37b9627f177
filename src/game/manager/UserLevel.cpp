#include "manager/UserLevel.h"

#include "engine/Json.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"

namespace {

// Table cells are whole numbers; a fraction is cut and a missing or odd cell reads 0.
int cell(const pugi::xml_node& row, const char* column) {
    return static_cast<int>(engine::asInt(engine::Json(engine::xmlChildText(row, column))));
}


const bool kReset = ResetRegistry::atFresh("UserLevel", &UserLevel::reset);

}  // namespace

void UserLevel::load() {
    loaded_ = true;
    const engine::XmlDocument doc = DataAssets::xml(DataAssets::UserLevelXml);
    int rows = 0;
    for (const pugi::xml_node& row : doc.root().children()) {
        if (row.type() != pugi::node_element) continue;
        auto m = std::make_shared<LevelModel>();
        m->level = cell(row, "level");
        m->exp = cell(row, "exp");
        m->hero = cell(row, "hero");
        m->prisoner = cell(row, "prisoner");
        m->friend_ = cell(row, "friend");
        m->energy = cell(row, "energy");
        m->backpack = cell(row, "equip");
        m->leadership = cell(row, "leadership");
        levelInfo[m->level] = std::move(m);
        ++rows;
    }
    playLevelMax = rows;
}

std::shared_ptr<LevelModel> UserLevel::getLevelInfo(int level) {
    if (!loaded_) load();
    if (level > 121) level = 120;
    const auto it = levelInfo.find(level);
    return it == levelInfo.end() ? nullptr : it->second;
}

void UserLevel::reset() {
    levelInfo.clear();
    playLevelMax = 0;
    loaded_ = false;
}
