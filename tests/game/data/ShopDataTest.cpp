/*
 * Checks that the shop offers are fetched once, kept in UserData and served from there afterwards.
 * One answer fills two lists: the shop list holds the offers in the order received, the recharge
 * list only those of type 2, sorted by price. A list that arrives empty counts as loaded, while a
 * missing list or a refusal leaves nothing held, so the next call asks again.
 */
#include "data/ShopData.h"

#include <gtest/gtest.h>

#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "support/RequestTestEnv.h"
#include "ui/Misc.h"

namespace {

class ShopDataTest : public testing_support::RequestTestEnv {};

// Reduces a list to its codes, so that content and order are checked together.
std::vector<std::string> codes(const std::vector<std::shared_ptr<ShopBuyModel>>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o->code);
    return out;
}

}  // namespace

TEST_F(ShopDataTest, LoadsOnceAndListsTheRechargeOffersDearestFirst) {
    int calls = 0;
    ShopData::getShopInfo([&] { ++calls; });
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(pathOf(*http().last()), "system");
    EXPECT_EQ(lastParams()["type"], "shop");
    answer(R"({"ret":0,"item":[
        {"id":1,"code":"hero_max","money":"20.9","value":5,"type":1,"desc":"扩充"},
        {"id":101,"code":"m60","money":6,"value":60,"type":2,"desc":""},
        {"id":103,"code":"m980","money":98,"value":980,"type":2,"desc":"赠送120"},
        {"id":102,"code":"m300","money":30,"value":300,"type":"2","desc":"赠送30"}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::shopBuyInfo && UserData::rechargeInfo);
    EXPECT_EQ(codes(*UserData::shopBuyInfo), (std::vector<std::string>{"hero_max", "m60", "m980", "m300"}));
    // Sorted by money, 98 then 30 then 6. m300 belongs here although its type came as the string
    // "2"; hero_max, of type 1, does not.
    EXPECT_EQ(codes(*UserData::rechargeInfo), (std::vector<std::string>{"m980", "m300", "m60"}));
    const auto offer = Misc::getMoney("hero_max");
    ASSERT_TRUE(offer);
    // "20.9" is cut to 20, not rounded up to 21.
    EXPECT_EQ(offer->money, 20);
    EXPECT_EQ(offer->value, 5);
    EXPECT_EQ(offer->desc, "扩充");
    EXPECT_FALSE(Misc::getMoney("pvp"));

    // Held: at once, nothing sent.
    ShopData::getShopInfo([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), 1u);
}

TEST_F(ShopDataTest, AnEmptyListIsALoadedList) {
    int calls = 0;
    ShopData::getShopInfo([&] { ++calls; });
    answer(R"({"ret":0,"item":[]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::shopBuyInfo && UserData::rechargeInfo);
    EXPECT_TRUE(UserData::shopBuyInfo->empty());
}

TEST_F(ShopDataTest, NoListOrARefusalCallsNobody) {
    int calls = 0;
    ShopData::getShopInfo([&] { ++calls; });
    answer(R"({"ret":0})");
    ShopData::getShopInfo([&] { ++calls; });
    answer(R"({"ret":110,"msg":"error_para"})");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::shopBuyInfo);
    // The first answer had no item, so nothing was held and the second call had to send its own
    // request.
    EXPECT_EQ(http().requests().size(), 2u);
}
