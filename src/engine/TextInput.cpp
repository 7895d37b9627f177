/*
 * A single-line input box that shows its text through a TextField and draws its own caret after
 * the last character. At most one input holds the focus, kept in a slot shared by all inputs, and
 * platform hooks are told when it comes and goes. Player edits add or remove at the end of the
 * text, then refresh the display and emit onChange; setText refreshes without that signal.
 */
#include "engine/TextInput.h"

#include "engine/TextArea.h"
#include "engine/TextMarkup.h"
#include "engine/TouchEvent.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// A weak pointer, so having the focus does not keep an input alive; once it is destroyed the slot
// reads as empty.
std::weak_ptr<TextInput>& focusedSlot() {
    static std::weak_ptr<TextInput> slot;
    return slot;
}

TextInput::PlatformHooks& hooks() {
    static TextInput::PlatformHooks h;
    return h;
}

}  // namespace

// Counts the bytes that start a character: "aé" has three bytes, one of them a continuation, and
// gives 2.
std::size_t TextInput::characterCount(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += isUtf8Continuation(c) ? 0 : 1;
    return n;
}

TextInput::TextInput(float width, float height) : boxWidth_(width), boxHeight_(height) {
    field_ = TextField::create(width, height, "", "Verdana", 22, 0x000000);
    field_->setHAlign(HAlign::Center);
    field_->setTouchable(false);
    addChild(field_);
    caret_ = Quad::create(2, height * 0.7f, 0x000000);
    caret_->setVisible(false);
    caret_->setTouchable(false);
    addChild(caret_);
    // The touch area: a transparent quad over the whole box (quads are hit at alpha 0).
    auto area = Quad::create(width, height, 0xffffff);
    area->setAlpha(0);
    addChildAt(area, 0);
    addEventListener(events::Touch, [this](Event& e) {
        const auto& te = static_cast<TouchEvent&>(e);
        if (te.getTouch(this, TouchPhase::Ended)) focus();
    });
}

TextInput::~TextInput() = default;

// The focus is given up first, so that the slot is emptied and the blurred hook runs while the
// children still exist for refresh.
void TextInput::dispose() {
    blur();
    Sprite::dispose();
}

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    refresh();
}

void TextInput::setPassword(bool on) {
    password_ = on;
    refresh();
}

void TextInput::setBordered(bool on) {
    if (on == static_cast<bool>(border_)) return;
    if (!on) {
        removeChild(border_, true);
        border_.reset();
        return;
    }
    border_ = Sprite::create();
    border_->setTouchable(false);
    const float w = boxWidth_, h = boxHeight_;
    // Four edges one point thick, inside the box: at 200 x 40 the bottom one lies at y 39 and the
    // right one at x 199.
    for (Rect r : {Rect{0, 0, w, 1}, Rect{0, h - 1, w, 1}, Rect{0, 0, 1, h}, Rect{w - 1, 0, 1, h}}) {
        auto edge = Quad::create(r.width, r.height, 0x000000);
        edge->setPosition(r.x, r.y);
        border_->addChild(edge);
    }
    addChild(border_);
}

void TextInput::focus() {
    if (!visible() || isDisposed()) return;
    auto self = std::static_pointer_cast<TextInput>(shared_from_this());
    auto current = focusedSlot().lock();
    if (current == self) return;
    // Must come before the slot is reassigned, because blur does nothing for an input that no
    // longer holds it, and the blurred hook would be missed.
    if (current) current->blur();
    if (auto area = TextArea::focusedArea()) area->blur();  // one field has the keys at a time
    focusedSlot() = self;
    refresh();
    if (hooks().focused) hooks().focused(*this);
}

void TextInput::blur() {
    if (focusedSlot().lock().get() != this) return;
    // Emptied before refresh, which reads the focus from the slot to decide whether the caret
    // shows.
    focusedSlot().reset();
    composition_.clear();
    refresh();
    if (hooks().blurred) hooks().blurred();
}

bool TextInput::focused() const { return focusedSlot().lock().get() == this; }

std::shared_ptr<TextInput> TextInput::focusedInput() { return focusedSlot().lock(); }

void TextInput::show() { setVisible(true); }

void TextInput::hide() {
    blur();
    setVisible(false);
}

void TextInput::playerInsert(const std::string& utf8) {
    if (!editable_ || utf8.empty()) return;
    std::string add;
    // Single line: line breaks typed or pasted are dropped.
    for (char c : utf8) {
        if (c != '\n' && c != '\r') add.push_back(c);
    }
    if (maxChars_ > 0) {
        const std::size_t have = characterCount(text_);
        if (have >= static_cast<std::size_t>(maxChars_)) return;
        // Room is counted in characters but the cut is in bytes, and it falls only before a byte
        // that starts a character. With a limit of 5, text "abc" and "déf" added, room is 2, the
        // loop stops at "f", and the three bytes of "dé" are kept.
        std::size_t room = static_cast<std::size_t>(maxChars_) - have, i = 0;
        for (; i < add.size(); ++i) {
            if (!isUtf8Continuation(add[i])) {
                if (room == 0) break;
                --room;
            }
        }
        add.resize(i);
    }
    if (add.empty()) return;
    text_ += add;
    composition_.clear();
    refresh();
    onChange.emit();
}

void TextInput::playerBackspace() {
    if (!editable_ || text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character: for "aé" the cut
    // moves from 2 to 1, leaving "a".
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && isUtf8Continuation(text_[cut])) --cut;
    text_.resize(cut);
    refresh();
    onChange.emit();
}

void TextInput::setComposition(const std::string& utf8) {
    composition_ = editable_ ? utf8 : std::string();
    refresh();
}

void TextInput::refresh() {
    // A password shows one star for each character, not each byte, and its composition is left out
    // so that it never appears in clear.
    std::string shown = password_ ? std::string(characterCount(text_), '*') : text_;
    if (!password_) shown += composition_;
    // The field reads markup; what the player typed is shown as typed.
    field_->setText(escapeTextMarkup(shown, "&<"));
    const bool hasFocus = focused();
    caret_->setVisible(hasFocus && editable_);
    if (hasFocus) {
        const Rect b = field_->textBounds();
        // The caret stands one point after the text: bounds at x 80 with width 40 put it at 121.
        // Without measurable text it goes where the alignment would start the first character.
        float x = b.width > 0 ? b.x + b.width + 1 : boxWidth_ / 2;
        if (b.width <= 0 && field_->hAlign() == HAlign::Left) x = TextLayout::kGutter;
        if (b.width <= 0 && field_->hAlign() == HAlign::Right) x = boxWidth_ - TextLayout::kGutter;
        caret_->setColour(field_->colour());
        // The caret is 2 wide, so this limit keeps it inside the right edge when the text fills
        // the box.
        caret_->setPosition(std::min(x, boxWidth_ - 2), boxHeight_ * 0.15f);
    }
}

void TextInput::setPlatformHooks(PlatformHooks h) { hooks() = std::move(h); }

}  // namespace engine
