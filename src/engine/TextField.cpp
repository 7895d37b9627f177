#include "engine/TextField.h"

#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextField::TextField(float width, float height, std::string text, std::string fontName, int fontSize,
                     std::uint32_t colour, bool bold)
    : text_(std::move(text)), boxWidth_(std::max(0.f, width)), boxHeight_(std::max(0.f, height)) {
    format_.fontName = std::move(fontName);
    format_.size = std::max(1, fontSize);
    format_.colour = colour & 0xFFFFFF;
    format_.bold = bold;
}

void TextField::changed() {
    layout_.reset();
    rendered_.reset();
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

template <typename T>
void TextField::setFormat(T TextFormat::*field, T value) {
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
    float x0 = boxWidth_, x1 = 0;
    for (const auto& line : l.lines()) {
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
    }
    const float y0 = l.lines().front().y;
    return {x0, y0, std::max(0.f, x1 - x0), l.textHeight()};
}

void TextField::render(RenderSupport& support, const RenderState& state) {
    if (text_.empty() || boxWidth_ <= 0 || boxHeight_ <= 0) return;
    if (!rendered_) {
        rendered_ = TextCache::instance().get(text_, format_, boxWidth_, boxHeight_, [this] {
            TextCache::Entry e;
            const TextBitmap bmp = renderTextLayout(layout(), boxWidth_, boxHeight_);
            if (bmp.width > 0 && bmp.height > 0) {
                e.texture = Texture::fromPixels(bmp.width, bmp.height, bmp.rgba);
                e.x = static_cast<float>(bmp.x);
                e.y = static_cast<float>(bmp.y);
            }
            return e;
        });
    }
    if (!rendered_->texture || rendered_->texture->isEmpty()) return;
    const Rect where{rendered_->x, rendered_->y, rendered_->texture->width(), rendered_->texture->height()};
    support.drawImage(state, *rendered_->texture, where);
}

HAlign TextField::hAlignFromName(const std::string& name) {
    if (name == "center") return HAlign::Center;
    if (name == "right") return HAlign::Right;
    return HAlign::Left;
}

}  // namespace engine
