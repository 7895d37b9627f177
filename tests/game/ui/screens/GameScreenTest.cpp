#include "ui/screens/GameScreen.h"

#include <gtest/gtest.h>

#include "manager/R.h"
#include "support/UiTestEnv.h"

namespace {

using testing_support::TestPicture;

class GameScreenTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        installAtlas(std::string(R::ATLAS_UI_2), {{"btn_selected", 100, 40},
                                                  {"btn_unselected", 100, 40},
                                                  {"btn_middlestone", 120, 50},
                                                  {"tx_btnok", 60, 20},
                                                  {"wide", 200, 30}});
        screen = std::make_shared<GameScreen>();
    }

    static std::shared_ptr<const LayoutModel> item(double x, double y, std::string bg = "",
                                                   std::string atlas = std::string(R::ATLAS_UI_2)) {
        auto m = std::make_shared<LayoutModel>();
        m->assets = std::move(atlas);
        m->x = x;
        m->y = y;
        m->bg = std::move(bg);
        return m;
    }

    std::shared_ptr<GameScreen> screen;
};

}  // namespace

TEST_F(GameScreenTest, DrawUiWithoutBackgroundGoesToTheItemsPlace) {
    const auto p = screen->drawUI("tx_btnok", item(12, 34));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name(), "tx_btnok");
    EXPECT_EQ(p->x(), 12);
    EXPECT_EQ(p->y(), 34);
    EXPECT_FALSE(p->touchable());
    EXPECT_EQ(p->parent(), screen->container.get());
    EXPECT_EQ(screen->container->numChildren(), 1);

    // An item without "x" and "y" draws at (0, 0).
    const auto origin = screen->drawUI("tx_btnok", std::make_shared<LayoutModel>(LayoutModel{"", "ui_2", 0, 0, 0, 0, 0, ""}));
    EXPECT_EQ(origin->x(), 0);
    EXPECT_EQ(origin->y(), 0);
}

TEST_F(GameScreenTest, DrawUiCentresOnTheBackground) {
    struct Case {
        std::string bg;
        float x, y;  // where the 60 x 20 label lands for an item at (100, 200)
    };
    const Case cases[] = {
        {"btn_middlestone", 100 + (60 - 30), 200 + (25 - 10)},
        {"btn_selected", 100 + (50 - 30), 200 + (20 - 10) + 3},  // 3 points below the centre
        {"btn_unselected", 100 + (50 - 30), 200 + (20 - 10)},    // exactly centred
    };
    for (const Case& c : cases) {
        auto s = std::make_shared<GameScreen>();
        const auto p = s->drawUI("tx_btnok", item(100, 200, c.bg));
        ASSERT_EQ(s->container->numChildren(), 2) << c.bg;
        const auto bg = s->container->getChildAt(0);
        EXPECT_EQ(bg->name(), c.bg);
        EXPECT_EQ(bg->x(), 100);
        EXPECT_EQ(bg->y(), 200);
        EXPECT_FALSE(bg->touchable());
        EXPECT_EQ(s->container->getChildAt(1), p);  // above its background
        EXPECT_EQ(p->x(), c.x) << c.bg;
        EXPECT_EQ(p->y(), c.y) << c.bg;
    }
}

TEST_F(GameScreenTest, DrawUiWiderThanTheBackgroundStandsLeftOfIt) {
    const auto p = screen->drawUI("wide", item(100, 200, "btn_selected"));
    EXPECT_EQ(p->x(), 100 + (50 - 100));
    EXPECT_LT(p->x(), 100);
    EXPECT_EQ(p->y(), 200 + (20 - 15) + 3);
}

TEST_F(GameScreenTest, DrawUiWithoutItemGivesAnEmptyPictureOffScreen) {
    setDebug(false);
    const auto p = screen->drawUI("tx_btnok", nullptr);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 0);
    EXPECT_EQ(p->height(), 0);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(screen->container->numChildren(), 0);
}

TEST_F(GameScreenTest, DrawUiOfAPictureTheAtlasLacksIsEmptyAtItsPlace) {
    const auto p = screen->drawUI("no_such_picture", item(100, 200, "btn_middlestone"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 0);
    EXPECT_EQ(p->parent(), screen->container.get());
    EXPECT_EQ(p->x(), 100 + 60);
    EXPECT_EQ(p->y(), 200 + 25);
}
