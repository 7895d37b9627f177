/*
 * Drives a paged, scrolling list with simulated touches and checks its layout, page turns,
 * gliding, pull-back at the ends, taps and clean-up. Each fixture test opens a test list inside a
 * bare window, and the stage runs frames that update that window, so animations and delayed steps
 * advance only as the test asks. Tests let the entrance animation finish before they touch the
 * list. The pause flag, the kept offset and page, and the leave hook are static, so they outlive a
 * test and must be reset or set where they matter.
 */
#include "ui/screens/homescreen/ScrollPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "engine/Quad.h"
#include "manager/R.h"
#include "support/TestStage.h"
#include "support/UiTestEnv.h"

namespace {

using engine::Point;

// A row: a touchable background named as the list rows name theirs.
class TestRow : public BaseListItem {
public:
    // The background lies inside the row's container, so a touch finds the background first and
    // the row as its parent. With the row resting at x 34 it covers x 34 to 534, which is why the
    // tests can press at x 300.
    void drawSelf(const ListRecord& data, const std::vector<int>*) override {
        auto bg = engine::Quad::create(500, 154, 0x335577);
        bg->setName(std::string(R::ITEMNAME) + data.id);
        container->addChild(bg);
    }
};

// A list class as the windows write them; it remembers what its tap hook saw.
class TestScroll : public ScrollPanel {
public:
    TestScroll() { setListItemClass<TestRow>(); }

    // Must be called on a list owned by a shared_ptr, because it uses shared_from_this. A negative
    // count takes the empty path: only the scroll sprite and the cue are made, and init never
    // runs. Otherwise the data, offset and page are all set before init and the drawing.
    void open(int records, const std::shared_ptr<engine::Sprite>& window, GameObject::Children& children,
              double keptY = 0, int keptPage = 0) {
        setTopContainer(window);
        if (records < 0) {
            addScrollSprite();
            addExplain();
            return;
        }
        setDataArr(makeRecords(records));
        setY(keptY);
        setCurrentPanel(keptPage);
        init();
        // The layer gets the addresses of two statics, which stay valid even if the layer leaves
        // the stage after the list is gone.
        listenOnLayer(&keepPrevY, &keepCurrentPanel);
        window->addChild(maskLayer);
        children.put("list", std::static_pointer_cast<GameObject>(shared_from_this()));
        drawScrollPannel("list");
    }

    // Ids run from 0 to n - 1, so a record's id, its row's name and its index over all pages are
    // the same number: record 20 is the only row of page two of 21 records.
    static std::vector<ListRecord> makeRecords(int n) {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) ids.push_back(i);
        return ListRecord::of(ids, [](int id) { return std::to_string(id); });
    }

    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    int ups = 0;
    bool lastWasTap = false;
    // Starts at -1, a value no release reports here, so a hook that never ran cannot pass for a
    // release at speed 0.
    double speedAtRelease = -1;
    std::string tappedName, tappedParent;

protected:
    // Records the state as the hook sees it. The speed has to be read here, since later frames
    // change it.
    void mouseUpClick() override {
        ++ups;
        lastWasTap = isTap();
        speedAtRelease = speed;
        auto target = touchedObject();
        tappedName = target ? target->name() : "";
        tappedParent = target && target->parent() ? target->parent()->name() : "";
    }
};

class ScrollPanelTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        setLanguage({{"pageNum", "第"}, {"volume", "容量"}, {"cue", "没有更多了"}});
        stage_ = std::make_unique<testing_support::TestStage>();
        game_ = std::make_unique<Game>();
        game_->app = &stage_->app();
        window_ = std::make_shared<GameObject>();
        window_->name = "window";
        stage_->stage().addChild(window_->container);
        // The check on window_ is needed because one test drops the window and goes on running
        // frames.
        stage_->app().setFrameRoutine([this] {
            if (window_) window_->update();
        });
        // Left over from an earlier test, these values would hide a layer that failed to store its
        // own.
        TestScroll::keepPrevY = 0;
        TestScroll::keepCurrentPanel = 0;
    }
    // Goes from the inside out: the list, the window that holds it, the game, and last the stage
    // they were using. The pause flag is cleared because a test that ends during a page turn would
    // leave the next one with its touches ignored.
    void TearDown() override {
        list_.reset();
        if (window_) window_->dispose();
        window_.reset();
        game_.reset();
        stage_.reset();
        MainData::isPause = false;
        UiTestEnv::TearDown();
    }

    std::shared_ptr<TestScroll> open(int records, double keptY = 0, int keptPage = 0) {
        list_ = std::make_shared<TestScroll>();
        list_->cueStr = "cue";
        list_->open(records, window_->container, window_->childrens, keptY, keptPage);
        return list_;
    }

    testing_support::TestStage& stage() { return *stage_; }
    void frames(int n) { stage_->runFrames(n); }
    // Half a second outlasts the row entrance, which is over after 0.36 s, as well as a page turn
    // and the pull-back.
    void settle() { stage_->runSeconds(0.5); }

    // A drag made of steps from a start point, released where the last step ended.
    void drag(Point from, const std::vector<Point>& steps) {
        stage_->press(from);
        Point at = from;
        for (const auto& s : steps) {
            // Steps are relative: {-15, 2} then {-16, 0} from (300, 300) ends at (269, 302), 31 px
            // to the left. The last step sets how fast the finger is at the release, so {0, 0}
            // there means it had stopped.
            at = {at.x + s.x, at.y + s.y};
            stage_->move(at);
        }
        stage_->release(at);
    }

    std::unique_ptr<testing_support::TestStage> stage_;
    // The root only as the lists' way to the runtime; it never joins the stage.
    std::unique_ptr<Game> game_;
    std::shared_ptr<GameObject> window_;
    std::shared_ptr<TestScroll> list_;
};

// The cue is a text field among the rows of the page, so it is skipped.
std::vector<std::string> rowNames(const engine::Sprite& page) {
    std::vector<std::string> names;
    for (const auto& c : page.children())
        if (!std::dynamic_pointer_cast<engine::TextField>(c)) names.push_back(c->name());
    return names;
}

}  // namespace

TEST_F(ScrollPanelTest, PagesCountRecordsAndMeasureTheirContent) {
    struct Case {
        int records, itemHeight, page, pageCount, rows, height;
    };
    const Case cases[] = {
        {20, 154, 0, 1, 20, 3232},  // a full page: 20 x 154 + 19 x 8
        {21, 154, 0, 2, 20, 3232},
        {21, 154, 1, 2, 1, 521},    // one row of 154 is below 520: the base height
        {3, 124, 0, 1, 3, 521},     // 388 px of rows
        {21, 154, 3, 2, 1, 521},    // a kept page past the end opens the last one
    };
    for (const auto& c : cases) {
        // Built by hand instead of with the fixture's open, because itemHeight has to be set
        // before the rows are laid out.
        auto list = std::make_shared<TestScroll>();
        list->itemHeight = c.itemHeight;
        list->open(c.records, window_->container, window_->childrens, 0, c.page);
        SCOPED_TRACE(std::to_string(c.records) + " records, page " + std::to_string(c.page));
        EXPECT_EQ(list->total, c.records);
        EXPECT_EQ(list->pageCount, c.pageCount);
        // Page 3 of a two-page list gives min(3, 1) = 1, the last page.
        EXPECT_EQ(list->currentPage, std::min(c.page, c.pageCount - 1));
        EXPECT_EQ(static_cast<int>(list->itemArr.size()), c.rows);
        EXPECT_EQ(list->pannelHeight, c.height);
        EXPECT_EQ(list->labPageInfo->text(), "第" + std::to_string(list->currentPage + 1) + "/" +
                                                  std::to_string(c.pageCount));
        // All rounds share one window, so the layer and label are taken off before the next list
        // adds its own.
        list->maskLayer->removeFromParent(true);
        list->labPageInfo->removeFromParent(true);
    }
}

TEST_F(ScrollPanelTest, RowsOfTheFirstPageSlideInFromAlternateSides) {
    auto list = open(21);
    ASSERT_EQ(list->itemArr.size(), 20u);
    // Rows 0 to 5 come in, even ones from the left and odd ones from the right; row 6 on is placed.
    for (int i = 0; i < 8; ++i) {
        const auto& row = list->itemArr[i];
        EXPECT_EQ(row->name(), std::to_string(i));
        // 162 is the row height of 154 plus the gap of 8, so row 2 stands at 235 + 324 = 559.
        EXPECT_FLOAT_EQ(row->y(), 235 + i * 162) << i;
        const float expected = i < 6 ? (i % 2 == 0 ? -700 : 700) : 34;
        EXPECT_FLOAT_EQ(row->x(), expected) << i;
    }
    stage().runSeconds(0.36);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(list->itemArr[i]->x(), 34) << i;
    EXPECT_EQ(ScrollPanel::redirect != nullptr, true);
}

TEST_F(ScrollPanelTest, LabelsShowPageAndCapacity) {
    auto list = std::make_shared<TestScroll>();
    // Set before opening, so that the capacity label is made along with the page label.
    list->max = 50;
    list->open(21, window_->container, window_->childrens);
    ASSERT_TRUE(list->labVolume);
    EXPECT_EQ(list->labPageInfo->text(), "第1/2");
    EXPECT_FLOAT_EQ(list->labPageInfo->x(), 32);
    EXPECT_FLOAT_EQ(list->labPageInfo->y(), 760);
    EXPECT_EQ(list->labVolume->text(), "容量 21/50");
    list->setDataArr(TestScroll::makeRecords(7));
    list->setLengthAndMaxText();
    EXPECT_EQ(list->labVolume->text(), "容量 7/50");
}

TEST_F(ScrollPanelTest, AnEmptyListShowsOnlyItsCue) {
    // The hook is static and an earlier list may have set it; cleared here, it shows at the end
    // that the empty path sets none.
    ScrollPanel::redirect = nullptr;
    auto list = std::make_shared<TestScroll>();
    list->cueStr = "cue";
    list->changeDescY = 30;
    list->open(-1, window_->container, window_->childrens);
    ASSERT_TRUE(list->dec);
    EXPECT_EQ(list->dec->text(), "没有更多了");
    EXPECT_FLOAT_EQ(list->dec->y(), 242 + 30);
    EXPECT_FLOAT_EQ(list->dec->x(), 700);
    stage().runSeconds(0.2);
    EXPECT_FLOAT_EQ(list->dec->x(), 60);
    EXPECT_FALSE(list->labPageInfo);
    EXPECT_FALSE(list->labVolume);
    EXPECT_FALSE(ScrollPanel::redirect);
}

TEST_F(ScrollPanelTest, ARefreshToNoRecordsShowsPageOneOfOneAndTheCue) {
    auto list = open(21);
    list->changeDescY = 12;
    list->setDataArr({});
    list->refreshContainer();
    EXPECT_EQ(list->labPageInfo->text(), "第1/1");
    ASSERT_TRUE(list->dec);
    // The cue stands at 254 here, while a list opened empty puts it at 242 plus changeDescY.
    EXPECT_FLOAT_EQ(list->dec->y(), 250 - 8 + 12);
    frames(2);
    EXPECT_TRUE(list->itemArr.empty());

    // Back to three records: the rows come 10 ms later, on a fresh page container.
    list->setDataArr(TestScroll::makeRecords(3));
    list->refreshContainer();
    EXPECT_TRUE(list->itemArr.empty());
    frames(1);
    EXPECT_EQ(rowNames(*list->firstContainer), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(ScrollPanelTest, WindowStatesChangeTheLabelAndTheCue) {
    // The status is set before the list opens, since it decides whether the page label is made at
    // all.
    MainData::setWStatus(R::STATE_GAMESTRATEGY);
    auto strategy = open(21);
    EXPECT_FALSE(strategy->labPageInfo);

    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    auto warReady = open(-1);
    ASSERT_TRUE(warReady->dec);
    EXPECT_FLOAT_EQ(warReady->dec->y(), 242 + 250);
    EXPECT_FLOAT_EQ(warReady->dec->boxWidth(), 320);
    stage().runSeconds(0.2);
    EXPECT_FLOAT_EQ(warReady->dec->x(), 290);
}

TEST_F(ScrollPanelTest, ASidewaysDragTurnsThePageOnlyPast30PxAndWhileMoving) {
    auto list = open(21);
    // Rows still sliding in would disturb the positions checked below.
    settle();

    // 29 px: back to where it was.
    drag({300, 300}, {{-15, 2}, {-14, 0}});
    EXPECT_EQ(list->currentPage, 0);
    EXPECT_FLOAT_EQ(list->firstContainer->x(), 0);
    EXPECT_FALSE(MainData::isPause);

    // 31 px but held still before the release: no turn either.
    drag({300, 300}, {{-15, 2}, {-16, 0}, {0, 0}});
    EXPECT_EQ(list->currentPage, 0);
    EXPECT_FLOAT_EQ(list->firstContainer->x(), 0);

    // 31 px with the finger moving: the next page.
    drag({300, 300}, {{-15, 2}, {-16, 0}});
    EXPECT_EQ(list->currentPage, 1);
    EXPECT_TRUE(MainData::isPause);
    EXPECT_EQ(list->labPageInfo->text(), "第2/2");
    EXPECT_TRUE(list->isLeft);
    // The old page stays where the finger left it until 100 ms.
    EXPECT_FLOAT_EQ(list->firstContainer->x(), -31);
    EXPECT_EQ(list->firstContainer->numChildren(), 20);

    // At 100 ms the old page is emptied and put back at x 0, and the other container takes over.
    // The lock stays on, because the new rows are not drawn yet.
    stage().runSeconds(0.1);
    EXPECT_EQ(list->firstContainer->numChildren(), 0);
    EXPECT_FLOAT_EQ(list->firstContainer->x(), 0);
    EXPECT_EQ(list->scrollSprite, list->secondContainer);
    EXPECT_TRUE(MainData::isPause);

    // A touch while the page is being drawn is dropped.
    const int ups = list->ups;
    stage().tap({300, 300});
    EXPECT_EQ(list->ups, ups);

    stage().runSeconds(0.06);
    EXPECT_FALSE(MainData::isPause);
    // Asserted, not expected: front() below needs at least one row.
    ASSERT_EQ(rowNames(*list->secondContainer), std::vector<std::string>{"20"});
    // The new row enters from the right.
    const auto row = list->itemArr.front();
    EXPECT_GT(row->x(), 34);
    EXPECT_FLOAT_EQ(row->y(), 235);
    settle();
    EXPECT_FLOAT_EQ(row->x(), 34);
}

TEST_F(ScrollPanelTest, PageTurnsWrapAtBothEnds) {
    auto list = open(21);
    settle();
    // Backwards from the first page: the last one.
    drag({300, 300}, {{15, 2}, {16, 0}});
    EXPECT_EQ(list->currentPage, 1);
    // With two pages both directions lead to page 1, so only isLeft tells that this turn went
    // backwards.
    EXPECT_FALSE(list->isLeft);
    settle();
    EXPECT_FALSE(MainData::isPause);
    // Forwards from the last page: the first one, on the other container again.
    drag({300, 300}, {{-15, 2}, {-16, 0}});
    EXPECT_EQ(list->currentPage, 0);
    EXPECT_EQ(list->labPageInfo->text(), "第1/2");
    settle();
    // The two containers take turns: the first turn drew on the second one, this turn is back on
    // the first.
    EXPECT_EQ(list->scrollSprite, list->firstContainer);
    EXPECT_EQ(list->firstContainer->numChildren(), 20 + 1);  // the rows and the cue
    EXPECT_EQ(list->secondContainer->numChildren(), 0);
}

TEST_F(ScrollPanelTest, OnePageNeverMovesSideways) {
    auto list = open(5);
    settle();
    // 55 px in all and still moving at the release, which would turn the page if there were
    // another.
    drag({300, 300}, {{-15, 2}, {-40, 0}});
    EXPECT_EQ(list->currentPage, 0);
    EXPECT_FLOAT_EQ(list->firstContainer->x(), 0);
    EXPECT_FALSE(MainData::isPause);
}

TEST_F(ScrollPanelTest, AFirstSidewaysMovePagesAndLocksOutScrolling) {
    auto list = open(21);
    settle();
    stage().press({300, 300});
    // 15 px across against 2 px down makes this a sideways drag. The choice holds until the
    // release, so the steps of 58 and 60 px down that follow do not scroll.
    stage().move({315, 302});
    EXPECT_TRUE(list->isMoveX);
    EXPECT_FLOAT_EQ(list->firstContainer->x(), 15);
    EXPECT_DOUBLE_EQ(list->offset(), 0);
    stage().move({315, 360});
    stage().move({316, 420});
    EXPECT_DOUBLE_EQ(list->offset(), 0);
    EXPECT_FALSE(list->isMoveY);
    stage().release({316, 420});
}

TEST_F(ScrollPanelTest, AFlickGlidesAtMost26PxAFrame) {
    auto list = open(21);
    settle();
    drag({300, 500}, {{0, -10}, {0, -30}});
    // The last step was 30 px, so the limit of 26 applies.
    EXPECT_DOUBLE_EQ(list->speedAtRelease, 26);
    EXPECT_FALSE(list->lastWasTap);
    const double before = list->offset();
    frames(1);
    // By this frame the speed has been cut by 1% twice: 26 * 0.99 * 0.99 is about 25.48 px.
    EXPECT_NEAR(list->offset(), before - 26 * 0.99 * 0.99, 1e-3);

    // A last step of 4 px starts no glide.
    drag({300, 500}, {{0, -10}, {0, -4}});
    EXPECT_DOUBLE_EQ(list->speedAtRelease, 0);
    const double still = list->offset();
    frames(3);
    EXPECT_DOUBLE_EQ(list->offset(), still);
}

TEST_F(ScrollPanelTest, ContentPulledPastItsTopSettlesBackAtExactlyZero) {
    auto list = open(21);
    settle();
    // The last step is only 1 px, so no glide mixes with the pull-back.
    drag({300, 300}, {{0, 50}, {0, 50}, {0, 1}});
    // The release frame already took one step back.
    double y = list->offset();
    ASSERT_GT(y, 60);
    int frameCount = 0;
    // The offset shrinks to 0.7 of itself each frame, for example 70, 49, 34.3. That alone would
    // never reach zero within 20 frames, so the last step must jump there, and the ratio is not
    // checked for it. The limit of 40 ends the loop if the jump never comes.
    while (list->offset() != 0 && frameCount < 40) {
        frames(1);
        ++frameCount;
        const double now = list->offset();
        if (now != 0) {
            EXPECT_NEAR(now, y * 0.7, 1e-3);
        }
        y = now;
    }
    EXPECT_EQ(list->offset(), 0.0);
    EXPECT_LT(frameCount, 20);
}

TEST_F(ScrollPanelTest, TheRubberBandHasLimitsAtBothEnds) {
    auto list = open(21);
    settle();
    stage().press({300, 300});
    double highest = 0;
    for (int i = 1; i <= 12; ++i) {
        stage().move({300, 300.f + 100 * i});
        // Taken over every move, so that a brief overshoot would show as well.
        highest = std::max(highest, list->offset());
    }
    EXPECT_DOUBLE_EQ(highest, 518);
    stage().release({300, 1500});
    settle();
    EXPECT_EQ(list->offset(), 0.0);

    // The one-row second page: dragged up past its end, never below -height + 6.
    drag({300, 300}, {{-15, 2}, {-16, 0}});
    settle();
    ASSERT_EQ(list->currentPage, 1);
    stage().press({300, 300});
    double lowest = 0;
    for (int i = 1; i <= 12; ++i) {
        stage().move({300, 300.f - 100 * i});
        lowest = std::min(lowest, list->offset());
    }
    EXPECT_DOUBLE_EQ(lowest, -521 + 6);
    stage().release({300, -900});
    settle();
    // This page is 521 high against 520, so pulled up it rests 1 px above its start, at -1, not at
    // 0.
    EXPECT_DOUBLE_EQ(list->offset(), 520 - 521);
}

TEST_F(ScrollPanelTest, ATouchDuringAGlideStopsItAndCanBeATap) {
    auto list = open(21);
    settle();
    drag({300, 600}, {{0, -10}, {0, -30}});
    ASSERT_TRUE(list->isSlither);
    frames(2);
    const double stopped = list->offset();
    ASSERT_LT(stopped, -60);
    stage().press({300, 500});
    EXPECT_FALSE(list->isSlither);
    EXPECT_DOUBLE_EQ(list->offset(), stopped);
    // 5 px across and 10 px down are within the 15 px a tap may move.
    stage().release({305, 510});
    EXPECT_TRUE(list->lastWasTap);
    // The row under the finger: its background and its container named by the record id.
    const int row = static_cast<int>(std::floor((500 - 235 - stopped) / 162));
    // The last 8 px of each 162 are the gap, where no background would be hit. With an offset of
    // -100, 365 / 162 gives row 2 with 41 px left over, which is on the row.
    ASSERT_LT(500 - 235 - stopped - row * 162, 154) << "between two rows";
    EXPECT_EQ(list->tappedName, "bg_" + std::to_string(row));
    EXPECT_EQ(list->tappedParent, std::to_string(row));
}

TEST_F(ScrollPanelTest, ReleasesThatMovedTooFarAreNoTaps) {
    struct Case {
        Point step;
        bool tap;
    };
    // 15 px still counts as a tap and 16 px does not, on either axis.
    const Case cases[] = {{{15, 0}, true}, {{16, 0}, false}, {{0, 15}, true}, {{0, -16}, false}};
    auto list = open(21);
    settle();
    for (const auto& c : cases) {
        // Small steps so that no glide starts; the page jumps back from any sideways drag.
        stage().press({300, 400});
        // Four steps make the longest one 4 px, which starts no glide.
        const int n = 4;
        for (int i = 1; i <= n; ++i) stage().move({300 + c.step.x * i / n, 400 + c.step.y * i / n});
        stage().release({300 + c.step.x, 400 + c.step.y});
        EXPECT_EQ(list->lastWasTap, c.tap) << c.step.x << "," << c.step.y;
        // The 15 px pull down leaves the content below its top, and it must be back before the
        // next case starts.
        settle();
    }
}

TEST_F(ScrollPanelTest, TheLeaveAnimationMovesTheVisibleRowsOut) {
    auto list = open(21);
    settle();
    // Three rows scrolled away: rows 3 to 9 leave, the others stay.
    list->setDataArr(TestScroll::makeRecords(21));
    list->refreshContainer(-500, false);
    frames(1);
    settle();
    ASSERT_DOUBLE_EQ(list->offset(), -500);
    ASSERT_TRUE(ScrollPanel::redirect);
    ScrollPanel::redirect();
    stage().runSeconds(0.3);
    const auto& rows = list->firstContainer->children();
    for (int i = 0; i < 12; ++i) {
        // 500 / 162 is 3.09, so rows 0 to 2 are above the start of the list, and the seven rows
        // from 3 on are those in view.
        const bool leaves = i >= 3 && i <= 9;
        EXPECT_FLOAT_EQ(rows[i]->x(), leaves ? 700 : 34) << i;
        EXPECT_FLOAT_EQ(rows[i]->alpha(), leaves ? 0 : 1) << i;
    }
}

TEST_F(ScrollPanelTest, TheLayerKeepsOffsetAndPageWhenItLeavesAndTheLockIsReleased) {
    auto list = open(21, 0, 1);
    settle();
    drag({300, 300}, {{0, -3}});
    settle();
    const double y = list->offset();
    // Set by hand to stand for a lock that is on when the layer goes.
    MainData::isPause = true;
    // Taking the layer out of its parent is what stores the offset and page and releases the lock;
    // the list itself is still alive.
    window_->container->removeChild(list->maskLayer);
    EXPECT_DOUBLE_EQ(TestScroll::keepPrevY, y);
    EXPECT_EQ(TestScroll::keepCurrentPanel, 1);
    EXPECT_FALSE(MainData::isPause);
}

TEST_F(ScrollPanelTest, PageTurnStepsFinishAfterTheListIsGone) {
    auto list = open(21);
    settle();
    drag({300, 300}, {{-15, 2}, {-16, 0}});
    ASSERT_TRUE(MainData::isPause);
    // The window goes while the page is being drawn.
    window_->dispose();
    window_.reset();
    list_.reset();
    list.reset();
    // With window_ empty the frame routine updates nothing, so the remaining steps must run
    // without the window or the list. If they did not, the lock would stay on and touches would go
    // on being ignored.
    stage().runSeconds(0.3);
    EXPECT_FALSE(MainData::isPause);
}

// Needs no fixture, as numberAfter is static and works on the two strings alone.
TEST(ScrollPanelNames, TheNumberAfterAPrefixMustFillTheRestOfTheName) {
    struct Case {
        const char* name;
        const char* prefix;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"fight12", "fight", 12},  {"head0", "head", 0},         {"42", "", 42},
        {"fight", "fight", {}},    {"free12", "fight", {}},      {"fight12x", "fight", {}},
        {"fight 3", "fight", {}},  {"", "", {}},
        {"fi", "fight", {}},       {"fight99999999999", "fight", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after '" + c.prefix + "'");
        // An empty optional means no number. "fight12" leaves "12" and gives 12, while "fight12x"
        // leaves a letter over. A space before the digits, a name shorter than its prefix and a
        // number too large for an int give none either.
        EXPECT_EQ(ScrollPanel::numberAfter(c.name, c.prefix), c.number);
    }
}
