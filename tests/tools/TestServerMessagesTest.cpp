// Every message code the test server can answer is a key of the game's language file, so that
// the game shows a sentence and never a bare code. The codes are read from the server's sources:
// a refusal is always `Reply::fail(code, "literal")`, which is what makes them all findable.

#include "game/utils/LangManager.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Found {
    std::set<std::string> codes;
    std::vector<std::string> problems;  // refusals whose message the scan cannot read
};

// The message of the call that opens at `at`: the literal after the first comma, when the call
// ends right after it.
std::optional<std::string> literalMessage(const std::string& text, size_t at) {
    size_t i = text.find(',', at);
    if (i == std::string::npos) return std::nullopt;
    i = text.find_first_not_of(" \n", i + 1);
    if (i == std::string::npos || text[i] != '"') return std::nullopt;
    const size_t end = text.find('"', i + 1);
    if (end == std::string::npos) return std::nullopt;
    const size_t close = text.find_first_not_of(" \n", end + 1);
    if (close == std::string::npos || text[close] != ')') return std::nullopt;
    return text.substr(i + 1, end - i - 1);
}

Found scanSources() {
    Found found;
    const fs::path root = fs::path(testserver::TestServer::defaultFixturesDir()).parent_path();
    const std::string call = "Reply::fail(";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = readText(entry.path());
        const std::string where = fs::relative(entry.path(), root).string();
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + call.size())) {
            if (const auto code = literalMessage(text, at + call.size()))
                found.codes.insert(*code);
            else if (where != "Handler.cpp")  // the definition itself
                found.problems.push_back(where + ": " + text.substr(at, text.find('\n', at) - at));
        }
        // An answer with a message built any other way would escape this check.
        // The unfinished-battle check answers a flag in "msg" ("1" or "0"), which the game compares and
        // never shows.
        const bool flagOnly = where == "handlers/BattleSyncHandlers.cpp";
        if (entry.path().parent_path().filename() == "handlers" && !flagOnly && text.find("\"msg\"") != std::string::npos)
            found.problems.push_back(where + " sets \"msg\" itself");
    }
    return found;
}

}  // namespace

TEST(TestServerMessages, EveryCodeIsALanguageKey) {
    const Found found = scanSources();
    for (const std::string& problem : found.problems) ADD_FAILURE() << "a message the scan cannot read: " << problem;
    // The scan found the server's refusals at all: the envelope's and the handlers'.
    for (const char* known : {"error_sig", "no_login", "exist_user_name", "exits_user_name", "not_enough_money"})
        EXPECT_TRUE(found.codes.count(known)) << known;

    ASSERT_TRUE(LangManager::init());
    for (const std::string& code : found.codes) {
        const std::string text = LangManager::lang(code);
        EXPECT_NE(text, code) << "assets/lang.xml has no text for \"" << code << "\"";
    }
    LangManager::reset();
}
