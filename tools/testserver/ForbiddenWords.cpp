#include "testserver/ForbiddenWords.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Utf8.h"
#include "testserver/TestServer.h"

namespace testserver {

namespace {

using CodePoints = std::vector<std::uint32_t>;

std::uint32_t folded(std::uint32_t cp) { return cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp; }

CodePoints codePoints(std::string_view text) {
    CodePoints out;
    for (std::size_t i = 0; i < text.size();) out.push_back(folded(engine::decodeUtf8(text, i)));
    return out;
}

// The list as read once: one entry per alternative.
const std::vector<CodePoints>& forbiddenWords() {
    static const std::vector<CodePoints> words = [] {
        std::ifstream in(TestServer::defaultAssetsDir() + "/words.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<CodePoints> list;
        std::string all = text.str();
        while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t bar = std::min(all.find('|', start), all.size());
            if (bar > start) list.push_back(codePoints(std::string_view(all).substr(start, bar - start)));
            start = bar + 1;
        }
        return list;
    }();
    return words;
}

}  // namespace

bool holdsForbiddenWord(std::string_view name) {
    const CodePoints text = codePoints(name);
    for (const CodePoints& word : forbiddenWords()) {
        if (word.size() > text.size()) continue;
        for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
            std::size_t k = 0;
            while (k < word.size() && (word[k] == '.' || word[k] == text[at + k])) ++k;
            if (k == word.size()) return true;
        }
    }
    return false;
}

}  // namespace testserver
