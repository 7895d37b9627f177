/*
 * Drives MultiSelectScroll through real taps and drags, under the settings of four kinds of
 * window. A test registers a window factory, switches the home screen's status to it, and the
 * window builds nine heroes and opens its list when it reaches the stage. The table test then
 * plays steps and compares picks, bar, bottom menu, ticker, dimmed rows and dialogs with the
 * expected end state. Locked ids, the registry and MainData are global, so they have to be set
 * before the window opens.
 */
#include "ui/screens/homescreen/MultiSelectScroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

namespace {

constexpr int kListState = R::WINDOW_STATUS_BUYHERO;
constexpr int kOtherState = R::WINDOW_STATUS_HIREHERO;

// Heroes 1..9, four to a page; a locked hero draws no tick. Cost id x 10, leadership id, exp id x 100.
std::set<int> lockedIds;

// A row whose hero is in lockedIds gets no select box, and the list then refuses to pick it: the
// cases with a locked hero expect a tap on it to change nothing. A record of another type draws
// nothing.
class PickRow : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) override {
        const auto* h = data.as<std::shared_ptr<Hero>>();
        if (!h) return;
        drawCommon(*h);
        if (!lockedIds.count((*h)->id)) drawSelectBox(recordSelects);
    }
};

const Hero& heroOf(const ListRecord& r) {
    return **r.as<std::shared_ptr<Hero>>();
}

// configure and picks must be filled before the window is added to the stage, because
// onAddedToStage reads them once while building the list. Nine heroes at four to a page give pages
// 1-4, 5-8 and 9.
class PickWindow : public BaseWindow {
public:
    std::function<void(MultiSelectScroll&)> configure;
    std::vector<int> picks;
    std::shared_ptr<MultiSelectScroll> list;

protected:
    void onAddedToStage() override {
        std::vector<std::shared_ptr<Hero>> heroes;
        for (int id = 1; id <= 9; ++id) {
            auto h = std::make_shared<Hero>();
            h->id = id;
            h->code = "SonGoku";
            h->level_type = 1 + id % 6;
            h->cost = id * 10;
            h->leadership = id;
            h->exp = id * 100;
            heroes.push_back(h);
        }
        list = std::make_shared<MultiSelectScroll>();
        list->setListItemClass<PickRow>();
        list->pageSize = 4;
        list->itemHeight = 124;
        list->itemSpace = 8;
        // Runs before open so that the settings are in place when the list first draws and decides
        // whether the bar starts open.
        if (configure) configure(*list);
        // The id text becomes the row's name. The tests tap "bg_" plus that name and turn it back
        // into a number, so it has to stay a plain integer.
        list->open("btn_infobox", ListRecord::of(heroes, [](const auto& h) { return std::to_string(h->id); }), container,
                   childrens, picks);
    }
};

// The windows that configure the list, as their own issues will.
void tavern(MultiSelectScroll& l) {
    // With dimAtCap left unset, a tap beyond the cap brings up capMessage. Heroes 1 to 6 cost
    // 10+20+30+40+50+60 = 210, and a seventh tap leaves both the count and that total as they
    // were.
    auto& s = l.settings;
    s.cap = 6;
    s.capMessage = "一次最多购买6个英雄";
    s.valueOf = [](const ListRecord& r) { return heroOf(r).cost; };
    s.bar.confirm = "tx_goumai_h";
    s.bar.totalIcon = "icon_money";
    // Emptying the selection also closes the bar, since closeWhenEmpty is not switched off here.
    // The list is captured by reference: a shared_ptr held in its own settings would keep it alive
    // for ever.
    s.onConfirm = [&l] { l.clearSelection(); };  // as after a successful purchase
}

const std::vector<int> kSavedTeam = {1, 2, 3, 4, 5, 6};
// No capMessage is set, so a seventh pick is refused silently and the dimmed rows are the only
// sign. closeWhenEmpty is off, which keeps the bar, and with it Cancel, within reach after the
// last pick is undone.
void team(MultiSelectScroll& l, int leadershipLimit) {
    auto& s = l.settings;
    s.cap = 6;
    s.dimAtCap = true;
    s.closeWhenEmpty = false;
    s.valueOf = [](const ListRecord& r) { return heroOf(r).leadership; };
    // total is the sum before the tapped hero is added. With a limit of 12 and heroes 1, 2 and 3
    // picked, hero 7 makes 6 + 7 = 13 and is refused; hero 6 would make exactly 12 and pass.
    s.veto = [leadershipLimit](const ListRecord& r, double total) -> std::optional<std::string> {
        if (total + heroOf(r).leadership > leadershipLimit) return std::string("领导力不足");
        return std::nullopt;
    };
    s.bar.confirm = "tx_shezhimiddle";
    s.bar.totalLabel = "tx_lead";
    s.bar.totalText = [leadershipLimit](double total) {
        return std::to_string(static_cast<int>(total)) + "/" + std::to_string(leadershipLimit);
    };
    // Cancel puts the saved picks back in their saved order instead of clearing them. The
    // selection is then not empty, so the bar has to be closed explicitly.
    s.onCancel = [&l] {
        l.restoreSelection(kSavedTeam);
        l.closeBar();
    };
}

// Leaving cap unset lets seven picks through. Heroes 1 and 3 to 8 carry 3400 experience, and
// totalText shows half of it, 1700; trunc drops a fraction, so a sum of 5 would read 2.
void decomposition(MultiSelectScroll& l) {
    auto& s = l.settings;
    s.valueOf = [](const ListRecord& r) { return heroOf(r).exp; };
    s.bar.confirm = "tx_resolve";
    s.bar.totalIcon = "Experience";
    s.bar.totalIconScale = 0.5f;
    s.bar.totalText = [](double total) { return std::to_string(static_cast<long long>(std::trunc(total * 0.5))); };
}

// valueOf is not set, so the total stays "0" whatever is picked. preselected decides whether the
// bar is there on arrival or waits for the first tap.
void feedPicker(MultiSelectScroll& l, bool preselected) {
    auto& s = l.settings;
    s.cap = 6;
    s.dimAtCap = true;
    s.closeWhenEmpty = false;
    s.barOpens = preselected ? MultiSelectScroll::BarOpens::AtEntry : MultiSelectScroll::BarOpens::FirstTap;
    s.bar.confirm = "tx_btnok";
}

// id matters to Tap alone; the other kinds leave it at 0.
struct Step {
    enum Kind { Tap, TurnPage, Cancel, Confirm, Leave } kind;
    int id = 0;
};
Step tap(int id) { return {Step::Tap, id}; }
const Step turn{Step::TurnPage};
const Step cancelTap{Step::Cancel};
const Step confirmTap{Step::Confirm};
const Step leave{Step::Leave};

// The table fills this struct by position, so a field added or moved here shifts the values in
// every row after it.
struct Case {
    std::string name;
    std::function<void(MultiSelectScroll&)> configure;
    std::vector<int> picksAtEntry;
    std::set<int> locked;
    std::vector<Step> steps;
    // After the steps:
    std::vector<int> picks;
    // Also settles the bottom menu and the ticker, which are expected to show exactly when this is
    // false.
    bool barOpen;
    std::vector<int> dimmed;  // rows of the page shown
    std::vector<std::string> messages;
    std::string count;  // "" when the bar is closed
    // The text as displayed, after totalText has formatted it, for example "23/40".
    std::string total;
};

class MultiSelectScrollTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        // The set outlives a single test, so it is emptied on both sides of each one.
        lockedIds.clear();
    }
    void TearDown() override {
        lockedIds.clear();
        HomeTestEnv::TearDown();
    }

    // Returns null when the current window is not a PickWindow, which callers must check. The
    // factory copies the case, so it does not depend on the caller's object after this call. Both
    // factories are registered before the status change that asks for them.
    std::shared_ptr<PickWindow> open(const Case& c) {
        lockedIds = c.locked;
        WindowRegistry::set(kListState, [c] {
            auto w = std::make_shared<PickWindow>();
            w->configure = c.configure;
            w->picks = c.picksAtEntry;
            return w;
        });
        WindowRegistry::set(kOtherState, [] { return std::make_shared<BaseWindow>(); });
        // A previous case may have ended in kListState. Passing through the home status makes the
        // later switch a real change, so a new window is built.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(kListState);
        seconds(0.6);  // the rows slide in
        return std::dynamic_pointer_cast<PickWindow>(home()->currentWindow);
    }
    // A failed ASSERT leaves only this function, and the caller goes on with the next step. After
    // each step the game runs 0.6 s so that slides and dialogs settle before anything is read.
    void run(const Step& step, MultiSelectScroll& list, std::vector<std::string>& messages) {
        switch (step.kind) {
            case Step::Tap:
                ASSERT_TRUE(stage().tapOn("bg_" + std::to_string(step.id))) << "row " << step.id;
                break;
            case Step::TurnPage:
                // A drag of 120 units to the left in six moves brings the next page. Pages wrap:
                // from the first, three turns lead through 5-8 and 9 back to 1-4, which is how one
                // case reaches row 2 again.
                stage().press({500, 400});
                for (int x = 480; x >= 380; x -= 20) stage().move({static_cast<float>(x), 400});
                stage().release({380, 400});
                break;
            case Step::Cancel:
                ASSERT_TRUE(stage().tapOn("tx_btncancel"));
                break;
            case Step::Confirm:
                ASSERT_TRUE(stage().tapOn(list.settings.bar.confirm));
                break;
            case Step::Leave:
                MainData::setWStatus(kOtherState);
                break;
        }
        seconds(0.6);
        const std::string shown = testing_support::dialogMessage(home(), "confirmationDialog");
        // The dialog is recorded once and then removed; left open, it would be counted again after
        // the next step.
        if (!shown.empty()) {
            messages.push_back(shown);
            BaseDialog::clearAll();
            frames(2);
        }
    }
    // Looks at the drawn rows only, in list order, so picks and dimming on other pages do not show
    // up here.
    static std::vector<int> dimmedRows(const MultiSelectScroll& list) {
        std::vector<int> ids;
        for (const auto& row : list.itemArr) {
            auto bg = row->getChildByName("bg_" + row->name());
            if (bg && CharacterBaseListItem::isDimmed(*bg)) ids.push_back(std::stoi(row->name()));
        }
        return ids;
    }
};

}  // namespace

// The windows' configurations through their paths in and out; the bottom menu shows exactly while the
// bar does not.
TEST_F(MultiSelectScrollTest, TheWindowsConfigurationsPickCapDimVetoAndGiveTheBottomMenuBack) {
    const auto teamOf = [](int limit) { return [limit](MultiSelectScroll& l) { team(l, limit); }; };
    const auto feed = [](bool pre) { return [pre](MultiSelectScroll& l) { feedPicker(l, pre); }; };
    // One row traced: team with limit 40 starts with 1 to 6 and turns to 5-8. Tapping 6 leaves
    // five picks and undims the page; tapping 8 makes six again, with 1+2+3+4+5+8 = 23, so the
    // unpicked rows 6 and 7 dim while 5 and 8 stay bright. A tap refused by the cap leaves a
    // closed bar closed, whereas one refused by the veto still opens it.
    const std::vector<Case> cases = {
        {"tavern: the first tap opens the bar", tavern, {}, {}, {tap(2)}, {2}, true, {}, {}, "1", "20"},
        {"tavern: a locked row is never picked", tavern, {}, {3}, {tap(3)}, {}, false, {}, {}, "", ""},
        {"tavern: the cap says so and changes nothing; rows never dim",
         tavern, {}, {}, {tap(1), tap(2), tap(3), tap(4), turn, tap(5), tap(6), tap(7)},
         {1, 2, 3, 4, 5, 6}, true, {}, {"一次最多购买6个英雄"}, "6", "210"},
        {"tavern: picks survive the page turns", tavern, {}, {}, {tap(1), turn, tap(6), turn, turn, tap(2)}, {1, 6, 2}, true,
         {}, {}, "3", "90"},
        {"tavern: undoing the last pick closes the bar", tavern, {}, {}, {tap(2), tap(2)}, {}, false, {}, {}, "", ""},
        {"tavern: cancel", tavern, {}, {}, {tap(1), tap(3), cancelTap}, {}, false, {}, {}, "", ""},
        {"tavern: a confirmed purchase", tavern, {}, {}, {tap(1), confirmTap}, {}, false, {}, {}, "", ""},
        {"tavern: leaving with picks", tavern, {}, {}, {tap(1), leave}, {}, false, {}, {}, "", ""},
        {"team: six saved, a seventh is refused without a word and without the bar; later pages dim",
         teamOf(40), kSavedTeam, {}, {turn, tap(7)}, kSavedTeam, false, {7, 8}, {}, "", ""},
        {"team: unpicking one of six undims; picking again dims the rest",
         teamOf(40), kSavedTeam, {}, {turn, tap(6), tap(8)}, {1, 2, 3, 4, 5, 8}, true, {6, 7}, {}, "6", "23/40"},
        {"team: over the leadership limit, the message; the bar is open",
         teamOf(12), {1, 2, 3}, {}, {turn, tap(7)}, {1, 2, 3}, true, {}, {"领导力不足"}, "3", "6/12"},
        {"team: the last pick undone keeps the bar", teamOf(40), {1}, {}, {tap(1)}, {}, true, {}, {}, "0", "0/40"},
        {"team: cancel goes back to the saved team", teamOf(40), kSavedTeam, {}, {tap(2), tap(1), cancelTap}, kSavedTeam,
         false, {}, {}, "", ""},
        {"decomposition: no cap, a row without a tick is skipped, the total as the window shows it",
         decomposition, {}, {2}, {tap(1), tap(2), tap(3), tap(4), turn, tap(5), tap(6), tap(7), tap(8)},
         {1, 3, 4, 5, 6, 7, 8}, true, {}, {}, "7", "1700"},
        {"feed picker: a saved pick opens the bar at entry; undoing it keeps the bar", feed(true), {2}, {}, {tap(2)}, {},
         true, {}, {}, "0", "0"},
        {"feed picker: the sixth pick dims the rest of the page",
         feed(false), {}, {}, {tap(1), tap(2), tap(3), turn, tap(5), tap(6), tap(7)}, {1, 2, 3, 5, 6, 7}, true, {8}, {},
         "6", "0"},
        {"feed picker: rows of another page come up dimmed", feed(false), {}, {},
         {tap(1), tap(2), tap(3), tap(4), turn, tap(5), tap(6), turn}, {1, 2, 3, 4, 5, 6}, true, {9}, {}, "6",
         "0"},
        {"feed picker: one undone, nothing dims", feed(true), {1, 2, 3, 4, 5, 6}, {}, {tap(4)}, {1, 2, 3, 5, 6}, true, {},
         {}, "5", "0"},
        {"feed picker: leaving with the bar open", feed(true), {1}, {}, {leave}, {}, false, {}, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holding the window here keeps it alive after a Leave step, so the later comparison with
        // the current window cannot meet a reused address.
        auto window = open(c);
        ASSERT_TRUE(window && window->list);
        auto list = window->list;
        // A ticker that would run across the bar.
        home()->noticeText = engine::TextField::create(640, 30, "公告", "Verdana", 20, 0xFFFFFF);
        // The ticker is created after the window has opened, so its starting alpha is matched to
        // the bar by hand. From then on the list has to switch it.
        home()->noticeText->setAlpha(list->barOpen() ? 0 : 1);
        std::vector<std::string> messages;
        bool left = false;
        for (const auto& step : c.steps) {
            run(step, *list, messages);
            left = left || step.kind == Step::Leave;
        }
        const auto& menu = HomeScreen::addHomeScreenBtnSprite;
        ASSERT_TRUE(menu);
        EXPECT_EQ(messages, c.messages);
        // After leaving, the list's own state no longer counts: picks and barOpen of such a case
        // are not compared, only that the window changed and that menu and ticker are back.
        if (left) {
            EXPECT_NE(home()->currentWindow, window);
            EXPECT_TRUE(menu->visible());
            EXPECT_FLOAT_EQ(home()->noticeText->alpha(), 1);
            continue;
        }
        EXPECT_EQ(list->recordSelects, c.picks);
        EXPECT_EQ(list->barOpen(), c.barOpen);
        EXPECT_EQ(menu->visible(), !c.barOpen);
        EXPECT_FLOAT_EQ(home()->noticeText->alpha(), c.barOpen ? 0 : 1) << "the ticker stays off the bar";
        EXPECT_EQ(stage().find(std::string(MultiSelectScroll::kBarName)) != nullptr, c.barOpen);
        EXPECT_EQ(dimmedRows(*list), c.dimmed);
        // Each drawn row's tick says whether it is picked.
        for (const auto& row : list->itemArr) {
            auto tick = row->getChildByName("enter");
            // Locked rows have no tick and are passed over.
            if (tick) {
                EXPECT_EQ(tick->visible(), list->isPicked(std::stoi(row->name()))) << "row " << row->name();
            }
        }
        if (c.barOpen) {
            ASSERT_TRUE(list->countText() && list->totalText());
            EXPECT_EQ(list->countText()->text(), c.count);
            EXPECT_EQ(list->totalText()->text(), c.total);
        }
    }
}

TEST_F(MultiSelectScrollTest, TheBarTakesTheBottomStripWithItsBoxesAndButtons) {
    // open reads just the settings, the entry picks and the locked ids; the remaining values only
    // fill the struct.
    Case c{"tavern", tavern, {}, {}, {}, {}, false, {}, {}, "", ""};
    auto window = open(c);
    ASSERT_TRUE(window);
    ASSERT_TRUE(stage().tapOn("bg_4"));
    seconds(0.3);
    auto bar = window->list->bar();
    ASSERT_TRUE(bar);
    // On top of the list, in the window.
    EXPECT_EQ(bar->container->parent(), window->container.get());
    // The last child is drawn over its siblings, so the bar must hold the highest index or rows
    // would cover it.
    EXPECT_EQ(window->container->getChildIndex(bar->container.get()), window->container->numChildren() - 1);
    auto strip = bar->container->getChildAt(0);
    EXPECT_EQ(strip->name(), "bg_bottomempty");
    EXPECT_FLOAT_EQ(strip->y(), 824);
    for (const char* part : {"tx_zongji", "tx_selected", "icon_money", "tx_goumai_h", "tx_btncancel"})
        EXPECT_TRUE(bar->container->getChildByName(part) || bar->getChildByName(part)) << part;
    // The loop accepts a part found by either lookup; the two buttons must be found through the
    // bar itself.
    EXPECT_TRUE(bar->getChildByName("tx_goumai_h"));
    EXPECT_TRUE(bar->getChildByName("tx_btncancel"));
    EXPECT_EQ(window->list->totalText()->text(), "40");
    screenshot("multi_select_bar.png");
}

// With isTimeDelayed set, tapOn still succeeds because the node is hit, but the row does not pick
// and the bar stays shut. The portrait's callback ignores the latch and reports the row's id, "2".
TEST_F(MultiSelectScrollTest, TapsWaitForTheLatchButThePortraitAnswersAnyway) {
    std::vector<std::string> heads;
    Case c{"tavern", [&heads](MultiSelectScroll& l) {
               tavern(l);
               l.settings.onHeadTap = [&heads](const std::string& id) { heads.push_back(id); };
           },
           {}, {}, {}, {}, false, {}, {}, "", ""};
    auto window = open(c);
    ASSERT_TRUE(window);
    MainData::isTimeDelayed = true;
    ASSERT_TRUE(stage().tapOn("bg_2"));
    ASSERT_TRUE(stage().tapOn("head2"));
    seconds(0.3);
    EXPECT_TRUE(window->list->recordSelects.empty());
    EXPECT_FALSE(window->list->barOpen());
    EXPECT_EQ(heads, std::vector<std::string>{"2"});

    // Cancel waits for the latch too.
    MainData::isTimeDelayed = false;
    ASSERT_TRUE(stage().tapOn("bg_2"));
    MainData::isTimeDelayed = true;
    ASSERT_TRUE(stage().tapOn("tx_btncancel"));
    seconds(0.3);
    EXPECT_EQ(window->list->recordSelects, std::vector<int>{2});
    // The flag is global and would block taps in later tests.
    MainData::isTimeDelayed = false;
}

// Even with no records, opening the list hides the bottom menu, and leaving the window must bring
// it back; otherwise the player would be left without a menu.
TEST_F(MultiSelectScrollTest, AnEmptyListShowsItsCueAndStillGivesTheMenuBack) {
    WindowRegistry::set(kListState, [] {
        class Empty : public BaseWindow {
        public:
            std::shared_ptr<MultiSelectScroll> list;

        protected:
            void onAddedToStage() override {
                list = std::make_shared<MultiSelectScroll>();
                list->cueStr = "buyhero_des";
                // AtEntry takes the bottom strip without a tap, which an empty list could never
                // receive on a row.
                list->settings.barOpens = MultiSelectScroll::BarOpens::AtEntry;
                list->open("btn_infobox", {}, container, childrens);
            }
        };
        return std::make_shared<Empty>();
    });
    WindowRegistry::set(kOtherState, [] { return std::make_shared<BaseWindow>(); });
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    MainData::setWStatus(kListState);
    seconds(0.5);
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());
    EXPECT_TRUE(home()->currentWindow->getChildByName("btn_infobox"));
    MainData::setWStatus(kOtherState);
    seconds(0.2);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
}
