/*
 * Checks the parts of Misc that touch the stage: delayed window changes, text fields and cropped
 * images, and the player level panel. The window change is driven by running frames of the test
 * stage, because the new status arrives through a delay and not within the call. The panel is
 * rebuilt after a change of UserData::userInfo and compared through the texts of its children.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/UserLevel.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/ScrollPanel.h"

namespace {

class MiscNavigationTest : public testing_support::ScreenTestEnv {
protected:
    // Reads the text fields among the direct children, in display order, and skips other children.
    // Text nested deeper is not found.
    static std::vector<std::string> texts(const engine::Sprite& panel) {
        std::vector<std::string> out;
        for (const auto& c : panel.children())
            if (auto t = std::dynamic_pointer_cast<engine::TextField>(c)) out.push_back(t->text());
        return out;
    }
};

}  // namespace

TEST_F(MiscNavigationTest, RedirectRunsTheLeaveHookThenChangesTheWindow120MsLater) {
    MainData::setWStatus(5);
    int leaves = 0;
    ScrollPanel::redirect = [&leaves] { ++leaves; };
    Misc::redirect(46);
    EXPECT_EQ(leaves, 1);
    // The hook has already run at this point, but the status has not changed yet. Seven frames
    // stay just under the delay and the eighth passes it.
    stage().runFrames(7);  // 116 ms
    EXPECT_EQ(MainData::wStatus(), 5);
    stage().runFrames(1);
    EXPECT_EQ(MainData::wStatus(), 46);
    EXPECT_EQ(MainData::wLastStatus, 5);

    // Without a hook, and twice within 120 ms: the later value wins.
    ScrollPanel::redirect = nullptr;
    // Three frames put the two calls about 50 ms apart, and neither cancels the other. The status
    // becomes 3 first and then 0, the default argument of the second call, which is why the last
    // status ends as 3.
    Misc::redirect(3);
    stage().runFrames(3);
    Misc::redirect();
    stage().runSeconds(0.3);
    EXPECT_EQ(MainData::wStatus(), 0);
    EXPECT_EQ(MainData::wLastStatus, 3);
}

TEST_F(MiscNavigationTest, TextsAndCroppedPictures) {
    auto parent = engine::Sprite::create();
    EXPECT_FALSE(Misc::creatText(nullptr, "x"));
    auto plain = Misc::creatText(parent, "金币", 5, 6);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->parent(), parent.get());
    EXPECT_EQ(plain->fontName(), "Verdana");
    EXPECT_EQ(plain->fontSize(), 15);
    EXPECT_EQ(plain->colour(), 0xD8CF54u);
    EXPECT_FLOAT_EQ(plain->boxWidth(), 200);
    EXPECT_FLOAT_EQ(plain->boxHeight(), 33);
    EXPECT_EQ(plain->hAlign(), engine::HAlign::Left);
    EXPECT_FALSE(plain->autoScale());
    EXPECT_FALSE(plain->touchable());
    auto centred = Misc::creatText(parent, "很长很长很长很长很长很长的名字", 0, 0, 20, 0xFFFFFF, 60, 30, "center");
    EXPECT_EQ(centred->hAlign(), engine::HAlign::Center);
    EXPECT_TRUE(centred->autoScale());
    // The text is too long for a box of 60 by 30 at size 20, so auto scaling must show it smaller
    // than the size asked for.
    EXPECT_LT(centred->shownFontSize(), 20);

    installAtlas("ui_2", {{"bar_exp", 258, 14}});
    auto bar = Misc::getImage("bar_exp", "ui_2");
    const auto full = bar->texture();
    // The crop is cut from the full texture, not from the one the image currently shows, so the
    // same bar can be set again to another length. The image takes the size of the crop, here 100
    // by 13 out of 258 by 14, and a width of 0 is accepted for an empty bar.
    Misc::resetImageTextur(bar, full, {0, 0, 100, 13});
    EXPECT_FLOAT_EQ(bar->width(), 100);
    EXPECT_FLOAT_EQ(bar->height(), 13);
    EXPECT_FLOAT_EQ(bar->texture()->region().x, full->region().x);
    Misc::resetImageTextur(bar, full, {0, 0, 0, 13});
    EXPECT_FLOAT_EQ(bar->width(), 0);
}

TEST_F(MiscNavigationTest, ThePlayerLevelPanel) {
    // Level data is requested before playLevelMax is read. The maximum must lie above 2, or level
    // 2 below would already count as the top level.
    UserLevel::getLevelInfo(1);
    ASSERT_GT(UserLevel::playLevelMax, 2);
    setLanguage({{"level", "等级："}, {"current_exp", "当前经验："}, {"nextLevelExp", "升级经验"},
                 {"upgrade_exp", "还需经验："}, {"player_is_superior_limit", "已达到最高等级"}});
    auto& info = UserData::userInfo;
    info.setLevel(2);
    info.setCurrentExp(130);
    // The missing experience is the difference of the two figures: 200 - 130 = 70.
    info.nextLevelExp = 200;
    auto panel = Misc::createUserInfoDialog();
    EXPECT_EQ(texts(*panel), (std::vector<std::string>{"等级：2", "当前经验：130", "升级经验:200", "还需经验：70"}));

    // At the highest level there is no next step to show, so a single message replaces all four
    // lines.
    info.setLevel(UserLevel::playLevelMax);
    panel = Misc::createUserInfoDialog();
    EXPECT_EQ(texts(*panel), std::vector<std::string>{"已达到最高等级"});
}
