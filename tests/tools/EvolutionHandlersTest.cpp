// Hero evolution as the test server answers it: the item counts of a hero's next step, and evolve
// spending items, copies and gold, or refusing and leaving the world as it was.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

class EvolutionHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        // SonGoku (1, in the team) green level 5; WhiteHorse (2, in the team) white level 1; four
        // purple SonGoku copies at level 60 (10, 11, 12 in the team, and 13 at level 59); enough of everything.
        server.editWorld([](testserver::World& w) {
            Json& p = w.doc()["players"][0];
            p["user"]["gold"] = 100000;
            Json heroes = p["heroes"];
            for (auto [id, level] : {std::pair{10, 60}, {11, 60}, {12, 60}, {13, 59}})
                heroes.push_back({{"id", id}, {"u_id", std::to_string(id)}, {"code", "SonGoku"}, {"level", level},
                                  {"level_type", 4}, {"exp", 0}, {"use_count", -1}});
            p["heroes"] = heroes;
            p["team"].push_back({{"id", "12"}, {"code", "SonGoku"}, {"x", 2}, {"y", 0}});
            p["vit"] = Json::array({Json{{"code", "Relics"}, {"count", 1}}, Json{{"code", "Bodhi"}, {"count", 1}},
                                    Json{{"code", "GiantClam"}, {"count", 1}}, Json{{"code", "Coloured"}, {"count", 1}},
                                    Json{{"code", "Agate"}, {"count", 1}}, Json{{"code", "green_elixir"}, {"count", 1}},
                                    Json{{"code", "orange_elixir"}, {"count", 4}}});
        });
        SignedInHandlers::SetUp();
    }
    Answer call(const char* action, const std::string& hero) {
        return client.getSigned("hero", with(common(action, token), {{"hero", hero}}), key);
    }
    Json hero(int id) {
        const Json p = player();
        for (const Json& h : engine::jlist(p, "heroes"))
            if (engine::jint(h, "id") == id) return h;
        return nullptr;
    }
    std::int64_t owned(const char* code) {
        const Json p = player();
        for (const Json& row : engine::jlist(p, "vit"))
            if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
        return 0;
    }
    std::int64_t gold() {
        const Json p = player();
        return engine::jint(engine::jget(p, "user"), "gold");
    }
    void setLevel(int id, int level) {
        server.editWorld([id, level](testserver::World& w) {
            for (Json& h : w.doc()["players"][0]["heroes"])
                if (engine::jint(h, "id") == id) h["level"] = level;
        });
    }
};

}  // namespace

TEST_F(EvolutionHandlers, TheCountsAreThoseOfTheHerosNextStep) {
    const Answer white = call("vit", "2");
    ASSERT_EQ(white.ret(), 0) << white.body;
    const Json& items = engine::jget(white.json, "item");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(engine::jstr(items[0], "code"), "Relics");
    EXPECT_EQ(engine::jint(items[0], "count"), 1);
    EXPECT_EQ(engine::jint(items[0], "level_type"), 2);
    const Json purple = engine::jget(call("vit", "10").json, "item");
    ASSERT_EQ(purple.size(), 1u) << "the copies are no item";
    EXPECT_EQ(engine::jstr(purple[0], "code"), "orange_elixir");
    EXPECT_EQ(engine::jint(purple[0], "count"), 4);
    EXPECT_EQ(call("vit", "99").ret(), 110);
}

TEST_F(EvolutionHandlers, AnItemStepNeedsTheCapEveryItemAndTheGold) {
    EXPECT_EQ(call("evolve", "2").msg(), "hero_level_not_enough");
    setLevel(2, 30);
    EXPECT_EQ(call("evolve", "2,10").msg(), "error_para") << "no copies on this path";
    const Answer a = call("evolve", "2");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(hero(2), "level_type"), 2);
    EXPECT_GT(engine::jint(hero(2), "exp"), 0);
    EXPECT_EQ(gold(), 99000);
    EXPECT_EQ(owned("Relics"), 0);
    EXPECT_EQ(owned("green_elixir"), 0);
    // Green to blue: at the cap, but no blue item owned.
    setLevel(2, 40);
    EXPECT_EQ(call("evolve", "2").msg(), "not_enough_count_vit");
    EXPECT_EQ(engine::jint(hero(2), "level_type"), 2);
    EXPECT_EQ(gold(), 99000);
}

TEST_F(EvolutionHandlers, ACopyStepNeedsCopiesOfTheSameLevelOutsideTheTeamAndTheElixir) {
    struct Refused {
        const char* text;
        const char* msg;
    };
    const Refused refused[] = {
        {"10,11", "error_para"},                       // no elixir
        {"10,11,gold_elixir", "error_para"},           // the wrong elixir
        {"10,orange_elixir", "error_para"},            // one copy too few
        {"10,11,12,orange_elixir", "error_para"},      // one copy too many
        {"10,13,orange_elixir", "error_para"},         // another level
        {"10,10,orange_elixir", "error_para"},         // itself
        {"10,1,orange_elixir", "error_para"},          // another quality
        {"10,12,orange_elixir", "error_para"},         // in the team
    };
    // The purple_hero row asks one copy.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(call("evolve", r.text).msg(), r.msg);
        EXPECT_EQ(engine::jint(hero(10), "level_type"), 4);
        EXPECT_EQ(owned("orange_elixir"), 4);
        EXPECT_EQ(gold(), 100000);
    }
    const Answer a = call("evolve", "10,11,orange_elixir");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(hero(10), "level_type"), 5);
    EXPECT_TRUE(hero(11).is_null()) << "the copy is spent";
    EXPECT_FALSE(hero(12).is_null());
    EXPECT_EQ(owned("orange_elixir"), 0);
    EXPECT_EQ(gold(), 80000);
}
