// The mission info window: the current mission looked up anew, its boss or "无BOSS", the buttons, and
// what a person sees.

#include <gtest/gtest.h>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/MissionTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/homescreen/missions/MissionInfo.h"

namespace {

using testing_support::tableRow;

class MissionInfoTest : public testing_support::MissionTestEnv {
protected:
    void SetUp() override {
        MissionTestEnv::SetUp();
        testing_support::installMonsterTable(
            {tableRow({{"code", "XiongShanjun"},
                       {"cname", "熊山君"},
                       {"type", "boss"},
                       {"short", "君"},
                       {"damage", 135},
                       {"health", 4000},
                       {"armor", 0.06}}),
             tableRow({{"code", "Wolf"}, {"cname", "狼"}, {"type", "melee"}, {"short", "W"}})});
        MissionData::missions->get(3)->layout = {"..君...", "......", "..W..."};
        MissionData::missions->get(4)->layout = {"..W...", "..君..."};
        UserData::currentMissionType = "normal";
    }
    std::shared_ptr<MissionInfo> show(int missionId) {
        UserData::currentMissionID = missionId;
        open(R::STATE_MISSION_INFO);
        return window<MissionInfo>();
    }
};

}  // namespace

TEST_F(MissionInfoTest, TheBossOfTheCurrentMission) {
    auto info = show(3);
    ASSERT_TRUE(info && info->mission);
    EXPECT_EQ(UserData::currentMission, info->mission);
    ASSERT_TRUE(info->mission->boss);
    EXPECT_EQ(info->titleText->text(), "双叉岭3");
    EXPECT_EQ(info->bossName->text(), info->mission->boss->cname);
    EXPECT_EQ(info->damageText->text(), std::to_string(info->mission->boss->damage));
    EXPECT_EQ(info->healthText->text(), std::to_string(info->mission->boss->health));
    EXPECT_NE(info->armorText->text(), "0");
    // Its large picture inside the head frame.
    auto frame = info->container->getChildByName("bg_headbigwhite");
    auto picture = info->container->getChildByName("XiongShanjun");
    ASSERT_TRUE(frame && picture);
    const auto inside = frame->getBounds(info->container.get());
    const auto bounds = picture->getBounds(info->container.get());
    EXPECT_GE(bounds.x, inside.x);
    EXPECT_LE(bounds.x + bounds.width, inside.x + inside.width);
    EXPECT_GE(bounds.y, inside.y);
    EXPECT_LE(bounds.y + bounds.height, inside.y + inside.height);
    screenshot("mission_info.png");
}

TEST_F(MissionInfoTest, WithoutABossThreeZerosAndNoBoss) {
    for (int id : {4, 5}) {  // a wolf comes first; an empty layout
        SCOPED_TRACE(id);
        auto info = show(id);
        ASSERT_TRUE(info && info->mission);
        EXPECT_FALSE(info->mission->boss);
        EXPECT_EQ(info->bossName->text(), "无BOSS");
        for (const auto& t : {info->damageText, info->healthText, info->armorText}) EXPECT_EQ(t->text(), "0");
    }
    // An id of no mission shows the same and leaves the current mission alone.
    const auto before = UserData::currentMission;
    auto info = show(99);
    EXPECT_FALSE(info->mission);
    EXPECT_EQ(UserData::currentMission, before);
    EXPECT_EQ(info->bossName->text(), "无BOSS");
    EXPECT_EQ(info->titleText->text(), "");
}

TEST_F(MissionInfoTest, NextLeadsOnAndBackReturnsAtOnce) {
    // The pre-battle window finds the shop list and the item table it loads at hand, so that no
    // request of it waits behind the windows shown after it.
    UserData::shopBuyInfo.emplace();
    UserData::baseVit.emplace();
    show(3);
    for (const char* idle : {"tx_gailvdiaoluo", "tx_bossjineng", "tx_saodangzhanchang"}) {
        ASSERT_TRUE(stage().tapOn(idle)) << idle;
        seconds(0.2);
        EXPECT_EQ(MainData::wStatus(), R::STATE_MISSION_INFO) << idle;
    }
    ASSERT_TRUE(stage().tapOn("tx_xiayibu"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_MISSION_INFO);
    seconds(0.15);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);

    // Back: the level list at once; an activity mission's list is "activity" again.
    struct Case {
        const char* type;
        const char* levelBefore;
        const char* levelAfter;
    };
    for (const Case& c : {Case{"activity", "normal", "activity"}, Case{"normal", "elite", "elite"}}) {
        UserData::currentMissionType = c.type;
        UserData::missionLevel = c.levelBefore;
        show(2);
        HomeScreen::addHomeScreenBtnSprite->setVisible(false);
        ASSERT_TRUE(stage().tapOn("tx_back"));
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL) << c.type;
        EXPECT_EQ(UserData::missionLevel, c.levelAfter) << c.type;
        EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    }
}
