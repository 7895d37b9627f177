// The daily login card pick as the test server answers it: only a piece of the offer it made is paid,
// once, and the offer is cleared.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

// Each test signs a player in with a known offer, sends a pick of a code and a value under the
// session's token and key, then reads the stored player back. The offer is a run of code:value
// pieces split by semicolons, and a pick has to match one piece in both halves. A pick that
// succeeds empties the offer, so the order of picks within a test matters.
constexpr const char* kOffer = "gold:100;money:5;peento1:1;gold:300;money:10;;";

class LoginLotteryHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        // The offer is written before the base SetUp runs, because that one signs in and the login
        // answer must already carry it.
        server.editWorld([](testserver::World& w) {
            w.doc()["players"][0]["user"]["login_lottery"] = kOffer;
            // Two are held beforehand, so a paid "peento1:1" shows as 3.
            w.doc()["players"][0]["warehouse"]["peento1"] = 2;
        });
        SignedInHandlers::SetUp();
        EXPECT_EQ(engine::jtext(signInAnswer.json, "login_lottery"), kOffer) << "the login answer carries the offer";
    }
    Answer pick(const std::string& code, const std::string& value) {
        return client.getSigned("user", with(common("get_login_lottery", token), {{"code", code}, {"value", value}}),
                                key);
    }
    std::int64_t account(const char* field) { return engine::jint(engine::jget(player(), "user"), field); }
};

TEST_F(LoginLotteryHandlers, APieceOfTheOfferIsPaidOnceAndTheOfferCleared) {
    const auto gold = account("gold");
    const Answer a = pick("peento1", "1");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(engine::jget(player(), "warehouse"), "peento1"), 3);
    EXPECT_EQ(account("gold"), gold);
    EXPECT_EQ(engine::jstr(engine::jget(player(), "user"), "login_lottery"), "");
    // The same pick now meets an empty offer.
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
    // 200 lies between the offered gold pieces 100 and 300, and peento1 is offered with 1, not 2.
    // The empty pair guards against the empty pieces that a split at the trailing ";;" would
    // yield.
    for (const auto& [code, value] : std::vector<std::pair<std::string, std::string>>{
             {"gold", "200"}, {"gold", "1000000"}, {"peento1", "2"}, {"", ""}, {"gold", ""}, {"gold", "-100"}}) {
        SCOPED_TRACE(code + ":" + value);
        EXPECT_EQ(pick(code, value).ret(), 110);
    }
    EXPECT_EQ(account("gold"), gold);
    // Refusals must not use the offer up.
    EXPECT_EQ(engine::jstr(engine::jget(player(), "user"), "login_lottery"), kOffer);
}

}  // namespace
