// The mission info window: the current mission looked up anew, its boss or "无BOSS", the buttons, and
// what a person sees.

#include <gtest/gtest.h>

#include <algorithm>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Image.h"
#include "engine/Texture.h"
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

// The box, in the picture's parent's space, of a picture's pixels whose alpha passes the test; for a
// frame, of those inside its border, found along its middle row and column.
engine::Rect inkBox(const engine::Image& image, bool (*pass)(int), bool inner) {
    const auto& t = *image.texture();
    auto& data = *t.data();
    const auto px = data.pixels();
    const int w = static_cast<int>(t.region().width), h = static_cast<int>(t.region().height);
    const auto alpha = [&](int x, int y) {
        return px[((static_cast<size_t>(t.region().y) + y) * data.width() + t.region().x + x) * 4 + 3];
    };
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (inner && x != w / 2 && y != h / 2) continue;
            if (!pass(alpha(x, y))) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return {image.x() + x0 * image.scaleX(), image.y() + y0 * image.scaleY(), (x1 - x0 + 1) * image.scaleX(),
            (y1 - y0 + 1) * image.scaleY()};
}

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
    // What shows of its large picture lies in the head frame's opening, and fills it: the card
    // reaches within a few points of the border on every side.
    auto frame = std::dynamic_pointer_cast<engine::Image>(info->container->getChildByName("bg_headbigwhite"));
    auto picture = std::dynamic_pointer_cast<engine::Image>(info->container->getChildByName("XiongShanjun"));
    ASSERT_TRUE(frame && picture);
    const engine::Rect opening = inkBox(*frame, [](int alpha) { return alpha < 128; }, true);
    const engine::Rect card = inkBox(*picture, [](int alpha) { return alpha >= 32; }, false);
    EXPECT_GE(card.x, opening.x);
    EXPECT_LE(card.right(), opening.right());
    EXPECT_GE(card.y, opening.y);
    EXPECT_LE(card.bottom(), opening.bottom());
    EXPECT_LE(card.width, opening.width);
    EXPECT_GE(card.width, opening.width - 8);
    EXPECT_GE(card.height, opening.height - 8);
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
