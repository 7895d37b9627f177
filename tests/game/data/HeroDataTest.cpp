#include "data/HeroData.h"

#include <gtest/gtest.h>

#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/ShopBuyModel.h"
#include "support/RequestTestEnv.h"
#include "support/TableFixtures.h"
#include "support/TestStage.h"
#include "ui/Misc.h"
#include "manager/UserLevelInfo.h"
#include "dataclass/UserLevelModel.h"
#include "ui/character/heroes/Hero.h"

namespace {

using engine::Json;
using testing_support::tableRow;

class HeroDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        testing_support::installHeroTable({
            tableRow({{"id", "1"}, {"code", "WhiteHorse"}, {"cname", "白龙马"}, {"health_base", "500"},
                      {"damage_base", "100"}, {"armor", "0.1"}, {"level_up_health", "40"}, {"level_up_damage", "5.5"},
                      {"unlock_mission", "0"}, {"desc", "西海龙王三太子"}}),
            tableRow({{"id", "2"}, {"code", "TangMonk"}, {"cname", "唐僧"}, {"health_base", "400"}, {"damage_base", "50"},
                      {"level_up_health", "30"}, {"level_up_damage", "2"}, {"unlock_mission", "3"}}),
            tableRow({{"id", "4"}, {"code", "SonGoku"}, {"cname", "孙悟空"}, {"health_base", "800"},
                      {"damage_base", "150"}, {"level_up_health", "60"}, {"level_up_damage", "10"},
                      {"unlock_mission", "6"}}),
        });
        UserData::systemEquip.emplace();
        EquipData::equipBaseDatas.emplace();
        EquipData::build(Json::array({tableRow({{"code", "Eyebrow"}, {"name", "齐眉棍"}, {"equip_type", 1},
                                                {"level_type", 1}, {"damage", "20"}}),
                                      tableRow({{"code", "Leather"}, {"name", "皮甲"}, {"equip_type", 2},
                                                {"level_type", 1}, {"health", "0.5"}})}));
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->hero_level_type = Json::parse(R"([
            {"level_type": 1, "property": 1, "leadership": 3, "gold": 1000, "level_max": 10},
            {"level_type": 2, "property": 1.5, "leadership": 5, "gold": 3000, "level_max": 20},
            {"level_type": 6, "property": 2, "leadership": 20, "gold": 0, "level_max": 10}])");
        Misc::setEvloveInfo();
        HeroData::setPubData();
    }

    // A roster answer from rows written as JSON.
    void loadRoster(const std::string& item) {
        HeroData::getHeroClub([this] { ++rosterCalls; });
        answer(R"({"ret":0,"item":)" + item + "}");
    }
    std::shared_ptr<Hero> rosterHero(const std::string& uid) const {
        for (const auto& h : *UserData::heroDatas)
            if (h->u_id == uid) return h;
        return nullptr;
    }
    static std::shared_ptr<Hero> owned(const char* code, const std::string& uid, int useCount = -1, int level = 1,
                                       int quality = 1) {
        auto h = HeroData::pubHeros.get(code)->clone();
        h->u_id = uid;
        h->use_count = useCount;
        h->level = level;
        h->level_type = quality;
        return h;
    }
    void shop(int price, int step) {
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = "hero_max";
        offer->money = price;
        offer->value = step;
        UserData::shopBuyInfo = std::vector<std::shared_ptr<ShopBuyModel>>{offer};
    }

    int rosterCalls = 0;
};

}  // namespace

TEST_F(HeroDataTest, OnePrototypePerHeroCodeAtLevelOne) {
    ASSERT_TRUE(UserData::pubDatas);
    ASSERT_EQ(UserData::pubDatas->size(), 3u);
    const auto horse = HeroData::pubHeros.get("WhiteHorse");
    ASSERT_TRUE(horse);
    EXPECT_EQ(horse->level, 1);
    EXPECT_EQ(horse->description, "西海龙王三太子");
    EXPECT_EQ((*UserData::pubDatas)[0], horse);

    // A second loading pass in the same sign-in replaces the prototypes instead of listing them twice.
    HeroData::setPubData();
    EXPECT_EQ(UserData::pubDatas->size(), 3u);
    EXPECT_EQ((*UserData::pubDatas)[0], HeroData::pubHeros.get("WhiteHorse"));
}

TEST_F(HeroDataTest, RosterRowsBecomeHeroesWithStatsAndEquipment) {
    loadRoster(R"({
        "ret": 0,
        "11": {"code": "WhiteHorse", "exp": "120", "id": 11, "level": 3, "level_type": 0, "use_count": -1,
               "u_id": "11", "equip_code1": "Eyebrow", "equip_code2": "Nothing", "equip_code3": "Leather"},
        "12": {"code": "Snake", "id": 12, "level": 1, "level_type": 1, "use_count": -1, "u_id": "12"},
        "13": {"code": "TangMonk", "id": 13, "level": 10, "level_type": 1, "use_count": 2, "u_id": "r_13"},
        "14": {"code": "SonGoku", "id": 14, "level": 10, "level_type": 6, "use_count": -1, "u_id": 14}})");
    EXPECT_EQ(rosterCalls, 1);
    ASSERT_EQ(UserData::heroDatas->size(), 3u);  // "ret" is no row, Snake has no prototype

    const auto horse = rosterHero("11");
    ASSERT_TRUE(horse);
    EXPECT_EQ(horse->level_type, 1);  // quality 0 reads as 1
    EXPECT_EQ(horse->exp, 120);
    EXPECT_EQ(horse->leadership, 3);
    EXPECT_EQ(horse->isBuyHero, 1);
    // Level 3, growth 1: 500 + 2 x 40 = 580 health and 100 + 2 x 5 = 110 damage before equipment (the
    // prototype keeps the whole part of its growth), then the stick adds 20 damage and the leather half
    // the health.
    EXPECT_EQ(horse->healthTotal, 580);
    EXPECT_EQ(horse->damageTotal, 110);
    EXPECT_EQ(horse->damage, 130);
    EXPECT_EQ(horse->health, 870);
    EXPECT_EQ(horse->armorTotal, 10);
    ASSERT_TRUE(horse->equipWeapon);
    EXPECT_EQ(horse->equipWeapon->code, "Eyebrow");
    ASSERT_TRUE(horse->equipRobe);
    EXPECT_EQ(horse->equipArr[0], horse->equipWeapon);
    EXPECT_EQ(horse->equipArr[4], horse->equipRobe);
    // Each hero has its own bonus record, not the prototype's.
    EXPECT_NE(horse->equipBuff, HeroData::pubHeros.get("WhiteHorse")->equipBuff);
    EXPECT_EQ(horse->equipBuff->damage, 20);

    const auto monk = rosterHero("r_13");
    ASSERT_TRUE(monk);
    EXPECT_EQ(monk->isEvolution, 1);  // at its quality's cap, below golden
    EXPECT_EQ(monk->isBuyHero, 0);
    const auto goku = rosterHero("14");  // a numeric u_id reads as its decimal text
    ASSERT_TRUE(goku);
    EXPECT_EQ(goku->isEvolution, 0);  // golden heroes never evolve
}

TEST_F(HeroDataTest, RosterAnswersWithoutRows) {
    loadRoster("null");
    EXPECT_EQ(rosterCalls, 1);
    ASSERT_TRUE(UserData::heroDatas);
    EXPECT_TRUE(UserData::heroDatas->empty());

    HeroData::clubAddHero(owned("WhiteHorse", "1"));
    loadRoster(R"({"ret": "1"})");  // the server's "no heroes"
    EXPECT_EQ(rosterCalls, 2);
    EXPECT_TRUE(UserData::heroDatas->empty());

    // A refused answer calls nobody back and keeps the roster.
    HeroData::clubAddHero(owned("WhiteHorse", "1"));
    HeroData::getHeroClub([this] { ++rosterCalls; });
    answer(R"({"ret":110,"msg":"error_para"})");
    EXPECT_EQ(rosterCalls, 2);
    EXPECT_EQ(UserData::heroDatas->size(), 1u);
}

TEST_F(HeroDataTest, TeamRowsFillSlotsInOrderSkippingUnknownIds) {
    UserData::heroDatas.emplace();
    for (const char* id : {"5", "7", "8"}) HeroData::clubAddHero(owned("WhiteHorse", id));
    int calls = 0;
    HeroData::setTeam(Json::parse(R"([{"id": 5, "x": 2, "y": 1}, {}, {"id": "9", "x": 0, "y": 0},
                                      {"id": "7", "x": "4", "y": 0}])"),
                      [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UserData::team.length(), 2);
    EXPECT_EQ(UserData::team.getMember(0)->u_id, "5");
    EXPECT_EQ(UserData::team.getMember(1)->u_id, "7");
    EXPECT_EQ(UserData::team.getMember(0)->locX(), 2);
    EXPECT_EQ(UserData::team.getMember(0)->locY(), 1);
    EXPECT_EQ(UserData::team.getMember(1)->locX(), 4);
    EXPECT_EQ(rosterHero("5")->hasSelect, 1);

    // No rows, or no roster: nothing placed, still called back.
    HeroData::setTeam(std::nullopt, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(UserData::team.length(), 2);
}

TEST_F(HeroDataTest, TeamTextIsTheServersFormat) {
    EXPECT_EQ(HeroData::teamText(), "[]");
    auto a = owned("WhiteHorse", "12");
    auto b = owned("TangMonk", "r_40");
    a->setLocX(3);
    UserData::team.addMember(a, 0);
    UserData::team.addMember(b, 2);
    EXPECT_EQ(HeroData::teamText(), R"([{"id":"12","code":"WhiteHorse","x":0,"y":0},{"id":"r_40","code":"TangMonk","x":1,"y":0}])");
    EXPECT_EQ(a->locX(), 0);
    EXPECT_EQ(b->locX(), 1);
    EXPECT_EQ(b->locY(), 0);

    // Whatever an id holds, the text stays one list of four-member objects.
    UserData::team.clearTeam();
    UserData::team.addMember(owned("WhiteHorse", "a\"b\\c"), 0);
    const auto parsed = engine::parseJson(HeroData::teamText());
    ASSERT_TRUE(parsed && parsed->is_array() && parsed->size() == 1);
    EXPECT_EQ((*parsed)[0]["id"], "a\"b\\c");
}

TEST_F(HeroDataTest, TeamUploadSendsTheTextAndCallsBackOnSuccess) {
    UserData::team.addMember(owned("WhiteHorse", "12"), 0);
    int calls = 0;
    HeroData::changeUerTeam([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "set_team2");
    EXPECT_EQ(lastParams()["team"], R"([{"id":"12","code":"WhiteHorse","x":0,"y":0}])");
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 1);
}

TEST_F(HeroDataTest, RentedHeroOnItsLastBattleAsksFirst) {
    struct Case {
        int useCount;
        bool asks;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
        UserData::team.clearTeam();
        UserData::team.addMember(owned("TangMonk", "r_1", c.useCount), 0);
        EXPECT_EQ(HeroData::checkReHireHero({}, {}), c.asks) << c.useCount;
    }
}

// ---- tavern lists

TEST_F(HeroDataTest, RefreshTimeIsADayLessTheListsAge) {
    SystemData::serverTime = 1'700'000'000'000;
    struct Case {
        std::int64_t age;
        std::int64_t left;
    };
    for (const Case c : {Case{0, 86'400'000}, Case{3'600'000, 82'800'000}, Case{25 * 3'600'000LL, -3'600'000},
                         Case{-5'000, 86'400'000}})
        EXPECT_EQ(HeroData::refreshTime(SystemData::serverTime - c.age), c.left) << c.age;
    EXPECT_EQ(Misc::timeString(HeroData::refreshTime(SystemData::serverTime - 3'600'000)), "23:00:00");
}

TEST_F(HeroDataTest, SaleListFetchesOnceWhileItsCountdownRuns) {
    SystemData::serverTime = 1'700'000'000'000;
    int calls = 0;
    HeroData::getBuyHeroData([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "hero_pubs");
    answer(R"({"ret":0,"time":1699996400000,"item":[
        {"code":"WhiteHorse","u_id":"p1","level":4,"level_type":2,"cost":50},
        {"code":"Snake","u_id":"p2","level":1,"level_type":1,"cost":10},
        {"code":"WhiteHorse","u_id":"p3","level":2,"level_type":1,"cost":30}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::buyHeroData);
    ASSERT_EQ(UserData::buyHeroData->size(), 2u);  // no prototype, no entry
    const auto& first = (*UserData::buyHeroData)[0];
    EXPECT_EQ(first->u_id, "p1");
    EXPECT_EQ(first->cost, 50);
    EXPECT_EQ(first->leadership, 5);
    EXPECT_EQ(first->health, 500 + static_cast<int>(3 * 40 * 1.5));
    // The code map keeps the later of two entries of one code.
    EXPECT_EQ(HeroData::buyHeros->get("WhiteHorse")->u_id, "p3");
    EXPECT_EQ(HeroData::buyHeroRefreshTime, 82'800'000);

    const size_t sent = http().requests().size();
    HeroData::getBuyHeroData([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), sent);

    // A renewal refills the same list object.
    const auto* held = &*UserData::buyHeroData;
    HeroData::refreshHeroPubs([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "refresh_hero_pubs");
    answer(R"({"ret":0,"time":1700000000000,"item":[{"code":"TangMonk","u_id":"p9","level":1,"level_type":1,"cost":5}]})");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(&*UserData::buyHeroData, held);
    ASSERT_EQ(UserData::buyHeroData->size(), 1u);
    EXPECT_EQ(HeroData::buyHeroRefreshTime, 86'400'000);

    // An expired list is asked for again.
    HeroData::buyHeroRefreshTime = 0;
    HeroData::getBuyHeroData();
    EXPECT_EQ(http().requests().size(), sent + 2);
}

TEST_F(HeroDataTest, BoughtHeroesJoinTheRosterAsOwned) {
    SystemData::serverTime = 1'700'000'000'000;
    HeroData::getBuyHeroData();
    answer(R"({"ret":0,"time":1700000000000,"item":[
        {"code":"WhiteHorse","u_id":"p1","level":1,"level_type":1,"cost":50},
        {"code":"TangMonk","u_id":"p2","level":4,"level_type":2,"cost":80}]})");
    UserData::heroDatas.emplace();
    int calls = 0;
    HeroData::buyHero("WhiteHorse,TangMonk", [&] { ++calls; });
    EXPECT_EQ(lastParams()["hero_code"], "WhiteHorse,TangMonk");
    answer(R"({"ret":0,"item":{"hero_id":"101:WhiteHorse,102:TangMonk,103:Snake,"}})");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(UserData::heroDatas->size(), 2u);
    const auto horse = rosterHero("101");
    const auto monk = rosterHero("102");
    ASSERT_TRUE(horse && monk);
    EXPECT_EQ(horse->id, 101);
    EXPECT_EQ(horse->use_count, -1);
    // Owned from the purchase on, not at the next sign-in; the evolution mark waits for the roster load.
    EXPECT_TRUE(testing_support::sortsAsOwned(*horse));
    EXPECT_TRUE(testing_support::sortsAsOwned(*monk));
    EXPECT_EQ(horse->isEvolution, 0);
    EXPECT_EQ(monk->level, 4);
    EXPECT_EQ(monk->level_type, 2);
    EXPECT_EQ(monk->leadership, 5);
    // The experience of the hero-level table's row below the level: none at level 1, row 3 for 4.
    EXPECT_EQ(horse->exp, 0);
    EXPECT_EQ(monk->exp, UserLevelInfo::getCurrentLevel(3)->green);

    // Without the closing "," the last piece is no piece.
    HeroData::buyHero("WhiteHorse", [&] { ++calls; });
    answer(R"({"ret":0,"item":{"hero_id":"104:WhiteHorse"}})");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(UserData::heroDatas->size(), 2u);
    // No item: nothing added, but the purchase is still completed for the caller.
    HeroData::buyHero("WhiteHorse", [&] { ++calls; });
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(UserData::heroDatas->size(), 2u);
    // An id that is not wholly a number is no id: 0, not its leading digits.
    HeroData::buyHero("WhiteHorse", [&] { ++calls; });
    answer(R"({"ret":0,"item":{"hero_id":"12x:WhiteHorse,"}})");
    ASSERT_EQ(UserData::heroDatas->size(), 3u);
    EXPECT_EQ(UserData::heroDatas->back()->id, 0);
    EXPECT_EQ(UserData::heroDatas->back()->u_id, "0");
}

TEST_F(HeroDataTest, RentsStackOnlyOnRentedHeroes) {
    SystemData::serverTime = 1'700'000'000'000;
    HeroData::getHireHeroData();
    EXPECT_EQ(lastParams()["action"], "hero_pubs_rent");
    answer(R"({"ret":0,"time":1700000000000,"item":[{"code":"TangMonk","u_id":"h1","level":5,"level_type":2,"cost":800}]})");
    UserData::heroDatas.emplace();
    // An owned TangMonk of the same level and quality is never made a rented one.
    HeroData::clubAddHero(owned("TangMonk", "55", -1, 5, 2));

    int calls = 0;
    HeroData::hireHero(Json{{"hero_code", "TangMonk"}}, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "hire_hero");
    answer(R"({"ret":0,"id":"7:TangMonk:5:2,"})");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(UserData::heroDatas->size(), 2u);
    EXPECT_EQ(rosterHero("55")->use_count, -1);
    const auto rented = rosterHero("r_7");
    ASSERT_TRUE(rented);
    EXPECT_EQ(rented->use_count, 3);
    EXPECT_EQ(rented->id, 7);

    // Renting the same kind again gives the rented hero three more battles.
    HeroData::hireHero(Json{{"hero_code", "TangMonk"}}, [&] { ++calls; });
    answer(R"({"ret":0,"id":"8:TangMonk:5:2,"})");
    EXPECT_EQ(UserData::heroDatas->size(), 2u);
    EXPECT_EQ(rented->use_count, 6);

    // Two pieces in one answer are two heroes when no rented one of that kind was held before.
    HeroData::hireHero(Json{{"hero_code", "TangMonk,TangMonk"}}, [&] { ++calls; });
    answer(R"({"ret":0,"id":"9:TangMonk:1:1,10:TangMonk:1:1,"})");
    EXPECT_EQ(UserData::heroDatas->size(), 4u);
    EXPECT_EQ(rosterHero("r_9")->level, 1);
    EXPECT_EQ(rosterHero("r_10")->use_count, 3);
    EXPECT_EQ(calls, 3);

    // No id list: nothing added, but the rent is still completed for the caller.
    HeroData::hireHero(Json{{"hero_code", "TangMonk"}}, [&] { ++calls; });
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(UserData::heroDatas->size(), 4u);
    // An id that is not wholly a number is 0; the level and quality keep their leading digits.
    HeroData::hireHero(Json{{"hero_code", "TangMonk"}}, [&] { ++calls; });
    answer(R"({"ret":0,"id":"12x:TangMonk:3a:2b,"})");
    ASSERT_EQ(UserData::heroDatas->size(), 5u);
    const auto odd = UserData::heroDatas->back();
    EXPECT_EQ(odd->id, 0);
    EXPECT_EQ(odd->u_id, "r_0");
    EXPECT_EQ(odd->level, 3);
    EXPECT_EQ(odd->level_type, 2);
}

TEST_F(HeroDataTest, UnlockedHeroesByCodeAndByProgress) {
    int calls = 0;
    HeroData::initUnlockHero([&] { ++calls; });
    answer(R"({"ret":0,"item":{"hero_code":"SonGoku"}})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::pubUnlockData);
    EXPECT_EQ(*UserData::pubUnlockData, std::vector<std::string>{"SonGoku"});
    const size_t sent = http().requests().size();
    HeroData::initUnlockHero([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), sent);

    UserData::maxMissionID = 2;  // WhiteHorse (0) unlocked by progress, TangMonk (3) not yet
    std::vector<std::string> codes;
    for (const auto& h : HeroData::getUnlockHero()) codes.push_back(h->code);
    EXPECT_EQ(codes, (std::vector<std::string>{"WhiteHorse", "SonGoku"}));
    EXPECT_EQ(HeroData::checkUnlockHero(), "");
    UserData::maxMissionID = 4;
    EXPECT_EQ(HeroData::checkUnlockHero(), "唐僧");
    EXPECT_EQ(HeroData::checkUnlockHero(), "");
}
