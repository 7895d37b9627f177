// Hero upgrades as the test server answers them: the goods and the gold taken, the level and the
// experience stored, and every refusal leaving the world as it was.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

class GrowthHandlers : public SignedInHandlers {
protected:
    Answer upgrade(const std::string& hero, const std::string& ids, const std::string& exp, const std::string& level) {
        return client.getSigned("hero",
                                with(common("upgrade", token), {{"hero", hero}, {"ids", ids}, {"hero_level", level}, {"exp", exp}}),
                                key);
    }
    Json hero(int id) {
        const Json p = player();
        for (const Json& h : engine::jlist(p, "heroes"))
            if (engine::jint(h, "id") == id) return h;
        return nullptr;
    }
    std::int64_t gold() { return engine::jint(engine::jget(player(), "user"), "gold"); }
    std::int64_t held(const char* code) { return engine::jint(engine::jget(player(), "warehouse"), code); }
};

}  // namespace

TEST_F(GrowthHandlers, AnUpgradeTakesTheGoodsAndTheGoldAndStoresTheHero) {
    // The fixture: WhiteHorse (id 2) white, level 1, 0 experience; 250 pooled, 1 sapodilla, 2 peento1.
    Answer a = upgrade("2", "exp:100", "100", "2");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(gold(), 4900);
    EXPECT_EQ(held("exp"), 150);
    EXPECT_EQ(engine::jint(hero(2), "level"), 2);
    EXPECT_EQ(engine::jint(hero(2), "exp"), 100);

    // Creatures are worth their monster table experience.
    a = upgrade("2", "sapodilla:1,peento1:1", "2000", "20");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(held("sapodilla"), 0);
    EXPECT_EQ(held("peento1"), 1);
    EXPECT_EQ(gold(), 2900);
    EXPECT_EQ(engine::jint(hero(2), "exp"), 2100);
    EXPECT_EQ(engine::jint(hero(2), "level"), 20);

    // A level the experience does not reach is refused.
    EXPECT_EQ(upgrade("2", "peento1:1", "500", "30").msg(), "error_para");
    // At the cap the hero keeps the cap's total (white level 29 ends at 3393), not what was fed
    // beyond it.
    server.editWorld([](testserver::World& w) {
        w.doc()["players"][0]["warehouse"]["sapodilla"] = 2;
        w.doc()["players"][0]["user"]["gold"] = 5000;
    });
    a = upgrade("2", "sapodilla:2", "3000", "30");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(hero(2), "level"), 30);
    EXPECT_EQ(engine::jint(hero(2), "exp"), 3393);
}

TEST_F(GrowthHandlers, EveryRefusalIs110AndChangesNothing) {
    struct Case {
        const char* hero;
        const char* ids;
        const char* exp;
        const char* level;
        const char* msg;
    };
    const Case cases[] = {
        {"3", "exp:10", "10", "3", "error_para"},         // rented
        {"9", "exp:10", "10", "2", "error_para"},         // not the player's
        {"2", "exp:251", "251", "2", "prisoner_not_enough"},
        {"2", "peento1:3", "1500", "2", "prisoner_not_enough"},
        {"2", "gold:1", "1", "1", "error_para"},
        {"2", "exp", "0", "1", "error_para"},
        {"2", "exp:-5", "-5", "1", "error_para"},
        {"2", "", "0", "1", "error_para"},
        {"2", "exp:10", "11", "1", "error_para"},          // the total is not what the goods are worth
        {"2", "exp:10", "10", "31", "error_para"},         // above the white cap
        {"2", "exp:10", "10", "2", "error_para"},          // a level 10 experience does not reach
        {"1", "exp:10", "10", "4", "error_para"},          // below the hero's level
        {"2", "sapodilla:1,peento1:2", "2500", "20", "not_enough_gold"},
    };
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["user"]["gold"] = 2000; });
    const Json start = player();
    for (const Case& c : cases) {
        const Answer a = upgrade(c.hero, c.ids, c.exp, c.level);
        EXPECT_EQ(a.ret(), 110) << c.ids << " " << a.body;
        EXPECT_EQ(a.msg(), c.msg) << c.ids;
    }
    EXPECT_EQ(player(), start);
}
