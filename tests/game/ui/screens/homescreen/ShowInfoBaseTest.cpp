#include "ui/screens/homescreen/ShowInfoBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/NoticeModel.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

// An overlay of numbered sample panels, each a labelled box, sliding in as the hero card's do.
class SamplePanels : public ShowInfoBase {
public:
    explicit SamplePanels(int panels) {
        name = "SamplePanels";
        panelNum = panels;
        initBase();
    }
    std::vector<int> drawn;  // panel numbers in drawing order
    std::vector<std::string> downs, ups;

    // The number of the panel a slot shows; -1 when it is empty.
    static int shownIn(const std::shared_ptr<engine::Sprite>& slot) {
        if (!slot || slot->numChildren() == 0) return -1;
        return std::stoi(slot->getChildAt(0)->name().substr(6));
    }

protected:
    void addInfoPanel() override { firstContainer->addChild(panel(0)); }
    void addPanel() override {
        auto p = panel(currentPanel);
        slotInUse()->addChild(p);
        slideIn(p);
    }
    void onMouseDown(const std::string& n) override { downs.push_back(n); }
    void _onMouseUp(const std::string& n) override { ups.push_back(n); }

private:
    std::shared_ptr<engine::Sprite> panel(int n) {
        drawn.push_back(n);
        auto p = engine::Sprite::create();
        p->setName("panel_" + std::to_string(n));
        auto box = engine::Quad::create(480, 600, 0x405070 + 0x202020 * n);
        box->setPosition(80, 150);
        box->setName("box_" + std::to_string(n));
        p->addChild(box);
        auto label = engine::TextField::create(480, 60, "第 " + std::to_string(n + 1) + " 页  Panel " + std::to_string(n + 1),
                                               std::string(R::FONT), 30, 0xFFFFFF);
        label->setPosition(80, 400);
        label->setTouchable(false);
        p->addChild(label);
        return p;
    }
};

class ShowInfoBaseTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::noticeDatas.emplace();
        auto notice = std::make_shared<NoticeModel>();
        notice->message = "新服开启，登录即送体力！";
        UserData::noticeDatas->push_back(notice);
        MainData::setWStatus(R::WINDOW_STATUS_HELP);  // the more menu and its list beneath
        openHome();
        seconds(1);
    }
    // Opens the overlay over the home screen as the list windows do.
    std::shared_ptr<SamplePanels> open(int panels = 3) {
        MainData::isPause = true;
        auto o = std::make_shared<SamplePanels>(panels);
        home()->addChild(o);
        frames(2);
        return o;
    }
    // A horizontal drag on the overlay from x0 by the steps given, then the release where it stands.
    void drag(float x0, const std::vector<float>& steps, float y = 500) {
        stage().press({x0, y});
        float x = x0;
        for (float s : steps) {
            x += s;
            stage().move({x, y});
        }
        stage().release({x, y});
    }
};

}  // namespace

TEST_F(ShowInfoBaseTest, SetsUpOnTheStageAndDrawsTheFirstPanelTenMillisecondsLater) {
    MainData::isPause = true;
    auto o = std::make_shared<SamplePanels>(3);
    EXPECT_FALSE(o->downContainer);
    home()->addChild(o);
    ASSERT_TRUE(o->downContainer && o->topContainer && o->firstContainer && o->secondContainer);
    EXPECT_TRUE(o->drawn.empty());
    EXPECT_FALSE(stage().find("tx_close"));
    frames(1);
    EXPECT_EQ(o->drawn, std::vector<int>{0});
    EXPECT_EQ(SamplePanels::shownIn(o->firstContainer), 0);
    auto close = stage().find("tx_close");
    ASSERT_TRUE(close);
    EXPECT_FLOAT_EQ(close->x(), 213);
    EXPECT_FLOAT_EQ(close->y(), 860);
    auto bg = stage().find("bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->blendMode(), engine::BlendMode::None);
    EXPECT_TRUE(bg->touchable());
}

// Three panels: from panel 0 a swipe right wraps to panel 2 and from there a swipe left to panel 0.
TEST_F(ShowInfoBaseTest, SwipesPageAndWrapAtBothEnds) {
    auto o = open();
    drag(400, {-20, -20, -20});  // 60 to the left, still moving at the release: next panel
    EXPECT_TRUE(o->pause);
    EXPECT_EQ(o->currentPanel, 1);
    EXPECT_TRUE(o->isLeft);
    EXPECT_FALSE(o->isMouseUp);
    EXPECT_EQ(o->changePanelNum, 1);
    EXPECT_EQ(o->slotInUse(), o->secondContainer);
    seconds(0.1);
    EXPECT_EQ(SamplePanels::shownIn(o->firstContainer), -1);  // the old panel went at 100 ms, not sliding
    EXPECT_FLOAT_EQ(o->firstContainer->x(), 0);
    seconds(0.3);
    EXPECT_FALSE(o->pause);
    EXPECT_EQ(SamplePanels::shownIn(o->secondContainer), 1);

    drag(200, {20, 20, 20});  // back to panel 0
    seconds(0.4);
    EXPECT_EQ(o->currentPanel, 0);
    drag(200, {20, 20, 20});  // before the first: the last
    seconds(0.4);
    EXPECT_EQ(o->currentPanel, 2);
    EXPECT_FALSE(o->isLeft);
    drag(400, {-20, -20, -20});  // after the last: the first
    seconds(0.4);
    EXPECT_EQ(o->currentPanel, 0);
    EXPECT_EQ(o->drawn, (std::vector<int>{0, 1, 0, 2, 0}));
    EXPECT_EQ(SamplePanels::shownIn(o->slotInUse()), 0);
    // The slide in: the panel stands at its place.
    EXPECT_FLOAT_EQ(o->slotInUse()->getChildAt(0)->x(), 0);
}

TEST_F(ShowInfoBaseTest, AShortOrStoppedDragPutsThePanelBack) {
    auto o = open();
    struct Case {
        const char* name;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {"25 points and release", {-10, -10, -5}},
        {"60 points, then stopped before the release", {-30, -29, -1}},
        {"60 to the right, stopped", {30, 29.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drag(320, c.steps);
        EXPECT_FALSE(o->pause);
        EXPECT_EQ(o->currentPanel, 0);
        EXPECT_EQ(o->changePanelNum, 0);
        EXPECT_FLOAT_EQ(o->firstContainer->x(), 0);
        seconds(0.3);
        EXPECT_EQ(o->drawn, std::vector<int>{0});
    }
}

TEST_F(ShowInfoBaseTest, WithOnePanelDragsMoveNothing) {
    auto o = open(1);
    stage().press({400, 500});
    stage().move({340, 500});
    EXPECT_FLOAT_EQ(o->firstContainer->x(), 0);
    stage().move({300, 500});
    stage().release({300, 500});
    seconds(0.3);
    EXPECT_EQ(o->currentPanel, 0);
    EXPECT_EQ(o->drawn, std::vector<int>{0});
    EXPECT_FALSE(o->pause);
}

TEST_F(ShowInfoBaseTest, TheCloseButtonClosesWhereverTheTouchEndsButNotDuringAPageChange) {
    auto o = open();
    drag(400, {-25, -25, -25});
    ASSERT_TRUE(o->pause);
    ASSERT_TRUE(stage().tapOn("tx_close"));  // ignored while the page changes
    EXPECT_FALSE(o->isClosed());
    seconds(0.3);

    ASSERT_TRUE(stage().pressOn("tx_close"));
    stage().move({600, 100});
    stage().release({600, 100});  // the release's frame also runs the screen's update
    EXPECT_TRUE(o->isClosed());
    EXPECT_TRUE(o->isReleased());
    EXPECT_FALSE(MainData::isPause);
    EXPECT_FALSE(home()->getChildByName("SamplePanels"));

    // Closed from code: off the display at once, released by the screen's next update.
    auto again = open();
    EXPECT_EQ(home()->getChildByName("SamplePanels"), again);
    again->onCloseClick();
    EXPECT_TRUE(again->die);
    EXPECT_EQ(again->container->parent(), nullptr);
    EXPECT_FALSE(again->isReleased());
    again->onCloseClick();  // a second close does nothing
    frames(1);
    EXPECT_TRUE(again->isReleased());
    EXPECT_FALSE(home()->getChildByName("SamplePanels"));
}

// Closing (or going) during a page change cancels the 100 and 160 ms steps and the slide.
TEST_F(ShowInfoBaseTest, ClosingDuringAPageChangeStopsItsTimersAndSlide) {
    auto o = open();
    drag(400, {-25, -25, -25});
    ASSERT_EQ(o->pendingTimers(), 2u);
    o->onCloseClick();
    EXPECT_EQ(o->pendingTimers(), 0u);
    seconds(0.5);
    EXPECT_EQ(o->drawn, std::vector<int>{0});
    EXPECT_FALSE(home()->getChildByName("SamplePanels"));

    // The slide: closed while the new panel slides in, it stops where it is.
    auto p = open();
    drag(400, {-25, -25, -25});
    seconds(0.18);
    ASSERT_EQ(p->drawn, (std::vector<int>{0, 1}));
    const auto panel = p->slotInUse()->getChildAt(0);
    const float at = panel->x();
    ASSERT_GT(at, 0);
    p->onCloseClick();
    seconds(0.3);
    EXPECT_FLOAT_EQ(panel->x(), at);

    // Set up but disposed before its first panel: nothing is drawn later.
    MainData::isPause = true;
    auto q = std::make_shared<SamplePanels>(3);
    home()->addChild(q);
    home()->removeChild(q);
    q->dispose();
    seconds(0.2);
    EXPECT_TRUE(q->drawn.empty());
}

// While the overlay is open, nothing beneath it that reads the polled touch sees its touches, even
// before its panel is drawn and while a page changes.
TEST_F(ShowInfoBaseTest, NoTouchOnTheOverlayReachesAButtonBeneath) {
    int fired = 0;
    auto beneath = std::make_shared<UIButton>();
    beneath->name = "bg";  // the overlay's background bears the same name
    auto pad = beneath->draw("bg_main", "ui_2", true);
    pad->setName("bg");
    beneath->clickHandler = [&fired] { ++fired; };
    home()->addChild(beneath);

    MainData::isPause = true;
    auto o = std::make_shared<SamplePanels>(3);
    home()->addChild(o);
    stage().tap({40, 300});  // before the first panel
    frames(2);
    stage().tap({40, 300});
    drag(400, {-25, -25, -25}, 800);
    stage().tap({40, 300});  // during the page change
    seconds(0.3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(o->downs, std::vector<std::string>(2, "bg"));

    // With the stop switched off, as the furnace slider does, the touches go on.
    o->isStopPropagation = false;
    stage().tap({40, 300});
    EXPECT_EQ(fired, 1);
}

TEST_F(ShowInfoBaseTest, AfterTheCloseTheTickerShowsAndTheListsReactAgain) {
    auto& screen = *home();
    ASSERT_TRUE(screen.noticeText);
    auto o = open();
    EXPECT_FLOAT_EQ(screen.noticeText->alpha(), 0);
    EXPECT_FLOAT_EQ(screen.quad->alpha(), 0);
    ASSERT_TRUE(stage().tapOn("tx_close"));
    frames(1);
    EXPECT_FLOAT_EQ(screen.noticeText->alpha(), 1);
    EXPECT_FLOAT_EQ(screen.quad->alpha(), 1);
    EXPECT_FALSE(MainData::isPause);

    // The more menu's list beneath takes its taps again: its options row opens the options window.
    ASSERT_TRUE(stage().tapOn("bg_5"));
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SYSTEMSET);
}

// For a person to look at: build/<kind>/screenshots/info_overlay.png, the second of three sample
// panels over the home screen, with the close button and the swipe arrows.
TEST_F(ShowInfoBaseTest, ScreenshotOfAnOverlayWithSamplePanels) {
    auto o = open();
    drag(400, {-25, -25, -25});
    seconds(0.5);
    ASSERT_EQ(SamplePanels::shownIn(o->slotInUse()), 1);
    screenshot("info_overlay.png");
}
