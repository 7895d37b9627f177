// The equipment sale and strengthening requests as the test server answers them.

#include "SignedInHandlers.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

// Exercises selling, strengthening and composing equipment through signed "user" requests, on a
// small equipment table and bag written into the world before sign-in. A test makes a request,
// then reads gold and piece counts from the stored player, so both the answer and the state behind
// it are checked. Strengthening depends on a roll, which a test fixes to a number or seeds to make
// the outcome repeatable. The refusal tests expect gold and counts to be as they were before.
class EquipHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        // A table of our own: two weapons of a chain, a treasure and an item that ends its chain.
        server.editWorld([](testserver::World& w) {
            // Sword leads to Pestle and Pestle to Bar, where the chain ends with an empty
            // target_code. Some numbers are texts and some are plain numbers, so the server has to
            // read both forms.
            w.doc()["tables"]["equip"] = Json::array({
                {{"code", "Pestle"}, {"level_type", "3"}, {"equip_type", "1"}, {"target_code", "Bar"}, {"p", "0.18"},
                 {"cost", "1000"}, {"sale", "150"}},
                {{"code", "Bar"}, {"level_type", "4"}, {"equip_type", "1"}, {"target_code", ""}, {"p", "0"},
                 {"cost", "0"}, {"sale", "100"}},
                {{"code", "Sword"}, {"level_type", "2"}, {"equip_type", "1"}, {"target_code", "Pestle"}, {"p", 0.25},
                 {"cost", 500}, {"sale", 250}},
                {{"code", "Mirror"}, {"level_type", "2"}, {"equip_type", "6"}, {"target_code", "Bar"}, {"p", "0.5"},
                 {"cost", "10"}, {"sale", "5"}},
            });
            Json& player = w.doc()["players"][0];
            // The highest id is 9, which decides the id of the next new row. Pestle is left out on
            // purpose, so that a first success has to create its row.
            player["equip"] = Json::array({{{"id", 4}, {"code", "Bar"}, {"count", 3}},
                                           {{"id", 7}, {"code", "Sword"}, {"count", 6}},
                                           {{"id", 9}, {"code", "Mirror"}, {"count", 3}}});
            player["user"]["gold"] = 5000;
        });
        SignedInHandlers::SetUp();
    }
    Answer call(const std::string& action, std::vector<std::pair<std::string, std::string>> more) {
        return client.getSigned("user", with(common(action, token), more), key);
    }
    std::int64_t gold() { return engine::jint(engine::jget(player(), "user"), "gold"); }
    // Tells two cases apart: -1 means the player has no row of that code, 0 means a row whose
    // pieces are used up.
    std::int64_t count(const std::string& code) {
        const Json held = player();
        for (const Json& row : engine::jlist(held, "equip"))
            if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
        return -1;
    }
    // With a fixed roll the outcome depends only on how the chance compares with it: a roll below
    // the chance succeeds.
    void fixRoll(double roll) {
        server.editWorld([roll](testserver::World& w) { w.doc()["enhance_roll"]["fixed"] = roll; });
    }
};

}  // namespace

TEST_F(EquipHandlers, ASaleTakesThePiecesAndPaysTheTablesPrice) {
    Answer sold = call("sale_equip", {{"code", "Bar:2;Sword:1"}});
    ASSERT_EQ(sold.ret(), 0) << sold.body;
    // 2 x 100 for the Bars and 1 x 250 for the Sword make 450, on top of the 5000 the player
    // starts with.
    EXPECT_EQ(engine::jint(sold.json, "gold"), 450);
    EXPECT_EQ(gold(), 5450);
    EXPECT_EQ(count("Bar"), 1);
    EXPECT_EQ(count("Sword"), 5);
    // A kind sold out keeps its row at 0, which the bag's list leaves out.
    ASSERT_EQ(call("sale_equip", {{"code", "Bar:1"}}).ret(), 0);
    // 0 and not -1: the row itself is still there.
    EXPECT_EQ(count("Bar"), 0);
}

TEST_F(EquipHandlers, ASaleIsCheckedWholeBeforeAnythingChanges) {
    struct Case {
        const char* code;
        const char* msg;
    };
    // The bag holds 3 Bars, so "Bar:2;Bar:2" asks for 4 although each pair alone would pass.
    // "Bar:1;" fails because the piece after its semicolon is empty.
    const Case cases[] = {
        {"Bar:4", "not_enough_equip"},          // more than held
        {"Bar:2;Bar:2", "not_enough_equip"},    // the same code twice counts together
        {"Sword:1;Bar:9", "not_enough_equip"},  // the first pair is not sold alone
        {"Eyebrow:1", "not_enough_equip"},      // not held
        {"Bar:0", "error_para"},
        {"Bar:-1", "error_para"},
        {"Bar", "error_para"},
        {"Bar:1;", "error_para"},
        {"", "error_para"},
        {":2", "error_para"},
        {"Bar:x", "error_para"},
    };
    for (const Case& c : cases) {
        Answer a = call("sale_equip", {{"code", c.code}});
        EXPECT_EQ(a.ret(), 110) << c.code;
        EXPECT_EQ(a.msg(), c.msg) << c.code;
    }
    // Checked once after all cases: a sale carried out even in part would have changed one of
    // these.
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(count("Bar"), 3);
    EXPECT_EQ(count("Sword"), 6);
}

TEST_F(EquipHandlers, AFailedStrengtheningKeepsTheMainPieceAndTakesTheGold) {
    // The chance is 3 x 0.25 = 0.75, so a roll of 0.99 fails.
    fixRoll(0.99);
    // The count includes the main piece: 4 means one Sword to improve and 3 copies to spend.
    Answer a = call("enhance_equip", {{"code", "Sword"}, {"count", "4"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    // A failed attempt is still a request answered with ret 0; the id "0" is what tells the client
    // that nothing was made.
    EXPECT_EQ(engine::jstr(a.json, "id"), "0");
    EXPECT_EQ(count("Sword"), 3);  // three copies lost
    EXPECT_EQ(gold(), 5000 - 3 * 500);
    EXPECT_EQ(count("Pestle"), -1);
}

TEST_F(EquipHandlers, ASuccessfulStrengtheningMakesTheNextQuality) {
    fixRoll(0.5);  // 3 copies x 0.25 = 0.75 > 0.5
    Answer a = call("enhance_equip", {{"code", "Sword"}, {"count", "4"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "code"), "Pestle");
    EXPECT_EQ(engine::jstr(a.json, "id"), "10");  // a new row, one above the highest id
    // All four pieces are gone after a success, the main one included: 6 - 4 = 2. After a failure
    // 3 would remain.
    EXPECT_EQ(count("Sword"), 2);
    EXPECT_EQ(count("Pestle"), 1);
    EXPECT_EQ(gold(), 3500);

    // A kind already held counts up on its row.
    fixRoll(0.1);
    // One copy gives a chance of 0.25, above the roll of 0.1. The last two Swords are used up and
    // their row stays at 0.
    a = call("enhance_equip", {{"code", "Sword"}, {"count", "2"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "id"), "10");
    EXPECT_EQ(count("Pestle"), 2);
    EXPECT_EQ(count("Sword"), 0);
}

TEST_F(EquipHandlers, TheChanceIsCopiesTimesP) {
    // 0.18 per copy: two copies succeed under 0.36 and fail from it.
    server.editWorld([](testserver::World& w) {
        // Enough pieces and gold for both attempts, so the roll is the one thing that differs
        // between them.
        w.doc()["players"][0]["equip"].push_back({{"id", 11}, {"code", "Pestle"}, {"count", 30}});
        w.doc()["players"][0]["user"]["gold"] = 1'000'000;
    });
    fixRoll(0.35);
    EXPECT_NE(engine::jstr(call("enhance_equip", {{"code", "Pestle"}, {"count", "3"}}).json, "id"), "0");
    // The roll now equals the chance of 2 x 0.18. Equality counts as a failure, so the comparison
    // has to stay strict.
    fixRoll(0.36);
    EXPECT_EQ(engine::jstr(call("enhance_equip", {{"code", "Pestle"}, {"count", "3"}}).json, "id"), "0");
}

TEST_F(EquipHandlers, TheSeededRollRepeatsFromTheSameSeed) {
    // Twelve attempts cost up to 24 Swords and 12 x 500 = 6000 gold, more than the fixture's 6
    // Swords and 5000 gold.
    server.editWorld([](testserver::World& w) {
        w.doc()["players"][0]["equip"][1]["count"] = 200;
        w.doc()["players"][0]["user"]["gold"] = 10'000'000;
        // Replaces the whole object, so no fixed roll is left beside the seed.
        w.doc()["enhance_roll"] = {{"seed", 77}};
    });
    // Writes one character per attempt, 0 for a failure and 1 for a success, so two runs can be
    // compared as texts.
    auto verdicts = [&] {
        std::string ids;
        for (int i = 0; i < 12; ++i)
            ids += engine::jstr(call("enhance_equip", {{"code", "Sword"}, {"count", "2"}}).json, "id") == "0" ? "0" : "1";
        return ids;
    };
    const std::string first = verdicts();
    // Both outcomes have to occur, or two equal runs would say little about the seed.
    EXPECT_NE(first.find('0'), std::string::npos);  // one copy at 0.25: some fail, some succeed
    EXPECT_NE(first.find('1'), std::string::npos);
    // Setting the seed again restarts the sequence. The Swords are filled up too, so the second
    // run cannot end early for lack of pieces.
    server.editWorld([](testserver::World& w) {
        w.doc()["enhance_roll"] = {{"seed", 77}};
        w.doc()["players"][0]["equip"][1]["count"] = 200;
    });
    EXPECT_EQ(verdicts(), first);
}

TEST_F(EquipHandlers, StrengtheningRefusals) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> params;
        const char* msg;
    };
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["user"]["gold"] = 1000; });
    // The cases also fix the order of the checks. Seven Swords are more than the 6 held, yet the
    // count itself is refused first. Four Bars are refused as not held before their top quality is
    // looked at, while two Bars, which are held, reach the quality check.
    const Case cases[] = {
        {{{"code", "Sword"}, {"count", "7"}}, "error_para"},  // at most five copies
        {{{"code", "Sword"}, {"count", "1"}}, "error_para"},  // at least one
        {{{"code", "Sword"}}, "error_para"},
        {{{"count", "2"}}, "error_para"},
        {{{"code", "Sword"}, {"count", "many"}}, "error_para"},
        {{{"code", "Bar"}, {"count", "2"}}, "is_equip_highest"},     // quality 4
        {{{"code", "Mirror"}, {"count", "2"}}, "is_equip_highest"},  // a treasure
        {{{"code", "Eyebrow"}, {"count", "2"}}, "not_enough_equip"},
        {{{"code", "Sword"}, {"count", "6"}}, "not_enough_gold"},  // 5 x 500 > 1000
        {{{"code", "Bar"}, {"count", "4"}}, "not_enough_equip"},
    };
    for (const Case& c : cases) {
        Answer a = call("enhance_equip", c.params);
        EXPECT_EQ(a.ret(), 110) << a.body;
        EXPECT_EQ(a.msg(), c.msg) << a.body;
    }
    // Gold was set to 1000 above; no refused attempt may charge for its copies.
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(count("Sword"), 6);
    EXPECT_EQ(count("Bar"), 3);
}

namespace {

// The player's fragment rows: Sword 45 of 30 for 400 gold, Bar 30 of 30 for 100, Pestle 29 of 30.
void giveFragments(LocalServer& server) {
    server.editWorld([](testserver::World& w) {
        // Ghost has more than a full set, 9 of 3, and costs 1 gold, so the missing table row is
        // the one thing that can stop it.
        w.doc()["players"][0]["equip_material"] = Json::array({
            {{"id", 1}, {"code", "Sword"}, {"cost", 400}, {"count", 45}, {"total", 30}},
            {{"id", 2}, {"code", "Bar"}, {"cost", 100}, {"count", 30}, {"total", 30}},
            {{"id", 3}, {"code", "Pestle"}, {"cost", 100}, {"count", 29}, {"total", 30}},
            {{"id", 4}, {"code", "Ghost"}, {"cost", 1}, {"count", 9}, {"total", 3}},
        });
    });
}

// Gives -1 when there is no row, which is how a test sees that a spent row was removed.
std::int64_t fragments(const Json& player, const std::string& code) {
    for (const Json& row : engine::jlist(player, "equip_material"))
        if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
    return -1;
}

}  // namespace

// A full set composes: its fragments and cost are spent, a held item gains a piece in its row and a
// new one gets a row of its own, whose id the answer names; a spent row goes.
TEST_F(EquipHandlers, ACompositionSpendsASetAndTheGoldAndAddsThePiece) {
    giveFragments(server);
    Answer a = call("compose_equip", {{"code", "Sword"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    // The id of the Sword row already in the bag: the piece is added there and no new row appears.
    EXPECT_EQ(engine::jstr(a.json, "id"), "7");
    EXPECT_EQ(count("Sword"), 7);
    // 45 - 30 = 15 fragments stay for the next set, and 5000 - 400 leaves 4600 gold.
    EXPECT_EQ(fragments(player(), "Sword"), 15);
    EXPECT_EQ(gold(), 4600);

    // Shrinks the bag to one row with id 4, so the Bar has no row to join and must get the next
    // id, 5.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["equip"] = Json::array({{{"id", 4}, {"code", "Sword"}, {"count", 1}}}); });
    a = call("compose_equip", {{"code", "Bar"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "id"), "5");
    EXPECT_EQ(count("Bar"), 1);
    // 30 of 30 are spent and the fragment row disappears, unlike a sold-out piece of equipment,
    // whose row stays at 0.
    EXPECT_EQ(fragments(player(), "Bar"), -1);
    EXPECT_EQ(gold(), 4500);
}

TEST_F(EquipHandlers, CompositionRefusalsChangeNothing) {
    giveFragments(server);
    // One gold below the Sword's cost of 400, yet enough for the cheaper rows, so those have to
    // fail for reasons other than gold.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["user"]["gold"] = 399; });
    struct Case {
        std::vector<std::pair<std::string, std::string>> params;
        const char* msg;
    };
    const Case cases[] = {
        {{}, "error_para"},
        {{{"code", "Pestle"}}, "not_enough_material"},  // 29 of 30
        {{{"code", "Eyebrow"}}, "not_enough_material"},  // no fragments at all
        {{{"code", "Ghost"}}, "no_asset"},              // not in the table
        {{{"code", "Sword"}}, "not_enough_gold"},       // one below the cost
    };
    for (const Case& c : cases) {
        Answer a = call("compose_equip", c.params);
        EXPECT_EQ(a.ret(), 110) << a.body;
        EXPECT_EQ(a.msg(), c.msg) << a.body;
    }
    // Gold, fragments and pieces are all read again, since a composition touches all three.
    EXPECT_EQ(gold(), 399);
    EXPECT_EQ(fragments(player(), "Sword"), 45);
    EXPECT_EQ(count("Sword"), 6);
    // Gold equal to the cost is enough.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["user"]["gold"] = 400; });
    EXPECT_EQ(call("compose_equip", {{"code", "Sword"}}).ret(), 0);
    EXPECT_EQ(gold(), 0);
}
