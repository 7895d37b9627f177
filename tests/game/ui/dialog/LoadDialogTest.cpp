#include "ui/dialog/LoadDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data/MainData.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/dialog/ConfirmationDialog.h"
#include "ui/dialog/Mask.h"
#include "ui/screens/GameScreen.h"

namespace {

constexpr float kStep = std::numbers::pi_v<float> / 6;

// The wait dialog on the fake clock, one millisecond at a time, so that tick times are exact.
class LoadDialogTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        installAtlas("ui_2",
                     {{"bg_commombox", 400, 300}, {"bg_loadimage", 64, 64}, {"btn_middlestone", 120, 50}});
        setLanguage({{"network", "网络连接超时"}});
        MainData::isLoading = true;
        t0 = stage().clock().nowMs();
    }

    std::shared_ptr<LoadDialog> open(BaseDialog::Callback ok = {}) {
        auto d = LoadDialog::create(R::UI_COMMON_WINDOW_1, std::move(ok));
        screen()->addChild(d);
        return d;
    }
    // Runs the timeouts of every millisecond up to t0 + ms.
    void until(std::int64_t ms) {
        while (stage().clock().nowMs() < t0 + ms) {
            stage().clock().advance(1);
            stage().app().timers().runDue();
        }
    }
    std::shared_ptr<BaseDialog> networkMessage() const {
        return std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName("confirmationDialog"));
    }

    std::int64_t t0 = 0;
};

}  // namespace

TEST_F(LoadDialogTest, ASpinnerInTheMiddleAndNoBox) {
    auto d = open();
    EXPECT_EQ(d->name, "LoadDialog");
    EXPECT_FALSE(d->bg->visible());
    EXPECT_FLOAT_EQ(d->holder->x(), 320);
    EXPECT_FLOAT_EQ(d->holder->y(), 480);
    EXPECT_EQ(d->spinner->name(), "bg_loadimage");
    // The holder's origin is the picture's centre.
    EXPECT_FLOAT_EQ(d->spinner->x(), -32);
    EXPECT_FLOAT_EQ(d->spinner->y(), -32);
    EXPECT_EQ(d->mask->container->parent(), d->container.get());
}

TEST_F(LoadDialogTest, TicksTwelveTimesASecondAfterAFirstDelayOf83Ms) {
    auto d = open();
    until(82);
    EXPECT_EQ(d->tickCounter, 0);
    EXPECT_FLOAT_EQ(d->holder->rotation(), 0);
    until(83);
    EXPECT_EQ(d->tickCounter, 1);
    EXPECT_FLOAT_EQ(d->holder->rotation(), -kStep);  // the first tick turns

    // Tick k comes at 83 + (k - 1) * 1000 / 12 ms: 12 in the first second after the first one.
    until(83 + 1000);
    EXPECT_EQ(d->tickCounter, 13);
    // One 30-degree step every 5 ticks: ticks 1, 6 and 11.
    EXPECT_NEAR(d->holder->rotation(), -3 * kStep, 1e-4);
    until(83 + 5000);  // 61 ticks: a whole turn and one step
    EXPECT_EQ(d->tickCounter, 61);
    EXPECT_NEAR(d->holder->rotation(), -13 * kStep, 1e-3);
    // After 300 ticks (five whole turns) the turn starts again from 0.
    until(83 + 299 * 1000 / 12);
    EXPECT_EQ(d->turnCounter, 0);
    EXPECT_FLOAT_EQ(d->holder->rotation(), 0);
}

TEST_F(LoadDialogTest, GivesUpWithTheNetworkMessageAtTick361) {
    int ok = 0;
    auto d = open([&] { ++ok; });
    until(30082);
    EXPECT_EQ(networkMessage(), nullptr);
    EXPECT_FALSE(d->isClosed());
    EXPECT_EQ(d->tickCounter, 360);
    until(30083);  // 83 + 360 * 1000 / 12
    auto message = networkMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->txt->text(), "网络连接超时");
    EXPECT_TRUE(d->isClosed());
    EXPECT_EQ(stage().app().timers().pending(), 0u);  // a closed wait dialog arms nothing

    stage().runFrames(1);
    EXPECT_EQ(screen()->getChildByName("LoadDialog"), nullptr);
    EXPECT_EQ(ok, 0);  // only OK of the message runs the callback
    stage().tapOn(message->childrens.values().back()->name);
    EXPECT_EQ(ok, 1);
}

TEST_F(LoadDialogTest, ClosesWithinOneTickAfterLoadingEnds) {
    auto d = open();
    until(1000);
    MainData::isLoading = false;
    const int ticks = d->tickCounter;
    until(1000 + 83);  // the next tick is at most 1000 / 12 ms away
    EXPECT_TRUE(d->isClosed());
    EXPECT_EQ(d->tickCounter, ticks);
    EXPECT_EQ(networkMessage(), nullptr);
    EXPECT_EQ(BaseDialog::dilogNum, 0);
    stage().runFrames(1);
    EXPECT_EQ(screen()->getChildByName("LoadDialog"), nullptr);
}

TEST_F(LoadDialogTest, ARefusedWaitDialogStillTicksAndClosesByItself) {
    auto shown = open();
    std::weak_ptr<LoadDialog> refused = open();  // the screen holds "LoadDialog" already
    ASSERT_NE(refused.lock(), nullptr);          // its timer keeps it
    EXPECT_EQ(screen()->getChildByName("LoadDialog"), shown);
    EXPECT_EQ(BaseDialog::dilogNum, 2);

    // Both time out; the second network message is refused while the first is open.
    until(30083);
    EXPECT_TRUE(shown->isClosed());
    EXPECT_EQ(refused.lock(), nullptr);
    ASSERT_NE(networkMessage(), nullptr);
    EXPECT_EQ(BaseDialog::dilogNum, 1);  // the one message
}

TEST_F(LoadDialogTest, ClosedFromOutsideItStopsTicking) {
    auto d = open();
    until(500);
    BaseDialog::clearAll();
    EXPECT_TRUE(d->isClosed());
    EXPECT_EQ(BaseDialog::dilogNum, 0);
    const int ticks = d->tickCounter;
    until(31000);
    EXPECT_EQ(d->tickCounter, ticks);
    EXPECT_EQ(networkMessage(), nullptr);
    EXPECT_EQ(BaseDialog::dilogNum, 0);
}

TEST_F(LoadDialogTest, ALongChainOfRequestsEndsInTheNetworkMessage) {
    // Every single request is answered, and the answer handler sends the next one: no tick sees the
    // loading flag down.
    open();
    for (int ms = 50; ms <= 30100; ms += 50) {
        until(ms);
        MainData::isLoading = false;
        MainData::isLoading = true;
    }
    EXPECT_NE(networkMessage(), nullptr);
}

TEST_F(LoadDialogTest, TimingOnTheFrameClock) {
    // The same figures through whole frames: the first tick in frame 5 (83 ms).
    auto d = open();
    t0 = 0;
    stage().runFrames(4);
    EXPECT_EQ(d->tickCounter, 0);
    stage().runFrames(1);
    EXPECT_EQ(d->tickCounter, 1);
}
