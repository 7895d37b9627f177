// Recharge orders, their exchange, cancel and the paid-order check, and the captive sale, as the
// test server answers them.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

#include <set>

using namespace servertest;
using engine::Json;

namespace {

// Drives the life of a recharge order and the sale of captives through signed requests, then
// checks the balance and holdings in the stored player. An order is created first, and its number
// is then exchanged, cancelled or, once its status says paid, credited by the check. Most steps
// are repeated or tried with a wrong value to show that nothing is credited twice.
class RechargeSaleHandlers : public SignedInHandlers {
protected:
    Answer user(const std::string& action, std::vector<std::pair<std::string, std::string>> more = {}) {
        return client.getSigned("user", with(common(action, token), more), key);
    }
    std::int64_t account(const char* field) { return engine::jint(engine::jget(player(), "user"), field); }
    std::int64_t held(const char* code) { return engine::jint(engine::jget(player(), "warehouse"), code); }
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. A refused order shows up as a failure and yields whatever number
    // the answer holds.
    std::string order(const std::string& code) {
        const Answer a = user("order", {{"code", code}});
        EXPECT_EQ(a.ret(), 0) << a.body;
        return engine::jstr(a.json, "order");
    }
    // Plays the part of the payment by changing the stored order in place. A number that matches
    // no order changes nothing.
    void setStatus(const std::string& number, const char* status) {
        server.editWorld([&](testserver::World& w) {
            for (Json& o : w.doc()["players"][0]["orders"])
                if (engine::jstr(o, "order") == number) o["status"] = status;
        });
    }
};

}  // namespace

TEST_F(RechargeSaleHandlers, OrdersAreUnguessableAndBoundToThePlayerAndTheOffer) {
    // The set drops duplicates, so five entries after five orders prove that the numbers differ.
    std::set<std::string> numbers;
    for (int i = 0; i < 5; ++i) {
        const std::string n = order("money_60");
        EXPECT_EQ(n.size(), 32u);
        numbers.insert(n);
    }
    EXPECT_EQ(numbers.size(), 5u);
    // Only recharge offers are ordered.
    EXPECT_EQ(user("order", {{"code", "hero_max"}}).msg(), "error_para");
    EXPECT_EQ(user("order", {{"code", "nothing"}}).msg(), "error_para");
    // An order is exchanged for its own offer only.
    const std::string n = *numbers.begin();
    // The number is real but was ordered for money_60. It gets the same message as a number that
    // was never issued.
    EXPECT_EQ(user("exchange", {{"code", "money_980"}, {"order", n}}).msg(), "order_not_exist");
    EXPECT_EQ(user("exchange", {{"code", "money_60"}, {"order", "0123456789abcdef0123456789abcdef"}}).msg(),
              "order_not_exist");
    EXPECT_EQ(account("money"), 100);
}

TEST_F(RechargeSaleHandlers, AnExchangeCreditsTheOfferOnceAndCompletesTheFirstRecharge) {
    const std::string n = order("money_300");
    Answer a = user("exchange", {{"code", "money_300"}, {"order", n}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(a.json, "value"), 300);
    EXPECT_EQ(account("money"), 400);
    // The default of -1 tells a missing task from one stored with 0; the exchange must have put it
    // there.
    EXPECT_EQ(engine::jint(engine::jget(player(), "tasks"), "newbie_recharge", -1), 0);
    // An exchanged order is remembered, so repeating it says "order_exchanged" and not
    // "order_not_exist".
    a = user("exchange", {{"code", "money_300"}, {"order", n}});
    EXPECT_EQ(a.ret(), 110);
    EXPECT_EQ(a.msg(), "order_exchanged");
    EXPECT_EQ(account("money"), 400);
    // A cancelled order is never credited.
    const std::string left = order("money_60");
    // cancel_order takes the order number in the parameter "code", where the other requests put
    // the offer.
    ASSERT_EQ(user("cancel_order", {{"code", left}}).ret(), 0);
    EXPECT_EQ(user("exchange", {{"code", "money_60"}, {"order", left}}).msg(), "order_not_exist");
    EXPECT_EQ(user("cancel_order", {{"code", "unknown"}}).msg(), "order_not_exist");
    EXPECT_EQ(account("money"), 400);
}

TEST_F(RechargeSaleHandlers, ThePaidOrderCheckCreditsPaidOrdersOnceAndSaysWhenOneIsPending) {
    const std::string a = order("money_60");
    const std::string b = order("money_300");
    // The default of 99 keeps an answer without "money" from passing as 0. A fresh, unpaid order
    // credits nothing.
    EXPECT_EQ(engine::jint(user("check_exchange_money").json, "money", 99), 0);
    setStatus(a, "pending");
    // -1 reports that an order is still pending; it is no amount and is not booked.
    EXPECT_EQ(engine::jint(user("check_exchange_money").json, "money", 99), -1);
    setStatus(a, "paid");
    setStatus(b, "paid");
    // Both paid orders are credited by one check: 60 + 300 = 360, on top of the 100 held, gives
    // 460.
    EXPECT_EQ(engine::jint(user("check_exchange_money").json, "money", 99), 360);
    EXPECT_EQ(account("money"), 460);
    EXPECT_EQ(engine::jint(user("check_exchange_money").json, "money", 99), 0);
    EXPECT_EQ(account("money"), 460);
}

TEST_F(RechargeSaleHandlers, ASaleChecksTheHoldingsAndWorksOutTheGoldFromItsOwnTables) {
    // The fixture holds 250 experience, 1 sapodilla (6000) and 2 peento1 (2000 each); 2 gold a point.
    Answer a = user("sale_prisoner", {{"ids", "peento1:2,exp:250,sapodilla:1"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(a.json, "gold"), 2 * 2000 + 500 + 6000);
    // 4000 + 500 + 6000 = 10500, added to the 5000 gold the player starts with.
    EXPECT_EQ(account("gold"), 5000 + 10500);
    EXPECT_EQ(held("peento1"), 0);
    EXPECT_EQ(held("sapodilla"), 0);
    EXPECT_EQ(held("exp"), 0);

    struct Case {
        const char* ids;
        const char* msg;
    };
    // The sale above emptied the holdings, so well-formed entries fail as not enough. The others
    // fail earlier: an empty list, a missing, negative or non-numeric count, an unknown code or an
    // empty one.
    const Case refused[] = {
        {"peento1:1", "prisoner_not_enough"}, {"exp:1", "prisoner_not_enough"}, {"", "error_para"},
        {"peento1", "error_para"},            {"dragon:1", "error_para"},       {"peento1:-1", "error_para"},
        {"peento1:x", "error_para"},          {":1", "error_para"},
    };
    for (const Case& c : refused) {
        a = user("sale_prisoner", {{"ids", c.ids}});
        EXPECT_EQ(a.ret(), 110) << c.ids;
        EXPECT_EQ(a.msg(), c.msg) << c.ids;
    }
    EXPECT_EQ(account("gold"), 15500);
}
