#pragma once
#include "engine/Application.h"

#include <string>

namespace engine {

class TextInput;

// Connects the focused TextInput to SDL's text input: IME composition and committed text, and the
// backspace key. While no field has focus SDL text input is off, so no IME window shows. One per
// application; it watches SDL's events as they arrive, so the frame loop needs no change.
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
    // SDL text input (and with it the IME) is on.
    static bool active();

private:
    void focused(TextInput& input);
    Application& app_;
};

}  // namespace engine
