#include "engine/TextInputSdl.h"

#include "engine/TextInput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace engine {

namespace {

int watch(void* user, SDL_Event* event) {
    static_cast<TextInputSdl*>(user)->handle(event);
    return 1;
}

}  // namespace

TextInputSdl::TextInputSdl(Application& app) : app_(app) {
    SDL_StopTextInput();  // SDL starts it on desktop; only a focused field wants it
    SDL_AddEventWatch(&watch, this);
    TextInput::setPlatformHooks({[this](TextInput& input) { focused(input); }, [] { SDL_StopTextInput(); }});
    if (auto current = TextInput::focusedInput()) focused(*current);
}

TextInputSdl::~TextInputSdl() {
    SDL_DelEventWatch(&watch, this);
    TextInput::setPlatformHooks({});
    SDL_StopTextInput();
}

void TextInputSdl::focused(TextInput& input) {
    // The IME window goes next to the field: its box mapped from the stage to window pixels.
    const Rect b = input.getBounds(nullptr);
    const Point a = app_.stageTransform().stageToWindowPoint({b.x, b.y});
    const Point c = app_.stageTransform().stageToWindowPoint({b.x + b.width, b.y + b.height});
    SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
               static_cast<int>(std::ceil(c.x - a.x)), static_cast<int>(std::ceil(c.y - a.y))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

bool TextInputSdl::handle(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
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
    return SDL_PushEvent(&e) == 1;
}

bool TextInputSdl::active() { return SDL_IsTextInputActive() == SDL_TRUE; }

}  // namespace engine
