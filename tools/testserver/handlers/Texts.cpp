#include "testserver/handlers/Texts.h"

#include <cstdint>
#include <string>

#include "engine/Utf8.h"

namespace testserver {

bool soundText(std::string_view text, TextUse use) {
    std::string again;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = engine::decodeUtf8(text, i);
        // C0, DEL and C1 controls.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        if (control && use == TextUse::Name) return false;
        if (control && use == TextUse::Letter && cp != '\n' && cp != '\r') return false;
        engine::appendUtf8(again, cp);
    }
    // Decoding and encoding again gives the same bytes only for well-formed text without a NUL
    // (a broken sequence and NUL both come back as U+FFFD).
    return again == text;
}

}  // namespace testserver
