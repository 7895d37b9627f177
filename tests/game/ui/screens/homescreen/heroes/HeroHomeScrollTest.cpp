/*
 * Tests the hero list in which heroes are ticked and decomposed into exp for the warehouse pool. A
 * test builds a roster, opens the window through the home state, ticks rows, confirms the dialog
 * and answers the "explode" request by hand, so the state before and after the answer can be
 * checked apart. Roster, team, society and warehouse are shared static data, which the list reads
 * and a successful answer changes. roster must run before open, and open before any helper that
 * uses the list.
 */
#include "ui/screens/homescreen/heroes/HeroHomeScroll.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/heroes/HeroHomeSell.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/HeroListItem.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// What ties a hero up. Only Free heroes can be ticked; UsedUp ones are not even listed.
enum class Held { Free, Team, Rented, UsedUp, Equipped, Society };

// Short form of a hero for roster; with the defaults, {1} is a free hero without exp.
struct RosterHero {
    int id;
    Held held = Held::Free;
    int exp = 0;
};

class HeroHomeScrollTest : public testing_support::HomeTestEnv {
protected:
    // The numbers here come back in the checks: 30 places for the volume text, a factor of 0.5 for
    // the preview and 250 exp already in the pool. The warehouse is marked as loaded, so it need
    // not be requested.
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        UserData::userInfo.hero_max = 30;
        auto settings = std::make_shared<SystemDataModel>();
        settings->hero_exp_explode = 0.5;
        SystemData::systemDataModel = settings;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::userWarehouseDatas->exp = 250;
        PrisonerData::isLoaderUserWarehouse = true;
    }

    // Replaces the heroes, the team and the society challenge together, so nothing that held a
    // hero in an earlier roster can block one in the new roster.
    static void roster(const std::vector<RosterHero>& heroes) {
        UserData::heroDatas.emplace();
        UserData::team.clearTeam();
        SocietyData::societyChallenge = std::make_shared<ChallengModel>();
        int slot = 0;
        for (const RosterHero& s : heroes) {
            auto h = std::make_shared<Hero>();
            h->id = s.id;
            h->code = "SonGoku";
            h->cname = "孙悟空";
            h->exp = s.exp;
            const bool rented = s.held == Held::Rented || s.held == Held::UsedUp;
            // 2 is rented with uses left, 0 rented and used up, -1 owned.
            h->use_count = s.held == Held::Rented ? 2 : s.held == Held::UsedUp ? 0 : -1;
            // Rented heroes get a prefixed u_id, so hero 2 is "r_2" when rented and "2" when
            // owned.
            h->u_id = rented ? "r_" + std::to_string(s.id) : std::to_string(s.id);
            h->isBuyHero = rented ? 0 : 1;
            // The slot moves on only for team members, which keeps the team without gaps.
            if (s.held == Held::Team) UserData::team.addMember(h, slot++);
            if (s.held == Held::Equipped) {
                // One piece in the first slot is enough to make the hero count as equipped.
                h->equipArr[0] = std::make_shared<EquipModel>();
                h->equipArr[0]->code = "Eyebrow";
            }
            if (s.held == Held::Society) {
                // A separate object with just the same u_id, so the list has to find society
                // heroes by u_id and not by pointer. emplace starts a new team array each time, so
                // a roster can hold one such hero at most.
                auto piece = std::make_shared<Hero>();
                piece->u_id = h->u_id;
                SocietyData::societyChallenge->teamArr.emplace().push_back(piece);
            }
            UserData::heroDatas->push_back(h);
        }
    }

    void open() {
        // Going through the home state first makes a repeated open build a new window. The wait
        // lets the rows come in before window and list are fetched.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(R::WINDOW_STATUS_HEROHOMESELL);
        seconds(0.7);
        window = std::dynamic_pointer_cast<HeroHomeSell>(home()->currentWindow);
        ASSERT_TRUE(window);
        list = window->list;
        ASSERT_TRUE(list);
    }
    // The row's background, or null when no such row is on the stage, which is how tests check
    // that a hero is gone.
    std::shared_ptr<engine::DisplayObject> rowOf(int id) { return stage().find("bg_" + std::to_string(id)); }
    // Toggles the tick through the list's own handler, without a finger, so the row's place on the
    // screen does not matter.
    void pick(int id) {
        ASSERT_TRUE(rowOf(id)) << id;
        list->tapRow(rowOf(id), id);
        frames(1);
    }
    void decompose() {
        ASSERT_TRUE(stage().tapOn("tx_resolve"));
        frames(2);
        auto dialog = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName("selectDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"), LangManager::lang("is_asunder_hero"));
        // The callback is copied before the dialog closes and run afterwards, so it does not
        // depend on what closing does to the dialog.
        auto ok = dialog->doOk;
        dialog->close();
        if (ok) ok();
        frames(2);
    }
    std::vector<engine::HttpFakeClient::Request> explodes() { return requestsFor(http(), "explode"); }
    // Answers the latest request, then waits for the list to be rebuilt; rows found before this
    // call may be stale.
    void answer(const std::string& body) {
        ASSERT_FALSE(explodes().empty());
        ASSERT_TRUE(http().complete(explodes().back().id, body));
        seconds(0.6);
    }
    std::vector<int> rosterIds() {
        std::vector<int> ids;
        for (const auto& h : *UserData::heroDatas) ids.push_back(h->id);
        return ids;
    }
    // A drag from x 500 to 380 in steps of 20, so the list sees a real swipe of 120 to the left,
    // and then time to settle.
    void turnPage() {
        stage().press({500, 400});
        for (int x = 480; x >= 380; x -= 20) stage().move({static_cast<float>(x), 400});
        stage().release({380, 400});
        seconds(0.6);
    }

    // Filled anew by each open; what an earlier window left here is replaced.
    std::shared_ptr<HeroHomeSell> window;
    std::shared_ptr<HeroHomeScroll> list;
};

}  // namespace

TEST_F(HeroHomeScrollTest, ThePreviewIsTheScaledSumAndThePoolTakesTheServersExp) {
    roster({{1, Held::Free, 100}, {2, Held::Free, 150}, {3, Held::Free, 7}});
    open();
    ASSERT_TRUE(stage().tapOn("bg_1"));
    frames(1);
    EXPECT_TRUE(list->barOpen());
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());
    pick(2);
    ASSERT_TRUE(list->totalText() && list->countText());
    // 100 and 150 make 250, and half of that is 125.
    EXPECT_EQ(list->totalText()->text(), "125");
    EXPECT_EQ(list->countText()->text(), "2");
    screenshot("hero_decompose_bar.png");
    pick(3);  // 257 x 0.5 = 128.5, cut toward zero
    EXPECT_EQ(list->totalText()->text(), "128");
    // A second pick takes the tick off again, so only heroes 1 and 2 go into the request.
    pick(3);
    decompose();

    ASSERT_EQ(explodes().size(), 1u);
    EXPECT_EQ(requestParams(explodes()[0])["hero"], "1,2");
    // Stands for the whole time of the request and is checked to be down again after the answer.
    EXPECT_TRUE(MainData::isTimeDelayed);
    pick(3);  // ticks wait while the request is under way
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));

    // The server gives 90 where the preview said 125, so the pool's 250 + 90 = 340 proves which of
    // the two is used. The exp comes as a string and must still be read as a number.
    answer(R"({"ret":0,"exp":"90"})");
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 340);
    EXPECT_EQ(rosterIds(), (std::vector<int>{3}));
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(list->recordSelects.empty());
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(rowOf(1));
    EXPECT_TRUE(rowOf(3));
    ASSERT_TRUE(list->labVolume);
    // One hero is left of the 30 places.
    EXPECT_NE(list->labVolume->text().find("1/30"), std::string::npos);
}

TEST_F(HeroHomeScrollTest, RowsSayWhyAHeroMayNotBeDecomposedAndTakeNoTick) {
    // One hero for each way of being held, so that each row can show only its own reason.
    roster({{1, Held::Team}, {2, Held::Rented}, {3, Held::Equipped}, {4, Held::Society}, {5, Held::Free, 30},
            {6, Held::UsedUp}});
    open();
    struct Row {
        int id;
        std::string text;
        bool tick;
    };
    const Row rows[] = {
        {1, LangManager::lang("teamset"), false},        {2, LangManager::lang("hird_text"), false},
        {3, LangManager::lang("have_equip"), false},     {4, LangManager::lang("society_is_hold"), false},
        {5, LangManager::lang("exp") + "30", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto bg = rowOf(r.id);
        ASSERT_TRUE(bg);
        EXPECT_TRUE(testing_support::showsText(*bg->parent(), r.text));
        // A row that cannot be picked has no tick child at all, not just a hidden one.
        EXPECT_EQ(bg->parent()->getChildByName(R::ITEM_BTNNAME) != nullptr, r.tick);
        // Tapped even where there is no tick; the check after the loop shows that only hero 5 was
        // taken.
        list->tapRow(bg, r.id);
        frames(1);
    }
    EXPECT_EQ(list->recordSelects, (std::vector<int>{5}));
    EXPECT_TRUE(testing_support::showsText(*rowOf(2)->parent(), LangManager::lang("hire_num") + "2"));
    EXPECT_FALSE(rowOf(6));  // used up: not listed
    // Unticking the last closes the bar at once.
    pick(5);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
}

TEST_F(HeroHomeScrollTest, CancelClearsTicksOnEveryPage) {
    std::vector<RosterHero> heroes;
    // Seventeen heroes make two pages, while fifteen fit on one.
    for (int id = 1; id <= 17; ++id) heroes.push_back({id, Held::Free, 10});
    roster(heroes);
    open();
    pick(1);
    turnPage();
    // The ticks are kept by id across pages, in the order they were made.
    pick(16);
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 16}));
    ASSERT_TRUE(stage().tapOn("tx_btncancel"));
    frames(2);
    EXPECT_TRUE(list->recordSelects.empty());
    EXPECT_FALSE(list->barOpen());
    turnPage();
    // Hero 1 was ticked on the first page and cancelled from the second, so its tick must be
    // hidden though its page was not in front.
    auto tick = rowOf(1)->parent()->getChildByName(R::ITEM_BTNNAME);
    ASSERT_TRUE(tick);
    EXPECT_FALSE(tick->visible());
}

TEST_F(HeroHomeScrollTest, DecomposingAllOfTheLastPageLeavesTheListOnTheNewLastPage) {
    std::vector<RosterHero> heroes;
    for (int id = 1; id <= 17; ++id) heroes.push_back({id, Held::Free, 10});
    roster(heroes);
    open();
    turnPage();
    EXPECT_EQ(list->currentPage, 1);
    pick(16);
    pick(17);
    decompose();
    // Checked before the answer: the page to come back to is already one that will still exist.
    EXPECT_EQ(HeroHomeScroll::keepCurrentPanel_sell, 0);
    answer(R"({"ret":0,"exp":10})");
    // The last page lost both its heroes, so index 1 is gone and the list stands on index 0.
    EXPECT_EQ(list->currentPage, 0);
    EXPECT_EQ(list->pageCount, 1);
    EXPECT_TRUE(rowOf(1));
    // The page is kept for the next visit.
    turnPage();
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(3);
    EXPECT_EQ(HeroHomeScroll::keepCurrentPanel_sell, 0);
}

TEST_F(HeroHomeScrollTest, TheListReopensOnThePageItWasLeftAt) {
    std::vector<RosterHero> heroes;
    for (int id = 1; id <= 17; ++id) heroes.push_back({id, Held::Free, 10});
    roster(heroes);
    open();
    turnPage();
    // Leaving for the home state is what stores the page; some frames must pass for the window to
    // go.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(3);
    EXPECT_EQ(HeroHomeScroll::keepCurrentPanel_sell, 1);
    open();
    EXPECT_EQ(list->currentPage, 1);
    EXPECT_TRUE(rowOf(16));
}

TEST_F(HeroHomeScrollTest, ARefusalRemovesNoHeroAndKeepsTheTicks) {
    roster({{1, Held::Free, 100}, {2, Held::Free, 100}});
    open();
    pick(1);
    decompose();
    // With a ret other than 0 the list must change nothing: both heroes stay, the pool keeps its
    // 250 and the tick remains for another try.
    answer(R"({"ret":110,"msg":"hero_not_explode"})");
    MainData::isTimeDelayed = false;  // the request layer's warning (the loopback tests see it)
    EXPECT_EQ(rosterIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 250);
    EXPECT_TRUE(list->barOpen());
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1}));
}

TEST_F(HeroHomeScrollTest, WithNothingListedOnlyTheCueShows) {
    // An empty roster and one with only a used-up hero must look the same, as neither gives a row.
    for (const auto& heroes : {std::vector<RosterHero>{}, std::vector<RosterHero>{{1, Held::UsedUp}}}) {
        SCOPED_TRACE(heroes.size());
        roster(heroes);
        open();
        EXPECT_FALSE(rowOf(1));
        ASSERT_TRUE(list->dec);
        EXPECT_EQ(list->dec->text(), LangManager::lang("sallhero_des"));
    }
}
