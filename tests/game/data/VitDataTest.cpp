/*
 * Follows the bead table from its source to the lists the game reads. initVitBaseData() takes the
 * embedded table, or first asks the server for its copy when sysVit is set, then asks for the
 * player's counts; when these arrive it publishes the table, the lookup by code, the colour lists
 * and the player's own beads, and runs the callback. The tests play the server, so their answers
 * must come in the order of the requests.
 */
#include "data/VitData.h"

#include <gtest/gtest.h>

#include "data/SystemData.h"
#include "data/UserData.h"
#include "support/RequestTestEnv.h"

namespace {

// Keeps the order of the list, so comparing the result checks the order as well.
std::vector<std::string> codesOf(const std::vector<std::shared_ptr<BuddhaBeads>>& list) {
    std::vector<std::string> out;
    for (const auto& b : list) out.push_back(b->code);
    return out;
}

class VitDataTest : public testing_support::RequestTestEnv {
protected:
    int calls = 0;
    // Handed to each load as its callback; calls tells how often one has finished.
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(VitDataTest, TheEmbeddedTableWithThePlayersCounts) {
    VitData::initVitBaseData(count);
    EXPECT_EQ(calls, 0) << "waits for the player's counts";
    EXPECT_FALSE(UserData::baseVit);
    EXPECT_EQ(lastParams()["action"], "vit");
    // Counts may be numbers or text. "Unknown" has no row in the table, and the size of 22 below
    // shows that it adds none.
    answer(R"({"ret":0,"item":[{"code":"Agate","count":4},{"code":"orange_hero","count":"3"},{"code":"Unknown","count":9}]})");
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(UserData::baseVit);
    EXPECT_EQ(UserData::baseVit->size(), 22u);
    EXPECT_EQ(codesOf(UserData::greenBuddhaBeads),
              (std::vector<std::string>{"Relics", "Bodhi", "GiantClam", "Coloured", "Agate", "green_elixir"}));
    EXPECT_EQ(UserData::blueBuddhaBeads.back()->code, "blue_elixir");
    EXPECT_EQ(UserData::purpleBuddhaBeads.back()->code, "purple_elixir");
    EXPECT_EQ(codesOf(UserData::orangeBuddhaBeads), (std::vector<std::string>{"orange_elixir"}));
    EXPECT_EQ(codesOf(UserData::goldenBuddhaBeads), (std::vector<std::string>{"gold_elixir"}));
    EXPECT_EQ(VitData::baseVitDatas->get("Agate")->count, 4);
    // The player's count replaces the table's own, which is 2 for this row.
    EXPECT_EQ(VitData::baseVitDatas->get("orange_hero")->count, 3);
    EXPECT_EQ(VitData::baseVitDatas->get("blue_elixir")->needCount, 2);
    EXPECT_EQ(codesOf(*VitData::userVit), (std::vector<std::string>{"Agate"})) << "the hero rows are never listed";

    VitData::initVitBaseData(count);
    EXPECT_EQ(calls, 2);
    // With the table in place the callback runs at once and no second request goes out.
    EXPECT_EQ(http().requests().size(), 1u);
}

TEST_F(VitDataTest, WithoutAListTheCallbackRunsAndTheCountsStartAsTheTableSays) {
    VitData::initVitBaseData(count);
    answer(R"({"ret":0})");
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(VitData::baseVitDatas->get("purple_hero")->count, 1);
    EXPECT_EQ(VitData::baseVitDatas->get("orange_hero")->count, 2);
    EXPECT_EQ(VitData::baseVitDatas->get("Relics")->count, 0);
    // The starting counts of the hero rows do not make them beads of the player.
    EXPECT_TRUE(VitData::userVit->empty());
}

TEST_F(VitDataTest, AFailedCountRequestKeepsNothingSoTheNextCallAsksAgain) {
    VitData::initVitBaseData(count);
    // A failed request runs no callback and publishes nothing, not even the table that was at
    // hand.
    failLast(engine::HttpOutcome::IoError);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::baseVit);
    EXPECT_TRUE(UserData::greenBuddhaBeads.empty());
    VitData::initVitBaseData(count);
    EXPECT_EQ(http().requests().size(), 2u);
    answer(R"({"ret":0,"item":[]})");
    EXPECT_EQ(calls, 1);
    // Six and not twelve: the failed first attempt must not have added its rows already.
    EXPECT_EQ(UserData::greenBuddhaBeads.size(), 6u) << "the colour lists are filled once";
}

TEST_F(VitDataTest, TheServerCopyListsItsRowsAsTheAnswersMembers) {
    SystemData::sysVit = true;
    VitData::initVitBaseData(count);
    EXPECT_EQ(pathOf(*http().last()), "system");
    EXPECT_EQ(lastParams()["type"], "vit");
    // Each row is a member of the answer beside "ret", not part of an array, and its fields may be
    // numbers or text.
    answer(R"({"ret":0,"1":{"id":1,"code":"Relics","cname":"舍利子","level_type":2,"count":1},
               "2":{"id":"2","code":"purple_hero","cname":"英雄","level_type":"5","count":"4"}})");
    // The counts are asked for after the table has arrived.
    EXPECT_EQ(lastParams()["action"], "vit");
    answer(R"({"ret":0,"item":[{"code":"Relics","count":2}]})");
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(codesOf(*UserData::baseVit), (std::vector<std::string>{"Relics", "purple_hero"}));
    // purple_hero is missing from the counts and keeps the table's 4, while Relics goes from 1 to
    // 2.
    EXPECT_EQ(VitData::baseVitDatas->get("purple_hero")->count, 4);
    EXPECT_EQ(VitData::baseVitDatas->get("purple_hero")->level_type, 5);
    EXPECT_EQ(VitData::baseVitDatas->get("Relics")->count, 2);

    // A copy without rows is no copy: the embedded table stands in.
    VitData::reset();
    VitData::initVitBaseData(count);
    // This answers the table request, the next line the count request.
    answer(R"({"ret":0})");
    answer(R"({"ret":0,"item":[]})");
    EXPECT_EQ(UserData::baseVit->size(), 22u);
}

TEST_F(VitDataTest, TheResetForgetsTheTableAndTheColourFlags) {
    VitData::initVitBaseData(count);
    answer(R"({"ret":0,"item":[]})");
    // Set by hand, as the load is not what is tested here; true makes the clearing visible.
    VitData::isgetGreen = VitData::isgetGolden = true;
    VitData::resetting();
    EXPECT_FALSE(UserData::baseVit);
    EXPECT_FALSE(VitData::baseVitDatas);
    EXPECT_FALSE(VitData::userVit);
    EXPECT_TRUE(UserData::greenBuddhaBeads.empty());
    EXPECT_TRUE(UserData::goldenBuddhaBeads.empty());
    EXPECT_FALSE(VitData::isgetGreen);
    EXPECT_FALSE(VitData::isgetGolden);
}

}  // namespace
