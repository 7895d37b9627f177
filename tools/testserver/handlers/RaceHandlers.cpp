// A change of the signed-in player's race, bought for the price of the shop's "change_race" offer.
// The race is one of the three; the money is checked and taken, and the race kept for the next
// sign-in.

#include <string>

#include "testserver/HandlerRegistry.h"
#include "testserver/TestServer.h"

namespace testserver {

namespace {

using engine::Json;

bool isRace(const std::string& race) { return race == "human" || race == "monster" || race == "god"; }

Reply changeRace(HandlerContext& c) {
    const std::string race = c.request.str("race");
    if (!isRace(race)) return Reply::fail(ret::kWarning, "race_empty");
    const Json* offer = nullptr;
    for (const Json& row : engine::jlist(c.world.doc(), "shop"))
        if (engine::jstr(row, "code") == "change_race") offer = &row;
    if (!offer) return Reply::fail(ret::kWarning, "error_para");
    Json& player = *c.player();
    if (!player["user"].is_object()) player["user"] = Json::object();
    Json& user = player["user"];
    const std::int64_t price = engine::jint(*offer, "money");
    if (engine::jint(user, "money") < price) return Reply::fail(ret::kWarning, "not_enough_money");
    user["money"] = engine::jint(user, "money") - price;
    user["race"] = race;
    return Reply::ok({{"race", race}});
}

const HandlerRegistrar registrar([](HandlerRegistry& r) {
    r.add({"user", "change_race", ""}, Method::Get, Access::Player, changeRace);
});

}  // namespace

}  // namespace testserver
