/*
 * Tests choosing a battle team, from ticking heroes to the saved team that results. Ticks gather
 * in the list's recordSelects and only a confirm sends them, as a set_team2 request.
 * UserData::team changes when a successful answer arrives, while Cancel and Back return the ticks
 * to the saved team. Each test fills the static roster and team with roster() before open(), since
 * the list is drawn from them. The window can be entered from the hub or from the pre-battle
 * window, which decides its tabs and where a save leads.
 */
#include "ui/screens/homescreen/heroes/MyTeam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/TeamPickerTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/MyTeamScroll.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "ui/screens/homescreen/drawItem/MyTeamListItem.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

struct RosterHero {
    int id;
    // Zero is a rented hero that is used up, and a positive number is the uses left.
    int useCount = -1;  // -1 bought
    // What the hero takes up of the player's leadership limit when ticked.
    int leadership = 2;
    int quality = 1;
};

class MyTeamTest : public testing_support::TeamPickerTestEnv {
protected:
    // With a limit of 20 and heroes of 2 each, even six heroes fit, so leadership refuses nobody
    // unless a test changes the numbers.
    void SetUp() override {
        TeamPickerTestEnv::SetUp();
        MainData::isPlaying = false;
        UserData::userInfo.leadership = 20;
        UserData::userInfo.hero_max = 30;
    }

    // Replaces roster and team together. The team is given as hero ids and their order gives the
    // slots, so {1, 5} puts hero 1 in slot 0 and hero 5 in slot 1. The heroes must be in place
    // before the team is filled from them.
    static void roster(const std::vector<RosterHero>& heroes, const std::vector<int>& team = {}) {
        UserData::heroDatas.emplace();
        for (const RosterHero& s : heroes) {
            auto h = std::make_shared<Hero>();
            h->id = s.id;
            // Bought and rented heroes differ in the form of their key: hero 5 has "5" when bought
            // and "r_5" when rented.
            h->u_id = s.useCount < 0 ? std::to_string(s.id) : "r_" + std::to_string(s.id);
            h->code = "SonGoku";
            h->cname = "孙悟空";
            h->use_count = s.useCount;
            h->isBuyHero = s.useCount < 0 ? 1 : 0;
            h->leadership = s.leadership;
            h->level_type = s.quality;
            UserData::heroDatas->push_back(h);
        }
        UserData::team.clearTeam();
        for (size_t i = 0; i < team.size(); ++i) UserData::team.addMember(hero(team[i]), static_cast<int>(i));
    }

    // The team window entered from `from` (the hub unless told).
    void open(int from = R::WINDOW_STATUS_HOME) {
        enter(R::WINDOW_STATUS_MYTEAM, from);
        // Fetched again at each opening, because a test may open the window several times and the
        // list must be the one showing.
        window = std::dynamic_pointer_cast<MyTeam>(home()->currentWindow);
        ASSERT_TRUE(window);
        list = window->list;
        ASSERT_TRUE(list);
    }
    void tapRow(int id) { tap("bg_" + std::to_string(id)); }
    void confirm() { tap("tx_shezhimiddle"); }
    // Answered saves stay in this list, so tests compare its size to see whether another one went
    // out.
    std::vector<engine::HttpFakeClient::Request> saves() { return requestsFor(http(), "set_team2"); }
    void answer(const std::string& body) {
        ASSERT_FALSE(saves().empty());
        ASSERT_TRUE(http().complete(saves().back().id, body));
        seconds(0.5);
    }
    // The hero id in each team slot, with 0 for an empty slot.
    std::vector<int> slots() {
        std::vector<int> ids;
        for (const auto& h : UserData::team.getTeams()) ids.push_back(h ? h->id : 0);
        return ids;
    }
    // Empty when no message is showing.
    std::string message() { return testing_support::dialogMessage(home(), "confirmationDialog"); }
    // Takes the message away without pressing its button, so that a later check cannot read an old
    // one.
    void closeMessage() {
        if (auto d = home()->getChildByName("confirmationDialog")) home()->removeChild(d);
        frames(1);
    }
    // A drag of 120 to the left. From the last page it leads round to the first.
    void turnPage() {
        stage().press({500, 400});
        for (int x = 480; x >= 380; x -= 20) stage().move({static_cast<float>(x), 400});
        stage().release({380, 400});
        seconds(0.6);
    }

    std::shared_ptr<MyTeam> window;
    std::shared_ptr<MyTeamScroll> list;
};

}  // namespace

TEST_F(MyTeamTest, TheSavedTeamIsTheTickedHeroesInTickingOrderAfterTheAnswer) {
    roster({{1}, {2}, {3}, {4}});
    open();
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    // Hero 2 is ticked and unticked again, which leaves 1 and 3 in ticking order and a leadership
    // of 2 + 2 = 4.
    tapRow(1);
    tapRow(2);
    tapRow(3);
    tapRow(2);
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 3}));
    ASSERT_TRUE(list->countText() && list->totalText());
    EXPECT_EQ(list->countText()->text(), "2");
    EXPECT_EQ(list->totalText()->text(), "4/20");
    confirm();

    ASSERT_EQ(saves().size(), 1u);
    // The x of each entry is its place in ticking order, so hero 3 moves up to 1 once hero 2 is
    // gone.
    EXPECT_EQ(requestParams(saves()[0])["team"],
              R"([{"id":"1","code":"SonGoku","x":0,"y":0},{"id":"3","code":"SonGoku","x":1,"y":0}])");
    // The cells are set as it is sent; the team waits for the answer.
    EXPECT_EQ(hero(1)->locX(), 0);
    EXPECT_EQ(hero(3)->locX(), 1);
    EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(MainData::isTimeDelayed);

    // Only now does the team change. The hasSelect marks follow it, the bar closes and the list is
    // drawn again.
    answer(R"({"ret":0})");
    EXPECT_EQ(slots(), (std::vector<int>{1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(hero(1)->hasSelect, 1);
    EXPECT_EQ(hero(2)->hasSelect, 0);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    // The new members come first in the list drawn again.
    ASSERT_TRUE(list->dataArr);
    EXPECT_EQ((*list->dataArr)[0].id, "1");
    EXPECT_EQ((*list->dataArr)[1].id, "3");
    EXPECT_TRUE(ticked(1));
    EXPECT_TRUE(ticked(3));
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MYTEAM);
}

TEST_F(MyTeamTest, RefusedChoicesSendNothing) {
    struct Case {
        const char* name;
        std::vector<RosterHero> heroes;
        int limit;
        std::vector<int> taps;
        std::vector<int> picks;
        std::string key;
    };
    // The first case ticks and unticks the same hero, so nothing is left. The second has only
    // rented heroes, with 3 and 2 uses, while a team needs a bought one. In the third the second
    // tick would make 3 + 3 = 6 over a limit of 5, so it is refused and hero 1 alone stays ticked.
    const Case cases[] = {
        {"nothing ticked", {{1}, {2}}, 20, {1, 1}, {}, "once_need"},
        {"no bought hero", {{1, 3}, {2, 2}}, 20, {1, 2}, {1, 2}, "once_select_forever_Hero"},
        {"over the leadership limit", {{1, -1, 3}, {2, -1, 3}}, 5, {1, 2}, {1}, "many_leadership"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roster(c.heroes);
        UserData::userInfo.leadership = c.limit;
        open();
        const size_t before = saves().size();
        for (int id : c.taps) tapRow(id);
        EXPECT_EQ(list->recordSelects, c.picks);
        // The bar opened at the first tap, even a refused one.
        EXPECT_TRUE(list->barOpen());
        // The leadership limit is tested at the tap, so its message is there already. The other
        // two rules are tested at confirm.
        if (c.key == std::string("many_leadership")) {
            EXPECT_EQ(message(), LangManager::lang(c.key));
            closeMessage();
        } else {
            confirm();
            EXPECT_EQ(message(), LangManager::lang(c.key));
            closeMessage();
        }
        EXPECT_EQ(saves().size(), before);
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
}

TEST_F(MyTeamTest, TheLimitIsNotTestedAgainWhenASavedTeamIsSavedUnchanged) {
    // The saved team weighs 8 + 8 = 16 against the limit of 10 set below. It is loaded as it
    // stands, because the limit is applied only when a hero is ticked.
    roster({{1, -1, 8}, {2, -1, 8}}, {1, 2});
    UserData::userInfo.leadership = 10;
    open();
    tapRow(2);
    tapRow(2);  // ticked again: 16 over 10
    EXPECT_EQ(message(), LangManager::lang("many_leadership"));
    closeMessage();
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1}));
    // Only hero 1 is ticked now, at 8 of 10, so the save goes out.
    confirm();
    EXPECT_EQ(saves().size(), 1u);
}

TEST_F(MyTeamTest, AtSixEveryOtherRowIsDimmedOnEveryPageAndTakesNoTick) {
    std::vector<RosterHero> heroes;
    // At a leadership of 1 each, six heroes weigh 6 of 20, so what stops the seventh is the number
    // of members and not the limit.
    for (int id = 1; id <= 20; ++id) heroes.push_back({id, -1, 1});
    roster(heroes);
    open();
    // Rows below the fold are tapped where the list takes a row's tap.
    auto pick = [&](int id) {
        list->tapRow(rowOf(id), id);
        frames(1);
    };
    for (int id = 1; id <= 5; ++id) pick(id);
    EXPECT_FALSE(dimmed(7));
    // The sixth tick dims the rows that are not ticked. The ticked ones stay bright, as they can
    // still be unticked.
    pick(6);
    EXPECT_TRUE(dimmed(7));
    EXPECT_FALSE(dimmed(6));
    turnPage();
    ASSERT_TRUE(rowOf(16));
    EXPECT_TRUE(dimmed(16));
    // A dimmed row ignores the tap silently: no tick and no message.
    tapRow(16);
    EXPECT_FALSE(ticked(16));
    EXPECT_TRUE(message().empty());
    EXPECT_EQ(list->selectNum(), 6);
    turnPage();
    // Unticking one hero makes room again, so every row brightens, including the one just
    // unticked.
    tapRow(3);
    EXPECT_EQ(list->selectNum(), 5);
    EXPECT_FALSE(dimmed(7));
    EXPECT_FALSE(dimmed(3));
}

TEST_F(MyTeamTest, UsedUpRentedHeroesAreListedOnlyWhileInTheSavedTeam) {
    // Heroes 5 and 6 are both used up, but 5 is in the saved team and so is listed. Hero 7 has two
    // uses left and is listed without being a member.
    roster({{1}, {5, 0}, {6, 0}, {7, 2}}, {1, 5});
    open();
    std::vector<std::string> listed;
    for (const auto& r : *list->dataArr) listed.push_back(r.id);
    EXPECT_EQ(listed, (std::vector<std::string>{"1", "5", "7"}));
    ASSERT_TRUE(rowOf(7));
    auto* row7 = rowOf(7)->parent();
    EXPECT_TRUE(testing_support::showsText(*row7, LangManager::lang("hire_num") + "2"));
    EXPECT_TRUE(testing_support::showsText(*row7, LangManager::lang("leadership") + "2"));

    // Once saved without hero 5, the team no longer keeps it in the list, and it disappears when
    // the list is redrawn.
    tapRow(5);
    confirm();
    answer(R"({"ret":0})");
    listed.clear();
    for (const auto& r : *list->dataArr) listed.push_back(r.id);
    EXPECT_EQ(listed, (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(slots(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(MyTeamTest, CancelAndBackPutTheSavedTeamBack) {
    roster({{1}, {2}, {3}}, {1, 2});
    open();
    // One hero added and one taken out, so that Cancel has to undo both. The leadership returns to
    // 2 + 2 = 4.
    tapRow(3);
    tapRow(1);
    tap("tx_btncancel");
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));
    EXPECT_EQ(list->leadership(), 4);
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(3));

    // Back with changes pending drops them just as Cancel does, and then leaves the window without
    // a save.
    tapRow(3);
    tap("tx_back");
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(saves().empty());
}

TEST_F(MyTeamTest, WhileTheSaveIsUnderWayNothingElseGoesAndAFailureFreesTheWindow) {
    roster({{1}, {2}, {3}}, {1});
    open();
    tapRow(2);
    confirm();
    // From the first confirm until the answer, a second confirm, Cancel and row taps must all be
    // without effect, or the ticks would no longer match the team being saved.
    confirm();
    tap("tx_btncancel");
    tapRow(3);
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_TRUE(list->barOpen());
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));

    // Any ret other than 0 here stands for a failure: the saved team keeps its slots and the
    // player's choice is not lost.
    answer(R"({"ret":110,"msg":"error_para"})");
    // The request layer's warning frees the latch (the loopback tests see it); here nothing listens.
    MainData::isTimeDelayed = false;
    // Nothing saved, the ticks and the bar kept; the player can try again.
    EXPECT_EQ(slots(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(list->barOpen());
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));
    confirm();
    EXPECT_EQ(saves().size(), 2u);
    answer(R"({"ret":0})");
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0, 0, 0, 0}));
}

TEST_F(MyTeamTest, AnAnswerAfterTheWindowHasGoneStillSetsTheTeam) {
    roster({{1}, {2}}, {1});
    open();
    tapRow(2);
    confirm();
    tap("tx_back");  // Cancel is ignored while the save is under way; Back leaves
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    // The team is set from the answer even though the hub is showing by now, and the flag is freed
    // as well.
    answer(R"({"ret":0})");
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(MyTeamTest, FromThePreBattleWindowItHasNoTabsAndReturnsThere) {
    // A bare window stands in for the pre-battle window, whose loading is not under test here.
    WindowRegistry::set(R::WINDOW_STATUS_WARREADY, [] {
        return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_WARREADY, "WarReady");
    });
    // Entered from the pre-battle window, a successful save returns there by itself. Entered from
    // the hub, the team window stays open after a save.
    roster({{1}, {2}}, {1});
    open(R::WINDOW_STATUS_WARREADY);
    EXPECT_TRUE(window->fromWarReady);
    // The tabs to the other camp windows are left out, so the player cannot stray from the battle
    // preparation. The window's own tab remains.
    EXPECT_FALSE(stage().find("tx_suipian"));
    EXPECT_FALSE(stage().find("tx_fenjie"));
    EXPECT_TRUE(stage().find("tx_wodetuandui"));
    tapRow(2);
    confirm();
    answer(R"({"ret":0})");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0, 0, 0, 0}));

    open(R::WINDOW_STATUS_WARREADY);
    tap("tx_back");
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
}

TEST_F(MyTeamTest, TheTabsLeadToTheOtherCampWindows) {
    roster({{1}});
    open();
    tap("tx_fenjie");
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROHOMESELL);
    // The first tab has left the team window, so it is opened again for the second.
    open();
    tap("tx_suipian");
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SYNTHETISEFRAGMENT);
}

TEST_F(MyTeamTest, AnEmptyRosterShowsTheBackButtonOnly) {
    // The roster is absent here, not merely empty. The window must still open and offer a way out,
    // with neither list data nor cue text.
    UserData::heroDatas.reset();
    UserData::team.clearTeam();
    open();
    EXPECT_TRUE(stage().find("tx_back"));
    EXPECT_FALSE(list->dataArr);
    EXPECT_FALSE(list->dec);
}

// The tutorial's confirm step taps within (348, 884, 130 x 50): the window's confirm button covers it.
TEST_F(MyTeamTest, TheConfirmButtonCoversTheTutorialsTapRectangle) {
    roster({{1}, {2}});
    open();
    // A tick opens the bar, and the confirm button stands on it.
    tapRow(2);
    auto button = stage().find("tx_shezhimiddle");
    ASSERT_TRUE(button);
    // Bounds are taken in stage coordinates, as the tutorial's rectangle is. The button must cover
    // 348 to 478 across and 884 to 934 down.
    const auto b = button->getBounds(nullptr);
    EXPECT_LE(b.x, 348);
    EXPECT_LE(b.y, 884);
    EXPECT_GE(b.x + b.width, 348 + 130);
    EXPECT_GE(b.y + b.height, 884 + 50);
    // The first two rows stand where the tutorial's hero step masks.
    const auto first = rowOf(1)->getBounds(nullptr);
    EXPECT_EQ(first.x, 34);
    EXPECT_EQ(first.y, 235);
    // The second row starts at 374, one row of 124 and a gap of 15 below the first.
    EXPECT_EQ(rowOf(2)->getBounds(nullptr).y, 235 + 124 + 15);
    screenshot("hero_team_bar.png");
}

TEST_F(MyTeamTest, APortraitOpensTheHeroCard) {
    roster({{1}, {2}});
    open();
    ASSERT_TRUE(window);
    // The portrait is a touch area of its own beside the row's, so this tap opens the card for
    // hero 2 and records its id.
    tap("head2");
    frames(3);
    auto card = std::dynamic_pointer_cast<ShowHeroInfo>(home()->getChildByName(std::string(ShowHeroInfo::kName)));
    ASSERT_TRUE(card);
    EXPECT_EQ(UserData::currentSelect_HeroId, 2);
}
