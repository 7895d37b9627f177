/*
 * Checks Misc's rules for clock texts, server dates, version documents, task texts and name
 * lookups by comparing exact answers to fixed input. Several answers depend on shared static
 * state: timeCheck on SystemData::serverTime, getGoldByType on SystemData::systemDataModel,
 * deleteTaskItem on UserData::taskDatas, and the lookup texts on the language table. A test
 * therefore sets its state first and calls afterwards, while cases for absent state come before
 * the filling or after a reset. Date parsing also depends on the process's time zone, which a
 * scoped guard sets and restores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseObj.h"
#include "dataclass/VersionsModel.h"
#include "engine/Json.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"

namespace {

class MiscRulesTest : public testing_support::UiTestEnv {};

std::shared_ptr<TaskModel> task(int id, std::string code, std::string title = "", std::string desc = "",
                                std::string reward = "") {
    auto t = std::make_shared<TaskModel>();
    t->id = id;
    t->code = std::move(code);
    t->title = std::move(title);
    t->desc = std::move(desc);
    t->reward = std::move(reward);
    return t;
}

// Runs a case in a fixed time zone and puts the process's zone back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // The old value is copied before setenv, because the pointer from getenv may no longer
        // hold once the environment changes. The comma keeps both assignments under the if, so an
        // unset TZ leaves had_ false.
        if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    // Tells an unset TZ from an empty one: saved_ is empty in both cases, but the destructor must
    // unset the first and restore the second.
    bool had_ = false;
};

}  // namespace

TEST_F(MiscRulesTest, TimeStrings) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // Milliseconds are cut off, not rounded, so 999 still reads 00:00:00. Hours do not wrap into
    // days and take a third digit at 360'000'000 ms, which is 100 h. A negative time shows as
    // zero.
    const Case cases[] = {
        {0, "00:00:00"},           {999, "00:00:00"},           {3'661'000, "01:01:01"},
        {3'661'999, "01:01:01"},   {359'999'000, "99:59:59"},   {360'000'000, "100:00:00"},
        {86'399'000, "23:59:59"},  {-5'000, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Misc::timeString(c.ms), c.text) << c.ms;
    EXPECT_EQ(Misc::timeString(), "00:00:00");
}

// The time left is the period minus the time since its start: for 24 h begun an hour ago,
// 86'400'000 - 3'600'000 = 82'800'000 ms. It is 0 at the exact end and negative afterwards, so the
// result also tells how long ago the period ended.
TEST_F(MiscRulesTest, TimeLeftOfAPeriodByTheServerClock) {
    const std::int64_t now = 1'700'000'000'000;
    SystemData::serverTime = now;
    const std::int64_t hour = 3'600'000;
    EXPECT_EQ(Misc::timeCheck(24, now - hour), 82'800'000);
    EXPECT_EQ(Misc::timeCheck(24, now + 5 * hour), 86'400'000);  // a start in the future: the whole period
    EXPECT_EQ(Misc::timeCheck(24, now - 24 * hour), 0);
    EXPECT_EQ(Misc::timeCheck(24, now - 25 * hour), -hour);
    EXPECT_EQ(Misc::timeCheck(0.5, now - 60'000), 1'740'000);  // settings may give fractions of an hour
    // Beyond 32 bits: a period of 600 h, and one that ended 30 days ago, stay exact and keep their sign.
    EXPECT_EQ(Misc::timeCheck(600, now), 2'160'000'000LL);
    // Minus 30 days is -2'592'000'000 ms; wrapped to 32 bits it would become +1'702'967'296, and
    // an ended period would seem to be running.
    EXPECT_EQ(Misc::timeCheck(24, now - 31 * 24 * hour), -30 * 24 * hour);
    EXPECT_LT(Misc::timeCheck(24, now - 31 * 24 * hour), 0);
    // NaN needs an answer of its own, because converting it to an integer is undefined in C++.
    EXPECT_EQ(Misc::timeCheck(std::nan(""), now), 0);
}

TEST_F(MiscRulesTest, ServerDatesInTheDevicesTimeZone) {
    // The sign in a POSIX TZ string counts hours west of Greenwich, so CST-8 is eight hours ahead
    // of UTC. 12:30 there is 04:30 UTC, and a date without a time means local midnight, 45'000'000
    // ms earlier.
    TimeZone beijing("CST-8");
    EXPECT_EQ(Misc::formatDate("2013-05-06 12:30:00"), 1'367'814'600'000.0);
    EXPECT_EQ(Misc::formatDate("2013/05/06 12:30:00"), 1'367'814'600'000.0);
    EXPECT_EQ(Misc::formatDate("2013-5-6 12:30"), 1'367'814'600'000.0);
    EXPECT_EQ(Misc::formatDate("2013-05-06"), 1'367'769'600'000.0);
    for (const char* bad : {"", "tomorrow", "2013-13-01 00:00:00", "2013-05-06 25:00:00", "2013-05-06 12:30:00x",
                            "2013-05"}) {
        const double v = Misc::formatDate(bad);
        EXPECT_TRUE(std::isnan(v)) << bad;
        // A real number passes at least one of the two comparisons (5 is below 1e300, 1e301 is at
        // least 0), so failing both means NaN.
        EXPECT_FALSE(v < 1e300 || v >= 0) << bad;  // every comparison with it is false
    }
}

// Versions are kept as text: read as a number, 0.100 would lose its zeros. The thirteen table
// versions all differ, so a value that landed in a neighbouring field would show.
TEST_F(MiscRulesTest, AVersionDocumentBecomesItsRecord) {
    auto doc = engine::XmlDocument::parse(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><client update=\"1\" min=\"0.9.2.5\">0.9.3.10</client>"
        "<mission>0.92</mission><mission_activity>0.93</mission_activity><hero>0.100</hero><monster>1</monster>"
        "<hero_level>2</hero_level><hero_lvel_up>3</hero_lvel_up><scene>4</scene><scene_activity>5</scene_activity>"
        "<player_level>6</player_level><vit>7</vit><equip>8</equip><hero_material>9</hero_material>"
        "<map>10</map></data>");
    ASSERT_TRUE(doc.ok());
    auto v = Misc::analyseVersions(doc);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->client, "0.9.3.10");
    EXPECT_EQ(v->updata, 1);
    EXPECT_EQ(v->min, "0.9.2.5");
    const std::vector<std::string> tables = {v->mission,      v->mission_activity, v->hero,         v->monster,
                                             v->hero_level,   v->hero_lvel_up,     v->scene,        v->scene_activity,
                                             v->player_level, v->vit,              v->equip,        v->hero_material,
                                             v->map};
    EXPECT_EQ(tables, (std::vector<std::string>{"0.92", "0.93", "0.100", "1", "2", "3", "4", "5", "6", "7", "8",
                                                "9", "10"}));

    // Missing pieces stay empty, a missing or empty update is 0; each call gives a new record.
    auto sparse = Misc::analyseVersions(engine::XmlDocument::parse("<data><client update=\"\">1.0</client></data>"));
    EXPECT_EQ(sparse->client, "1.0");
    EXPECT_EQ(sparse->updata, 0);
    EXPECT_EQ(sparse->min, "");
    EXPECT_EQ(sparse->hero, "");
    EXPECT_EQ(sparse->map, "");
    EXPECT_NE(sparse, Misc::analyseVersions(engine::XmlDocument::parse("<data/>")));
    EXPECT_EQ(Misc::analyseVersions(engine::XmlDocument::parse("not xml"))->client, "");
    EXPECT_EQ(Misc::analyseVersions(engine::XmlDocument::parse("<data><client update=\"yes\"/></data>"))->updata, 0);
}

// Tied to the data embedded as version.xml: raising a version there means raising the expected one
// here.
TEST_F(MiscRulesTest, TheEmbeddedVersionFile) {
    auto v = Misc::analyseVersions(engine::XmlDocument::parse(DataAssets::bytes("version.xml")));
    EXPECT_EQ(v->client, "0.9.3.6");
    EXPECT_EQ(v->updata, 0);
    EXPECT_EQ(v->min, "0.9.2.5");
    for (const std::string* t : {&v->mission, &v->mission_activity, &v->hero, &v->monster, &v->hero_level,
                                 &v->hero_lvel_up, &v->scene, &v->scene_activity, &v->player_level, &v->vit, &v->equip,
                                 &v->hero_material, &v->map})
        EXPECT_EQ(*t, "0.91");
}

TEST_F(MiscRulesTest, GoldMultiplierByStars) {
    EXPECT_EQ(Misc::getGoldByType(3), 0);  // no settings yet
    SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    // gold2 holds its number as a string and still has to come out as 1.5. The star count picks
    // the key, so 0 finds no entry and gives 0.
    SystemData::systemDataModel->star = engine::Json::parse(R"({"gold1": 1, "gold2": "1.5", "gold3": 2})");
    EXPECT_EQ(Misc::getGoldByType(1), 1);
    EXPECT_EQ(Misc::getGoldByType(2), 1.5);
    EXPECT_EQ(Misc::getGoldByType(3), 2);
    EXPECT_EQ(Misc::getGoldByType(0), 0);
}

TEST_F(MiscRulesTest, TaskTexts) {
    // The number behind player_level_ replaces the first {v} alone; the second mark has to stay.
    auto level = task(1, "player_level_15", "", "升到{v}级，再到{v}级", "gold:8888");
    EXPECT_EQ(Misc::analysisTaskDesc(*level), "升到15级，再到{v}级");
    // The reward is split at the colon into name and amount, both text. Without a colon the whole
    // string is the name and the amount is empty.
    EXPECT_EQ(Misc::getTaskAtt(*level), (std::pair<std::string, std::string>{"gold", "8888"}));
    EXPECT_EQ(Misc::getTaskAtt(*task(2, "x", "", "", "phoenix1:1")), (std::pair<std::string, std::string>{"phoenix1", "1"}));
    EXPECT_EQ(Misc::getTaskAtt(*task(3, "x", "", "", "gift")), (std::pair<std::string, std::string>{"gift", ""}));
    // Any other code gives 0, a short one too.
    EXPECT_EQ(Misc::analysisTaskDesc(*task(4, "mission_normal", "", "{v}")), "0");
    // This code is shorter than the prefix player_level_, so cutting out the number must cope with
    // a string that ends early.
    EXPECT_EQ(Misc::analysisTaskDesc(*task(5, "daily", "", "第{v}天")), "第0天");
    EXPECT_EQ(Misc::analysisTaskDesc(*task(6, "player_level_", "", "{v}")), "0");
}

TEST_F(MiscRulesTest, DeletingATaskKeepsTheMissionTasks) {
    UserData::taskDatas.emplace();
    auto& tasks = *UserData::taskDatas;
    for (auto t : {task(1, "player_level_5"), task(2, "mission_elite"), task(3, "mission_normal"),
                   task(4, "mission_hero"), task(5, "daily_login"), task(5, "duplicate_id")})
        tasks.push_back(t);
    // These three calls change nothing, because the listed tasks with ids 2, 3 and 4 all have
    // mission codes.
    Misc::deleteTaskItem(*task(2, "mission_elite"));
    Misc::deleteTaskItem(*task(3, "anything"));  // judged by the listed task's code
    Misc::deleteTaskItem(*task(4, "mission_hero"));
    EXPECT_EQ(tasks.size(), 6u);
    Misc::deleteTaskItem(*task(5, ""));  // the first of that id only
    Misc::deleteTaskItem(*task(1, ""));
    Misc::deleteTaskItem(*task(99, ""));
    // Two of six are gone: daily_login, the first with id 5, and player_level_5. The rest keep
    // their order.
    std::vector<std::string> left;
    for (const auto& t : tasks) left.push_back(t->code);
    EXPECT_EQ(left, (std::vector<std::string>{"mission_elite", "mission_normal", "mission_hero", "duplicate_id"}));

    // From here on the reference tasks points to a destroyed list and must not be used.
    UserData::taskDatas.reset();
    Misc::deleteTaskItem(*task(1, ""));  // no list: nothing happens
    EXPECT_FALSE(UserData::taskDatas);
}

TEST_F(MiscRulesTest, LookupTexts) {
    setLanguage({{"white_card_not_build", "白卡"}, {"golden_card_not_build", "金卡"}, {"blue_card_not_build", "蓝卡"},
                 {"exp_omnipotent", "万能经验"}, {"Peento3", "蟠桃三"}, {"一", "周一"}, {"日", "周日"}});
    const char* cues[] = {"", "not_weapon", "not_clothes", "not_shoes", "not_shield", "not_cap", "not_treasure", ""};
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(Misc::dressCue(i), cues[i]) << i;
    EXPECT_EQ(Misc::dressCue(-1), "");

    EXPECT_EQ(Misc::getCard("golden"), "金卡");
    EXPECT_EQ(Misc::getCard("blue"), "蓝卡");
    EXPECT_EQ(Misc::getCard("green"), "green_card_not_build");  // a key without text shows itself
    EXPECT_EQ(Misc::getCard(""), "白卡");
    // Codes match by exact case, so Golden is unknown and falls back to the white card, as the
    // empty code does.
    EXPECT_EQ(Misc::getCard("Golden"), "白卡");

    struct Head {
        const char* code;
        const char* picture;
        const char* name;
    };
    // Picture name and text key can differ: exp shows Experience but is looked up as
    // exp_omnipotent, and sapodilla keeps its lower case as key. The peento and phoenix codes use
    // the picture name as key, so Peento3 finds its text while Peento1 has none and shows itself.
    const Head heads[] = {{"exp", "Experience", "万能经验"},   {"sapodilla", "Sapodilla", "sapodilla"},
                          {"peento1", "Peento1", "Peento1"}, {"peento3", "Peento3", "蟠桃三"},
                          {"phoenix2", "Phoenix2", "Phoenix2"}};
    for (const auto& h : heads) {
        auto obj = Misc::getHeadImgCode(h.code);
        ASSERT_TRUE(obj) << h.code;
        EXPECT_EQ(obj->code, h.picture);
        EXPECT_EQ(obj->cname, h.name);
    }
    EXPECT_FALSE(Misc::getHeadImgCode("Peento1"));
    EXPECT_FALSE(Misc::getHeadImgCode("gold"));

    EXPECT_EQ(Misc::getHeroRaceIcon("human"), "icon_human_s");
    EXPECT_EQ(Misc::getHeroRaceIcon("monster"), "icon_monster_s");
    EXPECT_EQ(Misc::getHeroRaceIcon("god"), "icon_god_s");
    EXPECT_EQ(Misc::getHeroRaceIcon("dragon"), "icon_god_s");

    const char* days[] = {"tx_xingqiri",  "tx_xingqiyi", "tx_xingqier",  "tx_xingqisan",
                          "tx_xingqisi", "tx_xingqiwu", "tx_xingqiliu", "tx_xingqiri"};
    for (int d = 0; d <= 7; ++d) EXPECT_EQ(Misc::getWeekImgStr(d), days[d]) << d;
    EXPECT_EQ(Misc::getWeek(1), "周一");
    EXPECT_EQ(Misc::getWeek(3), "三");  // the numeral itself when the table has no text
    // The number becomes a Chinese numeral that serves as the text key: 1 asks for 一, and both 0
    // and 7 ask for 日.
    EXPECT_EQ(Misc::getWeek(0), "周日");
    EXPECT_EQ(Misc::getWeek(7), "周日");
}
