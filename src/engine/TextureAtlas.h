#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

// Named sub-textures of one picture, described by XML:
//   <TextureAtlas imagePath="ui.png">
//     <SubTexture name="btn" x="0" y="0" width="64" height="32" [frameX frameY frameWidth frameHeight]/>
//   </TextureAtlas>
class TextureAtlas {
public:
    TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml);
    // Reads the XML file and the picture named by imagePath beside it. A missing or broken file gives an
    // atlas without entries.
    static std::shared_ptr<TextureAtlas> fromFile(const std::string& xmlPath);

    // Null when absent.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Every texture whose name starts with prefix, in name order (frames of a movie clip).
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    size_t size() const { return entries_.size(); }

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> entries_;
};

// The process-wide cache of pictures and atlases by path: each is loaded once and kept for the life
// of the process.
class TextureCache {
public:
    static std::shared_ptr<Texture> texture(const std::string& path);
    static std::shared_ptr<TextureAtlas> atlas(const std::string& xmlPath);
    // For tests that need a fresh start.
    static void clear();
};

}  // namespace engine
