#include "manager/UserLevelInfo.h"

#include "engine/Json.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"

namespace {

int cell(const pugi::xml_node& row, const char* column) {
    return static_cast<int>(engine::asInt(engine::Json(engine::xmlChildText(row, column))));
}


const bool kReset = ResetRegistry::atFresh("UserLevelInfo", &UserLevelInfo::reset);

}  // namespace

void UserLevelInfo::load() {
    missions.emplace();
    rows_.clear();
    const engine::XmlDocument doc = DataAssets::xml(DataAssets::HeroLevelXml);
    for (const pugi::xml_node& row : doc.root().children()) {
        if (row.type() != pugi::node_element) continue;
        auto m = std::make_shared<UserLevelModel>();
        m->level = cell(row, "level");
        m->white = cell(row, "white");
        m->green = cell(row, "green");
        m->blue = cell(row, "blue");
        m->purple = cell(row, "purple");
        m->orange = cell(row, "orange");
        m->golden = cell(row, "golden");
        (*missions)[m->level] = m;
        rows_.push_back(std::move(m));
    }
}

const std::vector<std::shared_ptr<UserLevelModel>>& UserLevelInfo::getUserLevelInfo() {
    if (!missions) load();
    return rows_;
}

std::shared_ptr<UserLevelModel> UserLevelInfo::getCurrentLevel(int level) {
    if (!missions) load();
    const auto it = missions->find(level);
    return it == missions->end() ? nullptr : it->second;
}

void UserLevelInfo::reset() {
    missions.reset();
    rows_.clear();
}
