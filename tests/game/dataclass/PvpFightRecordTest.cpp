/*
 * Checks how the server's answer to a player fight becomes a record that can be replayed. The read
 * first demands the four main parts, then builds both sides, naming each unit by code and starting
 * cell, and then reads the steps, which refer to units by those names. Elements that cannot be
 * played are dropped one by one without failing the whole record, so indexes in the result can
 * differ from those in the JSON.
 */
#include "dataclass/PvpFightRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::Json;

const std::set<std::string> kKnown = {"WhiteHorse", "SonGoku", "BlackWhite", "Erlang"};
// Handed to read as the test for a usable code; units whose code it refuses are not placed.
bool known(std::string_view code) { return kKnown.count(std::string(code)) != 0; }

// A complete answer with oddities mixed in: numbers as text, a code outside kKnown and a defender
// row that is no object. Only the steps differ from test to test.
Json answer(Json items) {
    return Json{{"ret", 0},
                {"attacker", Json::array({Json{{"code", "WhiteHorse"}, {"level", "3"}, {"level_type", 2}, {"health_max", "240"},
                                               {"id", 12}, {"u_id", "12"}, {"x", 0}, {"y", "0"}},
                                          Json{{"code", "BlackWhite"}, {"x", 2}, {"y", 1}},
                                          Json{{"code", "NoSuchHero"}, {"x", 4}, {"y", 0}}})},
                {"defender", Json::array({Json{{"code", "Erlang"}, {"level", 9}, {"x", 3}, {"y", 9}}, "not a row"})},
                {"defender_name", "牛魔王"},
                {"items", std::move(items)},
                {"gameover", {{"winner", 12}, {"items", {{"master_addscore", "10"}, {"slave_addscore", -3}, {"slave", "0"}}}}}};
}

}  // namespace

TEST(PvpFightRecord, UnitsAreNamedByCodeAndStartingCell) {
    const auto r = PvpFightRecord::read(answer(Json::array()), known);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->attacker.size(), 2u);  // a code without a prototype places no unit
    const auto& horse = r->attacker[0];
    // The code is followed by x, an underscore and y, so x 0 and y "0" give WhiteHorse0_0.
    EXPECT_EQ(horse.name, "WhiteHorse0_0");
    EXPECT_EQ(horse.level, 3);  // numbers as text
    EXPECT_EQ(horse.level_type, 2);
    EXPECT_EQ(horse.health_max, 240);
    EXPECT_EQ(horse.id, 12);
    EXPECT_EQ(horse.u_id, "12");
    EXPECT_EQ(r->attacker[1].name, "BlackWhite2_1");
    ASSERT_EQ(r->defender.size(), 1u);
    EXPECT_EQ(r->defender[0].name, "Erlang3_9");
    EXPECT_EQ(r->defender_name, "牛魔王");
    // unit returns a pointer into the record's own lists, so it is good only while the record
    // lives and those lists stay unchanged.
    EXPECT_EQ(r->unit("Erlang3_9"), &r->defender[0]);
    EXPECT_EQ(r->unit("NoSuchHero4_0"), nullptr);
}

TEST(PvpFightRecord, TheOutcomeComparesTheWinnerAsText) {
    auto r = PvpFightRecord::read(answer(Json::array()), known);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isWinner(12));
    EXPECT_FALSE(r->isWinner(13));
    EXPECT_EQ(r->master_addscore, 10);
    EXPECT_EQ(r->slave_addscore, -3);
    EXPECT_FALSE(r->tookSlave());  // "0" is no slave

    Json asText = answer(Json::array());
    asText["gameover"] = Json{{"winner", "12"}, {"items", {{"slave", "白骨精"}}}};
    r = PvpFightRecord::read(asText, known);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isWinner(12));
    EXPECT_TRUE(r->tookSlave());
    EXPECT_EQ(r->slave, "白骨精");
    // An outcome without its items still makes a record; the slave is then simply absent.
    asText["gameover"] = Json{{"winner", 0}};
    r = PvpFightRecord::read(asText, known);
    EXPECT_FALSE(r->isWinner(12));
    EXPECT_FALSE(r->tookSlave());  // absent
}

TEST(PvpFightRecord, StepsKeepWhatTheReplayPlays) {
    // A step starts with its trigger, either a text or [name, x, y]. Each further element is an
    // entry: [unit name] first, then actions of the form [code, arguments...].
    const Json items = Json::parse(R"([
        ["", [["WhiteHorse0_0"], ["MF", 0, "1"]], [["Erlang3_9"], ["MV", 3, 8], ["JUMP", 1, 1]]],
        [["WhiteHorse0_0", 0, 1], [["Erlang3_9"], ["AT", -1, 0, "gold"], ["AT", "25", 1, "money"], ["AT", 7, 0, "soul", "3"]]],
        [["BlackWhite2_1", 4, 5]],
        [["Nobody5_5", 0, 0], [["Nobody5_5"], ["HL", 5]], [["NoSuchHero4_0"], ["HL", 5]], [["WhiteHorse0_0"], ["HLS", "8"], ["PB"]]],
        [["Erlang3_9", 3, 8], [["WhiteHorse0_0"], ["ATS", "BlackWhite2_1", 0, 0, 30, 1], ["PB", 0, 2], ["PC", "money", 40],
                                                ["MSG", "hello"], ["FRZ"], ["RS", 1], ["NULL"], 5, [7]], "odd", [["Erlang3_9"]]],
        "not a step",
        [7, [["Erlang3_9"], ["BLK"]]]
    ])");
    const auto r = PvpFightRecord::read(answer(items), known);
    ASSERT_TRUE(r);
    // Seven elements go in and six come out, so the last JSON step is found at items[5], not
    // items[6].
    ASSERT_EQ(r->items.size(), 6u);  // "not a step" is left out

    const auto& moves = r->items[0];
    EXPECT_FALSE(moves.actor);
    EXPECT_TRUE(moves.opensTurn());
    EXPECT_TRUE(moves.hasForward());
    ASSERT_EQ(moves.entries.size(), 2u);
    // The text "1" in ["MF", 0, "1"] is read as a number here too.
    EXPECT_EQ(moves.entries[0].actions[0].cell, (Cell{0, 1}));
    ASSERT_EQ(moves.entries[1].actions.size(), 1u);  // an unknown code is passed over
    EXPECT_EQ(moves.entries[1].actions[0].code, "MV");

    const auto& shots = r->items[1];
    ASSERT_TRUE(shots.actor);
    EXPECT_TRUE(shots.actor->known);
    EXPECT_FALSE(shots.opensTurn());
    EXPECT_FALSE(shots.hasForward());
    const auto& hits = shots.entries[0].actions;
    // AT holds damage, a death flag, an asset and an optional count. ["AT", "25", 1, "money"] is
    // thus 25 damage that kills, and the "3" closing the last one is its count.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[0].dodge);  // below 0: a dodge that deals nothing
    EXPECT_EQ(hits[0].damage, 0);
    EXPECT_FALSE(hits[0].dies);
    EXPECT_EQ(hits[0].asset, "gold");
    EXPECT_EQ(hits[0].count, 1);  // no fifth element: one of the asset
    EXPECT_EQ(hits[1].damage, 25);
    EXPECT_TRUE(hits[1].dies);
    EXPECT_FALSE(hits[1].dodge);
    EXPECT_EQ(hits[2].count, 3);

    const auto& lone = r->items[2];  // a BlackWhite trigger with no entries fires at nothing
    ASSERT_TRUE(lone.actor);
    EXPECT_EQ(lone.actor->name, "BlackWhite2_1");
    EXPECT_EQ(lone.actor->cell, (Cell{4, 5}));
    EXPECT_TRUE(lone.entries.empty());

    const auto& stranger = r->items[3];  // a trigger naming no unit opens a turn; unknown units drop out
    ASSERT_TRUE(stranger.actor);
    EXPECT_FALSE(stranger.actor->known);
    EXPECT_TRUE(stranger.opensTurn());
    // Of three entries the first two name Nobody5_5 and NoSuchHero4_0, so entries[0] is the third
    // in the JSON, that of WhiteHorse0_0.
    ASSERT_EQ(stranger.entries.size(), 1u);
    ASSERT_EQ(stranger.entries[0].actions.size(), 1u);  // "PB" without its cell cannot be played
    EXPECT_EQ(stranger.entries[0].actions[0].amount, 8);

    const auto& mixed = r->items[4];
    ASSERT_EQ(mixed.entries.size(), 2u);  // "odd" is no entry
    const auto& acts = mixed.entries[0].actions;
    ASSERT_EQ(acts.size(), 5u);  // "RS", "NULL" and the shapeless ones are not played
    // ATS names its target before the numbers, so damage and the death flag sit further along than
    // in AT: 30 and 1 are its last two elements.
    EXPECT_EQ(acts[0].target, "BlackWhite2_1");
    EXPECT_EQ(acts[0].damage, 30);
    EXPECT_TRUE(acts[0].dies);
    EXPECT_EQ(acts[1].cell, (Cell{0, 2}));
    EXPECT_EQ(acts[2].kind, "money");
    EXPECT_EQ(acts[2].amount, 40);
    EXPECT_EQ(acts[3].key, "hello");
    EXPECT_EQ(acts[4].code, "FRZ");
    // An entry for a known unit stays even with no actions, unlike an entry for an unknown one.
    EXPECT_TRUE(mixed.entries[1].actions.empty());

    const auto& shapeless = r->items[5];  // a trigger of another shape names no unit
    EXPECT_FALSE(shapeless.actor);
    EXPECT_EQ(shapeless.entries[0].actions[0].code, "BLK");
}

TEST(PvpFightRecord, AnAnswerWithoutItsPartsIsNoRecord) {
    EXPECT_TRUE(PvpFightRecord::isComplete(answer(Json::array())));
    // Each part is tried both missing and of the wrong type, on a fresh answer each time, so only
    // one part is at fault in any check.
    for (const char* part : {"gameover", "attacker", "defender", "items"}) {
        Json missing = answer(Json::array());
        missing.erase(part);
        EXPECT_FALSE(PvpFightRecord::isComplete(missing)) << part;
        EXPECT_FALSE(PvpFightRecord::read(missing, known)) << part;
        Json wrong = answer(Json::array());
        wrong[part] = "text";
        EXPECT_FALSE(PvpFightRecord::read(wrong, known)) << part;
    }
    // A "ret" of 0 alone does not make an answer a record.
    EXPECT_FALSE(PvpFightRecord::read(Json{{"ret", 0}, {"msg", "no_join_society"}}, known));
    EXPECT_FALSE(PvpFightRecord::read(Json(), known));
    EXPECT_FALSE(PvpFightRecord::read(Json::array(), known));
}
