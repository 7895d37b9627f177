/*
 * Edits, scrolls and selects multi-line text in a pane. The whole text is UTF-8 in text_, and
 * starts_ holds the byte offset where each displayed line begins; caret, selection, scrolling and
 * hit tests are worked out from those two. New text goes in through replace, which wraps the
 * touched paragraphs again; refresh then puts the visible lines, highlight and caret into the
 * child objects. Player edits finish in edited, which also reports the change; setText and
 * appendText report none. One pane in the process has the focus, kept in a shared slot.
 */
#include "engine/TextArea.h"

#include <algorithm>
#include <cmath>

#include "engine/Stage.h"
#include "engine/TextInput.h"
#include "engine/TextMarkup.h"
#include "engine/TouchEvent.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// Weak, so having the focus does not keep a pane alive; the slot reads as empty once the pane is
// gone.
std::weak_ptr<TextArea>& focusedSlot() {
    static std::weak_ptr<TextArea> slot;
    return slot;
}

TextArea::PlatformHooks& hooks() {
    static TextArea::PlatformHooks h;
    return h;
}

// Copy and Cut write here as well as to the platform hook, so Paste still works when there is no
// hook or it returns nothing.
std::string& processClipboard() {
    static std::string c;
    return c;
}

// The pane shows plain text through a markup-reading field.
std::string escaped(std::string_view text) { return escapeTextMarkup(text, "&<"); }

// Needs i < s.size(). len is set only when the result is true, and is the number of bytes to step
// over.
bool blankAt(std::string_view s, std::size_t i, std::size_t& len) {
    if (s[i] == ' ' || s[i] == '\t') {
        len = 1;
        return true;
    }
    if (s.substr(i, 3) == "\xE3\x80\x80") {  // ideographic space
        len = 3;
        return true;
    }
    return false;
}

// Line breaks as line feeds, no other control characters, valid UTF-8.
std::string cleaned(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const std::uint32_t cp = decodeUtf8(in, i);
        if (cp == '\r') {
            out += '\n';
            // decodeUtf8 has already moved i past the carriage return, so a line feed after it is
            // taken along: "a\r\nb" gives one break, not two.
            if (i < in.size() && in[i] == '\n') ++i;
        } else if (cp == '\n' || cp == '\t' || (cp >= 0x20 && cp != 0x7F)) {
            appendUtf8(out, cp);
        }
    }
    return out;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which equals the number of
// code points as long as the text is valid.
std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The caret and hit test sums start each line at the left gutter, count rows from the top and use
// unscaled glyph widths. Another alignment or automatic scaling would put the caret beside the
// letters.
TextFormat paneFormat(TextFormat f) {
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    f.autoScale = false;
    return f;
}

// The difference of the two heights leaves out whatever is counted once per text: heights of 20
// and 38 give a line of 18. The fallbacks keep the result above zero, because linesThatFit and
// offsetAt divide by it.
float lineHeightOf(const TextFormat& f) {
    const float one = TextLayout::make("Ag", f, 1e6f, 1e9f).textHeight();
    const float two = TextLayout::make("Ag\nAg", f, 1e6f, 1e9f).textHeight();
    return two - one > 0 ? two - one : (one > 0 ? one : static_cast<float>(std::max(1, f.size)));
}

}  // namespace

int TextArea::linesThatFit(const TextFormat& format, float height) {
    const TextFormat f = paneFormat(format);
    const float line = lineHeightOf(f);
    // The gutter is taken off at top and bottom, and a line that fits only partly is not counted:
    // 100 left over with lines of 18 gives 5. A pane too low for one line still has one.
    return std::max(1, static_cast<int>((height - 2 * TextLayout::kGutter) / line));
}

TextArea::TextArea(float width, float height, TextFormat format)
    : format_(paneFormat(std::move(format))), width_(width) {
    lineHeight_ = lineHeightOf(format_);
    visibleLines_ = linesThatFit(format_, height);
    // The touch area: quads are hit at alpha 0.
    auto area = Quad::create(width, height, 0xffffff);
    area->setAlpha(0);
    addChild(area);
    // Children are drawn in the order they are added, so the highlight lies behind the letters and
    // the caret in front. All three are untouchable, which leaves the touch area to be hit.
    highlight_ = Sprite::create();
    highlight_->setTouchable(false);
    addChild(highlight_);
    field_ = TextField::create(width, height, "", format_.fontName, format_.size, format_.colour, format_.bold);
    field_->setHAlign(HAlign::Left);
    field_->setVAlign(VAlign::Top);
    field_->setItalic(format_.italic);
    field_->setTouchable(false);
    addChild(field_);
    caretQuad_ = Quad::create(1, lineHeight_, format_.colour);
    caretQuad_->setTouchable(false);
    caretQuad_->setVisible(false);
    addChild(caretQuad_);
    addEventListener(events::Touch, [this](Event& e) { onTouch(e); });
    addEventListener(events::AddedToStage, [this](Event&) { watchStage(true); });
    addEventListener(events::RemovedFromStage, [this](Event&) {
        watchStage(false);
        blur();
    });
}

// The listener on the stage captures this and would be called on a dead object if it stayed there.
TextArea::~TextArea() { watchStage(false); }

void TextArea::dispose() {
    // Comes before the base class disposes the pane, because blur still refreshes the child
    // objects.
    blur();
    watchStage(false);
    onScroll = nullptr;
    Sprite::dispose();
}

void TextArea::watchStage(bool on) {
    // Works from the remembered stage, since stage() may already give another one or none.
    // Dropping the old listener first also means that two calls with true leave one listener.
    if (auto s = stage_.lock(); s && stageTouch_) s->removeEventListener(stageTouch_);
    stage_.reset();
    stageTouch_ = 0;
    if (!on || !stage()) return;
    // A touch anywhere else takes the focus away, so keys go back to the game.
    stage_ = stage()->weak_from_this();
    stageTouch_ = stage()->addEventListener(events::Touch, [this](Event& e) {
        const auto& t = static_cast<TouchEvent&>(e).touch();
        if (t.phase == TouchPhase::Began && !t.isTouching(this)) blur();
    });
}

// ---- text and layout ----

void TextArea::layoutParagraph(std::size_t from, std::size_t to, std::vector<std::size_t>& out) const {
    // The range excludes the closing line feed. Its start is pushed even when the range is empty,
    // so an empty paragraph still has a line for the caret.
    out.push_back(from);
    if (to <= from) return;
    const std::string_view p = std::string_view(text_).substr(from, to - from);
    const auto lines = TextLayout::make(escaped(p), format_, width_, 1e9f).lineTexts();
    // Where each displayed line starts: the blanks at a soft break end the line before.
    std::size_t pos = lines.empty() ? 0 : lines[0].size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The displayed lines are matched back to the raw text. For "ab cd" shown as "ab" and
        // "cd", pos is 2, the blank moves at to 3, and "cd" is found there: the second line starts
        // at from + 3.
        std::size_t at = pos, len = 0;
        while (at < p.size() && blankAt(p, at, len)) at += len;
        const std::size_t found = lines[i].empty() ? at : p.find(lines[i], at);
        if (found != std::string_view::npos) at = found;
        at = std::min(at, p.size());
        if (at <= out.back() - from) continue;  // never a line of nothing
        out.push_back(from + at);
        pos = std::min(at + lines[i].size(), p.size());
    }
}

void TextArea::replace(std::size_t at, std::size_t length, std::string_view with) {
    // Only the paragraphs the change touches are wrapped again.
    const std::size_t before = at == 0 ? std::string::npos : text_.rfind('\n', at - 1);
    // Offsets are in bytes, and the change must lie within the text on code point boundaries. For
    // "ab\ncd\nef" with the "d" at 4 replaced by "XY", paraStart is 3, oldEnd 5 and newEnd 6;
    // starts_ goes from 0, 3, 6 to 0, 3, 7. Caret and anchor are left to the caller, as is the
    // refresh.
    const std::size_t paraStart = before == std::string::npos ? 0 : before + 1;
    std::size_t oldEnd = text_.find('\n', at + length);
    if (oldEnd == std::string::npos) oldEnd = text_.size();
    text_.replace(at, length, with);
    const std::size_t newEnd = oldEnd - length + with.size();
    auto first = std::lower_bound(starts_.begin(), starts_.end(), paraStart);
    auto last = std::upper_bound(starts_.begin(), starts_.end(), oldEnd);
    const auto index = first - starts_.begin();
    starts_.erase(first, last);
    // These starts lie beyond oldEnd, which is at least at + length, so the unsigned subtraction
    // cannot wrap around.
    for (auto it = starts_.begin() + index; it != starts_.end(); ++it) *it = *it - length + with.size();
    std::vector<std::size_t> fresh;
    for (std::size_t p = paraStart;;) {
        // The new text may hold line feeds and so several paragraphs. When no further line feed is
        // found, npos is cut down to newEnd and the loop ends.
        const std::size_t e = std::min(text_.find('\n', p), newEnd);
        layoutParagraph(p, e, fresh);
        if (e >= newEnd) break;
        p = e + 1;
    }
    starts_.insert(starts_.begin() + index, fresh.begin(), fresh.end());
    scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
}

void TextArea::setText(std::string text) {
    text_.clear();
    // An empty text has one line at 0; replace relies on starts_ matching text_ when it is called.
    starts_.assign(1, 0);
    replace(0, 0, cleaned(text));
    caret_ = anchor_ = text_.size();
    refresh();
}

void TextArea::appendText(std::string_view text) {
    // Caret, selection and scroll position stay where they are, even when the caret stood at the
    // end.
    const std::string add = cleaned(text);
    if (add.empty()) return;
    replace(text_.size(), 0, add);
    refresh();
}

void TextArea::removeFirstLines(int n) {
    // Counts displayed lines, soft breaks included, and leaves at least one. With starts 0, 10, 25
    // and n = 1, ten bytes go and the starts become 0 and 15; a caret at 12 moves to 2, one at 4
    // to 0. The remaining lines keep their breaks without a new layout.
    n = std::min(n, numLines() - 1);
    if (n <= 0) return;
    const std::size_t bytes = starts_[static_cast<std::size_t>(n)];
    text_.erase(0, bytes);
    starts_.erase(starts_.begin(), starts_.begin() + n);
    for (auto& s : starts_) s -= bytes;
    caret_ = caret_ > bytes ? caret_ - bytes : 0;
    anchor_ = anchor_ > bytes ? anchor_ - bytes : 0;
    scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
    refresh();
}

int TextArea::maxScrollV() const { return std::max(1, numLines() - visibleLines_ + 1); }

void TextArea::setScrollV(int line) {
    const int v = std::clamp(line, 1, maxScrollV());
    if (v == scrollV_) return;
    scrollV_ = v;
    refresh();
    if (onScroll) onScroll();
}

int TextArea::lineOf(std::size_t offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<int>(it - starts_.begin()) - 1;
}

std::size_t TextArea::lineEnd(int line) const {
    const auto l = static_cast<std::size_t>(line);
    if (l + 1 >= starts_.size()) return text_.size();
    const std::size_t next = starts_[l + 1];
    if (text_[next - 1] == '\n') return next - 1;
    // A soft break: the caret may stand before the blank the line ends with, not after it (that
    // place is the next line's start).
    const std::size_t last = prevBoundary(next);
    std::size_t len = 0;
    // For "ab cd" broken after the blank, next is 3 and the blank is at 2, so the line ends at 2.
    return last >= starts_[l] && blankAt(text_, last, len) ? last : next;
}

float TextArea::xAt(int line, std::size_t offset) const {
    float x = TextLayout::kGutter;
    for (std::size_t i = starts_[static_cast<std::size_t>(line)]; i < offset && i < text_.size();)
        x += TextLayout::glyphAdvance(decodeUtf8(text_, i), format_);
    return x;
}

std::size_t TextArea::offsetInLine(int line, float x) const {
    std::size_t i = starts_[static_cast<std::size_t>(line)];
    const std::size_t end = lineEnd(line);
    float pen = TextLayout::kGutter;
    while (i < end) {
        std::size_t j = i;
        const float w = TextLayout::glyphAdvance(decodeUtf8(text_, j), format_);
        // The middle of a glyph decides the side: for one 10 wide at 30, an x of 34 gives the
        // offset before it and 36 the one after.
        if (x < pen + w / 2) return i;
        pen += w;
        i = j;
    }
    return end;
}

std::size_t TextArea::offsetAt(Point local) const {
    // floor, not a plain cast, so a point just above the text gives row -1 instead of 0. A drag
    // there reaches the line above the view, and moveCaret then scrolls to it.
    const int row = static_cast<int>(std::floor((local.y - TextLayout::kGutter) / lineHeight_));
    const int line = std::clamp(scrollV_ - 1 + row, 0, numLines() - 1);
    return offsetInLine(line, local.x);
}

Point TextArea::caretPoint() const {
    const int line = lineOf(caret_);
    float x = xAt(line, caret_);
    // The composition is drawn at the caret but is not part of text_, so its width is added to put
    // the caret behind it. The cap below keeps the caret, one point wide, inside the pane.
    for (std::size_t i = 0; i < composition_.size();) x += TextLayout::glyphAdvance(decodeUtf8(composition_, i), format_);
    return {std::min(x, width_ - 1), TextLayout::kGutter + static_cast<float>(line - (scrollV_ - 1)) * lineHeight_};
}

std::size_t TextArea::prevBoundary(std::size_t offset) const {
    if (offset == 0) return 0;
    // Offsets in the middle of a character would cut it in two, so the step back goes on over the
    // continuation bytes to the lead byte.
    std::size_t i = std::min(offset, text_.size()) - 1;
    while (i > 0 && isUtf8Continuation(text_[i])) --i;
    return i;
}

std::size_t TextArea::nextBoundary(std::size_t offset) const {
    if (offset >= text_.size()) return text_.size();
    std::size_t i = offset + 1;
    while (i < text_.size() && isUtf8Continuation(text_[i])) ++i;
    return i;
}

std::string TextArea::shownText() const {
    std::string out;
    const int first = scrollV_ - 1;
    const int last = std::min(numLines(), first + visibleLines_);
    for (int l = first; l < last; ++l) {
        const std::size_t from = starts_[static_cast<std::size_t>(l)];
        std::size_t to = l + 1 < numLines() ? starts_[static_cast<std::size_t>(l) + 1] : text_.size();
        if (to > from && text_[to - 1] == '\n') --to;
        if (l > first) out += '\n';
        out.append(text_, from, to - from);
    }
    return out;
}

// ---- focus and selection ----

void TextArea::focus() {
    if (isDisposed()) return;
    // The pane must be owned by a shared_ptr, or shared_from_this throws.
    auto self = std::static_pointer_cast<TextArea>(shared_from_this());
    auto current = focusedSlot().lock();
    if (current == self) return;
    // Must come before the slot is taken over, since blur does nothing for a pane that is not in
    // it. The blurred hook thus runs before the focused one.
    if (current) current->blur();
    // One field has the keys at a time.
    if (auto input = TextInput::focusedInput()) input->blur();
    focusedSlot() = self;
    refresh();
    if (hooks().focused) hooks().focused(*this);
}

void TextArea::blur() {
    if (focusedSlot().lock().get() != this) return;
    // Emptied before refresh, which asks focused() whether to show the caret.
    focusedSlot().reset();
    composition_.clear();
    selecting_ = false;
    refresh();
    if (hooks().blurred) hooks().blurred();
}

bool TextArea::focused() const { return focusedSlot().lock().get() == this; }

std::shared_ptr<TextArea> TextArea::focusedArea() { return focusedSlot().lock(); }

bool TextArea::takesInput() const {
    if (!focused() || !stage()) return false;
    // A pane keeps the focus while it or a parent is hidden, but takes no input until all of them
    // are visible again.
    for (const DisplayObject* o = this; o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

void TextArea::setSelection(std::size_t anchor, std::size_t caret) {
    // Offsets from outside may be too large or fall inside a character: 2 within a three-byte
    // character that starts at 0 becomes 0.
    auto snap = [this](std::size_t o) {
        o = std::min(o, text_.size());
        while (o > 0 && o < text_.size() && isUtf8Continuation(text_[o])) --o;
        return o;
    };
    anchor_ = snap(anchor);
    caret_ = snap(caret);
    wantedX_ = -1;
    refresh();
}

std::string TextArea::selectedText() const {
    const auto [s, e] = std::minmax(anchor_, caret_);
    return text_.substr(s, e - s);
}

void TextArea::moveCaret(std::size_t to, bool extend) {
    // The offset must already be a character boundary. With extend the anchor stays, so the
    // selection grows or shrinks from there; wantedX_ is left to the caller.
    caret_ = to;
    if (!extend) anchor_ = to;
    ensureCaretVisible();
    refresh();
}

// ---- player edits ----

bool TextArea::eraseSelection() {
    if (anchor_ == caret_) return false;
    // std::minmax returns references here, so s and e are anchor_ and caret_ themselves. They are
    // passed to replace by value, and nothing may change either member before s has been used.
    const auto [s, e] = std::minmax(anchor_, caret_);
    replace(s, e - s, {});
    caret_ = anchor_ = s;
    return true;
}

void TextArea::edited() {
    wantedX_ = -1;
    composition_.clear();
    ensureCaretVisible();
    refresh();
    // Called even when the top line stays the same, because an edit can change the number of lines
    // and so maxScrollV.
    if (onScroll) onScroll();
    onChange.emit();
}

void TextArea::playerInsert(const std::string& utf8) {
    if (!editable_) return;
    std::string add = cleaned(utf8);
    if (maxChars_ > 0) {
        const auto [from, to] = std::minmax(anchor_, caret_);
        // The limit counts characters, not bytes, and leaves out the selection about to be
        // replaced. With a limit of 10, nine characters and two of them selected, 7 are kept and 3
        // fit, so "abcd" goes in as "abc".
        const std::size_t kept = codePoints(text_) - codePoints(std::string_view(text_).substr(from, to - from));
        std::size_t room = kept >= static_cast<std::size_t>(maxChars_) ? 0 : maxChars_ - kept;
        std::size_t i = 0;
        for (; i < add.size(); ++i) {
            // Continuation bytes pass without using up room, so the cut falls before a lead byte
            // and the last character stays whole.
            if ((static_cast<unsigned char>(add[i]) & 0xC0) == 0x80) continue;
            if (room == 0) break;
            --room;
        }
        add.resize(i);
        // A full pane takes nothing, and keeps its selection.
        if (add.empty()) return;
    }
    if (add.empty() && anchor_ == caret_) return;
    eraseSelection();
    replace(caret_, 0, add);
    caret_ = anchor_ = caret_ + add.size();
    edited();
}

void TextArea::setComposition(const std::string& utf8) {
    std::string c = editable_ ? cleaned(utf8) : std::string();
    // The composition is drawn within the caret's line, and a line feed would push the lines below
    // out of step with starts_.
    std::erase(c, '\n');
    composition_ = std::move(c);
    refresh();
}

// Returns false when the key finds nothing to do, such as Backspace at the start without a
// selection, or an editing key in a pane that is not editable.
bool TextArea::playerKey(Key key, bool shift) {
    const bool hasSelection = anchor_ != caret_;
    const auto [selStart, selEnd] = std::minmax(anchor_, caret_);
    switch (key) {
        case Key::Backspace:
        case Key::Delete: {
            if (!editable_) return false;
            if (!eraseSelection()) {
                if (key == Key::Backspace && caret_ == 0) return false;
                if (key == Key::Delete && caret_ >= text_.size()) return false;
                const std::size_t from = key == Key::Backspace ? prevBoundary(caret_) : caret_;
                const std::size_t to = key == Key::Backspace ? caret_ : nextBoundary(caret_);
                replace(from, to - from, {});
                caret_ = anchor_ = from;
            }
            edited();
            return true;
        }
        case Key::Enter: {
            if (!editable_) return false;
            playerInsert("\n");
            return true;
        }
        case Key::Left:
        case Key::Right: {
            wantedX_ = -1;
            // Without shift a selection collapses to its left or right edge, and the caret does
            // not step on from there.
            if (hasSelection && !shift) {
                moveCaret(key == Key::Left ? selStart : selEnd, false);
                return true;
            }
            const std::size_t to = key == Key::Left ? prevBoundary(caret_) : nextBoundary(caret_);
            if (to == caret_ && !hasSelection) return false;
            moveCaret(to, shift);
            return true;
        }
        case Key::Up:
        case Key::Down: {
            const int line = lineOf(caret_);
            // A negative wantedX_ means no column is remembered. Keeping the x of the first Up or
            // Down lets the caret pass a short line: from 80 through a line ending at 30 it
            // returns to about 80 on the next long one.
            if (wantedX_ < 0) wantedX_ = xAt(line, caret_);
            const float keepX = wantedX_;
            std::size_t to;
            if (key == Key::Up)
                to = line == 0 ? 0 : offsetInLine(line - 1, wantedX_);
            else
                to = line + 1 >= numLines() ? text_.size() : offsetInLine(line + 1, wantedX_);
            moveCaret(to, shift);
            // moveCaret can run onScroll, and a handler that sets the selection would have cleared
            // the column.
            wantedX_ = keepX;
            return true;
        }
        case Key::Home:
        case Key::End: {
            wantedX_ = -1;
            const int line = lineOf(caret_);
            moveCaret(key == Key::Home ? starts_[static_cast<std::size_t>(line)] : lineEnd(line), shift);
            return true;
        }
        case Key::SelectAll:
            anchor_ = 0;
            caret_ = text_.size();
            wantedX_ = -1;
            refresh();
            return true;
        case Key::Copy:
        case Key::Cut: {
            if (!hasSelection) return false;
            const std::string s = selectedText();
            processClipboard() = s;
            if (hooks().setClipboard) hooks().setClipboard(s);
            // In a pane that is not editable, Cut copies and leaves the text alone.
            if (key == Key::Cut && editable_) {
                eraseSelection();
                edited();
            }
            return true;
        }
        case Key::Paste: {
            if (!editable_) return false;
            std::optional<std::string> s;
            if (hooks().getClipboard) s = hooks().getClipboard();
            playerInsert(s ? *s : processClipboard());
            return true;
        }
    }
    return false;
}

void TextArea::onTouch(Event& e) {
    const auto& t = static_cast<TouchEvent&>(e).touch();
    const Point local = t.getLocation(this);
    if (t.phase == TouchPhase::Began) {
        focus();
        // Moves extend the selection only while this is set. blur clears it, so a drag does not go
        // on selecting after the focus is lost.
        selecting_ = true;
        wantedX_ = -1;
        moveCaret(offsetAt(local), false);
    } else if (t.phase == TouchPhase::Moved && selecting_) {
        moveCaret(offsetAt(local), true);
    } else if (t.phase == TouchPhase::Ended) {
        selecting_ = false;
    }
}

void TextArea::ensureCaretVisible() {
    const int line = lineOf(caret_);
    const int first = scrollV_ - 1;
    if (line < first)
        setScrollV(line + 1);
    else if (line >= first + visibleLines_)
        setScrollV(line - visibleLines_ + 2);
}

// ---- drawing ----

void TextArea::refresh() {
    if (!field_) return;
    const int first = scrollV_ - 1;
    const int last = std::min(numLines(), first + visibleLines_);
    const int caretLine = lineOf(caret_);
    std::string shown;
    for (int l = first; l < last; ++l) {
        const std::size_t from = starts_[static_cast<std::size_t>(l)];
        std::size_t to = l + 1 < numLines() ? starts_[static_cast<std::size_t>(l) + 1] : text_.size();
        if (to > from && text_[to - 1] == '\n') --to;
        // Each displayed line goes in with its own line feed, soft breaks too, so the field breaks
        // where starts_ says.
        if (l > first) shown += '\n';
        if (l == caretLine && !composition_.empty()) {
            shown += escaped(std::string_view(text_).substr(from, caret_ - from));
            shown += escaped(composition_);
            shown += escaped(std::string_view(text_).substr(caret_, to - caret_));
        } else {
            shown += escaped(std::string_view(text_).substr(from, to - from));
        }
    }
    field_->setText(std::move(shown));

    highlight_->removeChildren(0, -1, true);
    const auto [selStart, selEnd] = std::minmax(anchor_, caret_);
    if (selStart != selEnd) {
        // Starts at the first line that is both visible and selected, and stops at the first line
        // beginning at or after the end of the selection.
        for (int l = std::max(first, lineOf(selStart)); l < last && starts_[static_cast<std::size_t>(l)] < selEnd; ++l) {
            const std::size_t from = std::max(selStart, starts_[static_cast<std::size_t>(l)]);
            const std::size_t end = lineEnd(l);
            const float x0 = xAt(l, from);
            float x1 = xAt(l, std::min(selEnd, end));
            // At size 24 this adds 8, which also gives an empty line within the selection
            // something to show.
            if (selEnd > end) x1 += std::max(2.0f, static_cast<float>(format_.size) / 3);  // the line end is taken too
            x1 = std::min(x1, width_);
            if (x1 <= x0) continue;
            auto q = Quad::create(x1 - x0, lineHeight_, 0x3C64B4);
            q->setPosition(x0, TextLayout::kGutter + static_cast<float>(l - first) * lineHeight_);
            q->setTouchable(false);
            highlight_->addChild(q);
        }
    }
    // A caret on a line scrolled out of view would be drawn outside the pane.
    const bool showCaret = focused() && caretLine >= first && caretLine < last;
    caretQuad_->setVisible(showCaret);
    if (showCaret) {
        const Point c = caretPoint();
        caretQuad_->setPosition(c.x, c.y);
    }
}

// One set of hooks serves every pane in the process, and a new set replaces the old one whole.
void TextArea::setPlatformHooks(PlatformHooks h) { hooks() = std::move(h); }

}  // namespace engine
