#pragma once
#include "engine/DisplayObject.h"
#include "engine/TextCache.h"
#include "engine/TextLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// A box of text: wraps inside its width, aligns inside its box, and with autoScale shrinks the font
// until the text fits. The text may carry the game's simple markup (coloured runs, bold, line
// breaks); tags are never shown. Measuring works without a renderer.
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = {}, std::string fontName = "Verdana",
              int fontSize = 12, std::uint32_t colour = 0x000000, bool bold = false);
    static std::shared_ptr<TextField> create(float width, float height, std::string text = {},
                                             std::string fontName = "Verdana", int fontSize = 12,
                                             std::uint32_t colour = 0x000000, bool bold = false) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(fontName), fontSize, colour, bold);
    }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return format_.fontName; }
    void setFontName(std::string name);
    int fontSize() const { return format_.size; }
    void setFontSize(int size);
    std::uint32_t colour() const { return format_.colour; }
    void setColour(std::uint32_t colour);
    bool bold() const { return format_.bold; }
    void setBold(bool on);
    bool italic() const { return format_.italic; }
    void setItalic(bool on);
    HAlign hAlign() const { return format_.hAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return format_.vAlign; }
    void setVAlign(VAlign a);
    bool autoScale() const { return format_.autoScale; }
    void setAutoScale(bool on);
    const TextFormat& format() const { return format_; }

    // The box, in local points (width()/height() of the base include the scale).
    float boxWidth() const { return boxWidth_; }
    float boxHeight() const { return boxHeight_; }
    void setBoxSize(float width, float height);

    // The measured size of the text as laid out (after autoScale), and the font size it ended at.
    float textWidth() const { return layout().textWidth(); }
    float textHeight() const { return layout().textHeight(); }
    int shownFontSize() const { return layout().fontSize(); }
    // Where the text's lines stand in the box.
    Rect textBounds() const;
    const TextLayout& layout() const;

    Rect localBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    void render(RenderSupport& support, const RenderState& state) override;

    // "center" and "right" by name; any other name is left.
    static HAlign hAlignFromName(const std::string& name);

    // The largest texture side the renderer takes; text larger than that is drawn in tiles. The window
    // sets it from its renderer; without one it stays at a size every renderer takes.
    static void setMaxTextureSide(int pixels);
    static int maxTextureSide();
    // Pixels one text field draws at most; text beyond them (the end of an endless line, the bottom of
    // a tall box) is not drawn.
    static constexpr std::int64_t kMaxPixels = 16ll << 20;

private:
    void changed();
    template <typename T>
    void setFormat(T TextFormat::*field, T value);

    std::string text_;
    TextFormat format_;
    float boxWidth_, boxHeight_;
    mutable std::optional<TextLayout> layout_;
    std::shared_ptr<const TextCache::Entry> rendered_;
};

}  // namespace engine
