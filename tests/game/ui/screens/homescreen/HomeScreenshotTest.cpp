/*
 * Draws the home screen for a made-up player and saves pictures of it. The fixture fills the
 * shared user data with a hero, a notice and an unread mail before the screen opens. The single
 * test then goes through the hub, the held status bar and the more menu, taking one picture at
 * each stop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MailModel.h"
#include "dataclass/NoticeModel.h"
#include "manager/R.h"
#include "manager/UserLevel.h"
#include "support/HomeTestEnv.h"
#include "support/TestStage.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/heroes/HeroFactory.h"

namespace {

class HomeScreenshotTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        auto& info = UserData::userInfo;
        info.name = "齐天小圣";
        info.setLevel(12);
        info.leadership = 46;
        info.setGold(25800);
        info.setMoney(320);
        info.setEnergy(57);
        // Two thirds of the way through level 12.
        const auto from = UserLevel::getLevelInfo(11), to = UserLevel::getLevelInfo(12);
        // Worked left to right, so the gap is doubled before it is divided; a bracketed 2 / 3
        // would be integer zero. Bounds of 1000 and 1600 give 1000 + 600 * 2 / 3 = 1400.
        if (from && to) info.setCurrentExp(from->exp + (to->exp - from->exp) * 2 / 3);
        auto head = HeroFactory::standardHero("SonGoku");
        head->code = "SonGoku";
        head->u_id = "1";
        UserData::team.addMember(head, 0);
        // The list has to exist before anything can be pushed through the arrow; emplace also
        // drops whatever it held.
        UserData::noticeDatas.emplace();
        auto notice = std::make_shared<NoticeModel>();
        notice->message = "新服开启，登录即送体力！";
        UserData::noticeDatas->push_back(notice);
        UserData::emailArr.emplace();
        auto mail = std::make_shared<MailModel>();
        mail->isread = 0;
        UserData::emailArr->push_back(mail);
    }
};

}  // namespace

// For a person to look at: build/<kind>/screenshots/home_screen.png, status_bar_panel.png (the
// player-level panel shown while a finger rests on the bar) and more_menu.png.
TEST_F(HomeScreenshotTest, TheHomeScreenAndTheMoreMenu) {
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    seconds(3);
    screenshot("home_screen.png");

    // Something is drawn: the background is not the stage's black.
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, w, h));
    const auto p = testing_support::pixelAt(rgba, w, 320, 500);
    EXPECT_GT(p.r + p.g + p.b, 0);

    stage().press({300, 60});
    seconds(0.3);
    screenshot("status_bar_panel.png");
    stage().release({300, 60});

    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    seconds(1);
    screenshot("more_menu.png");
}
