#pragma once
// The signed-in fixture for the user requests that spend the shop's "change_race" offer on the
// player's own account (the rename and the race change).

#include "SignedInHandlers.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <string>

namespace servertest {

class AccountChangeHandlers : public SignedInHandlers {
protected:
    // The signed user request of the action with its one parameter.
    Answer changeAccount(const std::string& action, const std::string& field, const std::string& value) {
        return client.getSigned("user", with(common(action, token), {{field, value}}), key);
    }
    // The fixture player's user record as the server holds it now; null when it has none.
    engine::Json user() {
        const engine::Json world = server.world();
        for (const engine::Json& p : engine::jlist(world, "players")) {
            const engine::Json& u = engine::jget(p, "user");
            if (engine::jint(u, "id") == testsupport::LocalServer::kPlayerId) return u;
        }
        return nullptr;
    }
    // The shop stops selling the change.
    void withdrawChangeOffer() {
        server.editWorld([](testserver::World& w) {
            engine::Json shop = engine::Json::array();
            for (const engine::Json& row : w.doc()["shop"])
                if (engine::jstr(row, "code") != "change_race") shop.push_back(row);
            w.doc()["shop"] = shop;
        });
    }
};

}  // namespace servertest
