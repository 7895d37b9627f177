// Decomposition and composition of heroes as the test server answers them.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

// By default the row is a free hero: a use_count of -1 and no equipment. A non-negative use_count
// makes it a rented one, and a weapon makes it armed.
Json heroRow(int id, const std::string& uid, int exp, int useCount = -1, const std::string& weapon = "") {
    Json row{{"id", id}, {"u_id", uid}, {"code", "Pigsy"}, {"level", 3}, {"level_type", 1}, {"exp", exp},
             {"use_count", useCount}};
    // All six equipment fields are written, and only the first can hold the weapon; the others
    // stay empty strings.
    for (int i = 1; i <= 6; ++i) row["equip_code" + std::to_string(i)] = i == 1 ? weapon : "";
    return row;
}

class HeroCampHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        // Heroes 1 and 2 are the team; 7 and 8 free, 9 rented, 10 armed, 11 on the society board.
        server.editWorld([](testserver::World& w) {
            w.doc()["settings"]["hero_exp_explode"] = 0.5;
            Json& player = w.doc()["players"][0];
            for (const Json& row : {heroRow(7, "7", 101), heroRow(8, "8", 150), heroRow(9, "r_9", 80, 2),
                                    heroRow(10, "10", 10, -1, "Eyebrow"), heroRow(11, "11", 10)})
                player["heroes"].push_back(row);
            // The society team is JSON text inside a string field, not a nested array. Hero 11 is
            // tied to it by the id in that text.
            player["user"]["society_team"] = R"([{"id":11,"code":"Pigsy","x":2,"y":0}])";
            player["user"]["gold"] = 5000;
            // The numbers set up the cases below. WhiteHorse has 45 of 50 fragments and lacks
            // exactly the 5 universal ones; Pigsy has fragments to spare but costs 9000 against
            // 5000 gold. The order matters too, because a later edit reaches Omnipotent as index
            // 2.
            player["hero_material"] = Json::array(
                {{{"id", 1}, {"code", "WhiteHorse"}, {"cost", 1000}, {"count", 45}, {"total", 50}},
                 {{"id", 3}, {"code", "Pigsy"}, {"cost", 9000}, {"count", 60}, {"total", 10}},
                 {{"id", 2}, {"code", "Omnipotent"}, {"cost", 0}, {"count", 5}, {"total", 0}}});
        });
        SignedInHandlers::SetUp();
    }
    Answer call(const std::string& path, const std::string& action, std::vector<std::pair<std::string, std::string>> more) {
        return client.getSigned(path, with(common(action, token), more), key);
    }
    std::vector<std::int64_t> heroIds() {
        std::vector<std::int64_t> ids;
        const Json p = player();
        for (const Json& h : engine::jlist(p, "heroes")) ids.push_back(engine::jint(h, "id"));
        return ids;
    }
    // A missing record gives -1, which keeps it apart from a record that is still there with a
    // count of 0.
    std::int64_t fragments(const std::string& code) {
        const Json p = player();
        for (const Json& row : engine::jlist(p, "hero_material"))
            if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
        return -1;
    }
};

}  // namespace

TEST_F(HeroCampHandlers, DecomposingPaysTheScaledExperienceIntoThePool) {
    Answer paid = call("hero", "explode", {{"hero", "7,8"}});
    ASSERT_EQ(paid.ret(), 0) << paid.body;
    EXPECT_EQ(engine::jint(paid.json, "exp"), 125);  // 251 x 0.5, cut toward zero
    EXPECT_EQ(engine::jint(engine::jget(player(), "warehouse"), "exp"), 250 + 125);
    // Only 7 and 8 are gone, and the comparison also requires the remaining heroes to keep their
    // order.
    EXPECT_EQ(heroIds(), (std::vector<std::int64_t>{1, 2, 3, 9, 10, 11}));
}

TEST_F(HeroCampHandlers, DecomposingRefusesHeroesThatAreHeldAndChangesNothing) {
    // Hero 1 is in the team, 9 rented, 10 armed and 11 on the society board. In "7,1" hero 7 alone
    // would be accepted, but one held hero refuses the whole request. An unknown id or a malformed
    // list gets error_para instead.
    const std::pair<const char*, const char*> refusals[] = {
        {"1", "hero_not_explode"},  {"9", "hero_not_explode"}, {"10", "hero_not_explode"},
        {"11", "hero_not_explode"}, {"7,1", "hero_not_explode"}, {"99", "error_para"},
        {"", "error_para"},         {"7,,8", "error_para"},     {"-7", "error_para"},
    };
    for (const auto& [ids, msg] : refusals) {
        SCOPED_TRACE(ids);
        Answer refused = call("hero", "explode", {{"hero", ids}});
        EXPECT_EQ(refused.ret(), 110) << refused.body;
        EXPECT_EQ(engine::jstr(refused.json, "msg"), msg);
    }
    // Eight is the three heroes of the fixture plus the five added in SetUp.
    EXPECT_EQ(heroIds().size(), 8u);
    EXPECT_EQ(engine::jint(engine::jget(player(), "warehouse"), "exp"), 250);
}

TEST_F(HeroCampHandlers, ComposingSpendsFragmentsAndGoldForANewHero) {
    Answer made = call("user", "compose_hero", {{"code", "WhiteHorse"}});
    ASSERT_EQ(made.ret(), 0) << made.body;
    EXPECT_EQ(engine::jint(made.json, "gold"), 4000);
    const std::int64_t id = engine::jint(made.json, "hero_id");
    // The new id must lie above 11, the highest one in use, so it cannot collide with an existing
    // hero.
    EXPECT_GT(id, 11);
    // Its own 45 and 5 universal: the record is used up and goes.
    EXPECT_EQ(fragments("WhiteHorse"), -1);
    // The universal record stays at 0 when it is emptied, while the hero's own record is removed.
    EXPECT_EQ(fragments("Omnipotent"), 0);
    EXPECT_EQ(heroIds().back(), id);
    const Json p = player();
    const Json& hero = engine::jlist(p, "heroes").back();
    EXPECT_EQ(engine::jstr(hero, "code"), "WhiteHorse");
    EXPECT_EQ(engine::jint(hero, "level"), 1);
    EXPECT_EQ(engine::jint(hero, "use_count"), -1);
    // The fallback of -1 keeps a missing task entry from passing as 0, so the entry itself has to
    // exist.
    EXPECT_EQ(engine::jint(engine::jget(p, "tasks"), "newbie_compose_hero", -1), 0);
}

TEST_F(HeroCampHandlers, ComposingRefusalsChangeNothing) {
    // Pigsy fails on gold alone, as 60 fragments cover the 10 needed. SonGoku has no fragment
    // record, and the universal fragments cannot be composed into a hero of their own.
    const std::pair<const char*, const char*> refusals[] = {
        {"Pigsy", "not_enough_gold"}, {"SonGoku", "error_para"}, {"", "error_para"}, {"Omnipotent", "error_para"}};
    for (const auto& [code, msg] : refusals) {
        SCOPED_TRACE(code);
        Answer refused = call("user", "compose_hero", {{"code", code}});
        EXPECT_EQ(refused.ret(), 110) << refused.body;
        EXPECT_EQ(engine::jstr(refused.json, "msg"), msg);
    }
    // With 4 universal fragments WhiteHorse reaches 45 + 4 = 49, one short of 50, while its cost
    // of 1000 is still covered.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["hero_material"][2]["count"] = 4; });
    Answer shortOf = call("user", "compose_hero", {{"code", "WhiteHorse"}});
    EXPECT_EQ(engine::jstr(shortOf.json, "msg"), "not_enough_material");
    // A refusal must not take a part of the price: the hero's own fragments and the gold are still
    // whole.
    EXPECT_EQ(fragments("WhiteHorse"), 45);
    EXPECT_EQ(fragments("Pigsy"), 60);
    EXPECT_EQ(engine::jint(engine::jget(player(), "user"), "gold"), 5000);
}
