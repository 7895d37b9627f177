#pragma once
#include <memory>
#include <string>

struct _TTF_Font;  // SDL_ttf's font, opaque outside the engine's sources

namespace engine {

// Every font name of the game maps to one CJK-capable TTF. The file is a setting; by default it is
// the one fontconfig found at build time (WenQuanYi Micro Hei), or $QUENDAL_FONT when set.
class FontLibrary {
public:
    static FontLibrary& instance();

    // Takes effect for fonts opened afterwards; already opened sizes are dropped.
    void setFontFile(const std::string& path, int faceIndex = 0);
    const std::string& fontFile() const;
    int faceIndex() const;

    // The font at a pixel size and style; null when the file cannot be opened (logged once).
    _TTF_Font* font(int pixelSize, bool bold, bool italic);

    ~FontLibrary();

private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
