// The stove slider on the home screen: its pages (one stove, page changes both ways, the drag
// threshold), the countdown and the host's buttons, the furnace pages' figures, and the event list
// with its lines and scrolling.

#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FurnaceEventModel.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/SystemDataModel.h"
#include "support/GameProbe.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"
#include "ui/screens/homescreen/furnaces/FurnaceEventPanel.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using engine::Json;

// Stands in for the screen that owns the two buttons. Both flags start false, so running() and
// finished() are both false until the slider has called the host, and a test that expects either
// one also proves that the calls were made.
struct FakeHost : FurnaceMyStoveList::Host {
    bool fireOn = false, collectOn = false;
    int calls = 0;
    void btnEnabled() override { collectOn = false, ++calls; }
    void btnOpen() override { collectOn = true, ++calls; }
    void addFireBtnColse() override { fireOn = false, ++calls; }
    void addFireOpen() override { fireOn = true, ++calls; }
    bool running() const { return fireOn && !collectOn; }
    bool finished() const { return !fireOn && collectOn; }
};

class FurnaceMyStoveListTest : public testing_support::HomeTestEnv {
protected:
    // The model and the clock must be ready before a slider is built, because the stoves count
    // from serverTime and their durations use slave_efficiency. A model or a server time that is
    // already there is kept, since both are global state.
    void SetUp() override {
        HomeTestEnv::SetUp();
        auto model = SystemData::systemDataModel ? SystemData::systemDataModel : std::make_shared<SystemDataModel>();
        model->society["slave_efficiency"] = 5;
        model->furnace = Json{{"fire_minus_time", 10}, {"fire_money", 10}};
        SystemData::systemDataModel = model;
        if (SystemData::serverTime == 0) SystemData::serverTime = 1'700'000'000'000;
        host = std::make_shared<FakeHost>();
        openHome();
    }
    // The slider is also a child of the home screen, so dropping the pointer alone would not take
    // it away. It is flagged first, while the pointer still reaches it, and the home screen is
    // torn down last.
    void TearDown() override {
        if (slider) slider->die = true;
        slider.reset();
        HomeTestEnv::TearDown();
    }

    // A stove made `elapsedMs` before the server clock.
    static std::shared_ptr<MyStoveModel> stove(int id, std::string furnace, int count, int slaves, std::int64_t elapsedMs,
                                               int fire = 0, std::string elixir = "peento3") {
        // A negative elapsedMs gives a creation time ahead of the clock. A time in milliseconds
        // such as 1'700'000'000'000 is far below 2^53, so the double holds it exactly.
        auto s = std::make_shared<MyStoveModel>();
        s->id = id;
        s->furnace = std::move(furnace);
        s->elixir_code = std::move(elixir);
        s->elixir_count = count;
        s->fire = fire;
        for (int i = 0; i < slaves; ++i) s->slave.push_back(200 + i);
        s->createTime = static_cast<double>(SystemData::serverTime - elapsedMs);
        return s;
    }

    // Call this once per test: a second call would overwrite the pointer while the first slider
    // stayed under the home screen, and TearDown would flag the later one alone.
    void show(FurnaceMyStoveList::Stoves stoves, bool events = false) {
        slider = std::make_shared<FurnaceMyStoveList>(std::move(stoves), false, events, host);
        home()->addChild(slider);
        frames(2);
    }
    std::string timeText() const { return slider->timeText ? slider->timeText->text() : ""; }
    // A negative dx swipes left. The pointer moves in three equal parts, so 30 goes through 410,
    // 420 and 430, and the release is at the last of these points. The 0.6 seconds afterwards let
    // the page slide or snap back before the test looks at it.
    void drag(float dx) {
        const engine::Point from{400, 480};
        stage().press(from);
        const int steps = 3;
        for (int i = 1; i <= steps; ++i) stage().move({from.x + dx * i / steps, from.y});
        stage().release({from.x + dx, from.y});
        seconds(0.6);
    }
    // Reads the global current stove, which the slider keeps in step with the page in view. The
    // stoves here have positive ids, so -1 can't be mistaken for one.
    int shownId() const { return FurnaceData::currentStove ? FurnaceData::currentStove->id : -1; }

    std::shared_ptr<FakeHost> host;
    std::shared_ptr<FurnaceMyStoveList> slider;
};

TEST_F(FurnaceMyStoveListTest, OneStoveShowsItsTimeCellsAndLinesAndStays) {
    auto s = stove(1, "copper_furnace", 4, 2, 1'000'000, 1);
    // One elixir lost out of four gives the 3/4 expected below.
    s->loss = 1;
    show({s});
    EXPECT_EQ(shownId(), 1);
    EXPECT_EQ(timeText(), "00:30:00");
    EXPECT_EQ(slider->cellCount(), 4);
    EXPECT_TRUE(host->running());
    EXPECT_EQ(slider->fireNumText->text(), Misc::lang("add_fire_count") + ":1");
    EXPECT_EQ(slider->elixirNumText->text(), Misc::lang("elixir_num") + ":3/4");
    EXPECT_TRUE(testing_support::showsText(*slider->container, "铜炉"));
    EXPECT_TRUE(testing_support::showsText(*slider->container, Misc::getElixirCname("peento3")));
    EXPECT_FALSE(stage().find(std::string(R::UI_BG_SLIDINGSCREEN))) << "no arrows for one stove";
    EXPECT_FALSE(stage().find(std::string(FurnaceMyStoveList::kEventBox)));
    // Holding the page object lets the test tell "stayed" from "replaced by an equal page". The
    // drag of 120 is well beyond the 30 point threshold, so it is the single stove that stops the
    // change.
    const auto page = slider->page();
    drag(-120);
    EXPECT_EQ(slider->page(), page);
    EXPECT_EQ(page->container->x(), 0);
    EXPECT_EQ(shownId(), 1);
}

TEST_F(FurnaceMyStoveListTest, PagesWrapBothWaysAndShortDragsSnapBack) {
    FurnaceMyStoveList::Stoves stoves;
    const char* kinds[] = {"iron_furnace", "copper_furnace", "bronze_furnace", "phoenix_furnace", "dragon_furnace",
                           "eight_trigrams_furna"};
    // Ids run from 1 to 6 in the order of kinds, so the id shown is also the page's place in the
    // list, and id 6 is the eight-trigrams furnace.
    for (int i = 0; i < 6; ++i) stoves.push_back(stove(i + 1, kinds[i], 2, 1, 0));
    show(stoves);
    EXPECT_EQ(stage().findAll(std::string(R::UI_BG_SLIDINGSCREEN)).size(), 2u);
    drag(30);
    EXPECT_EQ(shownId(), 1) << "a drag of exactly 30 snaps back";
    drag(31);
    EXPECT_EQ(shownId(), 6) << "right from the first shows the sixth";
    EXPECT_TRUE(testing_support::showsText(*slider->container, "八卦炉"));
    drag(-31);
    EXPECT_EQ(shownId(), 1) << "left from the sixth shows the first";
    drag(-31);
    EXPECT_EQ(shownId(), 2);
    EXPECT_EQ(slider->page()->container->x(), 0) << "the slide has ended";
    EXPECT_EQ(slider->slotInUse()->numChildren(), 1u) << "the old page is cleared";
}

TEST_F(FurnaceMyStoveListTest, CountdownReachingZeroSwitchesToFinished) {
    // 20 minutes, 3 s before its end: nine cells at most while it runs.
    show({stove(1, "iron_furnace", 1, 0, 1'197'000)});
    EXPECT_EQ(timeText(), "00:00:03");
    EXPECT_TRUE(host->running());
    // 1197 of 1200 seconds is 99.75 percent, or 9.975 of ten cells. The tenth is held back until
    // the time is up.
    EXPECT_EQ(slider->cellCount(), 9);
    // Slightly more than two seconds, so that two ticks have surely passed and the third has not.
    // The 1.1 seconds further down bring the total to 3.15, just past the end.
    seconds(2.05);
    EXPECT_EQ(timeText(), "00:00:01");
    EXPECT_TRUE(host->running());
    EXPECT_EQ(slider->cellCount(), 9) << "never ten cells while running";
    seconds(1.1);
    EXPECT_EQ(timeText(), "时间到");
    EXPECT_EQ(slider->remaining(), 0);
    EXPECT_EQ(slider->cellCount(), 10);
    EXPECT_TRUE(host->finished());
}

TEST_F(FurnaceMyStoveListTest, FinishedAndRunningStovesSetTheButtonsPageByPage) {
    // Four slaves at an efficiency of 5 take off the whole 20 minutes of the first stove, so it is
    // finished at once. The second has four elixirs and no slaves: 80 minutes less the one elapsed
    // leaves 01:19:00.
    show({stove(1, "iron_furnace", 1, 4, 0), stove(2, "iron_furnace", 4, 0, 60'000)});
    EXPECT_EQ(timeText(), "时间到");
    EXPECT_EQ(slider->cellCount(), 10);
    EXPECT_TRUE(host->finished());
    // The change must turn both buttons round: the host still has the finished state from the
    // first page, and running() needs collecting off as well as fire on.
    drag(-60);
    EXPECT_EQ(shownId(), 2);
    EXPECT_TRUE(host->running());
    EXPECT_EQ(timeText(), "01:19:00");
    // 60 of 4800 seconds is about an eighth of one cell, so none is drawn.
    EXPECT_EQ(slider->cellCount(), 0);
}

TEST_F(FurnaceMyStoveListTest, NegativeProgressDrawsNoCell) {
    // Five minutes ahead of the clock. Plain subtraction would give 25 minutes left and a progress
    // below zero, so both must be held at their limits.
    show({stove(1, "iron_furnace", 1, 0, -300'000)});
    EXPECT_EQ(timeText(), "00:20:00") << "made ahead of the clock: the whole time, no more";
    EXPECT_EQ(slider->cellCount(), 0);
}

TEST_F(FurnaceMyStoveListTest, FiguresStandAtTheirPlacesForTheFirstSixSlaves) {
    // One slave, exactly as many as there are places, and two more than fit. With 8 the last two
    // are left out without an error.
    for (int slaves : {1, 6, 8}) {
        SCOPED_TRACE(slaves);
        auto page = FurnaceBase::create("Furnace2", false);
        home()->container->addChild(page->container);
        page->initSlave(stove(1, "copper_furnace", 1, slaves, 0));
        const size_t shown = std::min(slaves, 6);
        EXPECT_EQ(page->backLayer->numChildren() + page->frontLayer->numChildren(), shown);
        // With one slave just place 0 is filled. From six on, place 5 joins it at the back and
        // places 1 to 4 go to the front layer, which is why index 3 there is place 4.
        EXPECT_EQ(page->backLayer->numChildren(), slaves == 1 ? 1u : 2u) << "places 0 and 5 stand behind the furnace";
        const auto& first = page->backLayer->getChildAt(0);
        EXPECT_EQ(first->name(), std::string(R::UI_SLAVE_POSE_FRONT));
        EXPECT_FLOAT_EQ(first->x(), 449);
        EXPECT_FLOAT_EQ(first->y(), 345);
        EXPECT_FALSE(first->touchable());
        if (slaves >= 6) {
            const auto& mirrored = page->frontLayer->getChildAt(3);  // place 4
            EXPECT_EQ(mirrored->name(), std::string(R::UI_SLAVE_POSE_SIDE));
            // A negative horizontal scale flips the picture, so the same side pose serves both
            // sides of the furnace.
            EXPECT_LT(mirrored->scaleX(), 0);
        }
        EXPECT_FALSE(page->container->getChildByName("selectBg0")) << "seats off";
        EXPECT_GT(page->furnaceContainer->numChildren(), 0u);
        // Takes the page off again so that the next count starts without it.
        page->container->removeFromParent();
    }
    // The second argument turns the seats on: selectBg0 to selectBg5 exist here, while the pages
    // made with false above have no selectBg0.
    auto seated = FurnaceBase::create("Furnace6", true);
    home()->container->addChild(seated->container);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(seated->container->getChildByName("selectBg" + std::to_string(i))) << i;
    EXPECT_GT(seated->furnaceContainer->getChildAt(0)->width(), 0) << "the eight-trigrams page draws 八卦炉炉子";
    seated->container->removeFromParent();
    auto plain = FurnaceBase::create("Furnace9", false);
    home()->container->addChild(plain->container);
    // The picture object is still there for a kind without art, so code that takes child 0 finds
    // one, with width 0.
    EXPECT_EQ(plain->furnaceContainer->getChildAt(0)->width(), 0) << "an unknown kind draws an empty picture";
    plain->container->removeFromParent();
}

TEST_F(FurnaceMyStoveListTest, EventBoxOpensTheListAndBlocksSwiping) {
    // The third event in the reply has this same user id, which is what selects the wording for
    // the player's own action.
    UserData::userInfo.id = 1;
    show({stove(7, "iron_furnace", 4, 0, 0), stove(8, "iron_furnace", 4, 0, 0)}, true);
    ASSERT_TRUE(stage().tapOn(std::string(FurnaceMyStoveList::kEventBox)));
    frames(2);
    const auto sent = testing_support::requestsFor(http(), "get_elixir_event");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testing_support::requestParams(sent[0])["smeltery_id"], "7");
    // The latch is set while the request is under way and cleared once the reply has been handled.
    EXPECT_TRUE(MainData::isTimeDelayed);
    drag(-60);
    EXPECT_EQ(shownId(), 7) << "no page change while the list loads";
    // One event for each wording. The player's own id outweighs the event kind: the third is a
    // steal with a value, yet it reads as adding fire to one's own stove. An unknown kind without
    // a name still takes up a line, with empty text.
    http().complete(sent[0].id,
                    R"({"ret":0,"item":[{"event":"add_fire","name":"紫霞","user_id":2,"time":"10:00"},)"
                    R"({"event":"steal","name":"牛魔王","user_id":3,"value":2,"time":"11:00"},)"
                    R"({"event":"steal","name":"我","user_id":1,"value":1,"time":"12:00"},)"
                    R"({"event":"other","user_id":4,"time":"13:00"}]})");
    frames(3);
    ASSERT_TRUE(slider->isOpenEvent);
    ASSERT_TRUE(slider->eventPanel);
    EXPECT_FALSE(MainData::isTimeDelayed);
    const auto texts = testing_support::textsUnder(*slider->eventPanel->content());
    EXPECT_EQ(texts, (std::vector<std::string>{"10:00 紫霞 帮您注了一次火", "11:00 牛魔王盗取了2个丹药", "12:00 自已给自己注火", ""}));
    drag(-60);
    EXPECT_EQ(shownId(), 7) << "no page change while the list shows";
    ASSERT_TRUE(stage().tapOn(std::string(FurnaceMyStoveList::kEventBox)));
    frames(2);
    EXPECT_FALSE(slider->isOpenEvent);
    EXPECT_EQ(testing_support::requestsFor(http(), "get_elixir_event").size(), 1u) << "closing asks nothing";
    drag(-60);
    EXPECT_EQ(shownId(), 8);
}

TEST_F(FurnaceMyStoveListTest, EventBoxIgnoresATapWhileTheLatchIsHeld) {
    show({stove(7, "iron_furnace", 4, 0, 0), stove(8, "iron_furnace", 4, 0, 0)}, true);
    // Set by hand after the slider is shown, so the latch is held with no list request under way.
    // It is global, so it is cleared again before the swipe is tried.
    MainData::isTimeDelayed = true;
    ASSERT_TRUE(stage().tapOn(std::string(FurnaceMyStoveList::kEventBox)));
    frames(2);
    EXPECT_TRUE(testing_support::requestsFor(http(), "get_elixir_event").empty());
    EXPECT_FALSE(slider->isOpenEvent);
    MainData::isTimeDelayed = false;
    drag(-60);
    EXPECT_EQ(shownId(), 8) << "swiping stays allowed";
}

// Ids start at 1000, away from the id 1 used for the player above, so these lines are not worded
// as the player's own.
std::vector<std::shared_ptr<FurnaceEventModel>> events(int n) {
    std::vector<std::shared_ptr<FurnaceEventModel>> out;
    for (int i = 0; i < n; ++i) {
        auto e = std::make_shared<FurnaceEventModel>();
        e->event = "add_fire";
        e->user_id = 1000 + i;
        e->name = "P" + std::to_string(i);
        e->time = "t";
        out.push_back(e);
    }
    return out;
}

TEST_F(FurnaceMyStoveListTest, ShortListsSettleAtTheTopLongOnesAtTheirBottom) {
    // Seven lines are 267 high and fit in the panel's 303, so there is nothing to scroll and 0 is
    // the one resting place.
    auto shortList = FurnaceEventPanel::create(events(7));
    EXPECT_FLOAT_EQ(shortList->contentHeight(), 267);
    EXPECT_FLOAT_EQ(FurnaceEventPanel::create({})->contentHeight(), 0);
    home()->addChild(shortList);
    frames(1);
    const auto& bg = stage().find(std::string(FurnaceEventPanel::kName));
    ASSERT_TRUE(bg);
    const engine::Point at = testing_support::TestStage::centreOf(*bg);
    stage().press(at);
    // Pulls the content up by 100 in five moves, away from its resting place, so that the settling
    // has something to undo.
    for (int i = 1; i <= 5; ++i) stage().move({at.x, at.y - 20.f * i});
    stage().release({at.x, at.y - 100});
    frames(120);
    EXPECT_FLOAT_EQ(shortList->contentY(), 0) << "seven lines always settle back to the top";
    // The flag takes effect in the frame that follows. Both lists carry kName, so the first must
    // be gone before the second is looked up by name.
    shortList->die = true;
    frames(1);

    auto longList = FurnaceEventPanel::create(events(20));
    // Negative for content taller than the panel: contentY runs from 0 at the top down to this
    // value at the end of the list.
    const float bottom = FurnaceEventPanel::kHeight - longList->contentHeight();
    home()->addChild(longList);
    frames(1);
    const engine::Point from = testing_support::TestStage::centreOf(*stage().find(std::string(FurnaceEventPanel::kName)));
    stage().press(from);
    for (int i = 1; i <= 10; ++i) stage().move({from.x, from.y - 30.f * i});
    stage().release({from.x, from.y - 300});
    // Straight after the release the list may be gliding, settling or already past its end, so any
    // of the three will do.
    EXPECT_TRUE(longList->hasInertia() || longList->isSettling() || longList->contentY() < bottom);
    frames(300);
    EXPECT_FLOAT_EQ(longList->contentY(), bottom) << "a long list settles to 303 - H at the bottom";
    // Pulls back down by 120 from the bottom. Where the glide ends is left open: the list must be
    // at rest and within its two limits.
    stage().press(from);
    for (int i = 1; i <= 3; ++i) stage().move({from.x, from.y + 40.f * i});
    stage().release({from.x, from.y + 120});
    frames(400);
    EXPECT_LE(longList->contentY(), 0);
    EXPECT_GE(longList->contentY(), bottom);
    EXPECT_FALSE(longList->isSettling());
    longList->die = true;
}

}  // namespace
