/*
 * Routes SDL's text and key events to whichever TextInput or TextArea holds the focus, and
 * switches SDL text input on and off with that focus. An event watch hands events to handle(),
 * which turns them into player calls on the target. In the other direction, platform hooks tell
 * SDL where the IME window belongs and carry the clipboard. One process-wide pointer names the
 * bridge in force, and the constructor and destructor keep it in step with the hooks.
 */
#include "engine/TextInputSdl.h"

#include "engine/TextArea.h"
#include "engine/TextInput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Shared rather than a member, since the watch and the destructor of an older bridge must see
// which one is in force; null when there is none.
TextInputSdl*& current() {
    static TextInputSdl* c = nullptr;
    return c;
}

int watch(void* user, SDL_Event* event) {
    // A second bridge replaces the first: no text arrives twice.
    if (current() == user) static_cast<TextInputSdl*>(user)->handle(event);
    // SDL ignores what an event watch returns, so handling an event here does not take it out of
    // the queue.
    return 1;
}

SDL_Rect windowRect(Application& app, Rect b) {
    const Point a = app.stageTransform().stageToWindowPoint({b.x, b.y});
    const Point c = app.stageTransform().stageToWindowPoint({b.x + b.width, b.y + b.height});
    return SDL_Rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                    static_cast<int>(std::ceil(c.x - a.x)), static_cast<int>(std::ceil(c.y - a.y))};
}

using AreaKey = TextArea::Key;

struct KeyOfArea {
    SDL_Keycode sym;
    bool ctrl;
    AreaKey key;
};
// Rows match on the exact Ctrl state, so Ctrl+Left finds none; Shift is passed on instead of
// matched. Order counts for pushEditKey, which takes the first row of a key: Enter goes out as
// SDLK_RETURN, not as the keypad's key.
constexpr KeyOfArea kAreaKeys[] = {
    {SDLK_BACKSPACE, false, AreaKey::Backspace}, {SDLK_DELETE, false, AreaKey::Delete},
    {SDLK_LEFT, false, AreaKey::Left},           {SDLK_RIGHT, false, AreaKey::Right},
    {SDLK_UP, false, AreaKey::Up},               {SDLK_DOWN, false, AreaKey::Down},
    {SDLK_HOME, false, AreaKey::Home},           {SDLK_END, false, AreaKey::End},
    {SDLK_RETURN, false, AreaKey::Enter},        {SDLK_KP_ENTER, false, AreaKey::Enter},
    {SDLK_a, true, AreaKey::SelectAll},          {SDLK_c, true, AreaKey::Copy},
    {SDLK_x, true, AreaKey::Cut},                {SDLK_v, true, AreaKey::Paste},
};

}  // namespace

TextInputSdl::TextInputSdl(Application& app) : app_(app) {
    SDL_StopTextInput();  // SDL starts it on desktop; only a focused field wants it
    current() = this;
    SDL_AddEventWatch(&watch, this);
    // The focus hooks capture this, so they must not outlive the bridge: the destructor clears
    // them unless a later bridge has put its own in place.
    TextInput::setPlatformHooks({[this](TextInput& input) { focused(input); }, [] { SDL_StopTextInput(); }});
    TextArea::PlatformHooks areaHooks;
    areaHooks.focused = [this](TextArea& area) { focused(area); };
    areaHooks.blurred = [] { SDL_StopTextInput(); };
    areaHooks.setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
    areaHooks.getClipboard = []() -> std::optional<std::string> {
        // Without video SDL has no clipboard: the copy inside the process serves.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
        char* text = SDL_GetClipboardText();
        if (!text) return std::nullopt;
        // SDL allocated the text, so it is copied before SDL_free gives it back.
        std::string out = text;
        SDL_free(text);
        return out;
    };
    TextArea::setPlatformHooks(std::move(areaHooks));
    // A field may have taken the focus before the hooks existed; catching up here starts text
    // input for it.
    if (auto input = TextInput::focusedInput()) focused(*input);
    if (auto area = TextArea::focusedArea()) focused(*area);
}

TextInputSdl::~TextInputSdl() {
    SDL_DelEventWatch(&watch, this);
    // A replaced bridge removes only its own watch; clearing the hooks would cut off its
    // successor.
    if (current() != this) return;
    current() = nullptr;
    TextInput::setPlatformHooks({});
    TextArea::setPlatformHooks({});
    SDL_StopTextInput();
}

void TextInputSdl::focused(TextInput& input) {
    // The IME window goes next to the field: its box mapped from the stage to window pixels.
    SDL_Rect r = windowRect(app_, input.getBounds(nullptr));
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void TextInputSdl::focused(TextArea& area) {
    // The IME window goes next to the caret.
    const Point c = area.localToGlobal(area.caretPoint());
    SDL_Rect r = windowRect(app_, {c.x, c.y, 1, static_cast<float>(area.field().fontSize()) + 4});
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

bool TextInputSdl::handleArea(TextArea& area, const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    // A hidden or removed pane keeps its focus but hears nothing; the keys are the game's then.
    if (!area.takesInput()) return false;
    switch (e.type) {
        case SDL_TEXTINPUT:
            area.playerInsert(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            area.setComposition(e.edit.text);
            return true;
        case SDL_KEYDOWN: {
            // The GUI modifier counts as Ctrl, so Command+C copies on a Mac keyboard.
            const bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            for (const auto& k : kAreaKeys) {
                if (k.sym == e.key.keysym.sym && k.ctrl == ctrl) return area.playerKey(k.key, shift);
            }
            return false;
        }
        default: return false;
    }
}

bool TextInputSdl::handle(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    // A focused area gets the event alone: even when it refuses it, no TextInput is tried.
    if (auto area = TextArea::focusedArea()) return handleArea(*area, sdlEvent);
    auto input = TextInput::focusedInput();
    if (!input) return false;
    switch (e.type) {
        case SDL_TEXTINPUT:
            input->playerInsert(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            input->setComposition(e.edit.text);
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                input->playerBackspace();
                return true;
            }
            return false;
        default: return false;
    }
}

bool TextInputSdl::pushPlatformEvent(PlatformEvent kind, const std::string& text) {
    SDL_Event e{};
    switch (kind) {
        case PlatformEvent::Text:
            e.type = SDL_TEXTINPUT;
            // The copy stops one byte short of the buffer to leave room for the terminator, so
            // longer text is cut.
            std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
            break;
        case PlatformEvent::Composition:
            e.type = SDL_TEXTEDITING;
            std::strncpy(e.edit.text, text.c_str(), sizeof e.edit.text - 1);
            break;
        case PlatformEvent::Backspace:
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_BACKSPACE;
            break;
    }
    // SDL runs the event watches inside the push, so handle() has seen the event by the time this
    // returns; 1 means it was queued, 0 that a filter dropped it.
    return SDL_PushEvent(&e) == 1;
}

bool TextInputSdl::pushEditKey(TextArea::Key key, bool shift) {
    for (const auto& k : kAreaKeys) {
        if (k.key != key) continue;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k.sym;
        // The modifiers mirror what handleArea reads back: SelectAll goes out as SDLK_a with
        // KMOD_LCTRL and matches the same row there.
        e.key.keysym.mod = static_cast<Uint16>((k.ctrl ? KMOD_LCTRL : 0) | (shift ? KMOD_LSHIFT : 0));
        return SDL_PushEvent(&e) == 1;
    }
    return false;
}

bool TextInputSdl::active() { return SDL_IsTextInputActive() == SDL_TRUE; }

}  // namespace engine
