// The tavern's buy, rent and summon windows on the scripted transport: the order and locks of the
// sale list, unlocks, choosing up to the cap with the bar, the capacity offer, the money and gold
// checks, the purchase and rent requests and what they change, the paid renewals, the countdowns, the
// three draws and the hero card from a portrait.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/NoticeModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/HttpFakeClient.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HeroCardTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/shop/AwardLifeStoneEffect.h"
#include "ui/screens/homescreen/heroes/BuyHero.h"
#include "ui/screens/homescreen/heroes/BuyHeroScroll.h"
#include "ui/screens/homescreen/heroes/HireHero.h"
#include "ui/screens/homescreen/heroes/HireHeroScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/heroes/Summon.h"
#include "ui/screens/homescreen/heroes/SummonScroll.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using testing_support::requestParams;

// Serves both as the game's server time and as the time in each list answer, so the two clocks
// agree and a countdown starts without an offset.
constexpr std::int64_t kNow = 1'700'000'000'000;
// Prices the capacity steps: five more places for 20 money, for heroes and for prisoners alike.
// The purchase test relies on this when hero_max goes from 1 to 6.
constexpr const char* kShop =
    R"({"ret":0,"item":[{"id":1,"code":"hero_max","money":20,"value":5,"type":1,"desc":""},
                        {"id":2,"code":"prisoner_max","money":20,"value":5,"type":1,"desc":""}]})";

// One row of a scripted list. Quality and level default to 1, so a test writes them only where
// they matter, for example to break a tie in price.
struct Offered {
    const char* code;
    int cost;
    int quality = 1;
    int level = 1;
};

// Builds the answer of a sale or rent list in the order given, numbering the ids by position.
// {"Fox", 300} as the first row becomes code Fox, u_id p1, level 1, level_type 1 and cost 300. No
// rows give an empty item array, which is still a valid answer with a time.
std::string listBody(const std::vector<Offered>& rows) {
    std::string item;
    int n = 0;
    for (const auto& r : rows) {
        if (!item.empty()) item += ",";
        item += R"({"code":")" + std::string(r.code) + R"(","u_id":"p)" + std::to_string(++n) + R"(","level":)" +
                std::to_string(r.level) + R"(,"level_type":)" + std::to_string(r.quality) + R"(,"cost":)" +
                std::to_string(r.cost) + "}";
    }
    return R"({"ret":0,"time":)" + std::to_string(kNow) + R"(,"item":[)" + item + "]}";
}

// Runs the windows on answers from a map instead of a server. A test fills in the answer, opens a
// window with open, acts through tapRow, tapOn and answerDialog, and then reads UserData, the
// list's state and, through sent, the requests that went out. The default player has 100000 gold,
// 1000 money and 20 hero places, so a test sets only the value it wants to run short.
class TavernTest : public testing_support::HeroCardTestEnv {
protected:
    void SetUp() override {
        HeroCardTestEnv::SetUp();
        SystemData::serverTime = kNow;
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        auto& s = *SystemData::systemDataModel;
        s.unlock_hero = 5000;
        s.refresh_hero_pubs = 10;
        s.refresh_hero_pubs_rent = 12;
        // The price of the ten draw is text while the other two are numbers, so both forms have to
        // be read correctly.
        s.price = {{"lottery_money", 50}, {"lottery_money10", "450"}, {"lottery_material", 30}};
        UserData::taskDatas.emplace();
        // Leaves the unlocked codes unknown. A test that wants them already held sets them before
        // opening the window, and then no user_unlock_hero request is sent.
        UserData::pubUnlockData.reset();
        // Mission 9 is the next one, so heroes tied to missions 6 and 8 count as unlocked and one
        // tied to mission 9 does not.
        UserData::maxMissionID = 9;
        UserData::userInfo.hero_max = 20;
        UserData::userInfo.prisoner_max = 50;
        UserData::userInfo.setGold(100'000);
        UserData::userInfo.setMoney(1000);
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        answers["shop"] = kShop;
        answers["user_unlock_hero"] = R"({"ret":0,"item":{"hero_code":""}})";
        answers["hero_material"] = R"({"ret":0,"item":[]})";
        // The map is searched when a request arrives, so a test can put in or change an answer
        // between two taps. A key without an entry gets no scripted answer.
        http().setResponder([this](const engine::HttpFakeClient::Request& r) -> std::optional<engine::HttpResult> {
            auto p = requestParams(r);
            // The type wins over the action when there is one, because the three draws differ only
            // by type. The helper sent uses the same rule, so one key serves for both the answer
            // and the check.
            const std::string key = p["type"].empty() ? p["action"] : p["type"];
            const auto at = answers.find(key);
            if (at == answers.end()) return std::nullopt;
            return engine::HttpFakeClient::answer(at->second);
        });
    }

    // The state has to be set before the home screen is opened, since that is what decides which
    // window it shows. Half a second lets the list's answer arrive and its rows be drawn. Null
    // means that another kind of window is showing.
    template <class W>
    std::shared_ptr<W> open(int state) {
        MainData::setWStatus(state);
        openHome();
        seconds(0.5);
        return std::dynamic_pointer_cast<W>(home()->currentWindow);
    }
    // Looks at the current window on each call and gives null when that is not the buy window. The
    // ticker test uses this to tell which of the two lists is open.
    std::shared_ptr<BuyHeroScroll> buyList() {
        auto w = std::dynamic_pointer_cast<BuyHero>(home()->currentWindow);
        return w ? w->list : nullptr;
    }
    std::shared_ptr<HireHeroScroll> hireList() {
        auto w = std::dynamic_pointer_cast<HireHero>(home()->currentWindow);
        return w ? w->list : nullptr;
    }
    // Finds a row by the hero's id. Null is a useful result as well: it shows that a sold hero has
    // left the list.
    std::shared_ptr<engine::Sprite> row(const ScrollPanel& list, int id) {
        for (const auto& r : list.itemArr)
            if (r && r->name() == std::to_string(id)) return r;
        return nullptr;
    }
    static int idOf(const std::string& code) {
        auto h = HeroData::pubHeros.get(code);
        return h ? h->id : -1;
    }
    // A tap on the row's background: on the stage when it shows, else straight to the list.
    void tapRow(MultiSelectScroll& list, const std::string& code) {
        const int id = idOf(code);
        auto r = row(list, id);
        ASSERT_TRUE(r) << code;
        auto bg = r->getChildByName("bg_" + std::to_string(id));
        ASSERT_TRUE(bg);
        // The list's own handler is called with the background and the id, so the choice does not
        // depend on where the row lies on the stage.
        list.tapRow(bg, id);
        frames(1);
    }
    // A locked or missing row counts as not ticked, because it has no check box. The box exists on
    // an unlocked row before it is chosen, so its visibility is what tells.
    bool ticked(const ScrollPanel& list, const std::string& code) {
        auto r = row(list, idOf(code));
        auto tick = r ? r->getChildByName(R::ITEM_BTNNAME) : nullptr;
        return tick && tick->visible();
    }
    // Keeps the order of the list, which the sorting tests depend on. A list that was never loaded
    // gives the same empty result as one without heroes.
    std::vector<std::string> codes(const UserData::List<Hero>& heroes) {
        std::vector<std::string> out;
        if (heroes)
            for (const auto& h : *heroes) out.push_back(h->code);
        return out;
    }
    // A dialog that has been closed may still hang on the home screen, so it is treated as absent.
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
        return d && !d->isClosed() ? d : nullptr;
    }
    std::string message(std::string_view name) { return testing_support::dialogMessage(home(), name); }
    // Closes the dialog by its OK (or cancel) as its buttons do.
    void answerDialog(std::string_view name, bool ok) {
        auto d = dialog(name);
        ASSERT_TRUE(d) << name;
        // The callback is copied before the dialog closes and called afterwards. It may open the
        // next dialog, as accepting the capacity offer leads to the purchase question, and that
        // one must not be caught by the closing.
        auto call = ok ? d->doOk : d->doCancel;
        d->close();
        if (call) call();
        frames(2);
    }
    // Gives the parameters of the matching requests in the order sent, counted from the start of
    // the test. An action done twice therefore shows two entries, not one.
    std::vector<std::map<std::string, std::string>> sent(const std::string& key) {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : http().requests()) {
            auto p = requestParams(r);
            if ((p["type"].empty() ? p["action"] : p["type"]) == key) out.push_back(p);
        }
        return out;
    }
    bool bottomMenu() { return HomeScreen::addHomeScreenBtnSprite && HomeScreen::addHomeScreenBtnSprite->visible(); }
    // Runs a frame whether or not something was hit, and reports the hit so that the caller can
    // assert it.
    bool tapOn(const std::string& name) {
        const bool ok = stage().tapOn(name);
        frames(1);
        return ok;
    }

    // Keyed by type or action. Entries stay until a test overwrites them.
    std::map<std::string, std::string> answers;
};

// Four unlocked by progress or by gold, one without a mission, one whose mission is the next one.
const std::vector<Offered> kMixed = {
    {"WhiteHorse", 900},        // no mission: sorts as unlocked, drawn locked
    {"PrincessIronFan", 2000},  // mission 9 = next: locked
    {"SonGoku", 100, 2},        // mission 6: unlocked
    {"Erlang", 100, 3},         // mission 17, unlocked for gold
    {"Fox", 300},               // mission 8
};

}  // namespace

TEST_F(TavernTest, TheSaleListPutsUnlockedFirstThenPriceThenQualityAndDrawsBothLockTests) {
    // Set before opening: Erlang's mission 17 lies far beyond 9, so only this entry unlocks him.
    UserData::pubUnlockData = std::vector<std::string>{"Erlang"};
    answers["hero_pubs"] = listBody(kMixed);
    auto window = open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    auto list = buyList();
    ASSERT_TRUE(window && list && list->isBuilt);
    // The dearest hero, PrincessIronFan at 2000, comes last because she is locked. Among the
    // others the price falls from 900 to 300 to 100, and at 100 Erlang's quality 3 goes before
    // SonGoku's 2.
    EXPECT_EQ(codes(UserData::buyHeroData),
              (std::vector<std::string>{"WhiteHorse", "Fox", "Erlang", "SonGoku", "PrincessIronFan"}));
    struct Case {
        const char* code;
        bool locked;
    };
    // WhiteHorse is where the two lock tests part: the sorting counts him as unlocked and puts him
    // first, yet his row is drawn with a lock and no check box.
    for (const Case& c : {Case{"WhiteHorse", true}, Case{"Fox", false}, Case{"Erlang", false}, Case{"SonGoku", false},
                          Case{"PrincessIronFan", true}}) {
        SCOPED_TRACE(c.code);
        auto r = row(*list, idOf(c.code));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->getChildByName(R::ITEM_LOCK) != nullptr, c.locked);
        EXPECT_EQ(r->getChildByName(R::ITEM_BTNNAME) != nullptr, !c.locked);
    }
    // The locked row shows the 5000 gold of the unlock and not its own price of 900, while an
    // unlocked row shows its price in money.
    EXPECT_TRUE(testing_support::showsText(*row(*list, idOf("WhiteHorse")), LangManager::lang("unlockPrice") + "5000金币"));
    EXPECT_TRUE(testing_support::showsText(*row(*list, idOf("Fox")),
                                           StringUtil::replaceFirst(LangManager::lang("needMoney"), "{money}", "300")));
    // A locked row cannot be chosen and opens no bar.
    tapRow(*list, "WhiteHorse");
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(list->recordSelects.empty());
    // The opening asked for the list once, and not for the unlocked codes it held.
    EXPECT_TRUE(sent("user_unlock_hero").empty());
    EXPECT_EQ(sent("hero_pubs").size(), 1u);
}

TEST_F(TavernTest, AnUnlockNeedsTheGoldAndThenShowsTheCheckBoxAtTheSameOffset) {
    answers["hero_pubs"] = listBody(kMixed);
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    auto list = buyList();
    ASSERT_TRUE(list && list->isBuilt);
    const int horse = idOf("WhiteHorse");
    auto lock = row(*list, horse)->getChildByName(R::ITEM_LOCK);
    ASSERT_TRUE(lock);

    // One gold short of the 5000. The message comes straight away, without a question, and the
    // latch must be free so that the same lock can be tapped again.
    UserData::userInfo.setGold(4999);
    stage().tap(testing_support::TestStage::centreOf(*lock));
    frames(1);
    EXPECT_EQ(message("confirmationDialog"), LangManager::lang("not_enough_gold"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("unlock_hero").empty());
    answerDialog("confirmationDialog", true);

    UserData::userInfo.setGold(6000);
    stage().tap(testing_support::TestStage::centreOf(*lock));
    frames(1);
    EXPECT_EQ(message("selectDialog"), StringUtil::replaceFirst(LangManager::lang("unlock_hero"), "{gold}", "5000"));
    // No: nothing sent, the latch free.
    answerDialog("selectDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("unlock_hero").empty());

    stage().tap(testing_support::TestStage::centreOf(*lock));
    frames(1);
    // Read just before the answer, so that it can be compared with the offset after the rows have
    // changed.
    const double offset = list->offset();
    // The answer says only that it worked. The client itself takes the 5000 from the 6000 gold and
    // adds the code to its unlocked list.
    answers["unlock_hero"] = R"({"ret":0})";
    answerDialog("selectDialog", true);
    frames(3);
    ASSERT_EQ(sent("unlock_hero").size(), 1u);
    EXPECT_EQ(sent("unlock_hero")[0]["hero_code"], "WhiteHorse");
    EXPECT_EQ(UserData::userInfo.gold(), 1000);
    ASSERT_TRUE(UserData::pubUnlockData);
    EXPECT_EQ(*UserData::pubUnlockData, std::vector<std::string>{"WhiteHorse"});
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_DOUBLE_EQ(list->offset(), offset);
    // Fetched again, because the row taken earlier may no longer be the one in the list.
    auto r = row(*list, horse);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->getChildByName(R::ITEM_LOCK));
    EXPECT_TRUE(r->getChildByName(R::ITEM_BTNNAME));
}

TEST_F(TavernTest, SixMayBeChosenAndTheBarComesAndGoesWithTheChoice) {
    // Seven rows for a cap of six, with different prices so that a wrong row would show in the
    // total.
    answers["hero_pubs"] = listBody({{"SonGoku", 700}, {"WhiteBoneDemon", 600}, {"MightyMiracleGod", 500},
                                     {"ProudCapital", 400}, {"Fox", 300}, {"RedBoy", 200}, {"BeholderJun", 100}});
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    auto list = buyList();
    ASSERT_TRUE(list && list->isBuilt);
    EXPECT_TRUE(bottomMenu());
    // The first row by a tap on the stage.
    auto bg = row(*list, idOf("SonGoku"))->getChildByName("bg_" + std::to_string(idOf("SonGoku")));
    stage().tap(testing_support::TestStage::centreOf(*bg));
    frames(1);
    // The bar and the bottom menu exclude each other: the first choice brings the bar and hides
    // the menu, and the last one undone reverses it.
    ASSERT_TRUE(list->barOpen());
    EXPECT_FALSE(bottomMenu());
    EXPECT_TRUE(ticked(*list, "SonGoku"));
    for (const char* code : {"WhiteBoneDemon", "MightyMiracleGod", "ProudCapital", "Fox", "RedBoy"}) tapRow(*list, code);
    // The six chosen cost 700 + 600 + 500 + 400 + 300 + 200 = 2700. The refused seventh must not
    // add its 100, and without Fox's 300 the total is 2400.
    EXPECT_EQ(list->countText()->text(), "6");
    EXPECT_EQ(list->totalText()->text(), "2700");
    // The seventh: the cap's message, nothing changes.
    tapRow(*list, "BeholderJun");
    EXPECT_EQ(message("confirmationDialog"), StringUtil::replaceFirst(LangManager::lang("oncebuy"), "{count}", "6"));
    answerDialog("confirmationDialog", true);
    EXPECT_FALSE(ticked(*list, "BeholderJun"));
    EXPECT_EQ(list->selectNum(), 6);
    // A chosen row unchooses; the last one closes the bar.
    tapRow(*list, "Fox");
    EXPECT_EQ(list->countText()->text(), "5");
    EXPECT_EQ(list->totalText()->text(), "2400");
    for (const char* code : {"SonGoku", "WhiteBoneDemon", "MightyMiracleGod", "ProudCapital", "RedBoy"}) tapRow(*list, code);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(bottomMenu());
    // Cancel clears the marks.
    tapRow(*list, "Fox");
    // Cancel has to undo the tick as well as the bar, or the row would look chosen while the list
    // holds no choice.
    ASSERT_TRUE(tapOn(std::string(R::UI_BTN_CANCEL)));
    EXPECT_FALSE(list->barOpen());
    EXPECT_FALSE(ticked(*list, "Fox"));
    EXPECT_TRUE(bottomMenu());
}

// The page number lies in the ticker's band: the ticker stays hidden while the list shows it, also
// after the bar has come and gone, and shows again when the window goes.
TEST_F(TavernTest, ThePageNumberKeepsTheTickerHiddenUntilTheWindowGoes) {
    // The ticker needs a notice to have something to show, so one is added before the windows
    // open.
    UserData::noticeDatas.emplace();
    auto notice = std::make_shared<NoticeModel>();
    notice->message = "新服开启，登录即送体力！";
    UserData::noticeDatas->push_back(notice);
    answers["hero_pubs"] = listBody({{"SonGoku", 700}, {"Fox", 300}});
    answers["hero_pubs_rent"] = listBody({{"Pigsy", 800, 2, 5}, {"TangMonk", 300}});
    for (const int state : {R::WINDOW_STATUS_BUYHERO, R::WINDOW_STATUS_HIREHERO}) {
        SCOPED_TRACE(state);
        MainData::setWStatus(state);
        openHome();
        seconds(0.5);
        // Held as the common base class, so the same steps run on either list. buyList gives null
        // in the rent window, and then hireList is asked.
        std::shared_ptr<MultiSelectScroll> list = buyList();
        if (!list) list = hireList();
        ASSERT_TRUE(list && list->labPageInfo);
        // Fetched after openHome in each round, so that it belongs to the home screen now showing.
        const auto ticker = home()->noticeText;
        ASSERT_TRUE(ticker);
        EXPECT_FLOAT_EQ(ticker->alpha(), 0);
        const std::string code = state == R::WINDOW_STATUS_BUYHERO ? "Fox" : "Pigsy";
        // The same row is chosen and unchosen. The bar and the page number both hide the ticker,
        // and releasing the bar's hold must leave the other in place.
        tapRow(*list, code);
        ASSERT_TRUE(list->barOpen());
        tapRow(*list, code);
        ASSERT_FALSE(list->barOpen());
        EXPECT_FLOAT_EQ(ticker->alpha(), 0) << "the bar's going leaves the page number's hold";
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        seconds(0.5);
        EXPECT_FLOAT_EQ(ticker->alpha(), 1);
        EXPECT_FLOAT_EQ(home()->quad->alpha(), 1);
    }
}

TEST_F(TavernTest, ABuyOffersCapacityChecksMoneyAndSendsTheCodesInTheOrderChosen) {
    UserData::userInfo.hero_max = 1;  // an empty camp with room for one
    // Enough for the capacity step of 20 but not for the heroes, so the test passes through the
    // offer and then stops at the money check.
    UserData::userInfo.setMoney(30);
    answers["hero_pubs"] = listBody({{"SonGoku", 500}, {"Fox", 300}, {"RedBoy", 200}, {"WhiteHorse", 50}});
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    auto list = buyList();
    ASSERT_TRUE(list && list->isBuilt);
    // RedBoy is taken first although SonGoku stands higher in the list. This makes the order of
    // choosing differ from the order of the rows when the codes are sent.
    tapRow(*list, "RedBoy");
    tapRow(*list, "SonGoku");

    // Two heroes for one place: the capacity offer, with the hint; declining frees the latch.
    ASSERT_TRUE(tapOn(std::string(R::UI_BUTTION_BUYENTER)));
    // Only the beginning is compared, since the hint follows the text about the two heroes.
    EXPECT_TRUE(message("showExpandDialog")
                    .starts_with(StringUtil::replaceFirst(LangManager::lang("hero_is_max"), "{count}", "2")));
    answerDialog("showExpandDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("hero_max").empty());

    // Bought: one step of five places for 20, then the question with the total.
    answers["hero_max"] = R"({"ret":0})";
    ASSERT_TRUE(tapOn(std::string(R::UI_BUTTION_BUYENTER)));
    answerDialog("showExpandDialog", true);
    frames(3);
    ASSERT_EQ(sent("hero_max").size(), 1u);
    // One step is enough: 1 + 5 = 6 places for two heroes, and 30 - 20 leaves 10 money. The
    // purchase question follows by itself, without another tap on the button.
    EXPECT_EQ(UserData::userInfo.hero_max, 6);
    EXPECT_EQ(UserData::userInfo.money(), 10);
    EXPECT_EQ(message("selectDialog"), StringUtil::replaceFirst(LangManager::lang("pubbuy"), "{gold}", "700") + "\n" +
                                           LangManager::lang("isbuy"));
    // Too little money: the recharge offer and nothing sent; its cancel frees the latch.
    answerDialog("selectDialog", true);
    EXPECT_EQ(message("showPayMoneyDialog"), LangManager::lang("not_enough_money"));
    answerDialog("showPayMoneyDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("buy_hero").empty());
    EXPECT_TRUE(list->barOpen());

    // The places bought above remain, so this time the button leads directly to the question.
    UserData::userInfo.setMoney(1000);
    // Each entry pairs the new hero's id with the code. The list ends with a comma, which must not
    // produce a third hero.
    answers["buy_hero"] = R"({"ret":0,"item":{"hero_id":"201:RedBoy,202:SonGoku,"}})";
    ASSERT_TRUE(tapOn(std::string(R::UI_BUTTION_BUYENTER)));
    answerDialog("selectDialog", true);
    frames(3);
    ASSERT_EQ(sent("buy_hero").size(), 1u);
    EXPECT_EQ(sent("buy_hero")[0]["hero_code"], "RedBoy,SonGoku");
    // 1000 - 700 leaves 300. The sold rows go and the two others keep their order, Fox at 300
    // before WhiteHorse at 50.
    EXPECT_EQ(UserData::userInfo.money(), 300);
    EXPECT_EQ(codes(UserData::buyHeroData), (std::vector<std::string>{"Fox", "WhiteHorse"}));
    ASSERT_EQ(UserData::heroDatas->size(), 2u);
    // A level-1 hero joins with no experience.
    EXPECT_EQ(UserData::heroDatas->at(0)->exp, 0);
    // A bought hero carries -1 here, where a rented one carries the number of battles left.
    EXPECT_EQ(UserData::heroDatas->at(0)->use_count, -1);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(list->recordSelects.empty());
    EXPECT_TRUE(bottomMenu());
    EXPECT_FALSE(MainData::isTimeDelayed);
    // After a purchase the shortened list starts again from the top.
    EXPECT_DOUBLE_EQ(list->offset(), 0);
    frames(2);
    EXPECT_FALSE(row(*list, idOf("SonGoku")));
    EXPECT_TRUE(row(*list, idOf("Fox")));
}

TEST_F(TavernTest, ABuyAnswerWithoutItsListStillEndsThePurchase) {
    answers["hero_pubs"] = listBody({{"SonGoku", 500}, {"Fox", 300}});
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    auto list = buyList();
    ASSERT_TRUE(list && list->isBuilt);
    tapRow(*list, "Fox");
    // Success without the new heroes' ids. The price and the sold row come from the client's own
    // choice, so 1000 - 300 leaves 700 and only SonGoku stays on sale, and the latch must still be
    // freed.
    answers["buy_hero"] = R"({"ret":0})";
    ASSERT_TRUE(tapOn(std::string(R::UI_BUTTION_BUYENTER)));
    answerDialog("selectDialog", true);
    frames(3);
    EXPECT_EQ(UserData::userInfo.money(), 700);
    EXPECT_EQ(codes(UserData::buyHeroData), std::vector<std::string>{"SonGoku"});
    EXPECT_FALSE(list->barOpen());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(TavernTest, ARenewalDrawsAnEmptyListAndClearsTheChoiceOfADrawnOne) {
    // An empty list still counts as built: the window shows its text in place of rows and the
    // renewal button has to work from there.
    answers["hero_pubs"] = listBody({});
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    auto list = buyList();
    ASSERT_TRUE(list && list->isBuilt);
    EXPECT_TRUE(testing_support::showsText(*home()->currentWindow->container, LangManager::lang("buyhero_des")));
    EXPECT_TRUE(list->itemArr.empty());

    // One short of the renewal's price of 10. The recharge offer comes before the renewal question
    // is asked.
    UserData::userInfo.setMoney(9);
    ASSERT_TRUE(tapOn(std::string(R::UI_REFURBISH)));
    EXPECT_EQ(message("showPayMoneyDialog"), LangManager::lang("not_enough_money"));
    answerDialog("showPayMoneyDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);

    UserData::userInfo.setMoney(100);
    answers["refresh_hero_pubs"] = listBody({{"SonGoku", 500}, {"Fox", 300}});
    ASSERT_TRUE(tapOn(std::string(R::UI_REFURBISH)));
    EXPECT_EQ(message("selectDialog"), LangManager::lang("refurbish_time") + "\n" +
                                           StringUtil::replaceFirst(LangManager::lang("refurbish_buyhero"), "{money}", "10"));
    answerDialog("selectDialog", true);
    frames(3);
    // 100 - 10 leaves 90, and the second renewal below brings it to 80.
    EXPECT_EQ(UserData::userInfo.money(), 90);
    EXPECT_FALSE(MainData::isTimeDelayed);
    ASSERT_TRUE(row(*list, idOf("SonGoku")));
    // Fails only if the text for the empty list is showing while there are still no rows.
    EXPECT_FALSE(testing_support::showsText(*home()->currentWindow->container, LangManager::lang("buyhero_des")) &&
                 list->itemArr.empty());

    // With rows drawn and a choice made: the choice goes, the rows start again at offset 0.
    tapRow(*list, "Fox");
    ASSERT_TRUE(list->barOpen());
    answers["refresh_hero_pubs"] = listBody({{"RedBoy", 200}, {"Fox", 300}});
    ASSERT_TRUE(tapOn(std::string(R::UI_REFURBISH)));
    answerDialog("selectDialog", true);
    frames(3);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(list->recordSelects.empty());
    EXPECT_EQ(list->total(), 0);
    // The renewed list is sorted like the first: the answer has RedBoy at 200 in front, but Fox at
    // 300 is shown before him.
    EXPECT_EQ(codes(UserData::buyHeroData), (std::vector<std::string>{"Fox", "RedBoy"}));
    EXPECT_TRUE(row(*list, idOf("RedBoy")));
    EXPECT_FALSE(ticked(*list, "Fox"));
    EXPECT_EQ(UserData::userInfo.money(), 80);
}

TEST_F(TavernTest, TheRentListChecksGoldBeforeAskingAndRentsInTheOrderChosen) {
    // Neither sorted by price nor by quality, so the check that follows proves that the rent list
    // keeps the server's order.
    answers["hero_pubs_rent"] = listBody({{"Pigsy", 800, 2, 5}, {"TangMonk", 300}, {"SonGoku", 500}});
    open<HireHero>(R::WINDOW_STATUS_HIREHERO);
    auto list = hireList();
    ASSERT_TRUE(list && list->isBuilt);
    // The server's order, every row with its rent and three battles.
    EXPECT_EQ(codes(UserData::hireHeroData), (std::vector<std::string>{"Pigsy", "TangMonk", "SonGoku"}));
    auto pigsy = row(*list, idOf("Pigsy"));
    ASSERT_TRUE(pigsy);
    EXPECT_TRUE(testing_support::showsText(*pigsy, StringUtil::replaceFirst(LangManager::lang("rent_price"), "{gold}", "800")));
    EXPECT_TRUE(testing_support::showsText(*pigsy, StringUtil::replaceFirst(LangManager::lang("use_num"), "{num}", "3")));

    // Chosen against the order of the rows, so the request must read SonGoku,Pigsy. Their rents
    // are 500 + 800 = 1300.
    tapRow(*list, "SonGoku");
    tapRow(*list, "Pigsy");
    EXPECT_EQ(list->totalText()->text(), "1300");
    // One gold short. The missing gold is reported before the question, and the choice of two
    // stays so that the player can try again.
    UserData::userInfo.setGold(1299);
    ASSERT_TRUE(tapOn(std::string(R::UI_BG_HIREHERO_HIREBTN)));
    EXPECT_EQ(message("confirmationDialog"), LangManager::lang("not_enough_gold"));
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("hire_hero").empty());
    answerDialog("confirmationDialog", true);
    EXPECT_EQ(list->selectNum(), 2);

    UserData::userInfo.setGold(2000);
    ASSERT_TRUE(tapOn(std::string(R::UI_BG_HIREHERO_HIREBTN)));
    EXPECT_EQ(message("selectDialog"), StringUtil::replaceFirst(LangManager::lang("all_pay_gold"), "{gold}", "1300") + "\n" +
                                           LangManager::lang("ishire"));
    // Declining also keeps the choice, which is why the button can be tapped again without
    // choosing anew.
    answerDialog("selectDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(list->selectNum(), 2);

    // Each entry carries id, code, level and quality, so Pigsy comes with the 5 and 2 he had in
    // the list. As in a purchase, the last comma adds no hero.
    answers["hire_hero"] = R"({"ret":0,"id":"31:SonGoku:1:1,32:Pigsy:5:2,"})";
    ASSERT_TRUE(tapOn(std::string(R::UI_BG_HIREHERO_HIREBTN)));
    answerDialog("selectDialog", true);
    frames(3);
    ASSERT_EQ(sent("hire_hero").size(), 1u);
    EXPECT_EQ(sent("hire_hero")[0]["hero_code"], "SonGoku,Pigsy");
    EXPECT_EQ(UserData::userInfo.gold(), 700);
    EXPECT_EQ(codes(UserData::hireHeroData), std::vector<std::string>{"TangMonk"});
    ASSERT_EQ(UserData::heroDatas->size(), 2u);
    // The id 32 from the answer is stored with the prefix r_, which keeps rented heroes apart from
    // bought ones with the same number. 2000 - 1300 leaves 700 gold.
    EXPECT_EQ(UserData::heroDatas->at(1)->u_id, "r_32");
    EXPECT_EQ(UserData::heroDatas->at(1)->use_count, 3);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(bottomMenu());
    EXPECT_DOUBLE_EQ(list->offset(), 0);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Six at most, with the rent list's own message.
    EXPECT_EQ(list->settings.capMessage, StringUtil::replaceFirst(LangManager::lang("hire_max"), "{num}", "6"));
}

TEST_F(TavernTest, ARentRenewalClearsTheChoiceAndKeepsTheOffset) {
    answers["hero_pubs_rent"] = listBody({{"Pigsy", 800}, {"TangMonk", 300}, {"SonGoku", 500}, {"Fox", 100}});
    open<HireHero>(R::WINDOW_STATUS_HIREHERO);
    auto list = hireList();
    ASSERT_TRUE(list && list->isBuilt);
    tapRow(*list, "Pigsy");
    // Read after the choice and before the renewal: the rent list stays where it was.
    const double offset = list->offset();
    // Pigsy is in both lists, so the missing tick at the end shows that the choice was cleared and
    // not just lost with the row.
    answers["refresh_hero_pubs_rent"] = listBody({{"Fox", 100}, {"Pigsy", 800}});
    ASSERT_TRUE(tapOn(std::string(R::UI_REFURBISH)));
    EXPECT_EQ(message("selectDialog"), LangManager::lang("refurbish_time") + "\n" +
                                           StringUtil::replaceFirst(LangManager::lang("refurbish_buyhero"), "{money}", "12"));
    answerDialog("selectDialog", true);
    frames(3);
    // A rent renewal has its own price of 12, not the 10 of the buy list.
    EXPECT_EQ(UserData::userInfo.money(), 988);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(list->recordSelects.empty());
    EXPECT_DOUBLE_EQ(list->offset(), offset);
    EXPECT_EQ(codes(UserData::hireHeroData), (std::vector<std::string>{"Fox", "Pigsy"}));
    EXPECT_FALSE(ticked(*list, "Pigsy"));
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(TavernTest, APortraitOpensTheTwoPageCardEvenWhileTheLatchIsSet) {
    answers["hero_pubs"] = listBody({{"SonGoku", 500}});
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    ASSERT_TRUE(buyList() && buyList()->isBuilt);
    // Set by hand to stand for a request under way. Looking at a hero sends nothing that the latch
    // would have to hold back, so the card must open all the same.
    MainData::isTimeDelayed = true;
    ASSERT_TRUE(tapOn("head" + std::to_string(idOf("SonGoku"))));
    frames(3);
    auto card = std::dynamic_pointer_cast<ShowHeroInfo>(home()->getChildByName(ShowHeroInfo::kName));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->panelNum, 2);
    // The card shows the very hero object of the sale list, not a copy.
    EXPECT_EQ(card->character, UserData::buyHeroData->front());
    // The latch is static and no request is running that would free it, so the test puts it back
    // itself.
    MainData::isTimeDelayed = false;
}

TEST_F(TavernTest, TheTabsSwitchTheTavernWindows) {
    answers["hero_pubs"] = listBody({});
    answers["hero_pubs_rent"] = listBody({});
    open<BuyHero>(R::WINDOW_STATUS_BUYHERO);
    ASSERT_TRUE(tapOn("tx_zuyong"));
    // Leaving the buy window takes some time, so the state is read only after half a second. The
    // summon window's tabs are checked after a single frame.
    seconds(0.5);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HIREHERO);
    // The summon window's tabs switch at once.
    open<Summon>(R::STATE_SUMMON);
    ASSERT_TRUE(tapOn("tx_goumai"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_BUYHERO);
    // Opened again because the tab before has already left the summon window.
    open<Summon>(R::STATE_SUMMON);
    ASSERT_TRUE(tapOn("tx_zuyong"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HIREHERO);
}

TEST_F(TavernTest, SummonChecksMoneyAndTheMaterialDrawSkipsTheCampAndWarehousePrompts) {
    auto window = open<Summon>(R::STATE_SUMMON);
    ASSERT_TRUE(window && window->list && window->list->isBuilt);
    auto& list = *window->list;
    ASSERT_EQ(list.itemArr.size(), 3u);
    // The middle row shows the price that was given as text.
    EXPECT_TRUE(testing_support::showsText(*list.itemArr[1], "450"));

    // Too little money: the recharge offer, nothing sent, cancel leaves the list usable.
    UserData::userInfo.setMoney(40);
    ASSERT_TRUE(tapOn("bg_1"));
    EXPECT_EQ(message("showPayMoneyDialog"), LangManager::lang("not_enough_money"));
    answerDialog("showPayMoneyDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("lottery_money").empty());

    // A full camp: one draw asks for a capacity step first; the material draw goes straight on, past
    // a full camp and a full warehouse.
    UserData::userInfo.setMoney(1000);
    // No places at all makes the camp full even without a hero in it. With the money back at 1000,
    // the capacity offer is the only thing that can stop the draw.
    UserData::userInfo.hero_max = 0;
    ASSERT_TRUE(tapOn("bg_1"));
    EXPECT_TRUE(dialog("showExpandDialog"));
    EXPECT_TRUE(sent("lottery_money").empty());
    answerDialog("showExpandDialog", false);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // With the warehouse full as well, one draw is still held at the camp's prompt.
    UserData::userInfo.prisoner_max = 0;
    // This tap is on the ten draw. With 1000 money its 450 are covered, so it is the missing room
    // that stops it and nothing is sent.
    ASSERT_TRUE(tapOn("bg_2"));
    EXPECT_TRUE(dialog("showExpandDialog"));
    answerDialog("showExpandDialog", false);
    EXPECT_TRUE(sent("lottery_money10").empty());

    // An answer without prizes still opens the (empty) result and takes the price.
    answers["lottery_material"] = R"({"ret":0})";
    // Camp and warehouse still have no room here. The request goes out at once without a dialog,
    // and 1000 - 30 leaves 970.
    ASSERT_TRUE(tapOn("bg_3"));
    frames(3);
    EXPECT_EQ(sent("lottery_material").size(), 1u);
    EXPECT_EQ(MainData::wStatus(), R::STATE_AWARDLIFESTONEEFFECT);
    EXPECT_TRUE(AwardLifeStoneEffect::prizes.empty());
    EXPECT_EQ(UserData::userInfo.money(), 970);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(TavernTest, TenDrawsCostTheirOwnPriceAndLeadToTheResultAndBack) {
    auto window = open<Summon>(R::STATE_SUMMON);
    ASSERT_TRUE(window && window->list && window->list->isBuilt);
    std::string prizes;
    // Ten equal entries with commas only between them, so that the number of prizes can be
    // compared with the number of draws.
    for (int i = 0; i < 10; ++i) prizes += std::string(i ? "," : "") + "0:Peento1:0:0:0";
    answers["lottery_money10"] = R"({"ret":0,"id":")" + prizes + R"("})";
    ASSERT_TRUE(tapOn("bg_2"));
    frames(3);
    EXPECT_EQ(sent("lottery_money10").size(), 1u);
    // 1000 - 450 leaves 550. Ten times the single price of 50 would have left 500.
    EXPECT_EQ(UserData::userInfo.money(), 550);
    EXPECT_EQ(AwardLifeStoneEffect::prizes.size(), 10u);
    ASSERT_EQ(MainData::wStatus(), R::STATE_AWARDLIFESTONEEFFECT);
    // The draw only sets the state; the home screen is opened again so that the result window is
    // there and its back button can be tapped.
    openHome();
    seconds(0.5);
    ASSERT_TRUE(tapOn(std::string(R::UI_BUTTION_BACK)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_SUMMON);
}
