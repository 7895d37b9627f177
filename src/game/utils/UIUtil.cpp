/*
 * Builds display filters and text formats, converts colours and prepares strings for display. Each
 * filter function creates a new object on every call, and addFilter hands such an object to a
 * display object. removeFilter recognises it by pointer, so the caller has to keep the pointer it
 * added. The remaining functions depend only on their arguments.
 */
#include "utils/UIUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/ColorMatrixFilter.h"
#include "engine/DisplayObject.h"
#include "engine/GlowFilter.h"
#include "utils/StringUtil.h"

std::shared_ptr<engine::ColorMatrixFilter> UIUtil::grayFilter() {
    // The weights add up to 1, so white stays white and black stays black; the last matrix row
    // leaves alpha as it is.
    constexpr float r = 0.3086f, g = 0.6094f, b = 0.082f;
    return std::make_shared<engine::ColorMatrixFilter>(engine::ColorMatrixFilter::Matrix20{
        r, g, b, 0, 0,  //
        r, g, b, 0, 0,  //
        r, g, b, 0, 0,  //
        0, 0, 0, 1, 0});
}

std::shared_ptr<engine::GlowFilter> UIUtil::yellowGlow() { return std::make_shared<engine::GlowFilter>(0xFFFF00, 2, 6); }
std::shared_ptr<engine::GlowFilter> UIUtil::redGlow() { return std::make_shared<engine::GlowFilter>(0xFF0000, 2, 6); }
std::shared_ptr<engine::GlowFilter> UIUtil::blueGlow() { return std::make_shared<engine::GlowFilter>(0x0000FF, 2, 6); }
std::shared_ptr<engine::GlowFilter> UIUtil::innerRedGlow() { return std::make_shared<engine::GlowFilter>(0xFF0000, 2, 2); }
std::shared_ptr<engine::GlowFilter> UIUtil::blackOutline() { return std::make_shared<engine::GlowFilter>(0x000000, 4, 2); }

engine::TextFormat UIUtil::textFormat(int size, std::uint32_t colour, bool bold) {
    engine::TextFormat f;
    f.fontName = "宋体";
    f.size = size;
    f.colour = colour;
    f.bold = bold;
    return f;
}

std::uint32_t UIUtil::hexColorToDecimal(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // The short form "#fff" is refused as well. The result 0 also stands for black, so a caller
    // cannot tell bad input from "000000".
    if (hex.size() != 6) return 0;
    std::uint32_t v = 0;
    const auto r = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    // from_chars succeeds on a valid beginning, so "12345g" is caught only by checking that all
    // six digits were read.
    if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return 0;
    return v;
}

std::uint32_t UIUtil::rgbToHex(int r, int g, int b) {
    // Clamping comes before the shifts, so a channel of 300 becomes 255 and does not spill into
    // its neighbour.
    auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

std::uint32_t UIUtil::getInverseColor(std::uint32_t colour) {
    const std::uint32_t r = 255 - ((colour >> 16) & 0xFF), g = 255 - ((colour >> 8) & 0xFF), b = 255 - (colour & 0xFF);
    // For 0xFF8800 the inverted channels are 0, 119 and 255; their mean is 124, giving 0x7C7C7C.
    const std::uint32_t m = (r + g + b) / 3;
    return (m << 16) | (m << 8) | m;
}

int UIUtil::getTextWidth(std::string_view text, int size, int margin) {
    // Letters count as wide as Chinese characters: four units at size 12 with margin 5 give 4 * 12
    // + 10 = 58.
    return static_cast<int>(StringUtil::toUtf16(text).size()) * size + 2 * margin;
}

void UIUtil::addFilter(engine::DisplayObject& object, std::shared_ptr<engine::Filter> filter) {
    object.setFilter(std::move(filter));
}

void UIUtil::removeFilter(engine::DisplayObject& object, const std::shared_ptr<engine::Filter>& filter) {
    if (object.filter() == filter) object.setFilter(nullptr);
}

void UIUtil::clearFilters(engine::DisplayObject& object) { object.setFilter(nullptr); }

std::string UIUtil::replace(std::string_view text, const std::vector<std::string>& patterns,
                            const std::vector<std::string>& replacements) {
    std::string out(text);
    // Each pattern searches the result of the ones before it: "a" with patterns a, b and
    // replacements b, c ends as "c".
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].empty()) continue;
        const auto pos = out.find(patterns[i]);
        if (pos == std::string::npos) continue;
        // A pattern without a partner in the shorter list is replaced by the word "undefined".
        out.replace(pos, patterns[i].size(), i < replacements.size() ? replacements[i] : std::string("undefined"));
    }
    return out;
}

std::string UIUtil::setTextColor(std::string_view text, std::uint32_t colour, int size, bool lineBreak,
                                 std::string_view face) {
    if (text.empty() || text == "undefined") return "";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(colour));
    std::string out = "<font color = '#";
    out += hex;
    out += "'";
    if (size > 0) out += " size='" + std::to_string(size) + "'";
    out += " face = '";
    out += face;
    out += "' >";
    out += text;
    out += "</font>";
    if (lineBreak) out += "\n";
    return out;
}
