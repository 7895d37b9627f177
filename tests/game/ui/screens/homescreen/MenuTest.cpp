/*
 * Checks the more menu: which rows it lists, how they lie inside the clipped list, and where a
 * tap, a drag, the back button or the sign-in question leads. Each test opens the menu by setting
 * the window status and letting the rows slide in, then works on the menu or the stage and reads
 * the outcome from them and from the shared state.
 */
#include "ui/screens/homescreen/Menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/MenuScroll.h"

namespace {

class MenuTest : public testing_support::HomeTestEnv {
protected:
    // Both WINDOW_STATUS_HELP and WINDOW_STATUS_MENU lead to a Menu, so a test can move from one
    // to the other to get a fresh one.
    std::shared_ptr<Menu> openMenu(int state = R::WINDOW_STATUS_HELP) {
        MainData::setWStatus(state);
        openHome();
        seconds(0.5);  // the rows slide in
        return std::dynamic_pointer_cast<Menu>(home()->currentWindow);
    }
    // The name of the first object on the stage whose name begins so.
    std::string named(const std::string& prefix) {
        // Searches breadth first from the stage: the queue is read at the front and children join
        // at the back, so a match nearer the root wins. Gives an empty string if nothing matches,
        // which callers assert against.
        std::vector<std::shared_ptr<engine::DisplayObject>> todo{stage().app().stagePtr()};
        while (!todo.empty()) {
            auto o = todo.front();
            todo.erase(todo.begin());
            if (o->name().rfind(prefix, 0) == 0) return o->name();
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(o))
                for (const auto& c : s->children()) todo.push_back(c);
        }
        return "";
    }
    std::vector<std::string> rows(const Menu& menu) const {
        std::vector<std::string> names;
        for (const auto& row : menu.list->itemArr) names.push_back(row->name());
        return names;
    }
};

}  // namespace

TEST_F(MenuTest, TheOwnAccountsBuildListsSixEntriesAndStoreBuildsFive) {
    auto menu = openMenu();
    ASSERT_TRUE(menu && menu->list);
    EXPECT_EQ(rows(*menu), (std::vector<std::string>{"2", "3", "4", "5", "6", "1"}));
    EXPECT_TRUE(stage().find("bg_4"));
    EXPECT_EQ(menu->getChildByName("btn_infobox"), menu->list);
    // Rows 89 high, 4 apart, from x 60.
    EXPECT_FLOAT_EQ(menu->list->itemArr[1]->y(), 235 + 93);
    EXPECT_FLOAT_EQ(menu->list->itemArr[1]->x(), 60);

    // This setting drops row 3 and leaves the other names as they were, so a row is known by its
    // name and not by its place.
    Config::API = "uc";
    menu = openMenu();
    EXPECT_EQ(rows(*menu), (std::vector<std::string>{"2", "4", "5", "6", "1"}));
}

// Every row shows whole inside the list's window, and the page counter stands clear of the rows and of
// the back button.
TEST_F(MenuTest, EveryRowIsWholeAndThePageCounterStandsClear) {
    auto menu = openMenu();
    ASSERT_TRUE(menu && menu->list);
    const auto& list = *menu->list;
    const auto window = list.maskLayer->clipRect();
    ASSERT_TRUE(window);
    const auto counter = list.labPageInfo;
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->text().find("1/1") != std::string::npos, true) << counter->text();
    // Boxes can be compared only within one coordinate space: the rows are measured in the mask
    // layer against the clip, and in topContainer wherever the counter is involved.
    const auto counterBox = counter->getBounds(list.topContainer.get());
    for (const auto& row : list.itemArr) {
        const auto bounds = row->getBounds(list.maskLayer.get());
        EXPECT_GE(bounds.y, window->y) << row->name();
        EXPECT_LE(bounds.bottom(), window->bottom()) << row->name() << " is cut off";
        EXPECT_TRUE(row->getBounds(list.topContainer.get()).intersection(counterBox).isEmpty()) << row->name();
    }
    const auto back = stage().find(std::string(R::UI_BUTTION_BACK));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->getBounds(list.topContainer.get()).intersection(counterBox).isEmpty());
}

TEST_F(MenuTest, ATapOnARowOpensItsWindowAfterTheLeaveAnimation) {
    struct Case {
        const char* row;
        int state;
    };
    // Row bg_1 is not in the table because it raises a question instead of opening a window.
    const Case cases[] = {{"bg_2", R::WINDOW_STATUS_PICTURE_HERO}, {"bg_3", R::STATE_NETNOTICE},
                          {"bg_4", R::STATE_GAMESTRATEGY},         {"bg_5", R::WINDOW_STATUS_SYSTEMSET},
                          {"bg_6", R::WINDOW_STATUS_DEVELOPERLOGO}};
    for (const auto& c : cases) {
        auto menu = openMenu();
        ASSERT_TRUE(stage().tapOn(c.row)) << c.row;
        // The rows start leaving at once; the window changes 120 ms later.
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP) << c.row;
        seconds(0.05);
        // 50 ms in, the first row has already moved right of its resting x of 60; 150 ms in, the
        // 120 ms wait is over.
        EXPECT_GT(menu->list->itemArr[0]->x(), 60) << c.row;
        seconds(0.1);
        EXPECT_EQ(MainData::wStatus(), c.state) << c.row;
    }
}

TEST_F(MenuTest, ADragOfSixteenPointsOpensNothing) {
    for (engine::Point step : {engine::Point{16, 0}, engine::Point{0, 16}, engine::Point{0, -16}}) {
        openMenu();
        const auto at = stage().centreOf(*stage().find("bg_5"));
        stage().press(at);
        // Four equal moves: for a step of 16 the finger goes 4, 8, 12 and then 16 points from
        // where it was pressed.
        for (int i = 1; i <= 4; ++i) stage().move({at.x + step.x * i / 4, at.y + step.y * i / 4});
        stage().release({at.x + step.x, at.y + step.y});
        // Longer than the 120 ms between a row's tap and its window, so a drag taken for a tap
        // would show in the status.
        seconds(0.3);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP) << step.x << "," << step.y;
    }
}

TEST_F(MenuTest, TheSignInAgainQuestionAnsweredNoLeavesTheMenu) {
    auto menu = openMenu();
    ASSERT_TRUE(stage().tapOn("bg_1"));
    frames(1);
    ASSERT_TRUE(home()->getChildByName("selectDialog"));
    const auto cancel = named("combtncancel_");
    ASSERT_FALSE(cancel.empty());
    ASSERT_TRUE(stage().tapOn(cancel));
    frames(2);
    EXPECT_FALSE(home()->getChildByName("selectDialog"));
    EXPECT_EQ(home()->currentWindow, menu);
    EXPECT_EQ(rows(*menu).size(), 6u);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
}

TEST_F(MenuTest, TheSignInAgainQuestionAnsweredYesSignsOut) {
    auto menu = openMenu();
    // Token and screen state get signed-in values first, otherwise the checks after the tap could
    // pass without the reset having run.
    Config::Token = "token-1";
    MainData::gStatus = R::STATE_SCREEN_HOME;
    ASSERT_TRUE(stage().tapOn("bg_1"));
    frames(1);
    const auto ok = named("combtnok_");
    ASSERT_FALSE(ok.empty());
    ASSERT_TRUE(stage().tapOn(ok));
    // The list let its display go, and the reset ran: signed out, the sign-in screen next.
    EXPECT_TRUE(menu->list->isReleased());
    EXPECT_EQ(Config::Token, "");
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_LOGIN);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    EXPECT_EQ(testing_support::requestsFor(http(), "logout").size(), 1u);
}

TEST_F(MenuTest, TheBackButtonReturnsToTheHub) {
    openMenu(R::WINDOW_STATUS_MENU);
    ASSERT_TRUE(stage().tapOn("tx_back"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}

TEST_F(MenuTest, AFreshMenuReopensTheListWhereTheLastOneLeftIt) {
    auto first = openMenu(R::WINDOW_STATUS_HELP);
    // Six rows measure 554 px: the list scrolls by a little.
    ASSERT_EQ(first->list->pannelHeight, 6 * 89 + 5 * 4);
    // Three moves of 3 points up, 9 in all, give the list a small negative offset to remember.
    stage().press({300, 500});
    stage().move({300, 497});
    stage().move({300, 494});
    stage().move({300, 491});
    stage().release({300, 491});
    seconds(0.5);
    const double y = first->list->offset();
    ASSERT_LT(y, 0);

    MainData::setWStatus(R::WINDOW_STATUS_MENU);
    frames(1);
    // The offset outlives the first list in a static field, and the next list starts from it.
    EXPECT_DOUBLE_EQ(MenuScroll::keepPrevY, y);
    auto second = std::dynamic_pointer_cast<Menu>(home()->currentWindow);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_DOUBLE_EQ(second->list->offset(), y);
}
