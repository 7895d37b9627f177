// A new name for the signed-in player, bought for the price of the shop's "change_race" offer. The
// server refuses a name holding a word of the game's forbidden-word list (assets/words.txt: words
// joined by "|", letters compared without regard to case, "." standing for any one character) and
// a name another player has.

#include <string>

#include "testserver/ForbiddenWords.h"
#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

using engine::Json;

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
