// The captive camp: its rows with the pooled experience always among them, the picks by tap and by
// a long press on the page, cancel, the sale with its "ids" and what it changes, and the rows as
// the read-only camp and the feed picker draw them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseListModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/shop/PrisonersCamp.h"
#include "ui/screens/homescreen/shop/PrisonersCampScroll.h"
#include "ui/screens/homescreen/shop/SaleCaptive.h"
#include "ui/screens/homescreen/drawItem/PrisonerListItem.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;
using testing_support::tableRow;
using Row = PrisonersCampScroll::Row;

// Builds a row with the same factory the camp's data uses. exp and sale may be left out where a
// test looks at code and count alone.
Row row(int id, const char* code, int count, int exp = 0, int sale = 0) {
    return PrisonerData::createUserWarehouse(id, code, count, exp, sale);
}

// Rows are found in two places: idOf() and idsOf() search the whole warehouse list, while tap()
// and ticked() search the rows drawn on the page. A row can be in the first and missing from the
// second.
class SaleCaptiveTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // The table writes its codes with a capital and the warehouse answer without, so
        // "sapodilla" has to find the price of "Sapodilla". The three prices differ, which makes
        // the sorted order certain.
        testing_support::installMonsterTable({tableRow({{"code", "Sapodilla"}, {"exp", "1500"}, {"sale", "6000"}}),
                                              tableRow({{"code", "Peento1"}, {"exp", "500"}, {"sale", "2000"}}),
                                              tableRow({{"code", "Phoenix2"}, {"exp", "900"}, {"sale", "3000"}})});
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        // At this rate 7 points are worth 3.5 gold, which is cut to 3. The odd number is there to
        // show the rounding.
        SystemData::systemDataModel->exp_to_gold = 0.5;
        UserData::userInfo.prisoner_max = 50;
        UserData::userInfo.setGold(1000);
        PrisonersCampScroll::keepPrevY = 0;
        PrisonersCampScroll::keepCurrentPanel = 0;
    }
    // The camp opened and its warehouse answered with these counts.
    std::shared_ptr<SaleCaptive> open(const std::string& item) {
        // Clearing the flag makes the camp ask for its warehouse again, so a second open() in one
        // test can bring other counts.
        PrisonerData::isLoaderUserWarehouse = false;
        MainData::setWStatus(R::WINDOW_STATUS_SALECAPTIVE);
        openHome();
        const auto asked = requestsFor(http(), "user_warehouse");
        // The newest request may be one that was answered before, so it is completed only while it
        // is open. item is pasted in as a JSON object, not as a quoted text.
        if (!asked.empty() && asked.back().open) {
            EXPECT_TRUE(http().complete(asked.back().id, R"({"ret":0,"item":)" + item + "}"));
        }
        seconds(0.5);
        return std::dynamic_pointer_cast<SaleCaptive>(home()->currentWindow);
    }
    std::shared_ptr<PrisonersCampScroll> list() {
        auto w = std::dynamic_pointer_cast<SaleCaptive>(home()->currentWindow);
        return w ? w->list : nullptr;
    }
    // The id of the first row of that code on the page.
    int idOf(const char* code) {
        for (const auto& r : PrisonerData::userWarehouseDataList)
            if (r->code == code) return r->id;
        return -1;
    }
    // Captives of one kind do not share a row: a count of 2 gives two rows with an id each,
    // returned here in list order.
    std::vector<int> idsOf(const char* code) {
        std::vector<int> ids;
        for (const auto& r : PrisonerData::userWarehouseDataList)
            if (r->code == code) ids.push_back(r->id);
        return ids;
    }
    // Taps the background of the row drawn on the page now.
    void tap(int id) {
        // If the row is not drawn, bg stays null and the helper stops before tapping. That ASSERT
        // ends the helper only, so the test goes on with its own checks.
        std::shared_ptr<engine::DisplayObject> bg;
        for (const auto& r : list()->itemArr)
            if (r->name() == std::to_string(id)) bg = r->getChildByName("bg_" + std::to_string(id));
        ASSERT_TRUE(bg) << id;
        stage().tap(testing_support::TestStage::centreOf(*bg));
        frames(1);
    }
    // A row that is not on the page also gives false, so a false answer means "not picked" only
    // for a row known to be drawn.
    bool ticked(int id) {
        for (const auto& r : list()->itemArr)
            if (r->name() == std::to_string(id)) return r->getChildByName(R::ITEM_BTNNAME)->visible();
        return false;
    }
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
        return d && !d->isClosed() ? d : nullptr;
    }
    bool bottomMenu() { return HomeScreen::addHomeScreenBtnSprite->visible(); }
};

// Six captives and the experience make seven rows.
constexpr const char* kWarehouse = R"({"exp":7,"sapodilla":1,"peento1":2,"phoenix2":3})";
// Few enough rows to stand on the screen at once.
constexpr const char* kSmall = R"({"exp":7,"sapodilla":1,"phoenix2":2})";

}  // namespace

TEST_F(SaleCaptiveTest, TheExperienceRowIsAlwaysThereAndTheVolumeCountsIt) {
    // Even with no points and no captives the experience keeps its row, so the volume reads 1/50
    // and its price 0.
    auto window = open(R"({"exp":0})");
    ASSERT_TRUE(window && window->list && window->list->isBuilt);
    ASSERT_EQ(PrisonerData::userWarehouseDataList.size(), 1u);
    EXPECT_EQ(PrisonerData::userWarehouseDataList[0]->code, "exp");
    EXPECT_TRUE(testing_support::showsText(*window->container, LangManager::lang("volume") + " 1/50"));
    EXPECT_TRUE(testing_support::showsText(*window->container, LangManager::lang("price") + "0" + LangManager::lang("gold")));

    // Dearest first; the experience (7 points at 0.5 gold) sells for 3.
    open(kWarehouse);
    std::vector<std::string> codes;
    for (const auto& r : PrisonerData::userWarehouseDataList) codes.push_back(r->code);
    // The prices run 6000, three times 3000, twice 2000 and then 3, so the experience comes last.
    // The codes are the answer's lower-case ones.
    EXPECT_EQ(codes, (std::vector<std::string>{"sapodilla", "phoenix2", "phoenix2", "phoenix2", "peento1", "peento1", "exp"}));
    EXPECT_EQ(PrisonerListItem::price(*PrisonerData::userWarehouseDataList.back()), 3);
    EXPECT_EQ(PrisonerListItem::price(*PrisonerData::userWarehouseDataList.front()), 6000);
    EXPECT_TRUE(testing_support::showsText(*home()->currentWindow->container, LangManager::lang("volume") + " 7/50"));
}

TEST_F(SaleCaptiveTest, TheIdsGroupTheRowsByKindInTheOrderOfTheirFirstPick) {
    struct Case {
        std::vector<Row> rows;
        const char* ids;
    };
    // A kind keeps the place of its first pick and later picks add to it: phoenix2 picked first,
    // third and fifth gives "phoenix2:3" in front. For the experience the number is its points,
    // not its rows, so one row of 350 gives "exp:350". Zero points are still written, and no picks
    // give an empty text.
    const Case cases[] = {
        {{row(2, "peento1", 1), row(3, "peento1", 1), row(1, "exp", 350), row(4, "sapodilla", 1)},
         "peento1:2,exp:350,sapodilla:1"},
        {{row(5, "phoenix2", 1), row(2, "peento1", 1), row(6, "phoenix2", 1), row(1, "exp", 10), row(7, "phoenix2", 1)},
         "phoenix2:3,peento1:1,exp:10"},
        {{row(1, "exp", 350)}, "exp:350"},
        {{row(1, "exp", 0)}, "exp:0"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PrisonersCampScroll::saleIds(c.rows), c.ids);
}

TEST_F(SaleCaptiveTest, TapsFlipRowsAndTheBarComesAndGoesWithThePicks) {
    open(kSmall);
    auto l = list();
    ASSERT_TRUE(l);
    EXPECT_TRUE(bottomMenu());
    const int sapodilla = idOf("sapodilla");
    const int exp = idOf("exp");
    tap(sapodilla);
    EXPECT_TRUE(ticked(sapodilla));
    ASSERT_TRUE(l->barOpen());
    EXPECT_FALSE(bottomMenu());
    EXPECT_EQ(l->countText()->text(), "1");
    EXPECT_EQ(l->totalText()->text(), "6000");
    tap(exp);
    // The total is carried along with each tap: 6000 + 3 = 6003, and taking the sapodilla out
    // again leaves 3.
    EXPECT_EQ(l->totalText()->text(), "6003");
    EXPECT_EQ(l->gold, 6003);
    tap(sapodilla);
    EXPECT_FALSE(ticked(sapodilla));
    EXPECT_EQ(l->totalText()->text(), "3");
    // Taking out the last pick closes the bar, and only then does the bottom menu return, as the
    // two do not show together.
    tap(exp);
    EXPECT_FALSE(l->barOpen());
    EXPECT_TRUE(bottomMenu());
    // A fresh bar starts from the row's price.
    tap(exp);
    ASSERT_TRUE(l->barOpen());
    EXPECT_EQ(l->totalText()->text(), "3");
    // Cancel: no picks, no ticks, the bottom menu back.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BTN_CANCEL)));
    frames(1);
    EXPECT_FALSE(l->barOpen());
    EXPECT_TRUE(l->recordSelects.empty());
    EXPECT_FALSE(ticked(exp));
    EXPECT_TRUE(bottomMenu());
    // The running total has to be cleared along with the picks, otherwise the next bar would start
    // from the old 3.
    EXPECT_EQ(l->gold, 0);
}

TEST_F(SaleCaptiveTest, ALongPressPicksThePageAndItsReleasePicksNothingMore) {
    open(kWarehouse);
    auto l = list();
    const int first = idOf("sapodilla");
    tap(first);
    // Held 400 ms on an unpicked row.
    const int held = idOf("phoenix2");
    const std::string target = "bg_" + std::to_string(held);
    ASSERT_TRUE(stage().pressOn(target));
    // The wait is split round the 400 ms mark: after 300 ms the earlier tap is still the only
    // pick, and at 450 ms the long press has fired.
    seconds(0.3);
    EXPECT_EQ(l->selectNum(), 1);
    seconds(0.15);
    EXPECT_TRUE(l->isLoginPress);
    // The release comes on the same row and would normally count as a tap. It must be swallowed
    // here, or it would take the held row out again.
    ASSERT_TRUE(stage().releaseOn(target));
    frames(1);
    const int onPage = static_cast<int>(l->itemArr.size());
    // The press picks the rows drawn on the page. The count equals theirs exactly, so the
    // sapodilla tapped before was not added a second time.
    EXPECT_EQ(l->selectNum(), onPage);
    EXPECT_EQ(l->recordSelects.front(), first) << "picked before, picked once";
    EXPECT_TRUE(ticked(held));
    // gold is kept as a running total and goldCount() works it out afresh from the picks, so the
    // two must agree after many rows were added at once.
    EXPECT_EQ(l->gold, l->goldCount());
    EXPECT_EQ(l->totalText()->text(), std::to_string(l->goldCount()));

    // On a picked row the press does nothing.
    ASSERT_TRUE(stage().pressOn(target));
    // No long press is started on a picked row, so even after half a second the release still
    // counts as a plain tap and unticks it.
    EXPECT_FALSE(l->longPressPending());
    seconds(0.5);
    ASSERT_TRUE(stage().releaseOn(target));
    frames(1);
    EXPECT_FALSE(ticked(held)) << "an ordinary tap";

    // A sideways move cancels the press.
    l->clearSelection();
    // The selection was cleared just before, because a press on a picked row would start no long
    // press and there would be nothing to cancel.
    ASSERT_TRUE(stage().pressOn(target));
    EXPECT_TRUE(l->longPressPending());
    const auto at = testing_support::TestStage::centreOf(*stage().find(target));
    stage().move({at.x + 3, at.y});
    EXPECT_FALSE(l->longPressPending());
    // Longer than the 400 ms, so a press that was not really cancelled would have picked the page
    // by now.
    seconds(0.5);
    EXPECT_EQ(l->selectNum(), 0);
    stage().release({at.x + 3, at.y});
}

TEST_F(SaleCaptiveTest, ASaleSendsTheGroupsAndTakesTheSoldRowsAway) {
    open(kSmall);
    auto l = list();
    const auto phoenix = idsOf("phoenix2");
    // The experience is picked between the two phoenix rows, so the ids sent later show that a
    // kind is grouped even when its picks are apart. The total is 3000 + 3 + 3000 = 6003.
    tap(phoenix[0]);
    tap(idOf("exp"));
    tap(phoenix[1]);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_COMMON_SALE)));
    frames(1);
    EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"), "本次出售可获得6003金币\n确定出售吗？");
    auto d = dialog("selectDialog");
    // The handler is copied because it is run twice: once after the dialog closes, and again while
    // the sale is under way, where the latch has to stop it.
    auto yes = d->doOk;
    d->close();
    yes();
    frames(1);
    EXPECT_TRUE(MainData::isTimeDelayed);
    const auto sales = requestsFor(http(), "sale_prisoner");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(requestParams(sales[0])["ids"], "phoenix2:2,exp:7");
    // While it is under way, taps, long presses, cancel and a second yes do nothing.
    tap(idOf("sapodilla"));
    EXPECT_EQ(l->selectNum(), 3);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BTN_CANCEL)));
    frames(1);
    EXPECT_EQ(l->selectNum(), 3);
    yes();
    EXPECT_EQ(requestsFor(http(), "sale_prisoner").size(), 1u);

    // The answer's gold of 1 differs from the 6003 on purpose, so the balance below shows which of
    // the two was credited.
    ASSERT_TRUE(http().complete(sales[0].id, R"({"ret":0,"gold":1})"));
    frames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::userInfo.gold(), 1000 + 6003) << "the total the client worked out";
    EXPECT_EQ(UserData::userWarehouseDatas->phoenix2, 0);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 0);
    EXPECT_TRUE(idsOf("phoenix2").empty());
    // Four rows less the two phoenix leave the sapodilla and the experience. The experience was
    // sold too, but its row stays with a count of 0.
    EXPECT_EQ(PrisonerData::userWarehouseDataList.size(), 2u);
    const auto expRow = PrisonerData::userWarehouseDataList.back();
    EXPECT_EQ(expRow->code, "exp");
    EXPECT_EQ(expRow->count, 0);
    EXPECT_EQ(Misc::prisonerMax(), 2);
    EXPECT_TRUE(testing_support::showsText(*home()->currentWindow->container, LangManager::lang("volume") + " 2/50"));
    EXPECT_TRUE(testing_support::showsText(*home()->currentWindow->container, LangManager::lang("gain_gold") + "6003"));
    EXPECT_FALSE(l->barOpen());
    EXPECT_TRUE(l->recordSelects.empty());
    EXPECT_TRUE(bottomMenu());

    // A refused sale keeps the picks and the bar (once the hint has gone).
    seconds(2);
    tap(idOf("sapodilla"));
    ASSERT_EQ(l->selectNum(), 1);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_COMMON_SALE)));
    frames(1);
    d = dialog("selectDialog");
    yes = d->doOk;
    d->close();
    yes();
    frames(1);
    // (The root's warning handler, which frees the latch, is not wired here.)
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":110,"msg":"prisoner_not_enough"})"));
    frames(2);
    // After the refusal nothing is taken away: the pick, the bar and the stock stay, and the gold
    // is still the 7003 of the first sale.
    EXPECT_EQ(l->selectNum(), 1);
    EXPECT_TRUE(l->barOpen());
    EXPECT_EQ(UserData::userWarehouseDatas->sapodilla, 1);
    EXPECT_EQ(UserData::userInfo.gold(), 7003);
}

TEST_F(SaleCaptiveTest, TheBackButtonReturnsToThePreBattleWindowWhenItCameFromThere) {
    // The pre-battle window finds the shop list and the item table it loads at hand, so that no
    // request of it waits behind the windows shown after it.
    UserData::shopBuyInfo.emplace();
    UserData::baseVit.emplace();
    // open() replaces this status with the camp's own, so it becomes the window the camp was
    // entered from, and the back button has to return to it.
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    open(kWarehouse);
    ASSERT_TRUE(stage().tapOn("tx_back"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
    // The same way in from the home window must lead back there, which shows that the pre-battle
    // window was not kept from the first visit.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    open(kWarehouse);
    ASSERT_TRUE(stage().tapOn("tx_back"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    open(kWarehouse);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_TX_JINHUAWU)));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_VITMATERIAL);
}

TEST_F(SaleCaptiveTest, RowsAsEachListDrawsThem) {
    // One record serves every case: its row has id 4, so whether it is picked depends on whether 4
    // is among the case's picks.
    const auto record = ListRecord{"4", std::any(row(4, "peento1", 1, 500, 2000))};
    struct Case {
        int state;
        std::vector<int> picks;
        bool box, gold, dimmed;
    };
    // The read-only camp draws neither tick box nor price, the sale draws both, and the feed
    // picker draws the box alone. There a row is dimmed once six others are picked: with five it
    // can still be chosen, and as one of the six it stays bright so that it can be taken out.
    const Case cases[] = {
        {R::WINDOW_STATUS_CAPTIVECAMP, {}, false, false, false},
        {R::WINDOW_STATUS_SALECAPTIVE, {4}, true, true, false},
        {R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE, {1, 2, 3, 5, 6, 7}, true, false, true},
        {R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE, {1, 2, 3, 5, 6}, true, false, false},
        {R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE, {1, 2, 3, 4, 5, 6}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MainData::setWStatus(c.state);
        PrisonerListItem item;
        // The row reads the window status to decide what to draw, so the status is set before this
        // call. The picks are passed by pointer and decide the tick and the dimming.
        item.drawSelf(record, &c.picks);
        EXPECT_EQ(item.name, "bg_4");
        ASSERT_TRUE(item.background());
        EXPECT_EQ(item.background()->name(), "bg_4");
        EXPECT_EQ(item.background()->parent(), item.container.get());
        EXPECT_EQ(CharacterBaseListItem::isDimmed(*item.background()), c.dimmed);
        EXPECT_EQ(static_cast<bool>(item.tick), c.box);
        if (item.tick) {
            const bool picked = std::find(c.picks.begin(), c.picks.end(), 4) != c.picks.end();
            EXPECT_EQ(item.tick->visible(), picked);
            EXPECT_EQ(item.tick->name(), R::ITEM_BTNNAME);
        }
        EXPECT_EQ(static_cast<bool>(item.goldText), c.gold);
        if (item.goldText) {
            EXPECT_EQ(item.goldText->text(), "2000");
            // The price label is created with its text but starts hidden, so its presence and its
            // visibility are checked apart.
            EXPECT_FALSE(item.goldText->visible());
            EXPECT_EQ(item.container->getChildByName(R::UI_NAME_GOLD), item.goldText);
        }
        EXPECT_EQ(item.expText->text(), LangManager::lang("exp") + "500");
        EXPECT_EQ(item.nameText->text(), LangManager::lang("Peento1"));
        EXPECT_EQ(item.frame->quality(), 1);
    }
    // The read-only camp draws nothing of its own.
    MainData::setWStatus(R::WINDOW_STATUS_CAPTIVECAMP);
    openHome();
    frames(2);
    ASSERT_TRUE(std::dynamic_pointer_cast<PrisonersCamp>(home()->currentWindow));
    // The window is there as a PrisonersCamp, yet its container has no children, and the bottom
    // menu stays visible.
    EXPECT_EQ(home()->currentWindow->container->numChildren(), 0);
    EXPECT_TRUE(bottomMenu());
}
