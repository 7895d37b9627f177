// The shop's purchases, the draws and the reward tasks as the test server answers them.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace servertest;
using engine::Json;

namespace {

// Sends purchases, draws and reward claims to a local server and checks the player's stored record
// after them. Tests put the account or the task map into a known state by editing the world, then
// send one request and compare the balance, the goods or the refusal. The session comes from the
// base fixture, while the edits here address the first player in the world, who must be the one
// signed in. This constant is the world's clock in milliseconds, so that results tied to a day can
// be foretold.
constexpr std::int64_t kNow = 1'700'000'000'000;

// Gives the day of the month in the local time zone. It is computed because the zone can change
// it: the instant falls at 22:13 UTC, so a zone two hours ahead is already on the next day.
int today() {
    // time_t counts seconds here, the clock milliseconds.
    const std::time_t s = kNow / 1000;
    std::tm tm{};
    localtime_r(&s, &tm);
    return tm.tm_mday;
}

// Keeps reading and writing apart: account() reads one field of the player, and the setters write
// straight into the world without the server's checks, so they can also create states a purchase
// would refuse.
class ShopTaskHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        // The clock is set before the base set-up runs, so whatever that does already happens at
        // the fixed time.
        server.editWorld([](testserver::World& w) { w.doc()["time"] = kNow; });
        SignedInHandlers::SetUp();
    }
    Answer add(const std::string& type, std::vector<std::pair<std::string, std::string>> more = {}) {
        // The list is taken by value because the type is inserted at its front.
        more.insert(more.begin(), {"type", type});
        return client.getSigned("system", with(common("add", token), more), key);
    }
    Answer user(const std::string& action, std::vector<std::pair<std::string, std::string>> more = {}) {
        return client.getSigned("user", with(common(action, token), more), key);
    }
    std::int64_t account(const char* field) { return engine::jint(engine::jget(player(), "user"), field); }
    void setAccount(const char* field, Json value) {
        server.editWorld([&](testserver::World& w) { w.doc()["players"][0]["user"][field] = value; });
    }
    // Replaces the whole task map, so tasks left out of the argument are gone afterwards.
    void setTasks(Json tasks) {
        server.editWorld([&](testserver::World& w) { w.doc()["players"][0]["tasks"] = tasks; });
    }
};

}  // namespace

// Buys each capacity once with enough money and once with one coin too few, using the table as the
// expected prices and steps.
TEST_F(ShopTaskHandlers, EachCapacityIsPricedFromTheShopListAndChecksTheMoney) {
    struct Case {
        const char* type;
        const char* field;
        std::int64_t before, after, price;
    };
    const Case cases[] = {
        {"prisoner_max", "prisoner_max", 50, 55, 20}, {"equip_max", "equip_max", 50, 55, 20},
        {"friend_max", "friend_max", 20, 25, 20},     {"slave_max", "slave_max", 3, 4, 50},
        {"furnace_max", "furnace_max", 1, 2, 100},
    };
    for (const Case& c : cases) {
        // 100 is exactly the furnace price, so the dearest case also shows that having just enough
        // is accepted.
        setAccount("money", 100);
        // Checks the starting value first, so that the difference afterwards is really the
        // purchase's step.
        EXPECT_EQ(account(c.field), c.before) << c.type;
        Answer a = add(c.type);
        ASSERT_EQ(a.ret(), 0) << c.type << a.body;
        EXPECT_EQ(account(c.field), c.after) << c.type;
        EXPECT_EQ(account("money"), 100 - c.price) << c.type;
        // Too little money: nothing changes.
        setAccount("money", c.price - 1);
        Answer poor = add(c.type);
        EXPECT_EQ(poor.msg(), "not_enough_money") << c.type;
        EXPECT_EQ(account(c.field), c.after) << c.type;
        EXPECT_EQ(account("money"), c.price - 1) << c.type;
    }
    // The friend capacity answers the new capacity itself.
    setAccount("money", 100);
    // The loop took it from 20 to 25 and the refused attempt added nothing, so this purchase
    // reaches 30.
    EXPECT_EQ(engine::jint(add("friend_max").json, "friend_max"), 30);
}

TEST_F(ShopTaskHandlers, EnergyGetsDearerWithEachPurchaseOfTheDayAndPvpComesInFives) {
    // Covers three purchases at 20, 40 and 60, which sum to 120, and leaves 10, too little for the
    // fourth at 80.
    setAccount("money", 130);
    setAccount("energy", 3);
    for (std::int64_t n = 1; n <= 3; ++n) {
        ASSERT_EQ(add("energy_max").ret(), 0) << n;
        EXPECT_EQ(account("buy_energy_count"), n);
        // Energy is lowered only once before the loop, so the second and third purchases are
        // accepted although it already stands at 120.
        EXPECT_EQ(account("energy"), 120);
    }
    EXPECT_EQ(account("money"), 130 - 20 - 40 - 60);
    EXPECT_EQ(add("energy_max").msg(), "not_enough_money");  // 80 now
    // A count of another day starts again at the row's price.
    setAccount("buy_energy_date", "2001-01-01");
    setAccount("money", 20);
    // With the old date the count restarts, so the price is 20 again and the money is used up
    // exactly; the count becomes 1, not 4.
    ASSERT_EQ(add("energy_max").ret(), 0);
    EXPECT_EQ(account("buy_energy_count"), 1);
    EXPECT_EQ(account("money"), 0);

    setAccount("money", 10);
    // Five fights cost 10 together, which leaves nothing for the repeat below.
    ASSERT_EQ(add("pvp", {{"count", "5"}}).ret(), 0);
    EXPECT_EQ(account("pvp"), 10);
    EXPECT_EQ(account("money"), 0);
    EXPECT_EQ(add("pvp", {{"count", "5"}}).msg(), "not_enough_money");
    // A count of zero is rejected as a bad parameter, not treated as a purchase costing nothing.
    EXPECT_EQ(add("pvp", {{"count", "0"}}).msg(), "error_para");
}

TEST_F(ShopTaskHandlers, DrawsGrantSeededPrizesAndChargeTheirCurrency) {
    // Two worlds from the same fixture draw the same prizes.
    setAccount("money", 1000);
    Answer first = add("lottery_money10");
    ASSERT_EQ(first.ret(), 0) << first.body;
    // Ten draws cost 450: 1000 - 450 = 550.
    EXPECT_EQ(account("money"), 550);
    const std::string prizes = engine::jstr(first.json, "id");
    // Prizes are separated by commas, so there is one more entry than commas; nine commas make
    // ten.
    size_t entries = 1;
    for (char ch : prizes) entries += ch == ',';
    EXPECT_EQ(entries, 10u);
    // The reset discards the world with its clock and session, so both are set up again, in the
    // same order as in SetUp. Without the new token and key the next request would use the old
    // session.
    server.reset();
    server.editWorld([](testserver::World& w) { w.doc()["time"] = kNow; });
    const Session again = signInFixturePlayer(client, server.defaultKey());
    token = again.token;
    key = again.key;
    // The same balance again, so the two draws start from equal conditions.
    setAccount("money", 1000);
    EXPECT_EQ(engine::jstr(add("lottery_money10").json, "id"), prizes);

    // What the list names is what the player now owns: new heroes take new ids.
    const Json heroes = engine::jget(player(), "heroes");
    size_t owned = 0;
    // The comparison adds 1 for each hero whose id is 1000 or above, the range where new heroes
    // begin.
    for (const Json& h : heroes) owned += engine::jint(h, "id") >= 1000;
    EXPECT_GT(owned, 0u);
    // Entries start with the id and a colon, so the first new hero appears as "1000:".
    EXPECT_NE(prizes.find("1000:"), std::string::npos);

    // Friendship pays the friendship draws; too little is refused with nothing granted.
    setAccount("friendship", 250);
    ASSERT_EQ(add("lottery_friendship").ret(), 0);
    // One friendship draw costs 200, leaving 50, which is then too little for ten.
    EXPECT_EQ(account("friendship"), 50);
    // The count is taken before the refused draw, to show that no hero was added without payment.
    const size_t heldBefore = engine::jget(player(), "heroes").size();
    Answer poor = add("lottery_friendship10");
    EXPECT_EQ(poor.msg(), "not_enough_friendship");
    EXPECT_EQ(account("friendship"), 50);
    EXPECT_EQ(engine::jget(player(), "heroes").size(), heldBefore);
    setAccount("money", 0);
    EXPECT_EQ(add("lottery_money").msg(), "not_enough_money");

    // The material draw hands out warehouse goods only, each with id 0.
    setAccount("money", 30);
    Answer material = add("lottery_material");
    ASSERT_EQ(material.ret(), 0);
    // rfind with position 0 tests whether the text begins with "0:".
    EXPECT_EQ(engine::jstr(material.json, "id").rfind("0:", 0), 0u) << material.body;
}

TEST_F(ShopTaskHandlers, TaskStatesComeFromTheWorldAndClaimsAreChecked) {
    Answer states = user("task");
    ASSERT_EQ(states.ret(), 0);
    // The fixture starts with this one task done and unclaimed, which the next claim relies on.
    EXPECT_EQ(engine::jget(states.json, "item"), (Json{{"newbie_battle", 0}}));

    // A completed task pays once.
    setAccount("gold", 0);
    ASSERT_EQ(user("take_task", {{"code", "newbie_battle"}, {"value", "0"}}).ret(), 0);
    EXPECT_EQ(account("gold"), 20000);
    EXPECT_EQ(user("take_task", {{"code", "newbie_battle"}, {"value", "0"}}).msg(), "task_is_taken");
    // One not completed, and a code the table lacks.
    EXPECT_EQ(user("take_task", {{"code", "newbie_upgrade"}, {"value", "0"}}).msg(), "task_not_finish");
    EXPECT_EQ(user("take_task", {{"code", "no_such_task"}, {"value", "0"}}).msg(), "error_para");

    // Daily logins: once a day, the day kept as the claim value.
    setAccount("energy", 100);
    ASSERT_EQ(user("take_task", {{"code", "daily_login_energy"}, {"value", "0"}}).ret(), 0);
    EXPECT_EQ(account("energy"), 120);
    // Other tasks are marked as claimed with a fixed value; a daily one stores the day, which lets
    // the next claim on that day be recognised.
    EXPECT_EQ(engine::jint(engine::jget(player(), "tasks"), "daily_login_energy"), today());
    EXPECT_EQ(user("take_task", {{"code", "daily_login_energy"}, {"value", "0"}}).msg(), "task_is_taken");

    // Levels by the account's level.
    EXPECT_EQ(user("take_task", {{"code", "player_level_5"}, {"value", "0"}}).msg(), "task_not_finish");
    // Level 6 is above the 5 required, so the level need only be reached, not matched.
    setAccount("level", 6);
    ASSERT_EQ(user("take_task", {{"code", "player_level_5"}, {"value", "0"}}).ret(), 0);
    EXPECT_EQ(user("take_task", {{"code", "player_level_5"}, {"value", "0"}}).msg(), "task_is_taken");
}

TEST_F(ShopTaskHandlers, ChapterRewardsPayTheNextTierOfAClearedChapter) {
    // Missions 1..15 cleared: chapters 1 to 3 done (five missions each), the frontier in chapter 4.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["missions"]["max"]["normal"] = 15; });
    // Tier 2 is the last one paid, so only 3 is due: 2 is already taken and 4 skips ahead.
    setTasks({{"mission_normal", 2}});
    EXPECT_EQ(user("take_task", {{"code", "mission_normal"}, {"value", "2"}}).msg(), "task_is_taken");  // a tier paid
    EXPECT_EQ(user("take_task", {{"code", "mission_normal"}, {"value", "4"}}).msg(), "error_para");     // not the tier due
    setAccount("gold", 0);
    ASSERT_EQ(user("take_task", {{"code", "mission_normal"}, {"value", "3"}}).ret(), 0);
    EXPECT_EQ(account("gold"), 5000);
    EXPECT_EQ(engine::jint(engine::jget(player(), "tasks"), "mission_normal"), 3);
    // Tier 4 is now the one due, but its chapter covers missions 16 to 20 and only 15 are cleared.
    // The same value that was a wrong parameter before is therefore now an unfinished task.
    EXPECT_EQ(user("take_task", {{"code", "mission_normal"}, {"value", "4"}}).msg(), "task_not_finish");

    // Rewards into the warehouse and the bead stock.
    setTasks({{"newbie_recharge", 0}, {"newbie_upgrade", 0}, {"newbie_evolve_hero_green", 0}});
    ASSERT_EQ(user("take_task", {{"code", "newbie_upgrade"}, {"value", "0"}}).ret(), 0);
    EXPECT_EQ(engine::jint(engine::jget(player(), "warehouse"), "peento2"), 1);
    ASSERT_EQ(user("take_task", {{"code", "newbie_evolve_hero_green"}, {"value", "0"}}).ret(), 0);
    ASSERT_EQ(user("take_task", {{"code", "newbie_recharge"}, {"value", "0"}}).ret(), 0);
    // Read after all three claims, since two of them add to this stock.
    const Json vit = engine::jget(player(), "vit");
    std::int64_t elixirs = 0;
    size_t kinds = 0;
    for (const Json& row : vit) {
        if (engine::jstr(row, "code") == "green_elixir") elixirs = engine::jint(row, "count");
        ++kinds;
    }
    EXPECT_EQ(elixirs, 4);    // 2 held + 2
    EXPECT_GT(kinds, 2u);     // the purple suit's beads joined
}

TEST_F(ShopTaskHandlers, WonBattlesAndTavernDealsCompleteTheirTasks) {
    setTasks(Json::object());
    // The win is reported directly, with no start request before it.
    ASSERT_EQ(client.getSigned("battle", with(common("result", token), {{"type", "pve"}, {"battle_id", "3"}, {"winner", "1"}}), key).ret(), 0);
    // Enough of both currencies that the tavern deals cannot fail for lack of means.
    setAccount("money", 1000);
    setAccount("gold", 100000);
    ASSERT_EQ(client.getSigned("hero", with(common("hero_pubs", token), {}), key).ret(), 0);
    ASSERT_EQ(user("buy_hero", {{"hero_code", "Pigsy"}}).ret(), 0);
    ASSERT_EQ(client.getSigned("hero", with(common("hero_pubs_rent", token), {}), key).ret(), 0);
    ASSERT_EQ(user("hire_hero", {{"hero_code", "MonkSha"}}).ret(), 0);
    // Compares the whole map: the three actions complete exactly these tasks and no others.
    EXPECT_EQ(engine::jget(player(), "tasks"),
              (Json{{"newbie_battle", 0}, {"newbie_buy_hero", 0}, {"newbie_rent_hero", 0}}));
    // A task already claimed stays claimed.
    setTasks({{"newbie_battle", 1}});
    ASSERT_EQ(client.getSigned("battle", with(common("result", token), {{"type", "pve"}, {"battle_id", "4"}, {"winner", "1"}}), key).ret(), 0);
    // A further win must leave the 1 in place; going back to 0 would make the reward claimable
    // again.
    EXPECT_EQ(engine::jint(engine::jget(player(), "tasks"), "newbie_battle"), 1);
}
