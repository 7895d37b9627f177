/*
 * Parses the hero-level XML once into two views of the same row objects, a map for lookup by level
 * and a vector in file order; both accessors load on demand, with the optional map serving as the
 * loaded mark.
 */
#include "manager/UserLevelInfo.h"

#include "engine/Json.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"
#include "utils/TableRows.h"

namespace {

const bool kReset = ResetRegistry::atFresh("UserLevelInfo", &UserLevelInfo::reset);

}  // namespace

void UserLevelInfo::load() {
    // An engaged but empty map already counts as loaded, so a table without rows is not parsed on
    // each call.
    missions.emplace();
    rows_.clear();
    const engine::XmlDocument doc = DataAssets::xml(DataAssets::HeroLevelXml);
    for (const pugi::xml_node& row : doc.root().children()) {
        if (row.type() != pugi::node_element) continue;
        auto m = std::make_shared<UserLevelModel>();
        m->level = TableRows::xmlInteger(row, "level");
        m->white = TableRows::xmlInteger(row, "white");
        m->green = TableRows::xmlInteger(row, "green");
        m->blue = TableRows::xmlInteger(row, "blue");
        m->purple = TableRows::xmlInteger(row, "purple");
        m->orange = TableRows::xmlInteger(row, "orange");
        m->golden = TableRows::xmlInteger(row, "golden");
        (*missions)[m->level] = m;
        // The move leaves m null, so it must follow the map's copy. A repeated level replaces its
        // map entry but stays twice here.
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
