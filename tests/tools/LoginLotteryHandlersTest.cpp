// The daily login card pick as the test server answers it: only a piece of the offer it made is paid,
// once, and the offer is cleared.

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

constexpr const char* kOffer = "gold:100;money:5;peento1:1;gold:300;money:10;;";

class LoginLotteryHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        server.editWorld([](testserver::World& w) {
            w.doc()["players"][0]["user"]["login_lottery"] = kOffer;
            w.doc()["players"][0]["warehouse"]["peento1"] = 2;
        });
        const Session s = signInFixturePlayer(client, server.defaultKey());
        ASSERT_EQ(s.answer.ret(), 0) << s.answer.body;
        EXPECT_EQ(engine::jtext(s.answer.json, "login_lottery"), kOffer) << "the login answer carries the offer";
        token = s.token;
        key = s.key;
    }
    Answer pick(const std::string& code, const std::string& value) {
        return client.getSigned("user", with(common("get_login_lottery", token), {{"code", code}, {"value", value}}),
                                key);
    }
    Json player() {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId) return p;
        return nullptr;
    }
    std::int64_t account(const char* field) { return engine::jint(engine::jget(player(), "user"), field); }

    LocalServer server;
    RawClient client{server.port()};
    std::string token, key;
};

TEST_F(LoginLotteryHandlers, APieceOfTheOfferIsPaidOnceAndTheOfferCleared) {
    const auto gold = account("gold");
    const Answer a = pick("peento1", "1");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(engine::jget(player(), "warehouse"), "peento1"), 3);
    EXPECT_EQ(account("gold"), gold);
    EXPECT_EQ(engine::jstr(engine::jget(player(), "user"), "login_lottery"), "");
    EXPECT_EQ(pick("peento1", "1").ret(), 110) << "paid once";
    EXPECT_EQ(engine::jint(engine::jget(player(), "warehouse"), "peento1"), 3);
}

TEST_F(LoginLotteryHandlers, GoldAndMoneyGoToTheAccount) {
    const auto money = account("money");
    ASSERT_EQ(pick("money", "10").ret(), 0);
    EXPECT_EQ(account("money"), money + 10);
}

TEST_F(LoginLotteryHandlers, WhatTheOfferDoesNotHoldIsRefused) {
    const auto gold = account("gold");
    for (const auto& [code, value] : std::vector<std::pair<std::string, std::string>>{
             {"gold", "200"}, {"gold", "1000000"}, {"peento1", "2"}, {"", ""}, {"gold", ""}, {"gold", "-100"}}) {
        SCOPED_TRACE(code + ":" + value);
        EXPECT_EQ(pick(code, value).ret(), 110);
    }
    EXPECT_EQ(account("gold"), gold);
    EXPECT_EQ(engine::jstr(engine::jget(player(), "user"), "login_lottery"), kOffer);
}

}  // namespace
