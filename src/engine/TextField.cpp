/*
 * Holds a text with its format and box, and turns them into a layout and then into textures only
 * when somebody asks. Setters that really change a value drop both results and request a redraw.
 * Measuring needs the layout alone, while render also takes the shared tiles from TextCache and
 * draws them at their places in the box.
 */
#include "engine/TextField.h"

#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sizes and colour are brought into the same ranges as in the setters: no negative box, a font
// size of at least 1, and 24 bits of colour.
TextField::TextField(float width, float height, std::string text, std::string fontName, int fontSize,
                     std::uint32_t colour, bool bold)
    : text_(std::move(text)), boxWidth_(std::max(0.f, width)), boxHeight_(std::max(0.f, height)) {
    format_.fontName = std::move(fontName);
    format_.size = std::max(1, fontSize);
    format_.colour = colour & 0xFFFFFF;
    format_.bold = bold;
}

// Layout and tiles both derive from the text, format and box, so they must be dropped together; a
// kept one would show or measure the old state.
void TextField::changed() {
    layout_.reset();
    rendered_.reset();
    redrawIfShown();
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

template <typename T>
void TextField::setFormat(T TextFormat::*field, T value) {
    // An equal value returns early, which spares the layout and the redraw when a setter repeats
    // what is already set.
    if (format_.*field == value) return;
    format_.*field = std::move(value);
    changed();
}

void TextField::setFontName(std::string name) { setFormat(&TextFormat::fontName, std::move(name)); }
void TextField::setFontSize(int size) { setFormat(&TextFormat::size, std::max(1, size)); }
void TextField::setColour(std::uint32_t colour) { setFormat(&TextFormat::colour, colour & 0xFFFFFFu); }
void TextField::setBold(bool on) { setFormat(&TextFormat::bold, on); }
void TextField::setItalic(bool on) { setFormat(&TextFormat::italic, on); }
void TextField::setHAlign(HAlign a) { setFormat(&TextFormat::hAlign, a); }
void TextField::setVAlign(VAlign a) { setFormat(&TextFormat::vAlign, a); }
void TextField::setAutoScale(bool on) { setFormat(&TextFormat::autoScale, on); }

void TextField::setBoxSize(float width, float height) {
    // Clamped before the comparison, so giving -5 to a side that is already 0 counts as no change.
    width = std::max(0.f, width);
    height = std::max(0.f, height);
    if (width == boxWidth_ && height == boxHeight_) return;
    boxWidth_ = width;
    boxHeight_ = height;
    changed();
}

const TextLayout& TextField::layout() const {
    if (!layout_) layout_ = TextLayout::make(text_, format_, boxWidth_, boxHeight_);
    return *layout_;
}

Rect TextField::textBounds() const {
    const TextLayout& l = layout();
    if (l.lines().empty()) return {0, 0, 0, 0};
    // Starts as an inverted span that the lines then widen: lines at x 10 with width 50 and x 30
    // with width 10 give x 10 and width 50.
    float x0 = boxWidth_, x1 = 0;
    for (const auto& line : l.lines()) {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
    }
    const float y0 = l.lines().front().y;
    return {x0, y0, std::max(0.f, x1 - x0), l.textHeight()};
}

namespace {

int gMaxTextureSide = 4096;

// The inked part of the box that is drawn: whole, unless it passes the pixel cap, in which case the
// top of a tall text or the start of a long line is kept.
Rect drawnPart(Rect ink, int side) {
    // The cap is 16777216 pixels. With side 4096, ink of 1000 x 20000 exceeds it; 4096 rows of
    // that width fit, so the full width stays and the height becomes 16777. A line of 500000 x 40
    // does not fit even at its 40 rows, so its width is cut to 419430.
    const auto cap = static_cast<double>(TextField::kMaxPixels);
    if (static_cast<double>(ink.width) * ink.height <= cap) return ink;
    const float rows = std::min(ink.height, static_cast<float>(side));
    if (ink.width * rows <= cap) {
        ink.height = std::floor(static_cast<float>(cap / ink.width));
    } else {
        ink.height = rows;
        ink.width = std::floor(static_cast<float>(cap / rows));
    }
    return ink;
}

}  // namespace

void TextField::setMaxTextureSide(int pixels) { gMaxTextureSide = std::max(64, pixels); }

int TextField::maxTextureSide() { return gMaxTextureSide; }

void TextField::render(RenderSupport& support, const RenderState& state) {
    if (text_.empty() || boxWidth_ <= 0 || boxHeight_ <= 0) return;
    if (!rendered_) {
        // The function runs only on a cache miss. Keeping the returned pointer in the field also
        // keeps the entry from being trimmed while this field shows it.
        rendered_ = TextCache::instance().get(text_, format_, boxWidth_, boxHeight_, [this] {
            TextCache::Entry e;
            const int side = maxTextureSide();
            const Rect part = drawnPart(textInkBounds(layout(), boxWidth_, boxHeight_), side);
            for (TextBitmap& bmp : renderTextTiles(layout(), part, side)) {
                e.tiles.push_back({Texture::fromPixels(bmp.width, bmp.height, std::move(bmp.rgba)),
                                   static_cast<float>(bmp.x), static_cast<float>(bmp.y)});
            }
            return e;
        });
    }
    for (const auto& tile : rendered_->tiles) {
        if (!tile.texture || tile.texture->isEmpty()) continue;
        support.drawImage(state, *tile.texture, {tile.x, tile.y, tile.texture->width(), tile.texture->height()});
    }
}

HAlign TextField::hAlignFromName(const std::string& name) {
    if (name == "center") return HAlign::Center;
    if (name == "right") return HAlign::Right;
    return HAlign::Left;
}

}  // namespace engine
