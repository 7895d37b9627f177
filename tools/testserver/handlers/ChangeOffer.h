#pragma once
#include <cstdint>
#include <optional>

#include "engine/Json.h"
#include "testserver/Handler.h"

namespace testserver {

// A change to the signed-in player's account bought for the price of the shop's "change_race" offer,
// which sells a new name and a new race alike. `refusal` is set when the shop holds no such offer
// ("error_para") or the money falls short ("not_enough_money"); else the handler makes its own checks
// and, when they pass, `pay()` takes the price.
struct ChangeOffer {
    engine::Json* user = nullptr;  // the player's "user" record; null when refused for want of an offer
    std::int64_t price = 0;
    std::optional<Reply> refusal;

    void pay() const { (*user)["money"] = engine::jint(*user, "money") - price; }
};

inline ChangeOffer changeOffer(HandlerContext& c) {
    using engine::Json;
    ChangeOffer offer;
    const Json* row = nullptr;
    for (const Json& r : engine::jlist(c.world.doc(), "shop"))
        if (engine::jstr(r, "code") == "change_race") row = &r;
    if (!row) {
        offer.refusal = Reply::fail(ret::kWarning, "error_para");
        return offer;
    }
    Json& player = *c.player();
    if (!player["user"].is_object()) player["user"] = Json::object();
    offer.user = &player["user"];
    offer.price = engine::jint(*row, "money");
    if (engine::jint(*offer.user, "money") < offer.price) offer.refusal = Reply::fail(ret::kWarning, "not_enough_money");
    return offer;
}

}  // namespace testserver
