/*
 * Checks how a hero material answer is shared out between static stores: the row coded Omnipotent
 * goes to a record of its own, the others to the player's fragment list. The one case must run in
 * order, because each step builds on the state left by the step before: a first load, a repeat
 * served without a request, then a reset and a second load.
 */
#include "data/MterialData.h"

#include <gtest/gtest.h>

#include "data/UserData.h"
#include "support/RequestTestEnv.h"

namespace {

class MterialDataTest : public testing_support::RequestTestEnv {
protected:
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(MterialDataTest, TheUniversalFragmentIsTakenOutOfThePlayersList) {
    MterialData::getFragmentFromServices(count);
    ASSERT_EQ(MterialData::heroMaterialBaseDataArr.size(), 40u);
    EXPECT_EQ(MterialData::heroMaterialBaseDatas->get("Buddha")->total, 80);
    EXPECT_EQ(MterialData::heroMaterialBaseDatas->get("Fox")->level_type, 2);
    ASSERT_TRUE(MterialData::omnipotentMaterial);
    EXPECT_EQ(MterialData::omnipotentMaterial->cname, "万能碎片");
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 0);
    EXPECT_EQ(lastParams()["action"], "hero_material");

    answer(R"({"ret":0,"item":{"ret":0,"a":{"id":1,"code":"Omnipotent","count":7,"cost":8000,"level_type":1},
               "b":{"id":2,"code":"Pigsy","cname":"猪八戒","count":"3","total":50},
               "c":{"id":3,"code":"Fox","cname":"九尾狐","count":12,"total":50}}})");
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 7);
    EXPECT_EQ(MterialData::omnipotentMaterial->cost, 8000);
    // Omnipotent is not among the 2. Fox (id 3, count 12) stands before Pigsy (id 2, count "3",
    // read as 3), the reverse of the answer's order.
    ASSERT_EQ(UserData::FragmentDatasArr->size(), 2u);
    EXPECT_EQ((*UserData::FragmentDatasArr)[0]->code, "Fox");
    EXPECT_EQ((*UserData::FragmentDatasArr)[1]->count, 3);

    MterialData::getFragmentFromServices(count);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), 1u) << "no request before the reset";

    const auto table = MterialData::heroMaterialBaseDatas->get("Fox");
    MterialData::resetting();
    MterialData::getFragmentFromServices(count);
    EXPECT_EQ(http().requests().size(), 2u);
    EXPECT_EQ(MterialData::heroMaterialBaseDatas->get("Fox"), table) << "the table is built once";
    // Without an item the load still completes, and the earlier 7 and both rows must be gone.
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(UserData::FragmentDatasArr->empty());
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 0) << "the next account's own count, none without a row";
}

}  // namespace
