// A new name for the signed-in player, bought for the price of the shop's "change_race" offer. The
// server refuses a name holding a word of the game's forbidden-word list (assets/words.txt: words
// joined by "|", letters compared without regard to case, "." standing for any one character) and
// a name another player has.

#include <string>

#include "testserver/ForbiddenWords.h"
#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/ChangeOffer.h"
#include "testserver/handlers/Texts.h"

namespace testserver {

namespace {

using engine::Json;

Reply changeName(HandlerContext& c) {
    const std::string name = c.request.str("name");
    if (name.empty()) return Reply::fail(ret::kWarning, "name_empty");
    if (!soundText(name, TextUse::Name)) return Reply::fail(ret::kWarning, "error_para");
    const ChangeOffer offer = changeOffer(c);
    if (offer.refusal) return *offer.refusal;
    if (holdsForbiddenWord(name)) return Reply::fail(ret::kWarning, "forbidden_word");
    const Json* holder = c.world.playerByName(name);
    if (holder && holder != c.player()) return Reply::fail(ret::kWarning, "exits_user_name");
    offer.pay();
    (*offer.user)["name"] = name;
    return Reply::ok({{"name", name}});
}

const HandlerRegistrar nameHandlers([](HandlerRegistry& r) {
    r.add({"user", "change_name", ""}, Method::Get, Access::Player, changeName);
});

}  // namespace

}  // namespace testserver
