#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextLayout.h"

namespace engine {
class ColorMatrixFilter;
class DisplayObject;
class Filter;
class GlowFilter;
}  // namespace engine

// Display filters, text formats and colour helpers.
class UIUtil {
public:
    UIUtil() = delete;

    // Grey: every colour row weighs red, green and blue by 0.3086, 0.6094 and 0.082.
    static std::shared_ptr<engine::ColorMatrixFilter> grayFilter();
    static std::shared_ptr<engine::GlowFilter> yellowGlow();
    static std::shared_ptr<engine::GlowFilter> redGlow();
    static std::shared_ptr<engine::GlowFilter> blueGlow();
    // The display framework draws outer glows only: a tight red glow stands in for the inner one.
    static std::shared_ptr<engine::GlowFilter> innerRedGlow();
    // A thin black outline for text.
    static std::shared_ptr<engine::GlowFilter> blackOutline();

    // A text format in the font "宋体".
    static engine::TextFormat textFormat(int size = 12, std::uint32_t colour = 0x000000, bool bold = false);

    // "ff8800" or "#ff8800" to 0xFF8800; anything else gives 0.
    static std::uint32_t hexColorToDecimal(std::string_view hex);
    // Channels are cut to 0..255.
    static std::uint32_t rgbToHex(int r, int g, int b);
    // The grey whose level is the mean of the colour's three inverted channels, truncated.
    static std::uint32_t getInverseColor(std::uint32_t colour);
    // Characters (UTF-16 units) x size + 2 x margin.
    static int getTextWidth(std::string_view text, int size, int margin = 5);

    // An object carries one filter: adding replaces it, removing takes it off only when it is that one.
    static void addFilter(engine::DisplayObject& object, std::shared_ptr<engine::Filter> filter);
    static void removeFilter(engine::DisplayObject& object, const std::shared_ptr<engine::Filter>& filter);
    static void clearFilters(engine::DisplayObject& object);

    // Replaces the first occurrence of each pattern, in turn, by the replacement of the same index.
    static std::string replace(std::string_view text, const std::vector<std::string>& patterns,
                               const std::vector<std::string>& replacements);

    // "<font color = '#rrggbb' size='n' face = 'f' >text</font>" (size left out when 0 or less), with a
    // line feed after it when asked; "" for an empty or "undefined" text.
    static std::string setTextColor(std::string_view text, std::uint32_t colour, int size = 13, bool lineBreak = false,
                                    std::string_view face = "宋体");
};
