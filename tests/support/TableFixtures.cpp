/*
 * Builds table data for tests, either directly as prototypes in the global tables or as XML text
 * for files in a temporary asset folder. Rows made by tableRow serve both ways. The install
 * functions replace global data and do not put it back, while ScopedAssets restores the previous
 * asset folder when it is destroyed.
 */
#include "support/TableFixtures.h"

#include <fstream>
#include <random>

#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "manager/DataAssets.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"

namespace testing_support {

engine::Json tableRow(std::initializer_list<std::pair<const char*, engine::Json>> columns) {
    engine::Json row = engine::Json::object();
    for (const auto& [name, value] : columns) row[name] = value;
    return row;
}

std::string recordsXml(const std::vector<engine::Json>& rows, std::string_view root, std::string_view row) {
    auto escape = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            // These two characters would break the markup inside an element's text; a closing
            // angle bracket is allowed there. Column names are written unescaped, so they must be
            // valid element names.
            if (c == '<') out += "&lt;";
            else if (c == '&') out += "&amp;";
            else out += c;
        }
        return out;
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + std::string(root) + ">\n";
    for (const engine::Json& r : rows) {
        xml += "  <" + std::string(row) + ">\n";
        for (auto it = r.begin(); it != r.end(); ++it)
            xml += "    <" + it.key() + ">" + escape(engine::asStr(*it)) + "</" + it.key() + ">\n";
        xml += "  </" + std::string(row) + ">\n";
    }
    return xml + "</" + std::string(root) + ">\n";
}

namespace {

void install(std::optional<CharacterBaseData::Prototypes>& map, std::vector<std::shared_ptr<Character>>& list,
             const std::vector<engine::Json>& rows) {
    // Earlier contents are dropped, so the table holds just the given rows. The map and the list
    // share the same prototype objects.
    map.emplace();
    list.clear();
    for (const engine::Json& row : rows) {
        auto p = CharacterBaseData::fromRow(row);
        // A row that yields no prototype is left out of both. A code given twice appears twice in
        // the list, though the map is keyed by code.
        if (!p) continue;
        map->put(p->code, p);
        list.push_back(p);
    }
}

}  // namespace

void installHeroTable(const std::vector<engine::Json>& rows) {
    install(CharacterBaseData::herosData, CharacterBaseData::herosArray, rows);
}

void installMonsterTable(const std::vector<engine::Json>& rows) {
    install(CharacterBaseData::monstersData, CharacterBaseData::monstersArray, rows);
}

ScopedAssets::ScopedAssets(const std::map<std::string, std::string>& files) : saved_(DataAssets::assetDir()) {
    std::random_device rd;
    // The random number keeps test processes running at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("quendal-assets-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_ / "data");
    for (const auto& [file, text] : files) write(file, text);
    // The game is pointed at the folder only after the files are in it.
    DataAssets::setAssetDir(dir_.string());
}

ScopedAssets::~ScopedAssets() {
    // The old folder is restored before this one is deleted, so the setting does not name a
    // removed folder. The error code overload keeps a failed delete from throwing out of the
    // destructor.
    DataAssets::setAssetDir(saved_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ScopedAssets::write(const std::string& file, const std::string& text) const {
    std::filesystem::create_directories((dir_ / file).parent_path());
    // Binary mode keeps line ends as given on every platform. The temporary stream closes at the
    // end of the statement, so the text is on disk when write returns.
    std::ofstream(dir_ / file, std::ios::binary) << text;
}

void installFeedMonsters() {
    installMonsterTable({tableRow({{"code", "Sapodilla"}, {"exp", "1500"}, {"sale", "6000"}}),
                         tableRow({{"code", "Peento1"}, {"exp", "500"}, {"sale", "2000"}}),
                         tableRow({{"code", "Phoenix1"}, {"exp", "1000"}, {"sale", "4000"}})});
}

void installLevelCaps(std::initializer_list<std::pair<int, int>> caps, double property) {
    // A new map replaces the old one, so a level type not listed has no entry. For example, {1,
    // 20} and {2, 40} leave caps for types 1 and 2 only.
    UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
    for (auto [type, cap] : caps) {
        auto prop = std::make_shared<HeroLevelTypeProperty>();
        prop->LevelType = type;
        prop->LevelMax = cap;
        prop->Property = property;
        UserData::heroLevelTypeProperty->put(type, prop);
    }
}

bool sortsAsOwned(const Hero& hero) {
    Hero rented;
    rented.use_count = 3;
    rented.level_type = 6;
    rented.level = 999;
    // A negative result means the first argument sorts ahead. The rented hero's high quality and
    // level would win on those alone, so the hero comes first only if ownership counts before
    // them.
    return Misc::compareHero(hero, rented) < 0;
}

}  // namespace testing_support
