#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Texture;
class TextureAtlas;
}  // namespace engine

// The game's pictures: texture atlases served by atlas name, and a few whole bitmaps. A bitmap
// becomes a texture the first time it is asked for; textures and atlases are kept for the life of
// the process, so a ground that is never shown is never loaded.
class Assets {
public:
    Assets() = delete;

    // One row per atlas: the name it is served under, its bitmap and its description file.
    struct AtlasFiles {
        std::string_view name;
        std::string_view bitmap;
        std::string_view xml;
    };
    static std::span<const AtlasFiles> atlases();

    // Whole bitmaps: the sign-in background and the two splash pictures.
    static constexpr std::string_view Background = "Background";
    static constexpr std::string_view initImage = "initImage";
    static constexpr std::string_view logo2Image = "logo2Image";

    // The atlas of that name, built on first request; null for a name that has no atlas.
    static std::shared_ptr<engine::TextureAtlas> getAtlas(std::string_view name);

    static std::shared_ptr<engine::TextureAtlas> getHeroAtlas();
    static std::shared_ptr<engine::TextureAtlas> getCharacterBig();
    static std::shared_ptr<engine::TextureAtlas> getCharacterBig2();
    static std::shared_ptr<engine::TextureAtlas> getUIAtlas1();
    static std::shared_ptr<engine::TextureAtlas> getUIAtlas2();
    static std::shared_ptr<engine::TextureAtlas> getPlainAtlas();
    static std::shared_ptr<engine::TextureAtlas> getRiverAtlas();
    static std::shared_ptr<engine::TextureAtlas> getMountainAtlas();
    static std::shared_ptr<engine::TextureAtlas> getCaveAtlas();
    static std::shared_ptr<engine::TextureAtlas> getTempleAtlas();
    static std::shared_ptr<engine::TextureAtlas> getVillageAtlas();
    static std::shared_ptr<engine::TextureAtlas> getSeeAtlas();
    static std::shared_ptr<engine::TextureAtlas> getHillAtlas();
    static std::shared_ptr<engine::TextureAtlas> getCityAtlas();
    static std::shared_ptr<engine::TextureAtlas> getFireCaveAtlas();
    static std::shared_ptr<engine::TextureAtlas> getWaterCaveAtlas();
    static std::shared_ptr<engine::TextureAtlas> getBoneCaveAtlas();
    static std::shared_ptr<engine::TextureAtlas> getPalaceAtlas();
    static std::shared_ptr<engine::TextureAtlas> getPhoenixAtlas();
    static std::shared_ptr<engine::TextureAtlas> getActionAtlas();
    static std::shared_ptr<engine::TextureAtlas> getBirdAtlas();

    // The texture of a bitmap by its constant's name ("HeroAtlasTexture", "Background"), made on
    // first request; the empty texture when the bitmap does not exist.
    static std::shared_ptr<engine::Texture> getTexture(std::string_view bitmapName);

    // The sign-in background, made from Background by the first screen that shows it.
    static inline std::shared_ptr<engine::Texture> loginBg;

    // Bitmap textures made so far, by constant name.
    static const std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& gameTextures();

    // Where the built pictures lie.
    static std::string artDir();

    // Forgets every texture and atlas (tests).
    static void reset();
};
