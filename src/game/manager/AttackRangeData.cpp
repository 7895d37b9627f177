/*
 * Loads the hero level-up table into two views of the same records: a vector in file order, which
 * getAttackRange() returns, and a map by code. The optional around the map is the loaded flag for
 * both, so reset() makes the next getAttackRange() read the file again.
 */
#include "manager/AttackRangeData.h"

#include "engine/Json.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "ui/Misc.h"
#include "utils/ResetRegistry.h"
#include "utils/TableRows.h"

namespace {

// Each colour ends an element name, such as "attacks_white" and "num_shots_white", and its place
// here becomes the index in heroLevelUpDatas: white is 0, golden is 5.
constexpr const char* kColours[] = {"white", "green", "blue", "purple", "orange", "golden"};

const bool kReset = ResetRegistry::atFresh("AttackRangeData", &AttackRangeData::reset);

}  // namespace

void AttackRangeData::load() {
    // Set before the file is read, so a table without rows still counts as loaded.
    attackRange.emplace();
    rows_.clear();
    const engine::XmlDocument doc = DataAssets::xml(DataAssets::HeroLevelUpXml);
    for (const pugi::xml_node& row : doc.root().children()) {
        if (row.type() != pugi::node_element) continue;
        auto m = std::make_shared<AttackRangeModel>();
        m->id = TableRows::xmlInteger(row, "id");
        m->code = engine::xmlChildText(row, "code");
        for (const char* colour : kColours) {
            AttackRangeModel q;
            q.attacks_range = std::make_shared<std::vector<Cell>>(
                Misc::getAttackRange(engine::xmlChildText(row, (std::string("attacks_") + colour).c_str())));
            q.num_shots = TableRows::xmlInteger(row, (std::string("num_shots_") + colour).c_str());
            m->heroLevelUpDatas.push_back(std::move(q));
        }
        (*attackRange)[m->code] = m;
        // Moved only after the map has taken its copy. When two rows share a code, the map keeps
        // the later one and the vector keeps both.
        rows_.push_back(std::move(m));
    }
}

const std::vector<std::shared_ptr<AttackRangeModel>>& AttackRangeData::getAttackRange() {
    if (!attackRange) load();
    return rows_;
}

void AttackRangeData::reset() {
    attackRange.reset();
    rows_.clear();
}
