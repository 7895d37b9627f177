#include "manager/ForbiddenWord.h"

#include "engine/Log.h"
#include "manager/DataAssets.h"

bool ForbiddenWord::containsWord(std::string_view text) {
    if (!limitWordsRegExp) init();
    return limitWordsRegExp->search(text);
}

void ForbiddenWord::init() {
    std::string words = DataAssets::bytes(Words);
    // The file is one line; a closing line break is not part of the last word.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r')) words.pop_back();
    forbiddenWords = words;
    if (words.empty()) {
        // An empty pattern would match every text; a missing list refuses nothing instead.
        engine::log(engine::LogLevel::Warn, "the forbidden-word list is missing or empty");
        limitWordsRegExp = std::make_unique<engine::TextPattern>();
        return;
    }
    limitWordsRegExp = std::make_unique<engine::TextPattern>(words);
    if (!limitWordsRegExp->ok())
        engine::log(engine::LogLevel::Warn, "forbidden words do not compile: " + limitWordsRegExp->error());
}

void ForbiddenWord::reset() {
    forbiddenWords.reset();
    limitWordsRegExp.reset();
}
