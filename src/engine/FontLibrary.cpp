/*
 * Opens one font file at the sizes and styles asked for and keeps each result until the file
 * changes or the library is destroyed. SDL_ttf is started by the first font() call, not by the
 * constructor.
 */
#include "engine/FontLibrary.h"

#include "engine/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#ifndef QUENDAL_CJK_FONT
#define QUENDAL_CJK_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine {

struct FontLibrary::Impl {
    std::string file;
    int face = 0;
    bool ttfReady = false;
    bool warned = false;
    // Keyed by pixel size, bold and italic. A null value records a failed opening.
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts;

    void closeAll() {
        for (auto& [key, f] : fonts) {
            if (f) TTF_CloseFont(f);
        }
        fonts.clear();
    }
};

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
    const char* env = std::getenv("QUENDAL_FONT");
    // A variable that is set but empty counts as unset.
    impl_->file = env && *env ? env : QUENDAL_CJK_FONT;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    impl_->closeAll();
    if (impl_->ttfReady) TTF_Quit();
}

void FontLibrary::setFontFile(const std::string& path, int faceIndex) {
    // Closes every font handed out so far, so callers must ask for theirs again.
    impl_->closeAll();
    impl_->file = path;
    impl_->face = faceIndex;
    impl_->warned = false;
}

const std::string& FontLibrary::fontFile() const { return impl_->file; }
int FontLibrary::faceIndex() const { return impl_->face; }

TTF_Font* FontLibrary::font(int pixelSize, bool bold, bool italic) {
    auto& m = *impl_;
    if (!m.ttfReady) {
        if (TTF_Init() != 0) {
            if (!m.warned) log(LogLevel::Error, std::string("SDL_ttf: ") + TTF_GetError());
            m.warned = true;
            // Nothing is cached here, so the next call tries to start SDL_ttf again.
            return nullptr;
        }
        m.ttfReady = true;
    }
    // Clamped before the key is made: sizes 600 and 900 share the entry for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_tuple(pixelSize, bold, italic);
    const auto it = m.fonts.find(key);
    if (it != m.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(m.file.c_str(), pixelSize, m.face);
    if (!f) {
        if (!m.warned) log(LogLevel::Error, "cannot open font " + m.file + ": " + TTF_GetError());
        m.warned = true;
    } else {
        TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // Failures are stored too, which keeps the file from being tried again for this key on every
    // call.
    m.fonts.emplace(key, f);
    return f;
}

}  // namespace engine
