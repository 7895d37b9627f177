/*
 * Checks how warehouse counts from the server become display rows and how they feed the creature
 * limit. An answer fills the record in UserData and sets the loaded flag; setUserWarehouseData()
 * then prepares the summary rows, and createUserWarehouseList() spreads them into one row per
 * creature. The limit counts only a warehouse that was really loaded, so a record made by other
 * means leaves it at 0.
 */
#include "data/PrisonerData.h"

#include <gtest/gtest.h>

#include "data/ShopData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "support/RequestTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/Misc.h"

namespace {

using testing_support::tableRow;

// A plain copy of the list fields under test, so that whole lists can be compared in one check.
struct Row {
    int id;
    std::string code;
    int count, exp, sale;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print its rows as readable text.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.id << " " << r.code << " " << r.count << "/" << r.exp << "/" << r.sale;
}

class PrisonerDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        // The codes are capitalised here while the answers use lower case, so the tests also cover
        // matching the two: "peento1" must find the values of Peento1.
        testing_support::installMonsterTable({tableRow({{"code", "Sapodilla"}, {"exp", "100"}, {"sale", "50"}}),
                                              tableRow({{"code", "Peento1"}, {"exp", "200"}, {"sale", "80"}})});
    }
    // The item is spliced into the answer as raw JSON, which lets a test pass "null" as well as an
    // object.
    void load(const std::string& item) {
        PrisonerData::userWarehouseData([this] { ++calls; });
        EXPECT_EQ(lastParams()["action"], "user_warehouse");
        answer(R"({"ret":0,"item":)" + item + "}");
    }
    static std::vector<Row> rows(bool showExp) {
        // The summary is refreshed from the loaded counts before the list is built from it.
        PrisonerData::setUserWarehouseData();
        PrisonerData::createUserWarehouseList(showExp);
        std::vector<Row> out;
        for (const auto& r : PrisonerData::userWarehouseDataList) out.push_back({r->id, r->code, r->count, r->exp, r->sale});
        return out;
    }
    int calls = 0;
};

}  // namespace

TEST_F(PrisonerDataTest, OneRowForTheExperienceAndOnePerCreature) {
    load(R"({"user_id":"7","exp":250,"sapodilla":1,"peento1":2})");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(PrisonerData::isLoaderUserWarehouse);
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->user_id, 7);
    // The experience row carries 250 as both count and exp. A count of 2 for peento1 gives two
    // rows of count 1, and the ids run on from 1 across all rows.
    const std::vector<Row> expected = {{1, "exp", 250, 250, 0},
                                       {2, "sapodilla", 1, 100, 50},
                                       {3, "peento1", 1, 200, 80},
                                       {4, "peento1", 1, 200, 80}};
    EXPECT_EQ(rows(false), expected);
    EXPECT_EQ(rows(true), expected);
    EXPECT_EQ(Misc::prisonerMax(), 4);  // three creatures, plus one
}

TEST_F(PrisonerDataTest, TheEmptyExperienceRowOnlyWhenAskedFor) {
    load(R"({"exp":0,"phoenix2":1,"peento3":"4"})");
    EXPECT_EQ(UserData::userWarehouseDatas->peento3, 4);
    EXPECT_EQ(UserData::userWarehouseDatas->phoenix1, 0);
    PrisonerData::setUserWarehouseData();
    PrisonerData::createUserWarehouseList(true);
    // One experience row, four of peento3 and one of phoenix2 make 6; peento3 comes first although
    // the answer names phoenix2 before it.
    ASSERT_EQ(PrisonerData::userWarehouseDataList.size(), 6u);
    EXPECT_EQ(PrisonerData::userWarehouseDataList[0]->code, "exp");
    EXPECT_EQ(PrisonerData::userWarehouseDataList[0]->count, 0);
    // A creature without a monster-table entry is worth nothing.
    EXPECT_EQ(PrisonerData::userWarehouseDataList[5]->code, "phoenix2");
    EXPECT_EQ(PrisonerData::userWarehouseDataList[5]->exp, 0);
    PrisonerData::createUserWarehouseList(false);
    ASSERT_EQ(PrisonerData::userWarehouseDataList.size(), 5u);
    // With no experience row the numbering closes up, so the first creature takes id 1.
    EXPECT_EQ(PrisonerData::userWarehouseDataList[0]->code, "peento3");
    EXPECT_EQ(PrisonerData::userWarehouseDataList[0]->id, 1);
}

TEST_F(PrisonerDataTest, AnAnswerWithoutCountsChangesNothing) {
    EXPECT_EQ(Misc::prisonerMax(), 0);
    load("null");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(PrisonerData::isLoaderUserWarehouse);
    EXPECT_FALSE(UserData::userWarehouseDatas);
    // The summary rows exist from the first load on.
    ASSERT_TRUE(PrisonerData::userWarehouseListArr);
    EXPECT_EQ(PrisonerData::userWarehouseListArr->size(), 8u);

    // A new sign-in loads them again.
    load(R"({"exp":1})");
    EXPECT_TRUE(PrisonerData::isLoaderUserWarehouse);
    ResetRegistry::relogin();
    EXPECT_FALSE(PrisonerData::isLoaderUserWarehouse);
    EXPECT_FALSE(PrisonerData::userWarehouseListArr);
    EXPECT_FALSE(UserData::userWarehouseDatas);
}

TEST_F(PrisonerDataTest, ARecordMadeBeforeTheWarehouseIsLoadedTakesNoPlace) {
    // A task reward makes the record before any load.
    TaskData::applyReward("peento1:5");
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 5);
    EXPECT_EQ(Misc::prisonerMax(), 0);
    // The limit of 3 is below the 5 creatures on record, so the callback would be held back if the
    // unloaded record counted.
    UserData::userInfo.prisoner_max = 3;
    bool ran = false;
    ShopData::prisonerContent([&] { ran = true; });
    EXPECT_TRUE(ran) << "a warehouse not loaded is never full";

    load(R"({"exp":10,"peento1":5})");
    // Five creatures plus one; the experience of 10 adds nothing.
    EXPECT_EQ(Misc::prisonerMax(), 6);
}
