#include "testserver/ForbiddenWords.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/TextPattern.h"
#include "testserver/TestServer.h"

namespace testserver {

namespace {

// The list read and compiled once, as the game reads and compiles it: without a byte-order mark or a
// closing line break; a missing, empty or broken list refuses nothing.
const engine::TextPattern& forbiddenWords() {
    static const engine::TextPattern pattern = [] {
        std::ifstream in(TestServer::defaultAssetsDir() + "/words.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string words = text.str();
        if (words.starts_with("\xEF\xBB\xBF")) words.erase(0, 3);
        while (!words.empty() && (words.back() == '\n' || words.back() == '\r')) words.pop_back();
        if (words.empty()) return engine::TextPattern();
        engine::TextPattern compiled(words);
        if (!compiled.ok()) engine::log(engine::LogLevel::Warn, "forbidden words do not compile: " + compiled.error());
        return compiled;
    }();
    return pattern;
}

}  // namespace

bool holdsForbiddenWord(std::string_view text) { return forbiddenWords().search(text); }

}  // namespace testserver
