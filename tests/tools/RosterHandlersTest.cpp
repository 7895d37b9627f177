// The roster, team, warehouse, tavern, shop and capacity requests as the test server answers them.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

class RosterHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        server.editWorld([](testserver::World& w) { w.doc()["time"] = 1'700'000'000'000; });
        SignedInHandlers::SetUp();
    }
    Answer call(const std::string& path, const std::string& action, std::vector<std::pair<std::string, std::string>> more = {}) {
        return client.getSigned(path, with(common(action, token), more), key);
    }
    std::int64_t money() { return engine::jint(engine::jget(player(), "user"), "money"); }
};

}  // namespace

TEST_F(RosterHandlers, RosterWarehouseAndUnlockedHeroes) {
    Answer heroes = call("user", "user_hero");
    ASSERT_EQ(heroes.ret(), 0) << heroes.body;
    ASSERT_EQ(engine::jget(heroes.json, "item").size(), 3u);
    EXPECT_EQ(engine::jstr(engine::jget(heroes.json, "item")[2], "u_id"), "r_3");

    Answer w = call("user", "user_warehouse");
    const Json& item = engine::jget(w.json, "item");
    EXPECT_EQ(engine::jint(item, "user_id"), 1);
    EXPECT_EQ(engine::jint(item, "exp"), 250);
    EXPECT_EQ(engine::jint(item, "phoenix3"), 0);

    EXPECT_EQ(engine::jstr(engine::jget(call("user", "user_unlock_hero").json, "item"), "hero_code"), "SonGoku");
}

TEST_F(RosterHandlers, TheTeamMustBeTheRostersHeroes) {
    EXPECT_EQ(call("user", "set_team2", {{"team", R"([{"id":"2","code":"WhiteHorse","x":0,"y":0}])"}}).ret(), 0);
    EXPECT_EQ(engine::jget(player(), "team").size(), 1u);
    for (const char* bad : {R"([{"id":"77","code":"X","x":0,"y":0}])", "not json", R"({"id":"2"})"})
        EXPECT_EQ(call("user", "set_team2", {{"team", bad}}).ret(), 110) << bad;
    EXPECT_EQ(engine::jstr(engine::jget(player(), "team")[0], "id"), "2");
}

// A member stands on one of the grid's six columns and on a row some mission's layout has (the
// tallest has 21): a battle saves its heroes' rows as far as they have come.
TEST_F(RosterHandlers, TheTeamStandsOnTheGrid) {
    const auto member = [](const std::string& x, const std::string& y) {
        return R"([{"id":"2","code":"WhiteHorse","x":)" + x + R"(,"y":)" + y + "}]";
    };
    const Json before = player();
    for (const auto& [x, y] : {std::pair{"-1", "0"}, {"6", "0"}, {"1000000000", "0"}, {"1e300", "0"}, {"0.5", "0"},
                               {"0", "-1"}, {"0", "21"}, {"0", "1000000000"}, {"null", "0"}, {"\"a\"", "0"}}) {
        const Answer a = call("user", "set_team2", {{"team", member(x, y)}});
        EXPECT_EQ(a.ret(), 110) << x << "," << y << " " << a.body;
        EXPECT_EQ(a.msg(), "error_para");
    }
    EXPECT_EQ(player(), before);
    for (const auto& [x, y] : {std::pair{"5", "0"}, {"0", "12"}, {"3", "20"}}) {
        EXPECT_EQ(call("user", "set_team2", {{"team", member(x, y)}}).ret(), 0) << x << "," << y;
        EXPECT_EQ(engine::jint(engine::jget(player(), "team")[0], "y"), std::stoll(y));
    }
}

TEST_F(RosterHandlers, TavernListsPurchasesAndRents) {
    Answer sale = call("hero", "hero_pubs");
    ASSERT_EQ(sale.ret(), 0) << sale.body;
    EXPECT_EQ(engine::jint(sale.json, "time"), 1'700'000'000'000);
    EXPECT_EQ(engine::jget(sale.json, "item").size(), 3u);
    // The same list all day.
    EXPECT_EQ(call("hero", "hero_pubs").body, sale.body);

    Answer bought = call("user", "buy_hero", {{"hero_code", "Pigsy,HouYi"}});
    ASSERT_EQ(bought.ret(), 0) << bought.body;
    EXPECT_EQ(engine::jstr(engine::jget(bought.json, "item"), "hero_id"), "1000:Pigsy,1001:HouYi,");
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(engine::jget(call("hero", "hero_pubs").json, "item").size(), 1u);
    EXPECT_EQ(call("user", "buy_hero", {{"hero_code", "Pigsy"}}).ret(), 110);  // no longer listed

    // Renting the same kind twice stacks on the rented hero.
    server.editWorld([](testserver::World& w) {
        w.doc()["tavern"]["rent"].push_back({{"code", "MonkSha"}, {"level", 3}, {"level_type", 1}, {"cost", 300}});
    });
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["tavern"].erase("rent"); });
    Answer first = call("user", "hire_hero", {{"hero_code", "MonkSha"}});
    ASSERT_EQ(first.ret(), 0) << first.body;
    EXPECT_EQ(engine::jstr(first.json, "id"), "1002:MonkSha:3:1,");
    Answer second = call("user", "hire_hero", {{"hero_code", "MonkSha"}});
    EXPECT_EQ(engine::jstr(second.json, "id"), "1002:MonkSha:3:1,");
    const Json heroes = engine::jget(player(), "heroes");
    EXPECT_EQ(engine::jint(heroes.back(), "use_count"), 6);
    EXPECT_EQ(engine::jstr(heroes.back(), "u_id"), "r_1002");

    // A paid renewal, then too little money for the next.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["user"]["money"] = 15; });
    EXPECT_EQ(call("hero", "refresh_hero_pubs").ret(), 0);
    EXPECT_EQ(money(), 5);
    EXPECT_EQ(call("hero", "refresh_hero_pubs").ret(), 110);
}

TEST_F(RosterHandlers, ShopListAndRosterCapacity) {
    Answer shop = client.getSigned("system", with(common("", token), {{"type", "shop"}}), key);
    ASSERT_EQ(shop.ret(), 0) << shop.body;
    EXPECT_EQ(engine::jstr(engine::jget(shop.json, "item")[0], "code"), "hero_max");

    Answer bought = client.getSigned("system", with(common("add", token), {{"type", "hero_max"}, {"count", "2"}}), key);
    ASSERT_EQ(bought.ret(), 0) << bought.body;
    EXPECT_EQ(engine::jint(engine::jget(player(), "user"), "hero_max"), 40);
    EXPECT_EQ(money(), 60);
}

TEST_F(RosterHandlers, RosterCapacityRefusesCountsBeyondItsBound) {
    // A count whose price does not fit a whole number must not wrap round to a gift of money.
    // Nor is a count that does not read as a whole number taken as one step.
    for (const char* count : {"0", "-1", "1001", "461168601842738791", "9223372036854775807", "many", "2.5", "1e300",
                              "", "2 ", "0x2"}) {
        Answer a = client.getSigned("system", with(common("add", token), {{"type", "hero_max"}, {"count", count}}), key);
        EXPECT_EQ(a.ret(), 110) << count << ": " << a.body;
        EXPECT_EQ(a.msg(), "error_para") << count;
        EXPECT_EQ(money(), 100) << count;
        EXPECT_EQ(engine::jint(engine::jget(player(), "user"), "hero_max"), 30) << count;
    }
    // The largest count taken is priced as it is: too dear for this player.
    Answer most = client.getSigned("system", with(common("add", token), {{"type", "hero_max"}, {"count", "1000"}}), key);
    EXPECT_EQ(most.msg(), "not_enough_money") << most.body;
    EXPECT_EQ(money(), 100);
}
