#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"

namespace engine {

// A multi-line, word-wrapped, editable pane of plain text (no markup), scrolled by displayed lines.
// Only the lines in view are drawn, so a long text costs little. The program writes through
// setText / appendText / removeFirstLines; the player places the caret and selects by touch (or mouse
// drag) and edits through playerInsert / playerKey, which the platform side (TextInputSdl) calls
// while the pane has focus, is editable and is shown on the stage. Offsets are byte offsets into
// text(), always at character boundaries.
class TextArea : public Sprite {
public:
    // The format's font, size and colour are used; text is always left and top aligned.
    TextArea(float width, float height, TextFormat format);
    static std::shared_ptr<TextArea> create(float width, float height, TextFormat format) {
        return std::make_shared<TextArea>(width, height, std::move(format));
    }
    ~TextArea() override;

    const std::string& text() const { return text_; }
    // Set by the program: caret and selection go to the end; no change signal.
    void setText(std::string text);
    // Appended by the program; the caret and selection stay where they are.
    void appendText(std::string_view text);
    // Displayed lines after wrapping (an empty text is one empty line).
    int numLines() const { return static_cast<int>(starts_.size()); }
    std::size_t lineStart(int line) const { return starts_.at(static_cast<std::size_t>(line)); }
    // Takes away the first n displayed lines with their line ends (at most all but the last); the rest
    // keeps its wrapping.
    void removeFirstLines(int n);

    // Scroll positions count displayed lines from 1; the largest shows the last line at the bottom.
    int scrollV() const { return scrollV_; }
    int maxScrollV() const;
    void setScrollV(int line);
    int visibleLines() const { return visibleLines_; }
    // Displayed lines of that format a pane of that height has room for.
    static int linesThatFit(const TextFormat& format, float height);
    // After every change of the scroll position, and after player edits (the largest may change).
    std::function<void()> onScroll;
    // The lines in view, as plain text joined by line feeds.
    std::string shownText() const;
    TextField& field() { return *field_; }

    // Most characters (code points, line breaks included) the player may bring the text to; 0: no
    // limit. Typing or pasting past it keeps what fits. The program's setText is not limited.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }

    // A read-only pane still lets the player move the caret, select and copy.
    bool editable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    void focus();
    void blur();
    bool focused() const;
    static std::shared_ptr<TextArea> focusedArea();
    // Focused and on the stage with every ancestor shown: only then does player input reach it.
    bool takesInput() const;

    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    // Both clamped to the text and moved back to a character boundary.
    void setSelection(std::size_t anchor, std::size_t caret);
    std::string selectedText() const;
    // The offset nearest a local point, and the caret's top-left in local points.
    std::size_t offsetAt(Point local) const;
    Point caretPoint() const;

    // Player edits. Text replaces the selection; line breaks are kept, other control characters
    // dropped, malformed UTF-8 made safe.
    void playerInsert(const std::string& utf8);
    // IME text being composed: shown at the caret, not part of the text.
    void setComposition(const std::string& utf8);
    enum class Key { Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, SelectAll, Copy, Cut, Paste };
    // With shift the movement keys extend the selection. False when the key did nothing.
    bool playerKey(Key key, bool shift = false);
    // Player edits only.
    Signal onChange;

    // The platform side: text input follows the focus, and the system clipboard. Without clipboard
    // hooks copies stay inside the process.
    struct PlatformHooks {
        std::function<void(TextArea&)> focused;
        std::function<void()> blurred;
        std::function<void(const std::string&)> setClipboard;
        std::function<std::optional<std::string>()> getClipboard;
    };
    static void setPlatformHooks(PlatformHooks hooks);

    void dispose() override;

private:
    void replace(std::size_t at, std::size_t length, std::string_view with);
    void layoutParagraph(std::size_t from, std::size_t to, std::vector<std::size_t>& out) const;
    int lineOf(std::size_t offset) const;
    std::size_t lineEnd(int line) const;
    float xAt(int line, std::size_t offset) const;
    std::size_t offsetInLine(int line, float x) const;
    std::size_t prevBoundary(std::size_t offset) const;
    std::size_t nextBoundary(std::size_t offset) const;
    void moveCaret(std::size_t to, bool extend);
    bool eraseSelection();
    void edited();
    void ensureCaretVisible();
    void refresh();
    void onTouch(Event& e);
    void watchStage(bool on);

    std::string text_;
    std::vector<std::size_t> starts_{0};  // byte offset of each displayed line
    TextFormat format_;
    float width_;
    float lineHeight_ = 12;
    int visibleLines_ = 1;
    int scrollV_ = 1;
    std::size_t caret_ = 0, anchor_ = 0;
    float wantedX_ = -1;  // kept across up and down
    std::string composition_;
    bool editable_ = true;
    int maxChars_ = 0;
    bool selecting_ = false;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Sprite> highlight_;
    std::shared_ptr<Quad> caretQuad_;
    std::weak_ptr<DisplayObject> stage_;
    ListenerId stageTouch_ = 0;
};

}  // namespace engine
