// The create-stove window and its slave picker on a headless home screen with scripted answers:
// the defaults, the elixir choice and hold, the count's limits, the furnace pages' ring, the seat
// taps, the start's checks in their order after the latch and the success steps; the picker's rows,
// the order of its ticks, the seventh tick, cancel, and a player without relations.

#include "ui/screens/homescreen/furnaces/FurnaceCreate.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/NoticeModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/HttpFakeClient.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/furnaces/FurnaceListItem.h"
#include "ui/screens/homescreen/furnaces/FurnaceSelectSlaveScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/PressButton.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

// id is the relation's own id, used in the row names ("bg_10") and in slaveArr. slaveId is the
// player behind it, the number that goes into the request. Tests that mix the two up would fail on
// values such as 10 against 200.
std::shared_ptr<SlaveModel> relation(int id, int slaveId, std::string kind = "slave", int status = 0) {
    auto r = std::make_shared<SlaveModel>();
    r->id = id;
    r->user_id = 1;
    r->slave_id = slaveId;
    r->relation = std::move(kind);
    r->status = status;
    r->name = "奴隶" + std::to_string(id);
    r->image = "SonGoku";
    return r;
}

// The window runs against a fake HTTP client. A test scripts an answer by action name in answers;
// a request without an entry stays open until the test completes it by hand, which lets a test
// look at the state in between.
class FurnaceCreateTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // A model that is already there is kept and changed in place, so that its other settings
        // stay as they are.
        auto model = SystemData::systemDataModel ? SystemData::systemDataModel : std::make_shared<SystemDataModel>();
        // Each slave takes five minutes off the time: 200 minutes become 190 with two slaves.
        model->society["slave_efficiency"] = 5;
        model->furnace = Json{{"fire_minus_time", 10}, {"fire_gold", 500}, {"fire_money", 10}};
        SystemData::systemDataModel = model;
        UserData::userInfo.setLevel(30);
        UserData::userInfo.setGold(100'000);
        UserData::userInfo.setMoney(100);
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        // Ten peento3 or four green elixirs; nothing for the rest.
        UserData::userWarehouseDatas->peento1 = 40;
        PrisonerData::isLoaderUserWarehouse = true;
        // An empty list is not the same as none: it says that the stoves are loaded and there are
        // none. After a successful start the optional is reset, which means they have to be
        // fetched again.
        UserData::myStoveData.emplace();
        UserData::societySlaveData.emplace();
        // Relations 10 to 16 with players 200 to 206. Seven is one more than the seats, which the
        // test of the seventh tick needs.
        for (int i = 0; i < 7; ++i) UserData::societySlaveData->push_back(relation(10 + i, 200 + i));
        // answers is looked up when a request arrives, so a test may still add an entry after the
        // window is open.
        http().setResponder([this](const engine::HttpFakeClient::Request& r) -> std::optional<engine::HttpResult> {
            auto p = testing_support::requestParams(r);
            const auto at = answers.find(p["action"]);
            if (at == answers.end()) return std::nullopt;
            return engine::HttpFakeClient::answer(at->second);
        });
    }

    // The status is set before the home screen is made, so the screen comes up with this window.
    // The result is null if another window is shown, and the tests check for that first.
    std::shared_ptr<FurnaceCreate> open() {
        MainData::setWStatus(R::STATE_FURNACECREATE);
        openHome();
        seconds(0.3);
        return std::dynamic_pointer_cast<FurnaceCreate>(home()->currentWindow);
    }
    size_t sent(std::string_view action) { return testing_support::requestsFor(http(), action).size(); }
    bool shows(const std::string& text) { return testing_support::showsText(stage().stage(), text); }
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        seconds(0.1);
    }
    // Long enough for a hint to leave the stage. Without it the next shows() could find the text
    // of the step before.
    void waitHintsOut() { seconds(1.5); }
    // A swipe on the furnace page: to the left shows the next kind.
    void swipe(bool left) {
        // The finger travels 120 units in six moves of 20, for example 500, 480 and so on to 380
        // for a swipe to the left. The steps between make it a drag and not a single jump, and the
        // wait lets the page come to rest.
        const float from = left ? 500 : 140, to = left ? 380 : 260;
        stage().press({from, 450});
        for (int i = 1; i <= 6; ++i) stage().move({from + (to - from) * static_cast<float>(i) / 6, 450});
        stage().release({to, 450});
        seconds(0.6);
    }
    // A hint and then the latch free again.
    void expectRefusal(FurnaceCreate& w, const std::string& hint) {
        w.start();
        EXPECT_TRUE(shows(hint)) << hint;
        EXPECT_FALSE(MainData::isTimeDelayed) << hint;
        EXPECT_EQ(sent("create_stove"), 0u) << hint;
        waitHintsOut();
    }
    // Opens by way of the first seat; the window must not have a picker open already, as the seats
    // do nothing then.
    void openPicker(FurnaceCreate& w) {
        tap("selectBg0");
        ASSERT_TRUE(w.picker());
        ASSERT_TRUE(w.picker()->isBuilt());
        seconds(1);  // the rows slide in
    }
    // A tap on a row, through the list for a row below the visible part.
    void tapRow(FurnaceSelectSlaveScroll& list, int id) {
        auto bg = stage().find("bg_" + std::to_string(id));
        ASSERT_TRUE(bg) << id;
        // A row that ends above 790 gets a real tap. A lower one cannot be hit where it lies, so
        // the list's own handler is called with the same picture and id.
        if (bg->getBounds(nullptr).y + bg->getBounds(nullptr).height < 790) return tap("bg_" + std::to_string(id));
        list.tapRow(bg, id);
    }
    // The relation ids in the order in which the list holds them, which leaves out the rows it
    // does not offer.
    std::vector<int> offeredIds(FurnaceSelectSlaveScroll& list) {
        std::vector<int> ids;
        for (const auto& r : list.tempSlaveData) ids.push_back(r->id);
        return ids;
    }
    // The tick is a neighbour of the row's background under the same parent. A row that is not on
    // the stage gives false as well, so a false result alone does not prove that the row is there.
    bool ticked(int id) {
        auto bg = stage().find("bg_" + std::to_string(id));
        auto tick = bg && bg->parent() ? bg->parent()->getChildByName(R::ITEM_BTNNAME) : nullptr;
        return tick && tick->visible();
    }

    // Answer bodies by action name. gtest builds a new fixture for each test, so it starts empty
    // every time.
    std::map<std::string, std::string> answers;
};

TEST_F(FurnaceCreateTest, OpensWithTheIronFurnacePeento3AndTheMaterialsLimit) {
    auto w = open();
    ASSERT_TRUE(w && w->isLoaded() && w->slider());
    EXPECT_EQ(FurnaceData::furnaceType, "iron_furnace");
    EXPECT_EQ(FurnaceData::elixirType, "peento3");
    EXPECT_EQ(w->prevIndex, 0);
    // The filter on the background marks the chosen box, so exactly one of these two may have it.
    EXPECT_TRUE(w->elixirBox(0)->background()->filter());
    EXPECT_FALSE(w->elixirBox(1)->background()->filter());
    // The most that the stock allows for each elixir: ten peento3, four green elixirs, and 0 for
    // the four whose materials are missing.
    EXPECT_EQ((std::array<int, 6>{10, 4, 0, 0, 0, 0}), w->elixirCountArr);
    EXPECT_EQ(w->elixirNum, 10);
    EXPECT_EQ(w->elixirNumText->text(), "10");
    // Ten peento3 at 5'000 gold.
    EXPECT_EQ(w->gold, 50'000);
    const auto& s = *w->slider();
    EXPECT_EQ(s.nameText->text(), "铁炉");
    EXPECT_EQ(s.priceText->text(), "0");
    EXPECT_EQ(s.costText->text(), "50000");
    EXPECT_EQ(s.elixirText->text(), Misc::getElixirCname("peento3") + "(" +
                                        StringUtil::replaceFirst(LangManager::lang("smeltery_elixir_num"), "{count}", "10") + ")");
    // Needed against in stock: ten elixirs at four peento1 use all 40.
    EXPECT_EQ(s.materialText->text(), Misc::getStoveMaterialName("peento1") + "(40/40)");
    EXPECT_EQ(s.timeText->text(), "03:20:00");  // 10 x 20 minutes, no slaves
    EXPECT_TRUE(FurnaceCreate::slaveArr.empty());
    EXPECT_EQ(w->figureCount(), 0);
    screenshot("furnace/80-FurnaceCreate.png");
}

TEST_F(FurnaceCreateTest, ElixirChoiceAndHold) {
    auto w = open();
    ASSERT_TRUE(w);
    tap("elixir1");
    EXPECT_EQ(FurnaceData::elixirType, "green_elixir");
    EXPECT_EQ(w->elixirNum, 4);
    // Four green elixirs at 10'000 gold. The material text below stays at 40/40, because four
    // times ten uses the whole stock again.
    EXPECT_EQ(w->gold, 40'000);
    EXPECT_TRUE(w->elixirBox(1)->background()->filter());
    EXPECT_FALSE(w->elixirBox(0)->background()->filter());
    EXPECT_EQ(w->slider()->materialText->text(), Misc::getStoveMaterialName("peento1") + "(40/40)");

    // The box already chosen: the count falls to 0, the choice stays.
    tap("elixir1");
    EXPECT_EQ(w->elixirNum, 0);
    EXPECT_EQ(w->elixirNumText->text(), "0");
    EXPECT_EQ(FurnaceData::elixirType, "green_elixir");
    EXPECT_TRUE(w->elixirBox(1)->background()->filter());

    // A hold shows the info while the finger stays; the release hides it and chooses.
    const auto at = testing_support::TestStage::centreOf(*stage().find("elixir4"));
    stage().press(at);
    // Half a second with the finger down is enough to count as a hold. A plain tap lets go sooner
    // and shows no info.
    seconds(0.5);
    ASSERT_TRUE(w->infoPanel());
    EXPECT_TRUE(w->infoPanel()->visible());
    // The expected text is put together from the recipe and the language templates, so it follows
    // changes to either of them.
    const auto recipe = FurnaceData::getRecipe("orange_elixir");
    std::string need = LangManager::lang("elixir_need_material");
    need = StringUtil::replaceFirst(need, "{elixir}", Misc::getElixirCname("orange_elixir"));
    need = StringUtil::replaceFirst(need, "{count}", std::to_string(recipe->material_count));
    need = StringUtil::replaceFirst(need, "{material}", Misc::getStoveMaterialName("peento3"));
    EXPECT_TRUE(shows(need));
    EXPECT_TRUE(shows(StringUtil::replaceFirst(LangManager::lang("hero_evolution_material"), "{levelType}", Misc::getQuality(5))));
    stage().release(at);
    seconds(0.1);
    // The panel is hidden and not removed, so it can be asked for visible() after the release and
    // is shown again by the next hold.
    EXPECT_FALSE(w->infoPanel()->visible());
    EXPECT_EQ(FurnaceData::elixirType, "orange_elixir");
    EXPECT_EQ(w->elixirNum, 0) << "no peento3 in the warehouse";
    // The peento3 recipe levels heroes.
    stage().press(testing_support::TestStage::centreOf(*stage().find("elixir0")));
    seconds(0.5);
    EXPECT_TRUE(w->infoPanel()->visible());
    EXPECT_TRUE(shows("是英雄升级的物品"));
    stage().release(testing_support::TestStage::centreOf(*stage().find("elixir0")));
    seconds(0.1);
    EXPECT_FALSE(w->infoPanel()->visible());
}

TEST_F(FurnaceCreateTest, CountLimits) {
    auto w = open();
    ASSERT_TRUE(w);
    // Materials for ten, the iron furnace takes four: the field shows ten, plus is out of material.
    tap("plus");
    EXPECT_TRUE(shows(std::string(FurnaceCreate::kNotEnoughMaterial)));
    EXPECT_EQ(w->elixirNum, 10);
    waitHintsOut();
    // Counting down is allowed from above the furnace's limit: 10 - 7 = 3, then 3 x 5'000 = 15'000
    // gold and 3 x 4 = 12 peento1.
    for (int i = 0; i < 7; ++i) tap("minus");
    EXPECT_EQ(w->elixirNum, 3);
    EXPECT_EQ(w->slider()->costText->text(), "15000");
    EXPECT_EQ(w->slider()->materialText->text(), Misc::getStoveMaterialName("peento1") + "(12/40)");
    tap("plus");
    EXPECT_EQ(w->elixirNum, 4);
    // Now there is material left for more, so the furnace's limit of four is what stops the fifth.
    tap("plus");
    EXPECT_TRUE(shows("不能超过4个丹药"));
    EXPECT_EQ(w->elixirNum, 4);
    waitHintsOut();
    // Two taps more than the count of four, which shows that it stops at 0 and does not go below.
    for (int i = 0; i < 6; ++i) tap("minus");
    EXPECT_EQ(w->elixirNum, 0);
    EXPECT_EQ(w->slider()->timeText->text(), "00:00:00") << "no time for nothing";
}

TEST_F(FurnaceCreateTest, TheFurnacePagesWrapBothWays) {
    auto w = open();
    ASSERT_TRUE(w);
    // The iron furnace is the first page, so going back from it leads round to the last one. The
    // swipe to the left then comes round the other way.
    swipe(false);
    EXPECT_EQ(FurnaceData::furnaceType, "eight_trigrams_furna");
    EXPECT_EQ(w->slider()->nameText->text(), "八卦炉");
    EXPECT_EQ(FurnaceData::furnacesCreateMoney, 150);
    swipe(true);
    EXPECT_EQ(FurnaceData::furnaceType, "iron_furnace");
    swipe(true);
    EXPECT_EQ(FurnaceData::furnaceType, "copper_furnace");
    EXPECT_EQ(w->slider()->priceText->text(), "10");
    // Every change resets the count to the materials' limit.
    EXPECT_EQ(w->elixirNum, 10);
}

// The player breaks several rules at once, and the test mends them one by one. Since a later fault
// is present while an earlier one is reported, a changed order of checks would show the wrong
// hint.
TEST_F(FurnaceCreateTest, TheStartChecksInOrder) {
    UserData::userInfo.setLevel(5);
    UserData::userInfo.setGold(100);
    UserData::myStoveData->push_back(std::make_shared<MyStoveModel>());
    UserData::myStoveData->back()->furnace = "iron_furnace";
    auto w = open();
    ASSERT_TRUE(w);

    // Held by another action: nothing at all.
    MainData::isTimeDelayed = true;
    // The latch must still be set afterwards: it belongs to the other action, and start() may not
    // release what it did not take.
    w->start();
    EXPECT_TRUE(MainData::isTimeDelayed);
    EXPECT_FALSE(shows(LangManager::lang("stove_is_create")));
    MainData::isTimeDelayed = false;

    expectRefusal(*w, LangManager::lang("stove_is_create"));
    tap("selectBg1");
    EXPECT_TRUE(shows(LangManager::lang("stove_is_create"))) << "the seats refuse it too";
    EXPECT_FALSE(w->picker());
    waitHintsOut();
    UserData::myStoveData->clear();
    expectRefusal(*w, "您要达到10级才能创建");
    UserData::userInfo.setLevel(10);
    expectRefusal(*w, LangManager::lang("not_select_slave"));
    // Set directly, without the picker. Two slaves need at least two elixirs, so the single one
    // left after nine taps on minus (10 - 9) is refused with the number 2.
    FurnaceCreate::slaveArr = {10, 11};
    for (int i = 0; i < 9; ++i) tap("minus");
    ASSERT_EQ(w->elixirNum, 1);
    expectRefusal(*w, StringUtil::replaceFirst(LangManager::lang("elixir_num_limit"), "{count}", "2"));
    // The first three taps lead from 1 to 4; the furnace's limit refuses the other six.
    for (int i = 0; i < 9; ++i) tap("plus");
    ASSERT_EQ(w->elixirNum, 4);
    tap("plus");  // refused: no more than four
    waitHintsOut();
    w->elixirNum = 10;  // as the field opens with the materials' limit
    expectRefusal(*w, "该炉最大炼制4个，请选择更高级的炉子");
    w->elixirNum = 4;
    // The cost of four elixirs, written by hand like the count before it, because setting
    // elixirNum directly does not pass through the buttons. The player has 100 gold.
    w->gold = 20'000;
    expectRefusal(*w, LangManager::lang("not_enough_gold"));

    // Money: the copper furnace costs 10; the pay dialog offers the recharge.
    UserData::userInfo.setGold(100'000);
    UserData::userInfo.setMoney(5);
    UserData::userInfo.setLevel(20);
    // The page change sets the count back to 10 but keeps the two slaves; otherwise start() would
    // stop at the missing slaves before it came to the money.
    swipe(true);
    ASSERT_EQ(FurnaceData::furnaceType, "copper_furnace");
    for (int i = 0; i < 4; ++i) tap("minus");
    ASSERT_EQ(w->elixirNum, 6);
    // Called directly instead of through expectRefusal(), as this refusal is a dialog and not a
    // hint.
    w->start();
    EXPECT_EQ(testing_support::dialogMessage(home(), "showPayMoneyDialog"), LangManager::lang(R::NOT_ENOUGH_MONEY));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(sent("create_stove"), 0u);
}

TEST_F(FurnaceCreateTest, OverTheLimitTheEightTrigramsFurnaceGivesNoAdvice) {
    // 80 / 4 = 20 elixirs, over the 15 of this furnace. With 40 the count would be 10 and the
    // limit would not be reached. The hint has no second half here, as there is no higher furnace
    // to name.
    UserData::userWarehouseDatas->peento1 = 80;
    UserData::userInfo.setLevel(40);
    auto w = open();
    ASSERT_TRUE(w);
    FurnaceCreate::slaveArr = {10};
    swipe(false);
    ASSERT_EQ(FurnaceData::furnaceType, "eight_trigrams_furna");
    ASSERT_EQ(w->elixirNum, 20);
    expectRefusal(*w, "该炉最大炼制15个");
}

TEST_F(FurnaceCreateTest, TheStartSendsAndAppliesTheStove) {
    // The my_stove request gets no answer here on purpose. It stays open, so the state between the
    // start and the switch of windows can be checked.
    answers["create_stove"] = R"({"ret":0})";
    auto w = open();
    ASSERT_TRUE(w);
    FurnaceCreate::slaveArr = {12, 10};
    // The iron furnace costs no money.
    UserData::userInfo.setMoney(0);
    // From ten down to four, the most the iron furnace takes; otherwise the start would be
    // refused.
    for (int i = 0; i < 6; ++i) tap("minus");
    ASSERT_EQ(w->elixirNum, 4);
    w->start();
    seconds(0.1);
    const auto sentNow = testing_support::requestsFor(http(), "create_stove");
    ASSERT_EQ(sentNow.size(), 1u);
    auto p = testing_support::requestParams(sentNow.back());
    EXPECT_EQ(p["stove_code"], "iron_furnace");
    EXPECT_EQ(p["elixir_code"], "peento3");
    EXPECT_EQ(p["elixir_count"], "4");
    EXPECT_EQ(p["slave"], "[202,200]") << "slave ids in the order chosen";

    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_SMELTERY_ELIXIR);
    // Four elixirs at 4 peento1 and at 5'000 gold: 16 and 20'000.
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 40 - 16);
    EXPECT_EQ(UserData::userInfo.gold(), 100'000 - 20'000);
    EXPECT_EQ(UserData::userInfo.money(), 0);
    // Row i holds relation 10 + i, so the chosen 10 and 12 are rows 0 and 2. Row 1 was not chosen
    // and must stay free.
    EXPECT_EQ((*UserData::societySlaveData)[0]->status, 1);
    EXPECT_EQ((*UserData::societySlaveData)[1]->status, 0);
    EXPECT_EQ((*UserData::societySlaveData)[2]->status, 1);
    EXPECT_TRUE(shows(LangManager::lang("stove_create_success")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(UserData::myStoveData) << "the own stoves are fetched anew";
    EXPECT_EQ(sent("my_stove"), 1u);
    // The switch waits for them.
    seconds(0.5);
    // Half a second later the window is still the same, so it is the answer and not a timer that
    // brings the switch.
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACECREATE);
    ASSERT_TRUE(http().complete(testing_support::requestsFor(http(), "my_stove").back().id, R"({"ret":0,"item":[]})"));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACEMY);
}

// ---- the picker

TEST_F(FurnaceCreateTest, ThePickerOffersFreeSlavesAndKeepsTheTickOrder) {
    // Row 13 is the player's master; slave 204 works at the player's copper stove.
    (*UserData::societySlaveData)[3]->relation = "master";
    UserData::myStoveData->push_back(std::make_shared<MyStoveModel>());
    UserData::myStoveData->back()->furnace = "copper_furnace";
    // Relation 14 keeps status 0, so what rules it out is the list of slaves at the stove and not
    // its own status.
    UserData::myStoveData->back()->slave = {204};
    auto w = open();
    ASSERT_TRUE(w);
    openPicker(*w);
    auto& list = *w->picker();
    // Of 10 to 16 the master 13 and the busy 14 are left out.
    EXPECT_EQ(offeredIds(list), (std::vector<int>{10, 11, 12, 15, 16}));
    EXPECT_FALSE(w->lowerPanel()->visible());
    EXPECT_FALSE(w->isClick);
    EXPECT_FALSE(stage().find("bg_13"));
    EXPECT_FALSE(stage().find("bg_14"));
    // While it is open the elixir boxes and seats do nothing.
    w->elixirChoice(1);
    EXPECT_EQ(FurnaceData::elixirType, "peento3");
    EXPECT_EQ(w->elixirNum, 10);
    const auto picker = w->picker();
    w->seatTap();
    EXPECT_EQ(w->picker(), picker);

    // The second tap on 10 takes its tick away again, so 11 moves up to first place and 12 follows
    // it.
    tap("bg_10");
    tap("bg_11");
    tap("bg_10");
    tap("bg_12");
    EXPECT_EQ(list.recordSelects, (std::vector<int>{11, 12}));
    EXPECT_FALSE(ticked(10));
    EXPECT_TRUE(ticked(11) && ticked(12));
    screenshot("furnace/80-FurnaceCreate-picker.png");
    tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
    // OK is the step that copies the picker's recordSelects into slaveArr; until then the window's
    // choice is unchanged.
    EXPECT_EQ(FurnaceCreate::slaveArr, (std::vector<int>{11, 12}));
    EXPECT_FALSE(w->picker());
    EXPECT_TRUE(w->lowerPanel()->visible());
    EXPECT_TRUE(w->isClick);
    EXPECT_EQ(w->figureCount(), 2);
    EXPECT_EQ(w->slider()->timeText->text(), "03:10:00") << "five minutes less for each slave";
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite && HomeScreen::addHomeScreenBtnSprite->visible());

    // Opened again it shows the last OK's ticks; Cancel keeps them.
    openPicker(*w);
    EXPECT_TRUE(ticked(11) && ticked(12));
    tap("bg_15");
    // The list starts from the ticks of the last OK and adds 15 at the end. Cancel then drops the
    // whole list, and slaveArr stays at 11 and 12.
    EXPECT_EQ(w->picker()->recordSelects, (std::vector<int>{11, 12, 15}));
    tap(std::string(R::UI_BTN_CANCEL));
    EXPECT_EQ(FurnaceCreate::slaveArr, (std::vector<int>{11, 12}));
    EXPECT_EQ(w->figureCount(), 2);

    // The request names the slaves' player ids in that order.
    answers["create_stove"] = R"({"ret":0})";
    // The count is still at the materials' ten and has to come down to the furnace's four before
    // the start can pass.
    for (int i = 0; i < 6; ++i) tap("minus");
    w->start();
    seconds(0.1);
    ASSERT_EQ(sent("create_stove"), 1u);
    EXPECT_EQ(testing_support::requestParams(testing_support::requestsFor(http(), "create_stove").back())["slave"],
              "[201,202]");
}

// The ticker would run over the recipe's counts: it stays hidden while the slider is there, through
// page swipes and the picker's bar coming and going, and shows again when the window goes.
TEST_F(FurnaceCreateTest, TheTickerStaysHiddenUntilTheWindowGoes) {
    // The ticker needs a notice to run, so that hiding it is put to the test while it has
    // something to show.
    UserData::noticeDatas.emplace();
    auto notice = std::make_shared<NoticeModel>();
    notice->message = "新服开启，登录即送体力！";
    UserData::noticeDatas->push_back(notice);
    auto w = open();
    ASSERT_TRUE(w);
    const auto ticker = home()->noticeText;
    ASSERT_TRUE(ticker);
    // Hidden by alpha, for the text and for the quad alike, so both objects stay on the home
    // screen and can be shown again.
    EXPECT_FLOAT_EQ(ticker->alpha(), 0);
    EXPECT_FLOAT_EQ(home()->quad->alpha(), 0);

    swipe(true);
    EXPECT_EQ(FurnaceData::furnaceType, "copper_furnace");
    EXPECT_FLOAT_EQ(ticker->alpha(), 0) << "after a page change";
    swipe(false);

    openPicker(*w);
    tap("bg_10");
    tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
    EXPECT_FLOAT_EQ(ticker->alpha(), 0) << "after the picker's OK";
    openPicker(*w);
    tap(std::string(R::UI_BTN_CANCEL));
    EXPECT_FLOAT_EQ(ticker->alpha(), 0) << "after the picker's cancel";
    // Gives the notices time to run on, since their own animation could bring the text back.
    seconds(10);
    EXPECT_FLOAT_EQ(ticker->alpha(), 0) << "while the notices run";

    // Any change to another window would do; what counts is that leaving this one gives both
    // alphas back.
    MainData::setWStatus(R::STATE_FURNACEFRIEND);
    seconds(0.3);
    EXPECT_FLOAT_EQ(ticker->alpha(), 1);
    EXPECT_FLOAT_EQ(home()->quad->alpha(), 1);
}

TEST_F(FurnaceCreateTest, TheSeventhTickIsRefusedSilently) {
    auto w = open();
    ASSERT_TRUE(w);
    openPicker(*w);
    // Goes through tapRow(), because the last rows lie below the visible part of the list.
    for (int id = 10; id <= 16; ++id) tapRow(*w->picker(), id);
    // Six seats, six ticks: 16 is neither recorded nor ticked, and no dialog explains it.
    EXPECT_EQ(w->picker()->recordSelects, (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(ticked(16));
    EXPECT_TRUE(testing_support::dialogMessage(home(), "confirmationDialog").empty());
    tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
    EXPECT_EQ(w->figureCount(), 6);
}

TEST_F(FurnaceCreateTest, WithoutRelationsThePickerShowsTheCueOverADimmedWindow) {
    // Emptied and not reset, so the relations count as loaded and the picker shows its cue at
    // once.
    UserData::societySlaveData->clear();
    auto w = open();
    ASSERT_TRUE(w);
    openPicker(*w);
    seconds(0.3);
    EXPECT_TRUE(shows(LangManager::lang("not_slave")));
    EXPECT_TRUE(stage().find(std::string(FurnaceSelectSlaveScroll::kDimName)));
    tap("selectBg2");  // blocked by the dim
    tap(std::string(R::UI_BTN_CANCEL));
    // Cancel has to remove the dim together with the picker; if it stayed, it would go on blocking
    // the seats.
    EXPECT_FALSE(w->picker());
    EXPECT_TRUE(w->isClick);
    EXPECT_FALSE(stage().find(std::string(FurnaceSelectSlaveScroll::kDimName)));
}

TEST_F(FurnaceCreateTest, LeavingReleasesTheWindowAndForgetsTheSlaves) {
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    seconds(0.3);
    // Taken on the settled home screen before the window is first opened, as the mark to compare
    // with at the end.
    const size_t juggled = stage().juggler().size();
    // Watches the window without keeping it alive. The block below ends the life of the local w,
    // so what still holds the window afterwards is the game itself.
    std::weak_ptr<FurnaceCreate> weak;
    {
        MainData::setWStatus(R::STATE_FURNACECREATE);
        seconds(0.3);
        auto w = std::dynamic_pointer_cast<FurnaceCreate>(home()->currentWindow);
        ASSERT_TRUE(w);
        weak = w;
        openPicker(*w);
        tap("bg_10");
        tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
        ASSERT_EQ(FurnaceCreate::slaveArr, (std::vector<int>{10}));
        // The picker is left open and a swipe follows, so the window is left in its busiest state
        // and has to clean up the picker as well.
        openPicker(*w);  // left open
        swipe(true);
    }
    tap(std::string(R::UI_BUTTION_BACK));
    // Back leads to the player's own stoves, not home, so the home status is set by hand to return
    // to the starting point.
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACEMY);
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    seconds(0.5);
    // An empty lock() means that nothing owns the window any more; a callback or animation still
    // holding it would show up here.
    EXPECT_FALSE(weak.lock());
    EXPECT_TRUE(FurnaceCreate::slaveArr.empty());
    EXPECT_FALSE(MainData::isPause);
    // The same number as at the start: the window, the picker and the page change have left no
    // animation behind in the juggler.
    EXPECT_EQ(stage().juggler().size(), juggled);
}

}  // namespace
