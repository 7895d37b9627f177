// The draws: what a prize list becomes in the player's stores and on the tokens the result windows
// show, and what each draw is charged.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/HeroData.h"
#include "data/MterialData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/BattleObject.h"

namespace {

using testing_support::tableRow;

class ShopLotteryTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        testing_support::installHeroTable({tableRow({{"id", "1"}, {"code", "WhiteHorse"}, {"cname", "白龙马"}}),
                                           tableRow({{"id", "2"}, {"code", "TangMonk"}, {"cname", "唐僧"}})});
        HeroData::setPubData();
        UserData::heroDatas.emplace();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>(SystemDataModel::fromItem(
            {{"price", {{"lottery_friendship", 200}, {"lottery_friendship10", "1800"}}}}));
    }

    // Draws with the money draw's answer carrying this prize list; the tokens it completed with.
    ShopData::Prizes draw(const std::string& prizes, bool friendship = false, int count = 1) {
        ShopData::Prizes got;
        bool done = false;
        const auto completion = [&](const ShopData::Prizes& p) {
            got = p;
            done = true;
        };
        if (friendship) ShopData::lotteryFriend(count, completion);
        else ShopData::lottery(count, completion);
        const std::string body = prizes == "<none>" ? R"({"ret":0})" : R"({"ret":0,"id":")" + prizes + R"("})";
        EXPECT_TRUE(http().complete(http().last()->id, body));
        frames(1);
        EXPECT_TRUE(done) << prizes;
        return got;
    }
    static std::vector<std::string> pictures(const BattleObject& token) {
        std::vector<std::string> names;
        if (!token.handleCenter) return names;
        const auto& holder = *token.handleCenter;
        for (int i = 0; i < holder.numChildren(); ++i) names.push_back(holder.getChildAt(i)->name());
        return names;
    }
    static std::shared_ptr<Hero> rosterHero(size_t i) {
        return i < UserData::heroDatas->size() ? (*UserData::heroDatas)[i] : nullptr;
    }
    static std::shared_ptr<Hero> held(const std::string& uid, const std::string& code, int level, int levelType,
                                      int useCount) {
        auto hero = HeroData::pubHeros.get(code)->clone();
        hero->u_id = uid;
        hero->level = level;
        hero->level_type = levelType;
        hero->use_count = useCount;
        UserData::heroDatas->push_back(hero);
        return hero;
    }
};

}  // namespace

TEST_F(ShopLotteryTest, EachKindOfEntryBecomesItsPrizeAndOneToken) {
    const auto tokens = draw("0:Peento2:1:1:0,12:TangMonk:5;:3:-1,0:TangMonk:5:3:-1,7:Omnipotent:1:1:-2,"
                             "4:WhiteHorse:1:1:-2");
    ASSERT_EQ(tokens.size(), 5u);
    // A warehouse good, named and drawn by its code as spelt, counted lower-cased.
    EXPECT_EQ(UserData::userWarehouseDatas->peento2, 1);
    EXPECT_EQ(tokens[0]->name, "Peento2");
    EXPECT_EQ(pictures(*tokens[0]), (std::vector<std::string>{"bg_equipstonebox", "Peento2"}));
    // An owned hero ("5;" reads as 5).
    ASSERT_EQ(UserData::heroDatas->size(), 1u);
    const auto owned = rosterHero(0);
    EXPECT_EQ(owned->code, "TangMonk");
    EXPECT_EQ(owned->id, 12);
    EXPECT_EQ(owned->level, 5);
    EXPECT_EQ(owned->level_type, 3);
    EXPECT_EQ(owned->u_id, "12");
    EXPECT_EQ(owned->use_count, -1);
    EXPECT_TRUE(testing_support::sortsAsOwned(*owned)) << "owned from the draw on, not at the next sign-in";
    EXPECT_EQ(owned->isEvolution, 0);
    EXPECT_EQ(owned->name, "TangMonk_1");
    EXPECT_EQ(pictures(*tokens[1]), (std::vector<std::string>{"bg_equipstonebox", "TangMonk", "tx_yongjiu"}));
    // The first field decides: id 0 is a good, whatever else the entry says; no count has its name.
    EXPECT_EQ(pictures(*tokens[2]), (std::vector<std::string>{"bg_equipstonebox", "TangMonk"}));
    // The universal fragment, without the fragment mark; a hero's fragment with it.
    ASSERT_TRUE(MterialData::omnipotentMaterial);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 1);
    EXPECT_EQ(pictures(*tokens[3]), (std::vector<std::string>{"bg_equipstonebox", "万能碎片"}));
    EXPECT_EQ(tokens[3]->name, "Omnipotent_3");
    EXPECT_EQ(pictures(*tokens[4]), (std::vector<std::string>{"bg_equipstonebox", "WhiteHorse", "Material"}));
    ASSERT_TRUE(UserData::FragmentDatasArr);
    EXPECT_EQ(UserData::FragmentDatasArr->back()->code, "WhiteHorse");
    EXPECT_EQ(UserData::FragmentDatasArr->back()->count, 1);

    // The hero stands on the cell ground: its bottom 5 points above the ground's bottom.
    ASSERT_TRUE(tokens[1]->handleCenter);
    const auto ground = tokens[1]->handleCenter->getChildAt(0);
    const auto hero = tokens[1]->handleCenter->getChildAt(1);
    EXPECT_FLOAT_EQ(hero->y() + hero->height(), ground->y() + ground->height() - 5);
    // Centred on the cell: the holder stands at its middle.
    EXPECT_FLOAT_EQ(tokens[1]->handleCenter->x() + ground->x(), (96 - ground->width()) / 2);
}

TEST_F(ShopLotteryTest, RentedPrizesStackOnlyOntoRentedHeroes) {
    // An owned hero of the same code, level and quality takes no battles: the rent is a hero of its own.
    const auto owned = held("1", "TangMonk", 3, 1, -1);
    auto tokens = draw("20:TangMonk:3:1:3,21:TangMonk:3:1:2");
    ASSERT_EQ(tokens.size(), 2u);
    ASSERT_EQ(UserData::heroDatas->size(), 2u);
    EXPECT_EQ(owned->use_count, -1);
    const auto rented = rosterHero(1);
    EXPECT_EQ(rented->u_id, "r_20");
    EXPECT_EQ(rented->use_count, 5);  // the second entry stacked onto the first
    EXPECT_EQ(pictures(*tokens[1]), (std::vector<std::string>{"bg_equipstonebox", "TangMonk", "tx_zuyong"}));

    // A rented hero held before the draw takes the battles; another level is another hero.
    tokens = draw("22:TangMonk:3:1:4,23:TangMonk:4:1:1");
    EXPECT_EQ(rented->use_count, 9);
    ASSERT_EQ(UserData::heroDatas->size(), 3u);
    EXPECT_EQ(rosterHero(2)->level, 4);
}

TEST_F(ShopLotteryTest, ARentedPrizeFoundInTheRosterNeedsNoPrototype) {
    // A rented hero whose kind the hero table no longer lists.
    const auto gone = held("r_30", "TangMonk", 2, 1, 1);
    gone->code = "Vanished";
    gone->characterTexture = "WhiteHorse";
    auto tokens = draw("31:Vanished:2:1:3,0:Peento1:1:1:0");
    ASSERT_EQ(tokens.size(), 2u) << "the reading goes on";
    EXPECT_EQ(gone->use_count, 4);
    EXPECT_EQ(UserData::heroDatas->size(), 1u);
    EXPECT_EQ(pictures(*tokens[0]), (std::vector<std::string>{"bg_equipstonebox", "WhiteHorse", "tx_zuyong"}));
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 1);
    // A hero to be made still needs one: another level of that kind ends the reading.
    tokens = draw("32:Vanished:3:1:3,0:Peento1:1:1:0");
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(UserData::heroDatas->size(), 1u);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 1);
}

TEST_F(ShopLotteryTest, DamagedListsKeepWhatCameBefore) {
    struct Case {
        const char* what;
        const char* prizes;
        size_t tokens;
        size_t heroes;
    };
    const Case cases[] = {
        {"a hero code without a prototype ends the reading", "0:Peento1:1:1:0,5:NoSuch:1:1:-1,6:TangMonk:1:1:-1", 1, 0},
        {"fewer than three fields end the reading", "6:TangMonk:1:1:-1,7:TangMonk,8:TangMonk:1:1:-1", 1, 1},
        {"a hero entry without its quality and use yields nothing", "9:TangMonk:2,0:Peento1:1:1:0", 1, 0},
        {"a use of 0 on a hero id yields nothing", "9:TangMonk:2:1:0,0:Peento1:1:1:0", 1, 0},
        {"numbers that are not numbers", "x:TangMonk:1:1:-1,3:TangMonk:a:1:-1,0:Peento1:1:1:0", 1, 0},
        {"the trailing separator", "0:Peento1:1:1:0,", 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        const auto tokens = draw(c.prizes);
        EXPECT_EQ(tokens.size(), c.tokens) << c.what;
        EXPECT_EQ(UserData::heroDatas->size(), c.heroes) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(ShopLotteryTest, FriendshipDrawsAreChargedByWhatTheyYielded) {
    UserData::userInfo.setFriendship(2000);
    // Ten asked, one prize came: the single price.
    EXPECT_EQ(draw("0:Peento1:1:1:0", true, 10).size(), 1u);
    EXPECT_EQ(testing_support::requestParams(*http().last())["type"], "lottery_friendship10");
    EXPECT_EQ(UserData::userInfo.friendship(), 1800);
    EXPECT_EQ(draw("0:Peento1:1:1:0,0:Peento1:1:1:0", true, 10).size(), 2u);
    EXPECT_EQ(UserData::userInfo.friendship(), 0);
    // Never below 0, and nothing charged for an answer without a list.
    UserData::userInfo.setFriendship(150);
    draw("0:Peento1:1:1:0", true, 1);
    EXPECT_EQ(UserData::userInfo.friendship(), 0);
    UserData::userInfo.setFriendship(300);
    EXPECT_TRUE(draw("<none>", true, 1).empty());
    EXPECT_EQ(UserData::userInfo.friendship(), 300);
    // The money draws charge nothing here; their kind follows the count.
    UserData::userInfo.setMoney(500);
    for (auto [count, type] : {std::pair{1, "lottery_money"}, {10, "lottery_money10"}, {100, "lottery_material"}}) {
        draw("0:Peento1:1:1:0", false, count);
        EXPECT_EQ(testing_support::requestParams(*http().last())["type"], type);
    }
    EXPECT_EQ(UserData::userInfo.money(), 500);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 7);
}
