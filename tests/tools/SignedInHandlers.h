#pragma once
// A fresh local server with the fixture player signed in over a raw client: where the tests of the
// requests a signed-in player sends start from. A fixture that seeds the world before the sign-in
// edits it in its own SetUp and then calls this one's; one with more to do after it calls this one's first.

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace servertest {

class SignedInHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        const Session s = signInFixturePlayer(client, server.defaultKey());
        ASSERT_EQ(s.answer.ret(), 0) << s.answer.body;
        token = s.token;
        key = s.key;
        signInAnswer = s.answer;
    }
    // A player's record as the server holds it now (the fixture player's unless told); null when none has the id.
    engine::Json player(std::int64_t id = testsupport::LocalServer::kPlayerId) {
        const engine::Json world = server.world();
        for (const engine::Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == id) return p;
        return nullptr;
    }

    testsupport::LocalServer server;
    RawClient client{server.port()};
    std::string token, key;
    Answer signInAnswer;
};

}  // namespace servertest
