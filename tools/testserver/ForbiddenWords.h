#pragma once
#include <string_view>

namespace testserver {

// Whether the text holds a word of the game's forbidden-word list (assets/words.txt: words joined by
// "|", used whole as one pattern that ignores letter case, "." standing for any one character), the
// game's own test (engine/TextPattern.h). The list is read once, at the first test.
bool holdsForbiddenWord(std::string_view text);

}  // namespace testserver
