// The arena mock-ups no control of the game opens: their buttons lead to each other, to the
// put-arena form and home; the set-up slider pages between its two panels.

#include <gtest/gtest.h>

#include "support/ArenaTestEnv.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/arena/ChallengeSetBase.h"

namespace {

class ArenaMockupsTest : public testing_support::ArenaTestEnv {};

TEST_F(ArenaMockupsTest, TheirButtonsLeadToEachOtherAndHome) {
    const struct {
        int from;
        const char* button;
        int to;
    } cases[] = {
        {R::WINDOW_STATUS_BATTLE, "tx_huodongleitai", R::WINDOW_STATUS_ACTIVITYARENA},
        {R::WINDOW_STATUS_ARENA, "bg_arena_putarena", R::WINDOW_STATUS_PUTARENA},
        {R::WINDOW_STATUS_ARENA, "tx_back", R::WINDOW_STATUS_HOME},
        {R::WINDOW_STATUS_ACTIVITYARENA, "tx_putongleitai", R::WINDOW_STATUS_ARENA},
        {R::WINDOW_STATUS_ACTIVITYARENA, "bg_arena_putarena", R::WINDOW_STATUS_PUTARENA},
        {R::WINDOW_STATUS_PUTARENA, "tx_putongleitai", R::WINDOW_STATUS_ARENA},
        {R::WINDOW_STATUS_PUTARENA, "tx_huodongleitai", R::WINDOW_STATUS_ACTIVITYARENA},
        {R::STATE_CHALLENGFORMATION, "tx_wodeleitai", R::STATE_MYCHALLENGE},
        {R::STATE_CHALLENGFORMATION, "tx_tiaozhanleitai", R::STATE_CHALLENGELIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        open<BaseWindow>(c.from);
        tap(c.button);
        EXPECT_EQ(MainData::wStatus(), c.to);
    }
    // The put-arena form's pictures do nothing.
    open<BaseWindow>(R::WINDOW_STATUS_PUTARENA);
    tap(std::string(R::UI_BG_PUTARENA_PLUS));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_PUTARENA);
}

TEST_F(ArenaMockupsTest, TheSetUpSliderPagesToTheFormationPanel) {
    auto slider = std::make_shared<ChallengeSetBase>();
    home()->addChild(slider);
    seconds(0.2);
    EXPECT_EQ(slider->panelNum, 2);
    screenshot("arena_setup_slider_0.png");
    // A swipe to the left brings the formation panel in.
    stage().press({500, 500});
    for (float x : {470.f, 430.f, 390.f, 350.f}) stage().move({x, 500});
    stage().release({350, 500});
    seconds(1);
    EXPECT_EQ(slider->currentPanel, 1);
    EXPECT_FALSE(slider->pause);
    screenshot("arena_setup_slider_1.png");
}

}  // namespace
