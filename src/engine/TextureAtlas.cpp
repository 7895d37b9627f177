/*
 * Cuts one picture into named sub-textures from an XML description and keeps loaded pictures and
 * atlases in process-wide maps. TextureCache::atlas calls TextureAtlas::fromFile on a miss, and
 * that gets its picture through TextureCache::texture, so an atlas and direct callers asking for
 * the same path share one picture. The constructor does the slicing; afterwards entries_ is only
 * read. Unreadable XML is logged and leaves an atlas without entries, not a null pointer.
 */
#include "engine/TextureAtlas.h"

#include <pugixml.hpp>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {
// Built on the first call, so the cache also works when used during another file's static
// initialization.
std::map<std::string, std::shared_ptr<Texture>>& textureMap() {
    static std::map<std::string, std::shared_ptr<Texture>> m;
    return m;
}
std::map<std::string, std::shared_ptr<TextureAtlas>>& atlasMap() {
    static std::map<std::string, std::shared_ptr<TextureAtlas>> m;
    return m;
}
}  // namespace

// The parameter is moved into texture_, so the loop must cut from the member. A null picture
// becomes Texture::empty().
TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml)
    : texture_(texture ? std::move(texture) : Texture::empty()) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        log(LogLevel::Warn, std::string("atlas XML unreadable: ") + result.description());
        return;
    }
    for (auto sub : doc.child("TextureAtlas").children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) continue;
        Rect region{sub.attribute("x").as_float(), sub.attribute("y").as_float(), sub.attribute("width").as_float(),
                    sub.attribute("height").as_float()};
        std::optional<Rect> frame;
        // A frame needs both sizes, and both above zero; a missing frameX or frameY reads as 0.
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
            frame = Rect{sub.attribute("frameX").as_float(), sub.attribute("frameY").as_float(),
                         sub.attribute("frameWidth").as_float(), sub.attribute("frameHeight").as_float()};
            if (frame->width <= 0 || frame->height <= 0) frame.reset();
        }
        auto t = Texture::fromTexture(texture_, region, frame);
        // A repeated name replaces the earlier entry.
        entries_[name] = t;
    }
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromFile(const std::string& xmlPath) {
    pugi::xml_document doc;
    if (!doc.load_file(xmlPath.c_str())) {
        log(LogLevel::Warn, "atlas not found or unreadable: " + xmlPath);
        return std::make_shared<TextureAtlas>(nullptr, std::string_view{});
    }
    std::string image = doc.child("TextureAtlas").attribute("imagePath").as_string();
    std::filesystem::path dir = std::filesystem::path(xmlPath).parent_path();
    // imagePath is relative to the XML file: "ui/a.xml" with "b.png" gives b.png inside ui. An
    // absolute imagePath replaces dir.
    auto tex = image.empty() ? Texture::empty() : TextureCache::texture((dir / image).string());
    std::string text;
    {
        struct Writer : pugi::xml_writer {
            std::string* out;
            void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
        } w;
        w.out = &text;
        // The constructor takes text, so the parsed document is written out here and parsed again
        // there.
        doc.save(w);
    }
    return std::make_shared<TextureAtlas>(tex, text);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names sharing a prefix are neighbours in the sorted map, so the walk stops at the first
    // other name. Order is by character: "run10" comes before "run2".
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->second);
    return out;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

std::shared_ptr<Texture> TextureCache::texture(const std::string& path) {
    auto& m = textureMap();
    auto it = m.find(path);
    if (it != m.end()) return it->second;
    auto t = Texture::fromFile(path);
    // The result is stored whatever it is, so a path is not tried again until clear(). Keys are
    // compared as plain strings, so two spellings of one path are two entries.
    m[path] = t;
    return t;
}

std::shared_ptr<TextureAtlas> TextureCache::atlas(const std::string& xmlPath) {
    auto& m = atlasMap();
    auto it = m.find(xmlPath);
    if (it != m.end()) return it->second;
    auto a = TextureAtlas::fromFile(xmlPath);
    m[xmlPath] = a;
    return a;
}

void TextureCache::clear() {
    // Only the cache's references go; textures and atlases held elsewhere stay alive, and the next
    // request for a path loads a second copy.
    textureMap().clear();
    atlasMap().clear();
}

}  // namespace engine
