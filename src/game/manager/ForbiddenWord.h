#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TextPattern.h"
#include "utils/ResetRegistry.h"

// The filter of account names, character names and mail texts: the embedded list of forbidden words
// and phrases, one line joined by "|", used whole as one pattern that ignores letter case and lets
// "." take any character (line breaks too). The test server refuses the same texts with the same
// pattern (engine/TextPattern.h says where it differs from a script engine's).
class ForbiddenWord {
public:
    ForbiddenWord() = delete;

    // The embedded list, under the asset folder.
    static constexpr std::string_view Words = "words.txt";

    // The list's text, absent until the first test.
    static inline std::optional<std::string> forbiddenWords;
    static inline std::unique_ptr<engine::TextPattern> limitWordsRegExp;

    // Whether the text holds a forbidden word anywhere; the first call builds the pattern.
    static bool containsWord(std::string_view text);
    // Reads the list and compiles it. A list that does not compile refuses nothing (and says so on
    // the log): a broken data file must not lock every player out of naming.
    static void init();

    // Forgets the pattern (tests).
    static void reset();
};

inline const bool kForbiddenWordReset = ResetRegistry::atFresh("ForbiddenWord", &ForbiddenWord::reset);
