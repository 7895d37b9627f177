/*
 * Turns a fixed table of file names into cached atlases. getAtlas() and the named getters all end
 * in build(), which returns the filled slot of a row or else fetches the bitmap through
 * getTexture(), reads the description text and fills the slot. Textures have a cache of their own
 * keyed by bitmap name, so an atlas and a direct getTexture() call for the same bitmap share one
 * texture. A missing picture or description is logged and the result is cached all the same, so a
 * file that appears later is picked up only after reset().
 */
#include "manager/Assets.h"

#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "manager/DataAssets.h"

namespace {

// Row order is a contract: the named getters below pass literal row numbers to build(), so a row
// inserted or moved here makes them return other pictures; add new rows at the end. The last two
// columns are file names without extension and must be spelled as the files are: the row "plain"
// reads plain.png and PlainXlm.xml.
constexpr Assets::AtlasFiles kAtlases[] = {
    {"HeroAtlasTexture", "HeroAtlasTexture", "HeroAtlasXml"},
    {"CharacterBig", "CharacterBig", "CharacterBigXml"},
    {"CharacterBig2", "CharacterBig2", "CharacterBigXml2"},
    {"ui_1", "UIAtlasTexture1", "UIAtlasXml1"},
    {"ui_2", "UIAtlasTexture2", "UIAtlasXml2"},
    {"plain", "plain", "PlainXlm"},
    {"river", "river", "RiverXlm"},
    {"mountain", "mountain", "MountainXlm"},
    {"cave", "cave", "CaveXlm"},
    {"temple", "temple", "TempleXlm"},
    {"village", "village", "VillageXlm"},
    {"see", "see", "SeeXlm"},
    {"hill", "hill", "HillXlm"},
    {"city", "city", "CityXlm"},
    {"fire_cave", "fire_cave", "Fire_caveXlm"},
    {"water_cave", "water_cave", "Water_caveXlm"},
    {"bone_cave", "bone_cave", "Bone_caveXlm"},
    {"palace", "palace", "PalaceXlm"},
    {"phoenix", "phoenix", "PhoenixXml"},
    {"action", "action", "ActionXlm"},
    {"Bird", "Bird", "BirdXML"},
};
constexpr size_t kAtlasCount = std::size(kAtlases);

// std::less<> lets find() take a string_view without first building a std::string.
std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& textures() {
    static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> m;
    return m;
}

// One slot per row, null until build() fills it. The index is not checked and must be below
// kAtlasCount.
std::shared_ptr<engine::TextureAtlas>& cached(size_t index) {
    static std::shared_ptr<engine::TextureAtlas> atlases[kAtlasCount];
    return atlases[index];
}

std::shared_ptr<engine::TextureAtlas> build(size_t index) {
    auto& slot = cached(index);
    if (slot) return slot;
    const Assets::AtlasFiles& row = kAtlases[index];
    auto texture = Assets::getTexture(row.bitmap);
    const std::string xmlPath = Assets::artDir() + "/" + std::string(row.xml) + ".xml";
    const std::string xml = DataAssets::readFile(xmlPath);
    if (xml.empty()) engine::log(engine::LogLevel::Warn, "atlas description missing: " + xmlPath);
    // Stored even when the texture or the description is empty, so later calls return this same
    // atlas and do not try the files again.
    slot = std::make_shared<engine::TextureAtlas>(std::move(texture), xml);
    return slot;
}

}  // namespace

std::span<const Assets::AtlasFiles> Assets::atlases() { return kAtlases; }

// Names must match exactly, letter case included: "Bird" reaches row 20, while "bird" gives null.
// The served name can differ from the bitmap's, as "ui_1" does from "UIAtlasTexture1".
std::shared_ptr<engine::TextureAtlas> Assets::getAtlas(std::string_view name) {
    for (size_t i = 0; i < kAtlasCount; ++i)
        if (kAtlases[i].name == name) return build(i);
    return nullptr;
}

std::shared_ptr<engine::TextureAtlas> Assets::getHeroAtlas() { return build(0); }
std::shared_ptr<engine::TextureAtlas> Assets::getCharacterBig() { return build(1); }
std::shared_ptr<engine::TextureAtlas> Assets::getCharacterBig2() { return build(2); }
std::shared_ptr<engine::TextureAtlas> Assets::getUIAtlas1() { return build(3); }
std::shared_ptr<engine::TextureAtlas> Assets::getUIAtlas2() { return build(4); }
std::shared_ptr<engine::TextureAtlas> Assets::getPlainAtlas() { return build(5); }
std::shared_ptr<engine::TextureAtlas> Assets::getRiverAtlas() { return build(6); }
std::shared_ptr<engine::TextureAtlas> Assets::getMountainAtlas() { return build(7); }
std::shared_ptr<engine::TextureAtlas> Assets::getCaveAtlas() { return build(8); }
std::shared_ptr<engine::TextureAtlas> Assets::getTempleAtlas() { return build(9); }
std::shared_ptr<engine::TextureAtlas> Assets::getVillageAtlas() { return build(10); }
std::shared_ptr<engine::TextureAtlas> Assets::getSeeAtlas() { return build(11); }
std::shared_ptr<engine::TextureAtlas> Assets::getHillAtlas() { return build(12); }
std::shared_ptr<engine::TextureAtlas> Assets::getCityAtlas() { return build(13); }
std::shared_ptr<engine::TextureAtlas> Assets::getFireCaveAtlas() { return build(14); }
std::shared_ptr<engine::TextureAtlas> Assets::getWaterCaveAtlas() { return build(15); }
std::shared_ptr<engine::TextureAtlas> Assets::getBoneCaveAtlas() { return build(16); }
std::shared_ptr<engine::TextureAtlas> Assets::getPalaceAtlas() { return build(17); }
std::shared_ptr<engine::TextureAtlas> Assets::getPhoenixAtlas() { return build(18); }
std::shared_ptr<engine::TextureAtlas> Assets::getActionAtlas() { return build(19); }
// The table has 21 rows, 0 to 20, so this is the highest number build() can take.
std::shared_ptr<engine::TextureAtlas> Assets::getBirdAtlas() { return build(20); }

std::shared_ptr<engine::Texture> Assets::getTexture(std::string_view bitmapName) {
    auto& map = textures();
    if (auto it = map.find(bitmapName); it != map.end()) return it->second;
    const std::string path = artDir() + "/" + std::string(bitmapName) + ".png";
    auto texture = engine::Texture::fromFile(path);
    // A null and an empty result both count as missing. The replacement is put in the map too, so
    // the warning comes once per name until reset().
    if (!texture || texture->isEmpty()) {
        engine::log(engine::LogLevel::Warn, "bitmap missing: " + path);
        texture = engine::Texture::empty();
    }
    // The key is a copy of its own, because the characters behind the view may be gone after the
    // call.
    map.emplace(std::string(bitmapName), texture);
    return texture;
}

const std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& Assets::gameTextures() {
    return textures();
}

std::string Assets::artDir() { return DataAssets::generatedDir() + "/art"; }

// Drops only the references held here. A texture or atlas that a caller still holds lives on, and
// the next request builds a separate one.
void Assets::reset() {
    textures().clear();
    for (size_t i = 0; i < kAtlasCount; ++i) cached(i).reset();
    loginBg.reset();
}
