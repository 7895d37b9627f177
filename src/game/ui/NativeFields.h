#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/TextArea.h"
#include "engine/TextInput.h"

namespace engine {
class DisplayObject;
}

// The text-input fields of one form, laid over the stage above everything the game draws (as the
// platform's native fields are). The form owns them and takes them off when it ends; every field of
// every form is also known here, so that all can be taken off at once when the network fails.
class NativeFields {
public:
    NativeFields() = default;
    ~NativeFields();
    NativeFields(const NativeFields&) = delete;
    NativeFields& operator=(const NativeFields&) = delete;

    // A field of that box in stage coordinates, centred text of that size in the game's font, put on
    // the stage of `onStageOf` (or of the game root's runtime). Its node name is `name`.
    std::shared_ptr<engine::TextInput> add(const std::string& name, const engine::DisplayObject* onStageOf, float x,
                                           float y, float width, float height, int fontSize, int maxChars,
                                           bool password = false);
    // A multi-line, word-wrapped field of that box in stage coordinates, left-aligned text of that size
    // in the game's font, taking at most maxChars characters from the player; put on the stage as add
    // puts its fields. Its node name is `name`.
    std::shared_ptr<engine::TextArea> addArea(const std::string& name, const engine::DisplayObject* onStageOf,
                                              float x, float y, float width, float height, int fontSize,
                                              int maxChars);
    // Every field read-only, or editable again.
    void setEditable(bool on);
    void setVisible(bool on);
    // Takes this form's fields off the stage (twice is harmless).
    void removeAll();
    const std::vector<std::shared_ptr<engine::TextInput>>& fields() const { return fields_; }
    const std::vector<std::shared_ptr<engine::TextArea>>& areas() const { return areas_; }

    // Takes every form's fields off the stage, last first.
    static void clearAll();
    // Fields now on the stage, of every form.
    static std::size_t liveCount();

private:
    std::vector<std::shared_ptr<engine::TextInput>> fields_;
    std::vector<std::shared_ptr<engine::TextArea>> areas_;
};
