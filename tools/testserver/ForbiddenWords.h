#pragma once
#include <string_view>

namespace testserver {

// Whether the text holds a word of the game's forbidden-word list (assets/words.txt: words joined by
// "|", letters compared without regard to case, "." standing for any one character). The list is read
// once, at the first test.
bool holdsForbiddenWord(std::string_view text);

}  // namespace testserver
