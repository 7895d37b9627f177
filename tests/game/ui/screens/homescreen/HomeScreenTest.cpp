/*
 * Drives a home screen by script, with presses, frames, clock time and server answers, and checks
 * what it shows. A test puts its state and account data in place, calls openHome(), and then runs
 * frames or seconds, because a written state turns into a window when a frame runs, not at the
 * write. The cases cover the switch between windows, the bottom menu, the status bar's figures and
 * layout, the notice ticker's timing and hiding, and the level panel. MainData, UserData,
 * ShowUserInfo and the menu sprite are reached as static state that outlives a single screen, so
 * several cases close or reopen the screen to see what carries over.
 */
#include "ui/screens/homescreen/HomeScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/NoticeModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "manager/UserLevel.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "utils/LangManager.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/Menu.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/WindowRegistry.h"

namespace {

// A window that writes down when it is built, shown and left, and what the state was when it left.
class LoggingWindow : public BaseWindow {
public:
    // The listener sits on the container, so "leave" is logged whenever the container comes off
    // the stage, with the state read at that moment and not the one at building time.
    LoggingWindow(int state, std::vector<std::string>* log) : state_(state), log_(log) {
        log_->push_back("build " + std::to_string(state_));
        container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event&) {
            log_->push_back("leave " + std::to_string(state_) + " at " + std::to_string(MainData::wStatus()));
        });
    }
    // No expected log below holds an "exit" entry, so a switch that began to call this would fail
    // those comparisons.
    void exit() override { log_->push_back("exit " + std::to_string(state_)); }
    bool failOnEntry = false;

protected:
    void onAddedToStage() override {
        log_->push_back("added " + std::to_string(state_));
        if (failOnEntry) {
            failOnEntry = false;
            throw std::runtime_error("entry failed");
        }
    }

private:
    int state_;
    // Borrowed from the fixture, which must outlive every window that writes to it.
    std::vector<std::string>* log_;
};

class HomeScreenTest : public testing_support::HomeTestEnv {
protected:
    // Only registers the factory; the window is built when the screen switches to that state. The
    // factory captures the fixture, so it must not be called once the test is over.
    void logWindow(int state) {
        WindowRegistry::set(state, [this, state] { return std::make_shared<LoggingWindow>(state, &log); });
    }
    // Read from a static member, so it can be asked for without an open screen.
    std::shared_ptr<engine::Sprite> bottomMenu() const { return HomeScreen::addHomeScreenBtnSprite; }
    // Replaces any list already held. Call it before openHome(): a screen that finds a list starts
    // its ticker at once and does not ask the server.
    void notices(const std::vector<std::string>& messages) {
        UserData::noticeDatas.emplace();
        for (const auto& m : messages) {
            auto n = std::make_shared<NoticeModel>();
            n->message = m;
            UserData::noticeDatas->push_back(n);
        }
    }

    // Shared by all logging windows of a test, so the entries of the old and the new window stand
    // in the order they happened. Tests clear it between steps.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(HomeScreenTest, TheFirstFrameBuildsTheWindowOfTheStateAndTheFrameAroundIt) {
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_EQ(HomeScreen::homeScreen, home());
    ASSERT_TRUE(home()->currentWindow);
    EXPECT_EQ(home()->lastState, 0);
    EXPECT_EQ(home()->getChildByName("window"), home()->currentWindow);
    EXPECT_TRUE(stage().find("baseBackground"));
    // Background, bars, the window layer, then the bottom menu on top.
    const auto& layers = home()->container->children();
    // Also guards the size() - 2 index below, which would wrap round on a shorter list.
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ(layers.back(), bottomMenu());
    EXPECT_EQ(layers[layers.size() - 2], home()->baseContainer);
    EXPECT_EQ(bottomMenu()->numChildren(), 6);
}

TEST_F(HomeScreenTest, ASwitchBuildsTheNewWindowThenTakesTheOldOneOff) {
    logWindow(20);
    logWindow(21);
    MainData::setWStatus(20);
    openHome();
    // No "leave" entry here: the first window replaces nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"build 20", "added 20"}));
    log.clear();

    // Set to a callable only so that the check after the switch can show that the switch emptied
    // it.
    ScrollPanel::redirect = [] {};
    MainData::setWStatus(21);
    frames(1);
    // The old window's leave handler already sees the new state.
    EXPECT_EQ(log, (std::vector<std::string>{"build 21", "leave 20 at 21", "added 21"}));
    EXPECT_FALSE(ScrollPanel::redirect);
    EXPECT_EQ(home()->lastState, 21);
    // The slot of the window left is emptied, so the screen does not keep old windows for a later
    // return.
    EXPECT_FALSE(home()->windows[20]);
    EXPECT_TRUE(home()->windows[21]);

    // Writing the state shown builds nothing; nor does a state outside 0..85.
    log.clear();
    MainData::setWStatus(21);
    frames(2);
    MainData::setWStatus(-1);
    frames(1);
    MainData::setWStatus(86);
    frames(1);
    EXPECT_TRUE(log.empty());
    // An empty log alone would not prove this, since a window of another class writes nothing
    // there. The unchanged lastState shows that no switch took place.
    EXPECT_EQ(home()->lastState, 21);
}

TEST_F(HomeScreenTest, StateSevenBuildsNothingAndKeepsTheWindow) {
    MainData::setWStatus(0);
    openHome();
    const auto hub = home()->currentWindow;
    MainData::setWStatus(R::WINDOW_STATUS_PUB);
    frames(3);
    EXPECT_EQ(home()->currentWindow, hub);
    // The written state and the shown one stay apart, 7 against 0, and this must hold over several
    // frames, not just the first.
    EXPECT_EQ(home()->lastState, 0);
    EXPECT_EQ(MainData::wStatus(), 7);
    EXPECT_EQ(hub->container->stage(), &stage().stage());
}

TEST_F(HomeScreenTest, TheTwoMenuStatesBuildSeparateMenus) {
    MainData::setWStatus(R::WINDOW_STATUS_MENU);
    openHome();
    const auto first = std::dynamic_pointer_cast<Menu>(home()->currentWindow);
    ASSERT_TRUE(first);
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    frames(1);
    const auto second = std::dynamic_pointer_cast<Menu>(home()->currentWindow);
    ASSERT_TRUE(second);
    // Both pointers are held here, so two different addresses do mean two different objects.
    EXPECT_NE(first, second);
}

TEST_F(HomeScreenTest, AFailedSwitchIsDroppedAndTriedAgainNextFrame) {
    int calls = 0;
    // Throws on the first call only. The exception must not escape the frame, and the screen must
    // keep its old window and lastState.
    WindowRegistry::set(30, [this, &calls]() -> std::shared_ptr<BaseWindow> {
        if (++calls == 1) throw std::runtime_error("cannot build");
        return std::make_shared<LoggingWindow>(30, &log);
    });
    MainData::setWStatus(0);
    openHome();
    const auto hub = home()->currentWindow;
    MainData::setWStatus(30);
    frames(1);
    EXPECT_EQ(home()->currentWindow, hub);
    EXPECT_EQ(home()->lastState, 0);
    // The state is not written again. It still differs from lastState, and that is enough for the
    // second attempt.
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(home()->lastState, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"build 30", "added 30"}));
}

TEST_F(HomeScreenTest, TheBottomMenuRefusesWhileLoadingAndRedirectsLate) {
    MainData::setWStatus(0);
    openHome();
    seconds(0.3);

    MainData::isLoading = true;
    for (const char* name : {"btn_mission", "btn_shop", "btn_friend", "btn_more"}) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        // Longer than the 120 ms a working button waits, so an unchanged state means the tap was
        // refused and is not merely late.
        seconds(0.2);
        EXPECT_EQ(MainData::wStatus(), 0) << name;
    }
    // The battle button goes straight in, loading or not. (What the level-up window loads is
    // there already, so that it loads nothing of its own.)
    PrisonerData::isLoaderUserWarehouse = true;
    UserData::taskDatas.emplace();
    UserData::systemEquip.emplace(std::vector{std::make_shared<EquipModel>()});
    ASSERT_TRUE(stage().tapOn("btn_firting"));
    // Checked with no time run since the tap, which sets this button apart from those that wait.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
    MainData::isLoading = false;

    // The others wait 120 ms for the leave animation.
    ASSERT_TRUE(stage().tapOn("btn_more"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
    seconds(0.15);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Menu>(home()->currentWindow));

    // Home only once the game has started.
    game().isGameStart = false;
    ASSERT_TRUE(stage().tapOn("btn_home"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    game().isGameStart = true;
    ASSERT_TRUE(stage().tapOn("btn_home"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}

// The menu sprite is shared by all ten screens. If each opening added its buttons again, the
// second pass would already count 12.
TEST_F(HomeScreenTest, TheBottomMenuHoldsSixButtonsAfterManyReturns) {
    for (int i = 0; i < 10; ++i) {
        openHome();
        EXPECT_EQ(bottomMenu()->numChildren(), 6) << i;
    }
    const auto layer = bottomMenu();
    closeHome();
    // It outlives the screen.
    EXPECT_FALSE(layer->isDisposed());
    openHome();
    // The same sprite moves into the new screen's container; it is not built anew.
    EXPECT_EQ(bottomMenu(), layer);
    EXPECT_EQ(layer->parent(), home()->container.get());
}

TEST_F(HomeScreenTest, TheStatusBarShowsTheAccountsFigures) {
    // Called for its effect, as the result is dropped; it comes before playLevelMax is read.
    UserLevel::getLevelInfo(1);
    ASSERT_GT(UserLevel::playLevelMax, 1);
    auto& info = UserData::userInfo;
    info.setLevel(1);
    info.setCurrentExp(50);
    // Above the limit of 120: shown as "120/120" with the bar at its full 167 points. The negative
    // gold below is likewise shown as "0".
    info.setEnergy(150);
    info.setGold(-5);
    info.setMoney(30);
    MainData::setWStatus(0);
    openHome();
    ASSERT_EQ(ShowUserInfo::container, home()->baseContainer);

    // Level 1: the bar spans nothing, so it is empty whatever the experience.
    EXPECT_FLOAT_EQ(ShowUserInfo::expBar()->width(), 0);
    EXPECT_EQ(ShowUserInfo::energyText->text(), "120/120");
    EXPECT_FLOAT_EQ(ShowUserInfo::energyBar()->width(), 167);
    EXPECT_EQ(ShowUserInfo::userGoldText->text(), "0");
    EXPECT_EQ(ShowUserInfo::userMoneyText->text(), "30");

    // No frame runs between a setter and its checks, so the setter itself must redraw the bar.
    info.setEnergy(60);
    EXPECT_EQ(ShowUserInfo::energyText->text(), "60/120");
    // Half of 167 is 83.5, and the width is cut to whole points.
    EXPECT_FLOAT_EQ(ShowUserInfo::energyBar()->width(), 83);
    info.setGold(1234);
    EXPECT_EQ(ShowUserInfo::userGoldText->text(), "1234");

    // Level 3, halfway through its span: half the bar, rounded.
    const int low = UserLevel::getLevelInfo(2)->exp, high = UserLevel::getLevelInfo(3)->exp;
    // Level 3 spans the experience from the table's figure for level 2 up to its figure for level
    // 3.
    info.setLevel(3);
    info.setCurrentExp(low + (high - low) / 2);
    EXPECT_EQ(info.currentLevelExp, low);
    // The tolerance is for an odd span, whose half loses a fraction: with a span of 101, 50 / 101
    // * 258 is about 127.7, not 129.
    EXPECT_NEAR(ShowUserInfo::expBar()->width(), 129, 1);
    // Experience past either end of the span is held to a full or an empty bar.
    info.setCurrentExp(high + 100);
    EXPECT_FLOAT_EQ(ShowUserInfo::expBar()->width(), 258);
    info.setCurrentExp(low - 100);
    EXPECT_FLOAT_EQ(ShowUserInfo::expBar()->width(), 0);
}

// The largest figures stand apart, each inside its box; the ground under them shows what each one is (a
// label or an icon of "bg_top" just left of it on its row) and a track under each bar.
TEST_F(HomeScreenTest, TheStatusBarsFiguresStandApartEachBesideWhatItIs) {
    auto& info = UserData::userInfo;
    info.name = "齐天大圣孙悟空美猴王";
    info.leadership = 9999;
    info.setGold(999999999);
    info.setMoney(99999999);
    info.setEnergy(120);
    info.setLevel(99);
    MainData::setWStatus(0);
    openHome();
    const auto& layer = home()->baseContainer;
    ASSERT_EQ(ShowUserInfo::container, layer);
    // Set after opening, because opening the screen lowers a level above the table to the top one,
    // and the widest figure would then go unmeasured.
    info.setLevel(999);

    struct Figure {
        const char* what;
        std::shared_ptr<engine::TextField> field;
    };
    const Figure figures[] = {{"name", ShowUserInfo::nameText},         {"level", ShowUserInfo::userLevelText},
                              {"leadership", ShowUserInfo::leadershipText}, {"gold", ShowUserInfo::userGoldText},
                              {"money", ShowUserInfo::userMoneyText},      {"energy", ShowUserInfo::energyText}};
    // The order matters: money and energy are read back below as boxes[4] and boxes[5]. A new
    // figure belongs at the end of the list above, or those indices must change with it.
    std::vector<std::pair<std::string, engine::Rect>> boxes;
    for (const auto& f : figures) {
        ASSERT_TRUE(f.field) << f.what;
        EXPECT_TRUE(f.field->layout().fits()) << f.what << ": " << f.field->text();
        EXPECT_EQ(f.field->layout().lines().size(), 1u) << f.what;
        // Measured in the layer's coordinates, so the boxes can be compared with the bars and with
        // the ground's parts.
        boxes.emplace_back(f.what, f.field->getBounds(layer.get()));
    }
    // Taken at the full 258 and 167 points instead of the present width, since the fill shrinks
    // with the value and would hide an overlap.
    const engine::Rect expBar{ShowUserInfo::expBar()->x(), ShowUserInfo::expBar()->y(), 258, 13};
    const engine::Rect energyBar{ShowUserInfo::energyBar()->x(), ShowUserInfo::energyBar()->y(), 167, 12};
    boxes.emplace_back("experience bar", expBar);
    boxes.emplace_back("energy bar", energyBar);
    // Compares each pair once: eight boxes give 28 pairs.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_TRUE(boxes[i].second.intersection(boxes[j].second).isEmpty()) << boxes[i].first << " / " << boxes[j].first;

    const auto doc = engine::XmlDocument::parse(DataAssets::readFile(DataAssets::assetDir() + "/art/manifest.xml"));
    ASSERT_TRUE(doc.ok());
    // A missing atlas gives a null node, and a search on a null node gives null again, so the one
    // assert below covers both lookups.
    const pugi::xml_node ground =
        doc.root().find_child_by_attribute("atlas", "name", "ui_2").find_child_by_attribute("pic", "name", "bg_top");
    ASSERT_TRUE(ground);
    const auto at = PageLayout::item(R::PAGE_HOME, "bg_top");
    ASSERT_TRUE(at);
    struct Part {
        std::string look, label;
        engine::Rect rect;
    };
    std::vector<Part> parts;
    // The manifest places parts relative to the picture's corner. Adding the picture's place on
    // the page brings them into the same coordinates as the boxes: a part at x 10 of a ground at x
    // 5 lies at 15.
    for (const pugi::xml_node p : ground.children("part"))
        parts.push_back({p.attribute("look").as_string(), p.attribute("label").as_string(),
                         {static_cast<float>(at->x + p.attribute("x").as_int()),
                          static_cast<float>(at->y + p.attribute("y").as_int()),
                          static_cast<float>(p.attribute("w").as_int()), static_cast<float>(p.attribute("h").as_int())}});
    // Finds a label or icon with a non-empty label that ends at most 12 points left of the box and
    // has its vertical middle strictly inside the box's height. A mark ending at x 100 serves a
    // box starting at 100 to 112, but not one at 113. The result points into parts, so parts must
    // not change while it is in use.
    auto markBefore = [&](const engine::Rect& r) -> const Part* {
        for (const auto& p : parts) {
            const float middle = p.rect.y + p.rect.height / 2;
            if ((p.look == "label" || p.look == "icon") && !p.label.empty() && p.rect.right() <= r.x &&
                r.x - p.rect.right() <= 12 && middle > r.y && middle < r.bottom())
                return &p;
        }
        return nullptr;
    };
    // The names must be spelled as in boxes, because the search result is used directly. The
    // player's name is not listed, so it needs no mark beside it.
    for (const char* what : {"level", "leadership", "gold", "money", "experience bar", "energy bar"}) {
        const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == what; });
        EXPECT_NE(markBefore(box->second), nullptr) << what << " has nothing saying what it is";
    }
    for (const engine::Rect& bar : {expBar, energyBar}) {
        // The intersection equals the bar only when the bar lies wholly inside the part.
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const Part& p) {
            return p.look == "well" && p.rect.intersection(bar) == bar;
        })) << "no track under the bar at " << bar.x << "," << bar.y;
    }
    // The premium currency stands beside the recharge spot (465..515 x 65..105), right of it.
    const engine::Rect money = boxes[4].second;
    // So the box must start between 515 and 527, and it must cross y 85, the middle of the spot.
    EXPECT_GE(money.x, 515);
    EXPECT_LE(money.x - 515, 12);
    EXPECT_TRUE(money.y < 85 && money.bottom() > 85);
    // The energy figure goes with its bar: right of it, on its row.
    const engine::Rect energy = boxes[5].second;
    EXPECT_GE(energy.x, energyBar.right());
    EXPECT_LE(energy.x - energyBar.right(), 12);
    EXPECT_TRUE(energy.y < energyBar.bottom() && energy.bottom() > energyBar.y);
}

TEST_F(HomeScreenTest, WithoutAHomeScreenTheBarShowsNothingAndTheNextOneShowsTheValues) {
    MainData::setWStatus(0);
    openHome();
    closeHome();
    EXPECT_FALSE(ShowUserInfo::container);
    // Set while there is no container to draw into; the value must be kept for the next screen.
    UserData::userInfo.setEnergy(57);
    openHome();
    EXPECT_EQ(ShowUserInfo::energyText->text(), "57/120");
    // The bars are the same pictures, moved into the new window layer.
    EXPECT_EQ(ShowUserInfo::energyBar()->parent(), home()->baseContainer.get());
}

TEST_F(HomeScreenTest, ALevelAboveTheTableShowsTheTopLevel) {
    UserLevel::getLevelInfo(1);
    UserData::userInfo.setLevel(UserLevel::playLevelMax + 7);
    openHome();
    // The stored level itself is lowered, not just the text that shows it.
    EXPECT_EQ(UserData::userInfo.level(), UserLevel::playLevelMax);
    EXPECT_EQ(ShowUserInfo::userLevelText->text(), std::to_string(UserLevel::playLevelMax));
    EXPECT_FALSE(HomeScreen::isFirstLoader);
}

TEST_F(HomeScreenTest, WithoutAListTheNoticesAreFetchedAndTheTickerStartsWithTheAnswer) {
    LangManager::langugeMap["tips"] = "提示";
    // Unset, not merely empty: this is what makes the screen ask the server.
    UserData::noticeDatas.reset();
    MainData::setWStatus(0);
    openHome();
    EXPECT_FALSE(home()->noticeText);
    auto asked = testing_support::requestsFor(http(), "notice");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":0,"n1":{"id":1,"type":1,"message":"维护公告"}})"));
    frames(1);
    ASSERT_TRUE(home()->noticeText);
    EXPECT_EQ(home()->noticeText->text(), "维护公告");
    ASSERT_TRUE(UserData::noticeDatas);
    // The answer holds one notice, so the second entry was added on this side.
    EXPECT_EQ(UserData::noticeDatas->size(), 2u);

    // The next home screen of this sign-in shows the list it has, without asking again.
    openHome();
    EXPECT_TRUE(home()->noticeText);
    EXPECT_EQ(testing_support::requestsFor(http(), "notice").size(), 1u);
}

TEST_F(HomeScreenTest, AFailedNoticeFetchLeavesTheTickerOff) {
    UserData::noticeDatas.reset();
    MainData::setWStatus(0);
    openHome();
    auto asked = testing_support::requestsFor(http(), "notice");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":3,"msg":"error_server"})"));
    seconds(1);
    EXPECT_FALSE(home()->noticeText);
    // A failure must not leave an empty list behind, because a screen that finds a list does not
    // ask again.
    EXPECT_FALSE(UserData::noticeDatas);
}

TEST_F(HomeScreenTest, AShortNoticeEntersAndStaysCentred) {
    notices({"维护公告"});
    MainData::setWStatus(0);
    openHome();
    auto text = home()->noticeText;
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "维护公告");
    // Starts just off the right edge of a stage 640 points wide.
    EXPECT_FLOAT_EQ(text->x(), 640);
    EXPECT_FLOAT_EQ(text->y(), 810);
    EXPECT_TRUE(text->italic());
    // Cut to whole points, as the ticker does: a text 101 wide rests at 269, not 269.5.
    const int rest = static_cast<int>((640 - text->boxWidth()) / 2);

    // The entry starts at 0.6 s and takes 2 s. At 0.55 s nothing has moved yet, and at 2.65 s the
    // text has arrived.
    seconds(0.55);
    EXPECT_FLOAT_EQ(text->x(), 640);
    seconds(0.1 + 2.0);
    EXPECT_FLOAT_EQ(text->x(), static_cast<float>(rest));
    EXPECT_FALSE(text->italic());
    // Hold 6 s, then 13 s before a change that a single notice never makes.
    seconds(30);
    EXPECT_FLOAT_EQ(text->x(), static_cast<float>(rest));
    EXPECT_EQ(home()->noticeIndex(), 0);
}

TEST_F(HomeScreenTest, ThreeNoticesTakeTurnsEachAfterTheLastHasLeft) {
    notices({"一", "二", "三"});
    MainData::setWStatus(0);
    openHome();
    auto text = home()->noticeText;
    ASSERT_TRUE(text);
    // Entry at 0.6 s for 2 s, hold 6 s, change after 13 s more.
    seconds(0.6 + 2 + 6 + 13 - 0.1);
    // The change is due at 0.6 + 2 + 6 + 13 = 21.6 s. This check stands at 21.5 s and the next at
    // 21.7 s.
    EXPECT_EQ(home()->noticeIndex(), 0);
    const float rest = text->x();
    seconds(0.2);
    // The index moves on first; the text is replaced only once the old one has left the stage.
    EXPECT_EQ(home()->noticeIndex(), 1);
    // The old text still goes out to the left, one point a frame.
    EXPECT_EQ(text->text(), "一");
    EXPECT_LT(text->x(), rest);
    // The way from rest until the text's right end passes the left edge, at one point a frame,
    // with two frames to spare. It also bounds the loop, so a ticker that stands still fails the
    // check instead of hanging the test.
    const int most = static_cast<int>(rest + text->boxWidth()) + 2;
    for (int i = 0; i < most && text->text() == "一"; ++i) frames(1);
    EXPECT_EQ(text->text(), "二");
    EXPECT_FLOAT_EQ(text->x(), 640);
    // The new text waits at the right edge before it comes in: still there after 1.9 s, on its way
    // by 4.1 s.
    seconds(1.9);
    EXPECT_FLOAT_EQ(text->x(), 640);
    seconds(2.2);
    EXPECT_LT(text->x(), 640);

    // And so on: 2, then back to 0.
    std::vector<std::string> shown;
    for (int i = 0; i < 2 * 60 * 40 && shown.size() < 2; ++i) {
        frames(1);
        // Records changes only. "二" is skipped while it still shows, then "三" and "一" are each
        // noted once, and the loop ends at two entries or after 4800 frames.
        if (shown.empty() ? text->text() != "二" : text->text() != shown.back()) shown.push_back(text->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"三", "一"}));
}

TEST_F(HomeScreenTest, AWideNoticeScrollsOnAndReentersFromTheRight) {
    notices({std::string(60, 'W') + "长长的公告"});
    MainData::setWStatus(0);
    openHome();
    auto text = home()->noticeText;
    ASSERT_TRUE(text);
    ASSERT_GT(text->boxWidth(), 640);
    // At rest at the left edge while it holds, then on the move.
    seconds(0.6 + 2 + 5.9);
    // A text wider than the stage rests at 0, as centring would put its start off the left edge.
    // This is 8.5 s in, just before the hold ends at 8.6 s.
    EXPECT_FLOAT_EQ(text->x(), 0);
    seconds(0.2);
    const float moving = text->x();
    EXPECT_LT(moving, 0);
    frames(10);
    EXPECT_FLOAT_EQ(text->x(), moving - 10);
    // As many frames as the text is wide take it past the left edge and round again. If it is 900
    // wide and stands at -16, it is gone after 884 frames, and the last 16 bring it from 640 to
    // about 624.
    frames(static_cast<int>(text->boxWidth()));
    EXPECT_GT(text->x(), 600);
}

TEST_F(HomeScreenTest, TheTickerGoesWithItsScreen) {
    notices({"一", "二"});
    MainData::setWStatus(0);
    openHome();
    auto text = home()->noticeText;
    closeHome();
    EXPECT_FALSE(text->parent());
    // Nothing of the old ticker runs any more.
    seconds(30);
    // The 30 s run past the 21.6 s at which a live ticker would turn to the second notice.
    EXPECT_EQ(text->text(), "一");
}

TEST_F(HomeScreenTest, TheTickerHidesForTheResultAndFadesForTheBattlePrep) {
    notices({"一"});
    logWindow(R::WINDOW_STATUS_WARREADY);
    logWindow(R::WINDOW_STATUS_FIGHTFINISH);
    MainData::setWStatus(0);
    openHome();
    auto text = home()->noticeText;
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    frames(1);
    EXPECT_FLOAT_EQ(text->alpha(), 0);
    MainData::setWStatus(R::WINDOW_STATUS_FIGHTFINISH);
    frames(1);
    // The two states use different means: battle prep sets alpha to 0, the result clears visible.
    // Going from one to the other must restore alpha even though the text stays hidden.
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    EXPECT_FALSE(text->visible());
    MainData::setWStatus(0);
    frames(1);
    EXPECT_TRUE(text->visible());
}

// Several things may hide the ticker at once (an overlay over a list with its bar, the battle prep):
// one letting go must not show it under another.
TEST_F(HomeScreenTest, TheTickerShowsOnlyOnceEveryHolderHasLetGo) {
    notices({"一"});
    logWindow(R::WINDOW_STATUS_WARREADY);
    logWindow(R::WINDOW_STATUS_MISSION);
    MainData::setWStatus(0);
    openHome();
    auto text = home()->noticeText;
    ASSERT_TRUE(text);
    // Each reading also checks that the strip behind the text has the same alpha, so the two
    // cannot drift apart unnoticed.
    const auto alpha = [&] {
        EXPECT_FLOAT_EQ(home()->quad->alpha(), text->alpha()) << "the strip follows the text";
        return text->alpha();
    };
    // Only the addresses count, as the keys of three separate holders; the values are not used.
    const char overlay = 0, bar = 0, stranger = 0;
    HomeScreen::hideTicker(&overlay);
    HomeScreen::hideTicker(&bar);
    // Hiding twice under one key is still one hold, so a single release is enough.
    HomeScreen::hideTicker(&bar);
    EXPECT_FLOAT_EQ(alpha(), 0);
    HomeScreen::showTicker(&bar);
    EXPECT_FLOAT_EQ(alpha(), 0) << "the overlay still holds it";
    HomeScreen::showTicker(&stranger);
    HomeScreen::showTicker(&bar);
    // This rules out a plain counter: three hides and three shows would bring it back to zero here
    // and show the ticker while the overlay still holds it.
    EXPECT_FLOAT_EQ(alpha(), 0);
    HomeScreen::showTicker(&overlay);
    EXPECT_FLOAT_EQ(alpha(), 1);

    // The battle prep's own hiding, and a window after it that hides the ticker as it comes in.
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 0);
    // Taken while the battle prep's own hold is in force, so the two overlap when the state
    // changes.
    HomeScreen::hideTicker(&overlay);
    MainData::setWStatus(R::WINDOW_STATUS_MISSION);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 0) << "leaving the battle prep lets go of its hold only";
    HomeScreen::showTicker(&overlay);
    EXPECT_FLOAT_EQ(alpha(), 1);
    MainData::setWStatus(0);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 1);

    // A ticker made after the hide starts hidden; a new home screen holds nothing.
    UserData::noticeDatas.reset();
    openHome();
    // There is no ticker yet, only the request for its notices, so the hold must be remembered
    // until the ticker is made.
    HomeScreen::hideTicker(&overlay);
    auto asked = testing_support::requestsFor(http(), "notice");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":0,"n1":{"id":1,"type":1,"message":"维护公告"}})"));
    frames(1);
    ASSERT_TRUE(home()->noticeText);
    EXPECT_FLOAT_EQ(home()->noticeText->alpha(), 0);
    openHome();
    ASSERT_TRUE(home()->noticeText);
    // The overlay never let go. Its hold ended with the old screen, since holds belong to a screen
    // and not to the static functions that take them.
    EXPECT_FLOAT_EQ(home()->noticeText->alpha(), 1);
    EXPECT_FALSE(home()->tickerHidden());
}

TEST_F(HomeScreenTest, PressingTheStatusBarShowsTheLevelPanelUntilTheFingerLifts) {
    UserData::userInfo.setLevel(2);
    MainData::setWStatus(0);
    openHome();
    stage().press({100, 40});
    const auto panel = home()->userInfoPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), home()->container.get());
    EXPECT_FLOAT_EQ(panel->y(), 160);
    EXPECT_LT(panel->alpha(), 1);
    // Lifted before the fade is over, far from the bar.
    stage().move({300, 700});
    // The release lands outside the bar, so the panel must close wherever the finger lifts, even
    // while it is still fading in.
    stage().release({300, 700});
    EXPECT_FALSE(home()->userInfoPanel());
    EXPECT_FALSE(panel->parent());

    // The spot beside the premium currency opens the recharge window instead (the shop's offers held).
    UserData::shopBuyInfo.emplace();
    stage().press({490, 85});
    EXPECT_FALSE(home()->userInfoPanel());
    // The state changes on the press, before the release, because with the offers held there is
    // nothing to load first.
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
    stage().release({490, 85});
}
