/*
 * Loads mission progress, stars, counts and tables through a fake HTTP layer: a test starts a
 * load, looks at the last request, hands in an answer or a failure, and checks the records and the
 * number of callbacks. Small XML fixtures replace the embedded tables. MissionData keeps its state
 * in statics, so much of the checking concerns what is held, what a failure leaves open and what
 * resetting or reset drops. A full load asks for the stars, then the counts, and then builds the
 * tables, so the answers must be given in that order.
 */
#include "data/MissionData.h"

#include <gtest/gtest.h>

#include "data/CharacterBaseData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "support/RequestTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/character/monsters/Monster.h"

namespace {

using testing_support::recordsXml;
using testing_support::ScopedAssets;
using testing_support::tableRow;

engine::Json scene(int id, const char* title) { return tableRow({{"id", id}, {"title", title}, {"desc", "d"}}); }
// The code is 100 above the id, so mission 3 has code 103 and title m3, and the two numbers cannot
// be mixed up unnoticed.
engine::Json mission(int id, int parent) {
    return tableRow({{"id", id}, {"parent", parent}, {"code", 100 + id}, {"title", "m" + std::to_string(id)}});
}

// An absent list and an empty one both give an empty result; a test that must tell them apart
// checks the optional itself.
std::vector<int> idsOf(const std::optional<std::vector<std::shared_ptr<MissionModel>>>& list) {
    std::vector<int> out;
    if (list)
        for (const auto& m : *list) out.push_back(m->id);
    return out;
}

class MissionDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        // Scene 1 holds missions 1 and 2, scene 2 holds mission 3, and the activity table has one
        // scene with one mission. The counts expected in the tests rest on this. The base is set
        // up before it and torn down after it.
        assets_ = std::make_unique<ScopedAssets>(std::map<std::string, std::string>{
            {std::string(DataAssets::SceneXml), recordsXml({scene(1, "双叉岭"), scene(2, "鹰愁涧")})},
            {std::string(DataAssets::MissionXml), recordsXml({mission(1, 1), mission(2, 1), mission(3, 2)})},
            {std::string(DataAssets::ActivityMissionXml), recordsXml({scene(1, "蟠桃园")}, "root", "mission")},
            {std::string(DataAssets::MissionActivityXml),
             recordsXml({tableRow({{"id", 1}, {"parent", 1}, {"code", 101}, {"open_week", 8}, {"energy", 10}})})},
        });
    }
    void TearDown() override {
        assets_.reset();
        RequestTestEnv::TearDown();
    }

    int calls = 0;
    // One callback for all loads of a test, so calls tells how many of them were let go on.
    std::function<void()> count = [this] { ++calls; };
    std::unique_ptr<ScopedAssets> assets_;
};

// The server names the last mission done in each difficulty, and the client keeps the one after
// it.
TEST_F(MissionDataTest, ProgressIsTheNextMissionOfEachDifficulty) {
    MissionData::initUserMissionState(count);
    EXPECT_EQ(lastParams()["action"], "user_mission_max");
    answer(R"({"ret":0,"item":{"normal":12,"elite":"0","hero":0}})");
    ASSERT_EQ(calls, 1);
    // 12 becomes 13, and a 0 becomes 1 whether it came as text or as a number.
    EXPECT_EQ(UserData::maxMissionID, 13);
    EXPECT_EQ(UserData::superMaxMissionID, 1);
    EXPECT_EQ(UserData::heroMaxMissionID, 1);

    // The answer is held, so the callback runs at once and no second request goes out.
    MissionData::initUserMissionState(count);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), 1u) << "once per sign-in";

    MissionData::resetting();
    MissionData::initUserMissionState(count);
    failLast(engine::HttpOutcome::IoError);
    // A failed request runs no callback, and it leaves the state unloaded so that the next call
    // asks again.
    EXPECT_EQ(calls, 2);
    MissionData::initUserMissionState(count);
    EXPECT_EQ(http().requests().size(), 3u) << "a failed request is asked again";
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 3) << "an answer without item still lets the caller go on";
    // Neither resetting nor an answer without item touches the number, so the 13 of the first
    // answer stays.
    EXPECT_EQ(UserData::maxMissionID, 13);
    // The answer without item did not count as loaded, hence a fourth request.
    MissionData::initUserMissionState(count);
    EXPECT_EQ(http().requests().size(), 4u);
}

// Covers the text form of stars and counts, which is a comma-separated list of id and number
// joined by a colon.
TEST_F(MissionDataTest, StarAndCountTexts) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> stars;  // empty with absent = true: no map
        bool absent;
    };
    // A trailing comma is harmless, but an empty text or a leading comma gives no map at all. A
    // repeated id keeps its last number, and an id without a number gets 0. In the last case the
    // empty piece and the one without an id are skipped, which leaves missions 3 and 5.
    const Case cases[] = {
        {"3:2,5:3,", {{3, 2}, {5, 3}}, false},
        {"3:2,5:3", {{3, 2}, {5, 3}}, false},
        {"", {}, true},
        {",3:2", {}, true},
        {"3:2,3:4", {{3, 4}}, false},
        {"7", {{7, 0}}, false},
        {"3:2,,:9,5:1", {{3, 2}, {5, 1}}, false},
    };
    for (const Case& c : cases) {
        auto stars = MissionData::parseStars(c.text);
        ASSERT_EQ(!stars, c.absent) << c.text;
        if (!stars) continue;
        // The size is compared as well, so an extra entry made from a broken piece would be
        // noticed.
        EXPECT_EQ(stars->size(), static_cast<int>(c.stars.size())) << c.text;
        for (const auto& [id, n] : c.stars) {
            auto s = stars->get(id);
            ASSERT_TRUE(s) << c.text << " " << id;
            EXPECT_EQ(s->level, id);
            EXPECT_EQ(s->count, n) << c.text << " " << id;
        }
    }
}

// Grouping walks the scenes and the missions side by side, so it relies on the missions being
// ordered like their scenes.
TEST_F(MissionDataTest, MissionsAreGroupedUnderTheirScenes) {
    std::vector<std::shared_ptr<MissionModel>> scenes;
    MissionData::Missions byId;
    MissionData::group(engine::Json::array({scene(1, "一"), scene(2, "二"), scene(3, "三")}),
                       engine::Json::array({mission(1, 1), mission(2, 1), mission(3, 2), mission(4, 2), mission(5, 2)}),
                       scenes, byId);
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(idsOf(scenes[0]->chidrens), (std::vector<int>{1, 2}));
    // The first and the last mission of a scene give its range: 1 to 2 here, and 3 to 5 for the
    // second scene.
    EXPECT_EQ(scenes[0]->missionStartLevel, 1);
    EXPECT_EQ(scenes[0]->maxMissionID, 2);
    EXPECT_EQ(idsOf(scenes[1]->chidrens), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(scenes[1]->missionStartLevel, 3);
    EXPECT_EQ(scenes[1]->maxMissionID, 5);
    EXPECT_FALSE(scenes[2]->chidrens);
    EXPECT_EQ(scenes[2]->missionStartLevel, 0);
    // A scene without missions has no list and starts at 0, but it takes over the highest id
    // reached so far, here 5.
    EXPECT_EQ(scenes[2]->maxMissionID, 5);
    auto m4 = byId.get(4);
    ASSERT_TRUE(m4);
    EXPECT_EQ(m4->name, "二");
    // The link to the scene is weak, as the scene owns its missions and a strong link back would
    // keep both alive for good.
    EXPECT_EQ(m4->parentMission.lock(), scenes[1]);

    // A row whose scene is not ahead ends the grouping.
    scenes.clear();
    MissionData::Missions cut;
    MissionData::group(engine::Json::array({scene(1, "一"), scene(2, "二")}),
                       engine::Json::array({mission(1, 1), mission(2, 9), mission(3, 2)}), scenes, cut);
    // Mission 2 names scene 9, which does not exist, so the walk stops there. Mission 3 is lost
    // although its scene is present, and scene 2 just carries over the highest id, 1.
    EXPECT_EQ(cut.size(), 1);
    EXPECT_FALSE(scenes[1]->chidrens);
    EXPECT_EQ(scenes[1]->maxMissionID, 1);
}

// The numbers come as text, as a table delivers them, and have to arrive as numbers.
TEST_F(MissionDataTest, OneRowToAMission) {
    auto m = MissionData::missionFromRow(tableRow({{"id", "7"}, {"parent", "2"}, {"code", "107"}, {"title", "鹰愁涧2"},
                                                   {"map", "0"}, {"level", "3"}, {"energy", "6"}, {"gold", "200"},
                                                   {"exp", "45"}, {"open_week", "8"},
                                                   {"layout", "......\r\n..s...\r\nb....."},
                                                   {"monster_param", "[{'l':2,'p':0.6,'s':'all'},{'l':3,'p':0.5,'s':'s'}]"},
                                                   {"drops", R"([{"value":[{"p":20,"code":"Bar"}]}])"},
                                                   {"random_drops", "not json"}}));
    EXPECT_EQ(m->id, 7);
    EXPECT_EQ(m->code, 107);
    // A map of 0 stands for the plain one.
    EXPECT_EQ(m->map, "plain");
    // The level column lands in limited, and energy fills two fields.
    EXPECT_EQ(m->limited, 3);
    EXPECT_EQ(m->energy, 6);
    EXPECT_EQ(m->physicalPower, 6);
    EXPECT_EQ(m->exp, 45);
    EXPECT_EQ(m->open_week, 8);
    // Lines may end with or without a carriage return; neither kind of ending may remain in a row,
    // or its last column would be wrong.
    EXPECT_EQ(m->layout, (std::vector<std::string>{"......", "..s...", "b....."}));
    // The table writes this column with single quotes, which is not valid JSON, yet it must be
    // read like the double-quoted form.
    EXPECT_EQ(m->monster_param,
              engine::Json::parse(R"([{"l":2,"p":0.6,"s":"all"},{"l":3,"p":0.5,"s":"s"}])"));
    EXPECT_EQ(m->drops[0]["value"][0]["code"], "Bar");
    EXPECT_TRUE(m->random_drops.is_null()) << "a text that is not JSON gives nothing";
    EXPECT_TRUE(m->drops_hero.is_null());
    // The four types share one set of parameters when the row has no others; an unknown type gives
    // a null pointer.
    for (const char* type : {"normal", "elite", "hero", "activity"}) {
        ASSERT_NE(m->getMonsterParam(type), nullptr) << type;
        EXPECT_EQ(*m->getMonsterParam(type), m->monster_param);
    }
    EXPECT_EQ(m->getMonsterParam("pvp"), nullptr);
    EXPECT_TRUE(MissionData::missionFromRow(tableRow({{"id", 1}}))->monster_param.is_null());
}

TEST_F(MissionDataTest, LayoutCellsAndTheBossOfTheFirstSymbol) {
    // The short column is the symbol that stands for the monster in a layout, and the type decides
    // whether it can be the boss.
    testing_support::installMonsterTable({tableRow({{"code", "TuoDaPop"}, {"type", "boss"}, {"short", "塔"}}),
                                          tableRow({{"code", "Wolf"}, {"type", "melee"}, {"short", "W"}}),
                                          tableRow({{"code", "Rock"}, {"type", "barrier"}, {"short", "n"}})});
    UserData::currentGridRow = -2;
    // Replaces the missions of the fixture before the first load, because the tables are kept once
    // they have been built.
    assets_->write(std::string(DataAssets::MissionXml),
                   recordsXml({tableRow({{"id", 1}, {"parent", 1}, {"layout", "......\n..塔...\nn....."}}),
                               tableRow({{"id", 2}, {"parent", 1}, {"layout", "......\n..W...\n塔....."}}),
                               tableRow({{"id", 3}, {"parent", 1}, {"layout", "..\n.."}})}));
    MissionData::getMissionInfo(count);
    // Empty answers for the stars and then the counts; the tables are built after the second.
    answer(R"({"ret":0,"item":{}})");
    answer(R"({"ret":0,"item":{}})");
    ASSERT_EQ(calls, 1);

    auto first = MissionData::getMissionDetail("normal", 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->monsters);
    EXPECT_EQ(first->monsters->size(), 2);
    // A key is column and row, with rows counted from the bottom: the middle line of three is row
    // 1 and the symbol stands in column 2, so 2_1. Dots make no entry.
    EXPECT_EQ(first->monsters->get("2_1")->type, "塔");
    EXPECT_EQ(first->monsters->get("0_0")->type, "n");
    ASSERT_TRUE(first->boss);
    EXPECT_EQ(first->boss->code, "TuoDaPop");
    EXPECT_EQ(first->boss->locX(), 2);
    EXPECT_EQ(first->boss->locY(), 1);
    // Held so that the first boss stays alive; otherwise a new one could take its address and the
    // comparison would prove nothing.
    const auto boss = first->boss;
    EXPECT_NE(MissionData::getMissionDetail("elite", 1)->boss, boss) << "each call builds the boss anew";

    auto second = MissionData::getMissionDetail("hero", 2);
    EXPECT_EQ(second->monsters->get("0_0")->type, "塔");
    // Reading begins at the top line, so the wolf is met before the boss symbol in the bottom line
    // and no boss is built.
    EXPECT_FALSE(second->boss) << "a wolf comes first";

    // A layout of dots alone gives no map, not an empty one.
    EXPECT_FALSE(MissionData::getMissionDetail("normal", 3)->monsters);
    EXPECT_FALSE(MissionData::getMissionDetail("normal", 99));
    // Activity missions have a table of their own, so an id known to the normal table is not found
    // there.
    EXPECT_FALSE(MissionData::getMissionDetail("activity", 2));
}

// Checks the order of the requests, how their numbers reach the records, and that records already
// built are updated for the next player.
TEST_F(MissionDataTest, StarsCountsAndTablesLoadInTurnAndOncePerSignIn) {
    MissionData::getMissionInfo(count);
    EXPECT_EQ(lastParams()["action"], "getstar");
    answer(R"({"ret":0,"item":{"normal":"1:3,3:1,","elite":"","hero":",2:3"}})");
    EXPECT_EQ(lastParams()["action"], "user_mission_count");
    answer(R"({"ret":0,"item":{"normal":"1:4","elite":"2:1"}})");
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(MissionData::missionMax, 3);
    EXPECT_EQ(idsOf(MissionData::missionArray), (std::vector<int>{1, 2}));
    auto m1 = MissionData::missions->get(1);
    // Stars and counts come from separate answers: 1:3 gives mission 1 three stars and 1:4 gives
    // it four runs.
    EXPECT_EQ(m1->normalStar, 3);
    EXPECT_EQ(m1->normalCount, 4);
    EXPECT_EQ(MissionData::missions->get(3)->normalStar, 1);
    EXPECT_EQ(MissionData::missions->get(2)->eliteCount, 1);
    EXPECT_EQ(MissionData::missions->get(2)->heroStar, 0) << "a text that begins with a comma is no list";
    // An empty text and one with a leading comma both leave no map, and the missions then show 0.
    EXPECT_FALSE(MissionData::eliteStars);
    EXPECT_FALSE(MissionData::heroStars);

    MissionData::getMissionInfo(count);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), 2u);

    // The next player signs in: the records built before show that player's stars, 0 where none.
    MissionData::resetting();
    MissionData::getMissionInfo(count);
    answer(R"({"ret":0,"item":{"normal":"3:2"}})");
    answer(R"({"ret":0,"item":{}})");
    EXPECT_EQ(calls, 3);
    // m1 was taken before the reset, so this shows that the same record is rewritten. Mission 1 is
    // missing from the new list, and its old 3 must not stay.
    EXPECT_EQ(m1->normalStar, 0);
    EXPECT_EQ(m1->normalCount, 0);
    EXPECT_EQ(MissionData::missions->get(3)->normalStar, 2);
}

// Each stage is held by itself: after a failure the next load resumes at the request that failed.
// The callback runs just once, at the end of the load that succeeds.
TEST_F(MissionDataTest, AFailedStarRequestIsAskedAgain) {
    MissionData::getMissionInfo(count);
    failLast(engine::HttpOutcome::IoError);
    EXPECT_FALSE(MissionData::missionStarArr);
    MissionData::getMissionInfo(count);
    EXPECT_EQ(lastParams()["action"], "getstar");
    answer(R"({"ret":0,"item":{}})");
    failLast(engine::HttpOutcome::IoError);
    EXPECT_FALSE(MissionData::isGetMissionCount);
    MissionData::getMissionInfo(count);
    EXPECT_EQ(lastParams()["action"], "user_mission_count") << "the stars are held, the counts are asked again";
    answer(R"({"ret":0,"item":{}})");
    EXPECT_EQ(calls, 1);
}

TEST_F(MissionDataTest, ServerCopiesOfTheScenesAndMissions) {
    // These switches have the scenes and missions fetched from the server, which adds two requests
    // after the stars and counts.
    SystemData::sysScene = true;
    SystemData::sysMissions = true;
    MissionData::getMissionInfo(count);
    answer(R"({"ret":0,"item":{}})");
    answer(R"({"ret":0,"item":{}})");
    EXPECT_EQ(pathOf(*http().last()), "xml");
    EXPECT_EQ(lastParams()["action"], "scene");
    answer(recordsXml({scene(5, "新章")}));
    EXPECT_EQ(pathOf(*http().last()), "battle");
    EXPECT_EQ(lastParams()["action"], "info");
    EXPECT_EQ(lastParams()["type"], "pve");
    EXPECT_EQ(lastParams()["level"], "normal");
    EXPECT_EQ(lastParams()["mission_type"], "normal");
    // The parent is accepted as a number and as text, so both missions fall under scene 5.
    answer(R"({"ret":0,"item":[{"id":1,"parent":5},{"id":2,"parent":"5","map":"city"}]})");
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(idsOf(MissionData::missionArray), (std::vector<int>{5}));
    EXPECT_EQ(MissionData::missions->get(2)->map, "city");

    // Unreadable copies: the embedded tables stand in.
    MissionData::reset();
    MissionData::getMissionInfo(count);
    answer(R"({"ret":0,"item":{}})");
    answer(R"({"ret":0,"item":{}})");
    answer("<RECORDS/>");
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(idsOf(MissionData::missionArray), (std::vector<int>{1, 2}));
    EXPECT_EQ(MissionData::missionMax, 3);
}

TEST_F(MissionDataTest, ActivityMissionsAndMissionTypes) {
    // A type without missions to load does nothing: no request goes out and the callback is not
    // run.
    MissionData::initMissionData("pvp", count);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(http().requests().empty());
    MissionData::initMissionData("activity", count);
    ASSERT_EQ(calls, 1);
    // The activity tables come from the embedded copy, so the callback runs before the call
    // returns.
    EXPECT_TRUE(http().requests().empty());
    auto list = MissionData::getMissionList("activity");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->title, "蟠桃园");
    auto a = MissionData::getMissionDetail("activity", 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->code, 101);
    EXPECT_EQ(a->open_week, 8);
    EXPECT_TRUE(MissionData::getMissionList("normal").empty()) << "the mission table is not loaded yet";

    SystemData::sysMissionActivity = true;
    // The tables are dropped after the switch is set, so that the next load sees it. One answer is
    // enough, as the scenes need no request of their own here.
    MissionData::reset();
    MissionData::getActivityMissionInfo(count);
    EXPECT_EQ(lastParams()["mission_type"], "activity");
    answer(R"({"ret":0,"item":[{"id":4,"parent":1,"code":104}]})");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(MissionData::getMissionDetail("activity", 4));
}

// An empty battle text is sent as an empty JSON object, while any other text goes out unchanged.
// The numbers travel as text.
TEST_F(MissionDataTest, TheBattleResult) {
    MissionData::missionOver(7, 0, "", count);
    EXPECT_EQ(pathOf(*http().last()), "battle");
    EXPECT_EQ(lastParams()["action"], "result");
    EXPECT_EQ(lastParams()["data"], "{}");
    EXPECT_EQ(lastParams()["battle_id"], "7");
    EXPECT_EQ(lastParams()["winner"], "0");
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 1);
    MissionData::missionOver(7, 1, R"({"kill":3})", count);
    EXPECT_EQ(lastParams()["data"], R"({"kill":3})");
}

}  // namespace
