// The race change request as the test server answers it.

#include "AccountChangeHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

// Asks for a race change and checks the answer, the stored race and the stored money together, so
// that a refusal which still charges, or a charge without a change, is caught. The refusal cases
// set the money first, so that each has one reason to fail.
class RaceHandlers : public AccountChangeHandlers {
protected:
    Answer change(const std::string& race) { return changeAccount("change_race", "race", race); }
    // Writes the balance straight into the stored first player; the session stays valid and the
    // next request sees it.
    void setMoney(int money) {
        server.editWorld([money](testserver::World& w) { w.doc()["players"][0]["user"]["money"] = money; });
    }
};

}  // namespace

TEST_F(RaceHandlers, ARaceChangeCostsTheOfferAndHoldsAtTheNextSignIn) {
    // The fixture's shop sells "change_race" for 100; the human player has 100.
    Answer a = change("monster");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "race"), "monster");
    EXPECT_EQ(engine::jstr(user(), "race"), "monster");
    EXPECT_EQ(engine::jint(user(), "money"), 0);
    // A new sign-in shows that race and money were stored, not merely echoed in the answer.
    const Session again = signInFixturePlayer(client, server.defaultKey());
    EXPECT_EQ(engine::jstr(again.answer.json, "race"), "monster");
    EXPECT_EQ(engine::jint(again.answer.json, "money"), 0);
}

TEST_F(RaceHandlers, RefusalsLeaveRaceAndMoneyAsTheyWere) {
    struct Case {
        const char* race;
        int money;
        const char* msg;
    };
    // 99 is one short of the price of 100. The other rows have 500, so only the race can be at
    // fault, and "Human" shows that case matters.
    const Case cases[] = {
        {"god", 99, "not_enough_money"},
        {"beastkind", 500, "race_empty"},
        {"", 500, "race_empty"},
        {"Human", 500, "race_empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        setMoney(c.money);
        Answer a = change(c.race);
        EXPECT_EQ(a.ret(), 110);
        EXPECT_EQ(engine::jstr(a.json, "msg"), c.msg);
        EXPECT_EQ(engine::jstr(user(), "race"), "human");
        EXPECT_EQ(engine::jint(user(), "money"), c.money);
    }
    // The last case left 500 in the account and "god" is a known race, so the withdrawn offer is
    // the only reason left.
    withdrawChangeOffer();
    Answer none = change("god");
    EXPECT_EQ(none.ret(), 110);
    EXPECT_EQ(engine::jstr(none.json, "msg"), "error_para");
    EXPECT_EQ(engine::jstr(user(), "race"), "human");
}
