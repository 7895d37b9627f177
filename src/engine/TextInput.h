#pragma once
#include "engine/Application.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"

#include <memory>
#include <string>

namespace engine {

// A single-line input field laid over the stage: place it (in stage coordinates) and add it to the
// stage like any node. A tap focuses it. Player edits arrive through playerInsert / playerBackspace
// (from TextInputSdl, or from a test acting as the player); only those raise onChange, never setText.
class TextInput : public Sprite {
public:
    TextInput(float width, float height);
    static std::shared_ptr<TextInput> create(float width, float height) {
        return std::make_shared<TextInput>(width, height);
    }
    ~TextInput() override;

    const std::string& text() const { return text_; }
    // Set by the program: not limited by maxChars and no change signal.
    void setText(std::string text);

    // Shown as one "*" per character.
    bool password() const { return password_; }
    void setPassword(bool on);
    // Most characters the player may type (0: no limit), counted in characters, not bytes.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    // A read-only field keeps its text and focus but takes no edits.
    bool editable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    void setBordered(bool on);
    TextField& field() { return *field_; }

    void focus();
    void blur();
    bool focused() const;
    static std::shared_ptr<TextInput> focusedInput();
    // Hiding a focused field takes its focus away.
    void show();
    void hide();

    // Player edits.
    void playerInsert(const std::string& utf8);
    void playerBackspace();
    // IME text being composed: shown after the text, not part of it.
    void setComposition(const std::string& utf8);

    Signal onChange;

    // The platform side (SDL text input) follows the focus through these.
    struct PlatformHooks {
        std::function<void(TextInput&)> focused;
        std::function<void()> blurred;
    };
    static void setPlatformHooks(PlatformHooks hooks);

    static std::size_t characterCount(const std::string& utf8);

    void dispose() override;

private:
    void refresh();

    std::string text_;
    std::string composition_;
    bool password_ = false;
    bool editable_ = true;
    int maxChars_ = 0;
    float boxWidth_, boxHeight_;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Quad> caret_;
    std::shared_ptr<Sprite> border_;
};

}  // namespace engine
