#include "ui/screens/homescreen/GameStrategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "support/TestStage.h"
#include "ui/screens/homescreen/GameStrategyScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/GameStrategyListItem.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

class GameStrategyTest : public testing_support::HomeTestEnv {
protected:
    std::shared_ptr<GameStrategy> openGuide() {
        MainData::setWStatus(R::STATE_GAMESTRATEGY);
        if (!home()) openHome();
        frames(1);
        return std::dynamic_pointer_cast<GameStrategy>(home()->currentWindow);
    }
    static std::vector<std::shared_ptr<engine::TextField>> parts(const GameStrategy& window) {
        std::vector<std::shared_ptr<engine::TextField>> fields;
        if (!window.list || window.list->itemArr.empty()) return fields;
        for (const auto& child : window.list->itemArr[0]->children())
            if (auto f = std::dynamic_pointer_cast<engine::TextField>(child)) fields.push_back(f);
        return fields;
    }
    // A slow drag upward on the guide, by `distance` points in steps of 3 (too slow to glide).
    void drag(float distance) {
        stage().press({300, 700});
        for (float d = 3; d <= distance; d += 3) stage().move({300, 700 - d});
        stage().release({300, 700 - distance});
        seconds(0.5);
    }
};

}  // namespace

TEST_F(GameStrategyTest, TheGuidesThreePartsArriveOneUnderTheOther200msApart) {
    setLanguage({{"gameStrategy", "第一部分\r\n第二行"}, {"gameStrategyThree", "第三部分"}});
    LangManager::langugeMap.erase("gameStrategyTwo");
    auto window = openGuide();
    ASSERT_TRUE(window && window->list);
    EXPECT_EQ(window->getChildByName(R::UI_BG_PAGE_GROUND), window->list);
    ASSERT_EQ(window->list->itemArr.size(), 1u);
    ASSERT_EQ(parts(*window).size(), 1u);
    seconds(0.2);
    ASSERT_EQ(parts(*window).size(), 2u);
    seconds(0.2);
    const auto p = parts(*window);
    ASSERT_EQ(p.size(), 3u);

    struct Expected {
        std::string text;
        float y, height;
    };
    // Windows line breaks become plain ones; a part the language table lacks shows its key.
    const Expected expected[] = {{"第一部分\n第二行", 0, 860}, {"gameStrategyTwo", 860, 930}, {"第三部分", 1790, 930}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i]->text(), expected[i].text);
        EXPECT_FLOAT_EQ(p[i]->y(), expected[i].y);
        EXPECT_FLOAT_EQ(p[i]->boxWidth(), 580);
        EXPECT_FLOAT_EQ(p[i]->boxHeight(), expected[i].height);
        EXPECT_EQ(p[i]->fontSize(), 20);
        EXPECT_EQ(p[i]->colour(), 0xD8CF54u);
        EXPECT_EQ(p[i]->vAlign(), engine::VAlign::Top);
    }
    // It scrolls over 2600 points on a row of a list's usual height and shows no page counter.
    EXPECT_EQ(window->list->pannelHeight, GameStrategyScroll::kContentHeight);
    EXPECT_EQ(window->list->itemHeight, 154);
    EXPECT_FALSE(window->list->labPageInfo);
    // The guide lies on its page's box alone, with no ground of its own under it.
    for (const auto& child : window->container->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<engine::Quad>(child)) << child->name();
    screenshot("game_strategy.png");
}

TEST_F(GameStrategyTest, ReopenedItShowsTheGuideWhereThePlayerLeftIt) {
    auto first = openGuide();
    seconds(0.5);
    drag(300);
    const double y = first->list->offset();
    ASSERT_LT(y, -200);
    ASSERT_GT(y, -1300);
    screenshot("game_strategy_scrolled.png");

    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    // At once: the old window takes no more taps.
    ASSERT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    seconds(0.2);
    EXPECT_DOUBLE_EQ(GameStrategyScroll::keepPrevY, y);
    EXPECT_FALSE(MainData::isPause);

    // A new sign-in keeps the place too.
    ResetRegistry::relogin();
    auto second = openGuide();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_DOUBLE_EQ(second->list->offset(), y);
}

TEST_F(GameStrategyTest, ScrollingStopsAtTheEndOfTheGuide) {
    auto window = openGuide();
    seconds(0.5);
    for (int i = 0; i < 12; ++i) drag(400);
    seconds(2);
    // At the end, within the last step of the drag, and never past it.
    EXPECT_GE(window->list->offset(), 520 - GameStrategyScroll::kContentHeight);
    EXPECT_LT(window->list->offset(), 520 - GameStrategyScroll::kContentHeight + 6);
}

TEST_F(GameStrategyTest, LeavingBeforeTheLaterPartsAreDueIsHarmless) {
    for (double after : {0.0, 0.1, 0.25}) {
        auto window = openGuide();
        ASSERT_TRUE(window);
        std::weak_ptr<engine::Sprite> row = window->list->itemArr[0];
        seconds(after);
        MainData::setWStatus(R::WINDOW_STATUS_HELP);
        frames(1);
        window.reset();
        seconds(0.6);
        // The row went with its window, and the parts due later drew nothing anywhere.
        EXPECT_TRUE(row.expired()) << after;
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    }
    // A row that is only off the stage takes its parts out of sight.
    GameStrategyListItem item;
    item.drawSelf(ListRecord{"1", std::any(1)});
    EXPECT_EQ(item.container->numChildren(), 1);
    seconds(0.5);
    EXPECT_EQ(item.container->numChildren(), 3);
}

// The guide's yellow-green text lies straight on the window backdrop, so the backdrop must be dark
// enough everywhere under the text's column for it to read (a contrast ratio of 3, large text).
TEST_F(GameStrategyTest, TheTextReadsOnTheBackdropUnderItsWholeColumn) {
    setLanguage({{"gameStrategy", "第一部分"}, {"gameStrategyTwo", "第二部分"}, {"gameStrategyThree", "第三部分"}});
    auto window = openGuide();
    ASSERT_TRUE(window && window->list);
    seconds(0.5);
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, width, height));
    const auto luminance = [](double r, double g, double b) {
        const auto lin = [](double c) { c /= 255; return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    };
    const double text = luminance(0xD8, 0xCF, 0x54);
    // The column the text may scroll through, between the title bar and the bottom menu; the glyphs
    // and their edges, yellower than any backdrop pixel, are left out.
    double lightest = 0;
    for (int y = 240; y < 820; y += 2)
        for (int x = 36; x < 616; x += 2) {
            const auto p = testing_support::pixelAt(rgba, width, x, y);
            if (p.r > p.b + 8) continue;
            lightest = std::max(lightest, luminance(p.r, p.g, p.b));
        }
    EXPECT_GE((text + 0.05) / (lightest + 0.05), 3.0) << "lightest backdrop luminance " << lightest;
}
