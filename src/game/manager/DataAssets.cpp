/*
 * Resolves data file names against two replaceable folders and reads the files whole. xml() builds
 * on bytes(), which builds on path() and readFile(); nothing read is cached, so a changed folder
 * takes effect on the next read, but tables already parsed by callers stay as they are.
 */
#include "manager/DataAssets.h"

#include "engine/ProgramFolder.h"

#include <fstream>
#include <sstream>

namespace {

// Repeats the header's constants by hand in the same order; a new constant must be added here too,
// or files() will not list it.
constexpr std::string_view kFiles[] = {
    DataAssets::Lang,          DataAssets::RandomName,   DataAssets::UserLevelXml,
    DataAssets::HeroLevelXml,  DataAssets::HeroLevelUpXml, DataAssets::HeroXml,
    DataAssets::MonsterXml,    DataAssets::EquipXml,     DataAssets::Equip_material,
    DataAssets::VitXml,        DataAssets::HeroMaterial, DataAssets::SceneXml,
    DataAssets::MissionXml,    DataAssets::MissionActivityXml, DataAssets::ActivityMissionXml,
    DataAssets::TaskXml,       DataAssets::Furnace,      DataAssets::SmelteryElixir,
};

// The default folder is looked up once, on first use. assetDir() hands out a reference to this
// string, so a later setAssetDir() changes what its holder sees.
std::string& assetFolder() {
    static std::string dir = engine::dataFolder("assets").string();
    return dir;
}

std::string& generatedFolder() {
    static std::string dir = engine::dataFolder("generated").string();
    return dir;
}

}  // namespace

std::span<const std::string_view> DataAssets::files() { return kFiles; }

const std::string& DataAssets::assetDir() { return assetFolder(); }
void DataAssets::setAssetDir(std::string dir) { assetFolder() = std::move(dir); }
const std::string& DataAssets::generatedDir() { return generatedFolder(); }
void DataAssets::setGeneratedDir(std::string dir) { generatedFolder() = std::move(dir); }

std::string DataAssets::path(std::string_view file) { return assetFolder() + "/" + std::string(file); }

// Binary mode keeps the line breaks as they are in the file. An empty file and an unreadable one
// give the same result.
std::string DataAssets::readFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string DataAssets::bytes(std::string_view file) {
    std::string text = readFile(path(file));
    // The UTF-8 byte-order mark is three bytes long and is dropped only at the very start of the
    // text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

engine::XmlDocument DataAssets::xml(std::string_view file) { return engine::XmlDocument::parse(bytes(file)); }
