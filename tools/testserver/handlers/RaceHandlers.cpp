// A change of the signed-in player's race, bought for the price of the shop's "change_race" offer.
// The race is one of the three; the money is checked and taken, and the race kept for the next
// sign-in.

#include <string>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/ChangeOffer.h"
#include "testserver/TestServer.h"

namespace testserver {

namespace {

using engine::Json;

bool isRace(const std::string& race) { return race == "human" || race == "monster" || race == "god"; }

Reply changeRace(HandlerContext& c) {
    const std::string race = c.request.str("race");
    if (!isRace(race)) return Reply::fail(ret::kWarning, "race_empty");
    const ChangeOffer offer = changeOffer(c);
    if (offer.refusal) return *offer.refusal;
    offer.pay();
    (*offer.user)["race"] = race;
    return Reply::ok({{"race", race}});
}

const HandlerRegistrar raceHandlers([](HandlerRegistry& r) {
    r.add({"user", "change_race", ""}, Method::Get, Access::Player, changeRace);
});

}  // namespace

}  // namespace testserver
