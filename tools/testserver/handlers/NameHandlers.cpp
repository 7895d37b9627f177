// A new name for the signed-in player, bought for the price of the shop's "change_race" offer. The
// server refuses a name holding a word of the game's forbidden-word list (assets/words.txt: words
// joined by "|", letters compared without regard to case, "." standing for any one character) and
// a name another player has.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Utf8.h"
#include "testserver/HandlerRegistry.h"
#include "testserver/TestServer.h"

namespace testserver {

namespace {

using engine::Json;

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

Reply changeName(HandlerContext& c) {
    const std::string name = c.request.str("name");
    if (name.empty()) return Reply::fail(ret::kWarning, "name_empty");
    const Json* offer = nullptr;
    for (const Json& row : engine::jlist(c.world.doc(), "shop"))
        if (engine::jstr(row, "code") == "change_race") offer = &row;
    if (!offer) return Reply::fail(ret::kWarning, "error_para");
    Json& player = *c.player();
    if (!player["user"].is_object()) player["user"] = Json::object();
    Json& user = player["user"];
    const std::int64_t price = engine::jint(*offer, "money");
    if (engine::jint(user, "money") < price) return Reply::fail(ret::kWarning, "not_enough_money");
    if (holdsForbiddenWord(name)) return Reply::fail(ret::kWarning, "forbidden_word");
    const Json* holder = c.world.playerByName(name);
    if (holder && holder != &player) return Reply::fail(ret::kWarning, "exits_user_name");
    user["money"] = engine::jint(user, "money") - price;
    user["name"] = name;
    return Reply::ok({{"name", name}});
}

const HandlerRegistrar registrar([](HandlerRegistry& r) {
    r.add({"user", "change_name", ""}, Method::Get, Access::Player, changeName);
});

}  // namespace

}  // namespace testserver
