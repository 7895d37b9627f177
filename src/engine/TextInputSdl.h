#pragma once
#include "engine/Application.h"
#include "engine/TextArea.h"

#include <string>

namespace engine {

class TextInput;

// Connects the focused TextInput or TextArea to SDL's text input: IME composition and committed text,
// and the editing keys (a text area also takes the arrows, Home, End, Delete, Enter, Ctrl+A/C/X/V and
// the system clipboard). While no field has focus SDL text input is off, so no IME window shows. One
// per application (the application makes it when it opens its window); it watches SDL's events as
// they arrive, so the frame loop needs no change.
class TextInputSdl {
public:
    explicit TextInputSdl(Application& app);
    ~TextInputSdl();
    TextInputSdl(const TextInputSdl&) = delete;
    TextInputSdl& operator=(const TextInputSdl&) = delete;

    // Handles one SDL_Event (passed as void* so callers need no SDL header); true when consumed.
    bool handle(const void* sdlEvent);

    // Queues an event as the platform would deliver it (tests). Needs SDL's event subsystem.
    enum class PlatformEvent { Text, Composition, Backspace };
    static bool pushPlatformEvent(PlatformEvent kind, const std::string& text = {});
    // A text area's key as the keyboard gives it (Ctrl+A for SelectAll and so on).
    static bool pushEditKey(TextArea::Key key, bool shift = false);
    // SDL text input (and with it the IME) is on.
    static bool active();

private:
    void focused(TextInput& input);
    void focused(TextArea& area);
    bool handleArea(TextArea& area, const void* sdlEvent);
    Application& app_;
};

}  // namespace engine
