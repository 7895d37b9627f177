/*
 * Splits guide text at a two-character mark and counts its UTF-8 characters.
 */
#include "ui/newbie/NewbieText.h"

std::vector<std::string> NewbieText::lines(std::string_view text) {
    std::vector<std::string> out;
    constexpr std::string_view kBreak = "&n";
    size_t start = 0;
    while (true) {
        const size_t at = text.find(kBreak, start);
        if (at == std::string_view::npos) {
            // The tail is added even when empty: "a&n" gives "a" and "".
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + kBreak.size();
    }
    return out;
}

int NewbieText::length(std::string_view line) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character, so a three-byte character counts once.
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
