// The data tables the game fetches when the version table says the server's copy is newer: JSON rows
// keyed by column for the unit, equipment, evolution-item and mission tables, the XML document for
// the scenes. By default each is the game's embedded table; a world member `tables` (by table name:
// "hero", "monster", "equip", "vit", "scene", "mission", "mission_activity") replaces it as given,
// so a test can serve any shape.

#include <map>
#include <mutex>
#include <fstream>
#include <sstream>

#include "engine/Xml.h"
#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/TestServer.h"

namespace testserver {

namespace {

using engine::Json;

std::string assetText(std::string_view file) {
    std::ifstream in(TestServer::defaultAssetsDir() + "/" + std::string(file), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every child element of the root is a row; each of its child elements a column holding text.
Json readAssetRows(std::string_view file) {
    Json rows = Json::array();
    const engine::XmlDocument doc = engine::XmlDocument::parse(assetText(file));
    if (!doc.ok()) return rows;
    for (const pugi::xml_node& record : doc.root().children()) {
        if (record.type() != pugi::node_element) continue;
        Json row = Json::object();
        for (const pugi::xml_node& column : record.children())
            if (column.type() == pugi::node_element) row[column.name()] = column.child_value();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The asset tables do not change while the server runs, and a battle's result and records read them
// on every request: each file is read once.
Json assetRows(std::string_view file) {
    static std::mutex lock;
    static std::map<std::string, Json, std::less<>> read;
    const std::string path = TestServer::defaultAssetsDir() + "/" + std::string(file);
    std::lock_guard<std::mutex> guard(lock);
    auto it = read.find(path);
    if (it == read.end()) it = read.emplace(path, readAssetRows(file)).first;
    return it->second;
}

// The world's replacement of a table, or null.
const Json* replacement(HandlerContext& c, std::string_view table) {
    const Json& tables = engine::jget(c.world.doc(), "tables");
    if (!engine::jset(tables, table)) return nullptr;
    return &engine::jget(tables, table);
}

Reply rowsAnswer(HandlerContext& c, std::string_view table, std::string_view file) {
    if (const Json* given = replacement(c, table)) return Reply::ok({{"item", *given}});
    return Reply::ok({{"item", assetRows(file)}});
}

Reply heroTable(HandlerContext& c) { return rowsAnswer(c, "hero", "data/hero.xml"); }
Reply monsterTable(HandlerContext& c) { return rowsAnswer(c, "monster", "data/monster.xml"); }
Reply equipTable(HandlerContext& c) { return rowsAnswer(c, "equip", "data/equip.xml"); }

// The evolution items come as the answer's own members, one per row, keyed by row id.
Reply vitTable(HandlerContext& c) {
    Json answer = {{"ret", 0}};
    if (const Json* given = replacement(c, "vit")) {
        if (given->is_object()) {
            for (auto it = given->begin(); it != given->end(); ++it) answer[it.key()] = *it;
        } else {
            size_t i = 0;
            for (const Json& row : engine::asList(*given)) answer[std::to_string(++i)] = row;
        }
        return Reply::json(answer);
    }
    for (const Json& row : assetRows("data/vit.xml")) answer[engine::jstr(row, "id")] = row;
    return Reply::json(answer);
}

Reply sceneTable(HandlerContext& c) {
    if (const Json* given = replacement(c, "scene")) return Reply::xml(engine::asStr(*given));
    return Reply::xml(assetText("data/scene.xml"));
}

// Mission rows of one kind: `mission_type` "normal" (the mission table) or "activity".
Reply missionTable(HandlerContext& c) {
    const std::string kind = c.request.str("mission_type");
    if (kind == "activity") return rowsAnswer(c, "mission_activity", "data/mission_activity.xml");
    if (kind == "normal") return rowsAnswer(c, "mission", "data/mission.xml");
    return Reply::fail(ret::kWarning, "error_para");
}

const HandlerRegistrar dataTableHandlers([](HandlerRegistry& r) {
    r.add({"system", "", "hero"}, Method::Get, Access::Player, heroTable);
    r.add({"system", "", "monster"}, Method::Get, Access::Player, monsterTable);
    r.add({"system", "", "equip"}, Method::Get, Access::Player, equipTable);
    r.add({"system", "", "vit"}, Method::Get, Access::Player, vitTable);
    r.add({"xml", "scene", ""}, Method::Get, Access::Open, sceneTable);
    r.add({"battle", "info", "pve"}, Method::Get, Access::Player, missionTable);
});

}  // namespace

Json tableRows(HandlerContext& c, std::string_view table, std::string_view file) {
    if (const Json* given = replacement(c, table)) return engine::asList(*given);
    return assetRows(file);
}

}  // namespace testserver
