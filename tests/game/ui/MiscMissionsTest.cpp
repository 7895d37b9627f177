#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Json.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"

namespace {

// Three chapters of five missions each (ids 1-5, 6-10, 11-15) and two activity chapters.
class MiscMissionsTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        setLanguage({{"nomal_mission_max", "请先通关普通关卡"}, {"elite_mission_max", "请先通关精英关卡"}});
        const char* titles[] = {"双叉岭", "鹰愁涧", "黑风山"};
        MissionData::missionArray.emplace();
        MissionData::missions.emplace();
        for (int c = 1; c <= 3; ++c) {
            auto chapter = std::make_shared<MissionModel>();
            chapter->id = c;
            chapter->title = titles[c - 1];
            chapter->maxMissionID = c * 5;
            MissionData::missionArray->push_back(chapter);
            for (int m = c * 5 - 4; m <= c * 5; ++m) {
                auto mission = std::make_shared<MissionModel>();
                mission->id = m;
                mission->parent = c;
                mission->name = chapter->title;
                MissionData::missions->put(m, mission);
            }
        }
        MissionData::missionMax = 15;
        for (int c = 1; c <= 2; ++c) {
            auto chapter = std::make_shared<MissionModel>();
            chapter->id = 100 + c;
            MissionData::activityMissionArray.push_back(chapter);
        }
    }
    static std::vector<int> openChapters() {
        std::vector<int> ids;
        for (const auto& m : UserData::userMission) ids.push_back(m->id);
        return ids;
    }
    std::string shownMessage() const {
        auto dialog = std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName("confirmationDialog"));
        return dialog && dialog->txt ? dialog->txt->text() : "";
    }
    void closeDialog() {
        if (auto d = std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName("confirmationDialog"))) d->close();
        stage().runFrames(1);
    }
    static std::shared_ptr<MissionModel> mission(int id) { return MissionData::missions->get(id); }
};

}  // namespace

TEST_F(MiscMissionsTest, OpenChaptersByTheTabsProgress) {
    struct Case {
        const char* tab;
        int normal, elite, hero;
        const char* type;
        std::vector<int> open;
    };
    const Case cases[] = {
        {"normal", 1, 1, 1, "normal", {1}},         // nothing cleared: the first chapter
        {"normal", 5, 1, 1, "normal", {1}},         // still inside it
        {"normal", 6, 1, 1, "normal", {2, 1}},      // one above its last mission: the second opens, newest first
        {"normal", 16, 1, 1, "normal", {3, 2, 1}},  // all cleared
        {"elite", 16, 11, 1, "elite", {3, 2, 1}},   // the elite tab follows the elite progress
        {"elite", 16, 2, 1, "elite", {1}},
        {"hero", 16, 16, 7, "hero", {2, 1}},
        {"activity", 1, 1, 1, "activity", {101, 102}},  // every activity chapter, oldest first
        {"", 16, 16, 16, "normal", {1}},                // an unknown tab: mark 0
    };
    for (const auto& c : cases) {
        UserData::missionLevel = c.tab;
        UserData::maxMissionID = c.normal;
        UserData::superMaxMissionID = c.elite;
        UserData::heroMaxMissionID = c.hero;
        int done = 0;
        Misc::setMission([&] { ++done; });
        EXPECT_EQ(openChapters(), c.open) << c.tab << " " << c.normal << "/" << c.elite << "/" << c.hero;
        EXPECT_EQ(UserData::currentMissionType, c.type) << c.tab;
        EXPECT_EQ(done, 1);
    }

    // A given mission id is the mark, with the given type.
    UserData::missionLevel = "normal";
    Misc::setMission({}, 11, "", "elite");
    EXPECT_EQ(openChapters(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(UserData::currentMissionType, "elite");

    // No chapters: an empty list.
    MissionData::missionArray.reset();
    Misc::setMission();
    EXPECT_TRUE(UserData::userMission.empty());
}

TEST_F(MiscMissionsTest, EliteAndHeroGates) {
    UserData::currentMissionType = "elite";
    UserData::maxMissionID = 8;  // normal progress in the second chapter
    EXPECT_TRUE(Misc::checkMiss(3));   // an earlier chapter: open
    EXPECT_EQ(shownMessage(), "");
    EXPECT_FALSE(Misc::checkMiss(7));  // the chapter where the normal progress stands
    EXPECT_EQ(shownMessage(), "请先通关普通关卡\n鹰愁涧");
    closeDialog();
    EXPECT_FALSE(Misc::checkMiss(12));  // a later chapter
    UserData::maxMissionID = 15;        // the last normal mission reached: every elite chapter opens
    EXPECT_TRUE(Misc::checkMiss(15));
    UserData::maxMissionID = 99;
    EXPECT_TRUE(Misc::checkMiss(15));

    closeDialog();
    UserData::currentMissionType = "hero";
    UserData::maxMissionID = 16;
    UserData::superMaxMissionID = 2;
    EXPECT_FALSE(Misc::checkMiss(1));
    EXPECT_EQ(shownMessage(), "请先通关精英关卡\n双叉岭");

    for (const char* open : {"normal", "activity"}) {
        UserData::currentMissionType = open;
        EXPECT_TRUE(Misc::checkMiss(14)) << open;
    }
    // A mission the table does not hold is not entered.
    UserData::currentMissionType = "elite";
    UserData::maxMissionID = 8;
    EXPECT_FALSE(Misc::checkMiss(40));
}

TEST_F(MiscMissionsTest, TodaysBattlesAndEnergyByType) {
    auto m = mission(4);
    m->normalCount = 2;
    m->eliteCount = 1;
    m->heroCount = 3;
    m->physicalPower = 12;
    const std::pair<const char*, int> counts[] = {{"normal", 2}, {"elite", 1}, {"hero", 3}, {"activity", 0}, {"", 0}};
    for (const auto& [type, n] : counts) {
        UserData::currentMissionType = type;
        EXPECT_EQ(Misc::checkMissionCount(4), n) << type;
        EXPECT_EQ(Misc::checkMissionCount(99), 0) << type;
    }

    SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    SystemData::systemDataModel->mission =
        engine::Json::parse(R"({"normal_energy": 5, "elite_energy": "10", "hero_energy": 15})");
    const std::pair<const char*, int> energy[] = {{"normal", 5}, {"elite", 10}, {"hero", 15}, {"activity", 12}};
    for (const auto& [type, e] : energy) {
        UserData::currentMissionType = type;
        EXPECT_EQ(Misc::getMissionEnery(m), e) << type;
    }
    // The activity list doubles an activity mission's energy on its closed days; nothing more is done here.
    m->physicalPower = 24;
    EXPECT_EQ(Misc::getMissionEnery(m), 24);
    EXPECT_EQ(Misc::getMissionEnery(nullptr), 0);
    UserData::currentMissionType = "normal";
    EXPECT_EQ(Misc::getMissionEnery(mission(9)), 5);  // the same for every mission of the type
    SystemData::systemDataModel.reset();
    EXPECT_EQ(Misc::getMissionEnery(m), 0);
}
