/*
 * Checks where GameScreen puts what drawUI and drawBtn build from a layout item: at the item's own
 * place without a background, centred on the background when there is one, and off the tree when
 * the item is null. The fixture installs an atlas of pictures with known sizes, so the expected
 * positions follow from the item's coordinates by plain arithmetic. Most placement tests draw on a
 * new screen that is on no stage, while those that need a dialog or a tap use the environment's
 * shared screen.
 */
#include "ui/screens/GameScreen.h"

#include <gtest/gtest.h>

#include "engine/TextField.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"

namespace {

class GameScreenTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        // Half of these sizes go into the expected positions below. Making tx_btnok 80 wide
        // instead of 60 would move each centred label 10 points to the left.
        installAtlas(std::string(R::ATLAS_UI_2), {{"btn_selected", 100, 40},
                                                  {"btn_unselected", 100, 40},
                                                  {"btn_middlestone", 120, 50},
                                                  {"bg_commombox", 400, 300},
                                                  {"tx_btnok", 60, 20},
                                                  {"wide", 200, 30}});
    }

    // An empty bg selects drawing without a background, where x and y place the picture itself.
    // With a bg they place the background, and the picture's place is worked out from it.
    static std::shared_ptr<const LayoutModel> item(double x, double y, std::string bg = "",
                                                   std::string atlas = std::string(R::ATLAS_UI_2)) {
        auto m = std::make_shared<LayoutModel>();
        m->assets = std::move(atlas);
        m->x = x;
        m->y = y;
        m->bg = std::move(bg);
        return m;
    }

    // A screen of its own, off stage, for the drawing rules.
    std::shared_ptr<GameScreen> fresh() const { return std::make_shared<GameScreen>(); }
};

}  // namespace

TEST_F(GameScreenTest, DrawUiWithoutBackgroundGoesToTheItemsPlace) {
    auto s = fresh();
    s->my = 30;  // pictures do not move with the offset; buttons do
    const auto p = s->drawUI("tx_btnok", item(12, 34));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name(), "tx_btnok");
    EXPECT_EQ(p->x(), 12);
    EXPECT_EQ(p->y(), 34);
    EXPECT_FALSE(p->touchable());
    EXPECT_EQ(p->parent(), s->container.get());
    EXPECT_EQ(s->container->numChildren(), 1);

    // An item without "x" and "y" draws at (0, 0).
    const auto origin = s->drawUI("tx_btnok", item(0, 0));
    EXPECT_EQ(origin->x(), 0);
    EXPECT_EQ(origin->y(), 0);
}

// The centring examples: an item at (100, 200), the 60 x 20 label on a 100 x 40 or 120 x 50 background.
TEST_F(GameScreenTest, CentringOnTheBackgroundInDrawUiAndDrawBtn) {
    struct Case {
        std::string bg;
        float uiY, btnY;  // where the label's top lands
    };
    // The label's half height is 10, so these are 210 on a 40-point background and 215 on a
    // 50-point one. The 3-point drop then gives 213.
    const float centred40 = 200 + (20 - 10), centred50 = 200 + (25 - 10);
    const Case cases[] = {
        {"btn_middlestone", centred50, centred50},
        {"btn_selected", centred40 + 3, centred40},    // drawUI drops it 3 points, drawBtn centres it
        {"btn_unselected", centred40, centred40 + 3},  // and the reverse
    };
    for (const Case& c : cases) {
        // The label is 60 wide, so its left edge lands at 130 on the 120-point background and at
        // 120 on the 100-point ones.
        const float x = c.bg == "btn_middlestone" ? 100 + (60 - 30) : 100 + (50 - 30);
        // A new screen for each case, so that the count of two children means this case's
        // background and label alone.
        auto s = fresh();
        const auto p = s->drawUI("tx_btnok", item(100, 200, c.bg));
        ASSERT_EQ(s->container->numChildren(), 2) << c.bg;
        const auto bg = s->container->getChildAt(0);
        EXPECT_EQ(bg->name(), c.bg);
        EXPECT_EQ(bg->x(), 100);
        EXPECT_EQ(bg->y(), 200);
        EXPECT_FALSE(bg->touchable());
        EXPECT_EQ(s->container->getChildAt(1), p);  // above its background
        EXPECT_EQ(p->x(), x) << c.bg;
        EXPECT_EQ(p->y(), c.uiY) << c.bg;

        // The same item goes through drawBtn on the same screen. Both pictures now belong to the
        // button's own container, and since my is not set here the background stays at the item's
        // y.
        const auto b = s->drawBtn("tx_btnok", item(100, 200, c.bg));
        ASSERT_TRUE(b->bgImage && b->image) << c.bg;
        EXPECT_EQ(b->bgImage->name(), "tx_btnok");  // the background takes the touch under the button's name
        EXPECT_TRUE(b->bgImage->touchable());
        EXPECT_EQ(b->bgImage->x(), 100);
        EXPECT_EQ(b->bgImage->y(), 200);
        EXPECT_FALSE(b->image->touchable());
        EXPECT_EQ(b->container->getChildAt(1), b->image);
        EXPECT_EQ(b->image->x(), x) << c.bg;
        EXPECT_EQ(b->image->y(), c.btnY) << c.bg;
    }
}

TEST_F(GameScreenTest, APictureWiderThanItsBackgroundStandsLeftOfIt) {
    // The 400 x 300 picture on the 100 x 40 background lands at (-50, 73): centring is not clamped
    // to the background's edge, and the 3-point drop for btn_selected still applies.
    const auto p = fresh()->drawUI("bg_commombox", item(100, 200, "btn_selected"));
    EXPECT_EQ(p->x(), 100 + (50 - 200));
    EXPECT_LT(p->x(), 100);
    EXPECT_EQ(p->y(), 200 + (20 - 150) + 3);
}

TEST_F(GameScreenTest, DrawUiWithoutItemGivesAnEmptyPictureOffScreen) {
    // The release case has to come first: a dialog left by the debug case would still be found
    // under its name and break the expectation that there is none.
    setDebug(false);
    const auto p = screen()->drawUI("tx_btnok", nullptr);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 0);
    EXPECT_EQ(p->height(), 0);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(screen()->getChildByName("confirmationDialog"), nullptr);  // no dialog in a release build

    setDebug(true);
    // A name that differs from the first call's ties the dialog's text to this call.
    const auto q = screen()->drawUI("tx_lost", nullptr);
    EXPECT_EQ(q->width(), 0);
    EXPECT_EQ(q->parent(), nullptr);
    const auto dialog = std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName("confirmationDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->txt, nullptr);
    EXPECT_EQ(dialog->txt->text(), "ERROR:找不到纹理:tx_lost在layoutModel");
}

TEST_F(GameScreenTest, APictureTheAtlasLacksIsEmptyAtItsPlace) {
    auto s = fresh();
    const auto p = s->drawUI("no_such_picture", item(100, 200, "btn_middlestone"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 0);
    EXPECT_EQ(p->parent(), s->container.get());
    // With no width or height to halve, the picture's corner falls on the background's centre,
    // (160, 225).
    EXPECT_EQ(p->x(), 100 + 60);
    EXPECT_EQ(p->y(), 200 + 25);
}

TEST_F(GameScreenTest, DrawBtnWithoutBackgroundMakesThePictureTheTarget) {
    auto s = fresh();
    s->my = 30;
    const auto b = s->drawBtn("tx_btnok", item(40, 100));
    EXPECT_EQ(b->name, "tx_btnok");
    EXPECT_EQ(s->getChildByName("tx_btnok"), b);
    EXPECT_EQ(b->bgImage, nullptr);
    ASSERT_TRUE(b->image);
    EXPECT_EQ(b->image->name(), "tx_btnok");
    EXPECT_TRUE(b->image->touchable());
    EXPECT_EQ(b->image->x(), 40);
    EXPECT_EQ(b->image->y(), 100 - 30);  // less the screen's offset
    EXPECT_EQ(b->clickSound, "click");
    EXPECT_FALSE(b->clickHandler);
}

TEST_F(GameScreenTest, DrawBtnWithoutItemIsBareAndUnattached) {
    // Counted beforehand because the shared screen may already have children of its own.
    const int before = screen()->childrens.size();
    const auto b = screen()->drawBtn("tx_btnok", nullptr);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name, "");
    EXPECT_EQ(b->container->numChildren(), 0);
    EXPECT_EQ(b->image, nullptr);
    EXPECT_EQ(screen()->childrens.size(), before);
}

TEST_F(GameScreenTest, ButtonsFireOnTapAndATakenNameNeverFires) {
    int first = 0, second = 0;
    const auto a = screen()->drawBtn("tx_btnok", item(100, 200, "btn_middlestone"));
    // The handler refers to a local counter, so the taps must be sent before this body returns.
    a->clickHandler = [&] { ++first; };
    // The name is already held by the first button, which keeps its place. At 300 points lower the
    // two 120 x 50 areas cannot overlap, so a tap at y 525 could reach only this button.
    const auto b = screen()->drawBtn("tx_btnok", item(100, 500, "btn_middlestone"));
    b->clickHandler = [&] { ++second; };
    EXPECT_EQ(screen()->getChildByName("tx_btnok"), a);
    EXPECT_EQ(b->container->parent(), nullptr);  // refused: returned unattached

    stage().tap({160, 225});  // on the first button's background
    stage().tap({160, 525});  // where the refused one would be
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}
