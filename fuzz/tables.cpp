// Data tables: a fuzzed document read as an embedded XML table and as a server copy in JSON, each row
// turned into the records the game keeps (unit prototype, hero, equipment, mission).
#include <cstdint>
#include <string>

#include "data/CharacterBaseData.h"
#include "data/MissionData.h"
#include "utils/TableRows.h"
#include "dataclass/EquipModel.h"
#include "engine/Json.h"
#include "engine/Xml.h"
#include "ui/character/heroes/HeroFactory.h"
#include "utils/ResetRegistry.h"

namespace {

void readRows(const engine::Json& rows) {
    for (const engine::Json& row : engine::asList(rows)) {
        CharacterBaseData::fromRow(row);
        HeroFactory::getInstance().create(row);
        EquipModel::fromRow(row);
        MissionData::missionFromRow(row);
        TableRows::gridRows(TableRows::text(row, "move_pattern"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ResetRegistry::fresh();
    auto doc = engine::XmlDocument::parse(text);
    if (doc.ok()) readRows(TableRows::fromXml(doc.root()));
    if (auto json = engine::parseJson(text)) {
        bool readable = false;
        readRows(TableRows::fromAnswer(*json, &readable));
    }
    return 0;
}
