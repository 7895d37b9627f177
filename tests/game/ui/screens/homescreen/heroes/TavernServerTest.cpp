// The tavern end to end: the whole game, headless, signed in as the test server's fixture player over
// loopback with the real request road: unlocks, a purchase with a capacity step, rents, a ten draw,
// the countdown, every failure of the tavern's requests, and a new sign-in that reloads it all.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "testserver/World.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/heroes/BuyHero.h"
#include "ui/screens/homescreen/heroes/BuyHeroScroll.h"
#include "ui/screens/homescreen/heroes/HireHero.h"
#include "ui/screens/homescreen/heroes/HireHeroScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/Summon.h"
#include "ui/screens/homescreen/heroes/SummonScroll.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// Plays the tavern against a local server that holds its own world, so a result can be read twice:
// from the client's UserData and from the server through serverPlayer(). A test signs in, opens a
// window with openBuy, openHire or openSummon, taps rows and buttons, answers the dialogs and
// calls waitFree before it reads the outcome. SetUp edits the world before the sign-in, because
// the client takes its gold, money and capacity from there. Rows are looked up again for each tap,
// since a redraw may replace them.
class TavernServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        // Room for one more hero in the camp, and enough to spend.
        server->editWorld([](testserver::World& w) {
            for (Json& p : w.doc()["players"]) {
                if (engine::jint(engine::jget(p, "user"), "id") != LocalServer::kPlayerId) continue;
                p["user"]["gold"] = 20000;
                p["user"]["money"] = 2000;
                // One place more than the roster fills, so buying two heroes is exactly one short.
                // A single step of five then gives roster size plus six.
                p["user"]["hero_max"] = static_cast<std::int64_t>(engine::jlist(p, "heroes").size()) + 1;
                // With no code unlocked for gold, Pigsy and HouYi still carry their locks when the
                // buy list opens.
                p["unlock"] = Json::array();
            }
        });
    }

    template <class W>
    std::shared_ptr<W> openWindow(int state) {
        switchTo(state);
        return shown<W>();
    }
    // Waits twice: first until the list is built, then 40 frames more, because a tap aims at a
    // node's centre and a row still sliding would not be there yet. If no window comes up, the
    // failure is recorded and null is returned, so the caller has to test the result before using
    // it.
    std::shared_ptr<BuyHeroScroll> openBuy() {
        auto w = openWindow<BuyHero>(R::WINDOW_STATUS_BUYHERO);
        EXPECT_TRUE(w && runUntil([&] { return w->list && w->list->isBuilt; }));
        // The rows slide in.
        h->runFrames(40);
        return w ? w->list : nullptr;
    }
    // Follows the same two waits as openBuy. The rent list is a class of its own with its own
    // countdown text.
    std::shared_ptr<HireHeroScroll> openHire() {
        auto w = openWindow<HireHero>(R::WINDOW_STATUS_HIREHERO);
        EXPECT_TRUE(w && runUntil([&] { return w->list && w->list->isBuilt; }));
        // The rows slide in.
        h->runFrames(40);
        return w ? w->list : nullptr;
    }
    std::shared_ptr<SummonScroll> openSummon() {
        auto w = openWindow<Summon>(R::STATE_SUMMON);
        EXPECT_TRUE(w && runUntil([&] { return w->list && w->list->isBuilt; }));
        // The rows slide in.
        h->runFrames(40);
        return w ? w->list : nullptr;
    }
    // Gives -1 for a code that pubHeros does not hold. No row answers to that name, so a wrong
    // code shows up as a null part in rowPart and fails in tap.
    static int idOf(const std::string& code) {
        auto p = HeroData::pubHeros.get(code);
        return p ? p->id : -1;
    }
    // Rows are named by the hero's id, not by the code. Null means either that the row is gone or
    // that it lacks the part, for example an unlocked row that has no lock.
    std::shared_ptr<engine::DisplayObject> rowPart(const ScrollPanel& list, const std::string& code, const std::string& part) {
        for (const auto& r : list.itemArr)
            if (r && r->name() == std::to_string(idOf(code))) return r->getChildByName(part);
        return nullptr;
    }
    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // with the failure recorded. The one frame lets the game handle the tap before the next step.
    void tap(const std::shared_ptr<engine::DisplayObject>& node) {
        ASSERT_TRUE(node);
        h->stage().tap(testing_support::TestStage::centreOf(*node));
        h->runFrames(1);
    }
    void tapName(const std::string& name) {
        ASSERT_TRUE(h->stage().tapOn(name)) << name;
        h->runFrames(1);
    }
    void choose(const ScrollPanel& list, const std::string& code) { tap(rowPart(list, code, "bg_" + std::to_string(idOf(code)))); }
    // Reads a fresh copy of the server's world on each call, so a value kept from before an action
    // can be compared with one from after it. The world stays in a local variable while the loop
    // refers to its players. The result is null when the fixture player is missing.
    Json serverPlayer() {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId) return p;
        return nullptr;
    }
    // Puts id, code and remaining uses into one string per hero, so a lost hero, a changed id and
    // a changed battle count all show as a difference. Sorting makes the comparison independent of
    // the order in which a new sign-in delivers the heroes.
    std::vector<std::string> rosterCodes() {
        std::vector<std::string> out;
        if (UserData::heroDatas)
            for (const auto& hero : *UserData::heroDatas) out.push_back(hero->u_id + ":" + hero->code + ":" + std::to_string(hero->use_count));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Waits until the request is over and the latch is free, and the redrawn rows have slid in.
    void waitFree() {
        ASSERT_TRUE(runUntil([&] {
            return !MainData::isTimeDelayed && MainData::loadingNum == 0 && !home()->getChildByName(HttpRequest::kLoadDialogName);
        }));
        h->runFrames(40);
    }
};

}  // namespace

TEST_F(TavernServerTest, UnlockBuyRentAndTenDrawsHoldAtTheNextSignIn) {
    signIn();
    ASSERT_EQ(UserData::userInfo.gold(), 20000);
    const size_t owned = UserData::heroDatas->size();

    // Two unlocks for gold.
    auto buy = openBuy();
    ASSERT_TRUE(buy);
    // Each unlock costs 5000, so the gold goes from 20000 to 15000 and then to 10000. The lock is
    // fetched inside the loop because the first unlock changes the rows.
    for (const char* code : {"Pigsy", "HouYi"}) {
        SCOPED_TRACE(code);
        tap(rowPart(*buy, code, std::string(R::ITEM_LOCK)));
        answerDialog("selectDialog", true);
        waitFree();
        // The check box stands only on an unlocked row, so its presence shows that the row was
        // drawn again after the answer.
        EXPECT_TRUE(rowPart(*buy, code, std::string(R::ITEM_BTNNAME)));
    }
    EXPECT_EQ(UserData::userInfo.gold(), 10000);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "gold"), 10000);
    h->stage().saveScreenshot("tavern_buy_list.png");

    // Both bought, after one capacity step.
    choose(*buy, "HouYi");
    choose(*buy, "Pigsy");
    h->stage().saveScreenshot("tavern_buy_bar.png");
    tapName(std::string(R::UI_BUTTION_BUYENTER));
    // Two heroes for one free place bring the capacity offer first. Only after it is accepted does
    // the question about the purchase itself appear, so the answers must come in this order.
    answerDialog("showExpandDialog", true);
    answerDialog("selectDialog", true);
    waitFree();
    // Both heroes travel in one request. The step costs 20 and the pair 100, which leaves 1880 of
    // the 2000 money.
    EXPECT_EQ(server->requests("buy_hero").size(), 1u);
    EXPECT_EQ(UserData::heroDatas->size(), owned + 2);
    EXPECT_EQ(UserData::userInfo.hero_max, static_cast<int>(owned) + 6);
    EXPECT_EQ(UserData::userInfo.money(), 2000 - 20 - 100);
    EXPECT_FALSE(buy->barOpen());

    // Two rented for gold, three battles each.
    auto hire = openHire();
    ASSERT_TRUE(hire);
    // The task banner of the purchase fades, the countdown has ticked.
    h->runFrames(300);
    h->stage().saveScreenshot("tavern_rent_list.png");
    choose(*hire, "TangMonk");
    choose(*hire, "MonkSha");
    tapName(std::string(R::UI_BG_HIREHERO_HIREBTN));
    answerDialog("selectDialog", true);
    waitFree();
    // The camp now holds four more heroes than at the start and has room for six, so no second
    // capacity offer interrupts the rent. The two rents cost 1100 together and leave 8900 gold.
    EXPECT_EQ(UserData::heroDatas->size(), owned + 4);
    EXPECT_EQ(UserData::userInfo.gold(), 10000 - 1100);

    // A ten draw, its result and back to the summon window.
    auto summon = openSummon();
    ASSERT_TRUE(summon);
    h->runFrames(300);
    h->stage().saveScreenshot("tavern_summon.png");
    tapName("bg_2");
    // The change of state is awaited before waitFree, so that the free latch being tested belongs
    // to the finished draw and not to the moment before it began.
    ASSERT_TRUE(runUntil([&] { return MainData::wStatus() == R::STATE_AWARDLIFESTONEEFFECT; }));
    waitFree();
    h->runFrames(30);
    // The ten draw takes 450 from the remaining 1880 and leaves 1430.
    EXPECT_EQ(UserData::userInfo.money(), 2000 - 20 - 100 - 450);
    h->stage().saveScreenshot("tavern_draw_result.png");
    tapName(std::string(R::UI_BUTTION_BACK));
    h->runFrames(3);
    EXPECT_EQ(MainData::wStatus(), R::STATE_SUMMON);

    // Taken after the last action and before the second sign-in. The server's money is compared as
    // well, so the values that come back cannot merely be ones the client had kept to itself.
    const auto roster = rosterCodes();
    const int gold = UserData::userInfo.gold();
    const int money = UserData::userInfo.money();
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "money"), money);
    signIn();
    EXPECT_EQ(rosterCodes(), roster);
    EXPECT_EQ(UserData::userInfo.gold(), gold);
    EXPECT_EQ(UserData::userInfo.money(), money);
    buy = openBuy();
    ASSERT_TRUE(UserData::pubUnlockData);
    // The unlocked codes return in the order of the unlocks, not of the purchase. One row is left
    // on sale, since the two bought heroes stay off the reloaded list.
    EXPECT_EQ(*UserData::pubUnlockData, (std::vector<std::string>{"Pigsy", "HouYi"}));
    EXPECT_TRUE(UserData::buyHeroData && UserData::buyHeroData->size() == 1u);
}

TEST_F(TavernServerTest, TheCountdownRunsOnEveryScreenAndShowsInTheOpenedList) {
    signIn();
    openBuy();
    ASSERT_TRUE(BuyHeroScroll::timeText);
    ASSERT_TRUE(runUntil([&] { return !BuyHeroScroll::timeText->text().empty(); }));
    // Only hours and minutes are compared, because the seconds depend on how many frames have
    // passed since the list arrived.
    EXPECT_TRUE(BuyHeroScroll::timeText->text().starts_with("23:59:")) << BuyHeroScroll::timeText->text();
    // At 0 the timer asks for the list again.
    const size_t asked = server->requests("hero_pubs").size();
    HeroData::buyHeroRefreshTime = 1000;
    ASSERT_TRUE(runUntil([&] { return server->requests("hero_pubs").size() == asked + 1; }));
    openHire();
    ASSERT_TRUE(HireHeroScroll::timeText);
    ASSERT_TRUE(runUntil([&] { return !HireHeroScroll::timeText->text().empty(); }));
    EXPECT_TRUE(HireHeroScroll::timeText->text().starts_with("23:59:"));
}

TEST_F(TavernServerTest, EveryFailedTavernRequestFreesTheLatchAndChangesNothing) {
    server->editWorld([](testserver::World& w) {
        for (Json& p : w.doc()["players"])
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId) {
                // HouYi starts unlocked so that he can be bought, while Pigsy stays locked for the
                // unlock action. Room for 30 keeps the capacity offer out of the way, which the
                // scripted answers below do not expect.
                p["unlock"] = Json::array({"HouYi"});
                p["user"]["hero_max"] = 30;
            }
    });
    signIn();
    openBuy();
    // Short limits let an unanswered request fail quickly. Both are above the 400 ms of the slow
    // answer further down, which must still arrive in time.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    // Describes one request and the taps that cause it. The name and path pick the request a fault
    // applies to, and the type narrows it further when it is not empty, as for the ten draw, whose
    // action is just "add".
    struct Action {
        const char* name;
        const char* path;
        const char* type;
        std::function<void()> start;
    };
    // The order matters little for the failures, which change nothing, but each action ends with
    // one slow success. Pigsy is therefore unlocked and HouYi bought only after their own four
    // faults have run.
    const Action actions[] = {
        {"unlock_hero", "user", "", [&] {
             auto l = openBuy();
             tap(rowPart(*l, "Pigsy", std::string(R::ITEM_LOCK)));
             answerDialog("selectDialog", true);
         }},
        {"buy_hero", "user", "", [&] {
             auto l = openBuy();
             choose(*l, "HouYi");
             tapName(std::string(R::UI_BUTTION_BUYENTER));
             answerDialog("selectDialog", true);
         }},
        {"refresh_hero_pubs", "hero", "", [&] {
             openBuy();
             tapName(std::string(R::UI_REFURBISH));
             answerDialog("selectDialog", true);
         }},
        {"hire_hero", "user", "", [&] {
             auto l = openHire();
             choose(*l, "TangMonk");
             tapName(std::string(R::UI_BG_HIREHERO_HIREBTN));
             answerDialog("selectDialog", true);
         }},
        {"refresh_hero_pubs_rent", "hero", "", [&] {
             openHire();
             tapName(std::string(R::UI_REFURBISH));
             answerDialog("selectDialog", true);
         }},
        {"add", "system", "lottery_money10", [&] {
             openSummon();
             tapName("bg_2");
         }},
    };
    for (const Action& a : actions) {
        const auto faults = {Fault::answer(a.name, 110, "not_enough_money"), Fault::noAnswer(a.name), Fault::malformed(a.name),
                             Fault::drop(a.name)};
        // Taken by value, because the path and type are added to the fault and the list's elements
        // are constant.
        for (Fault f : faults) {
            SCOPED_TRACE(std::string(a.name) + " fault " + std::to_string(static_cast<int>(f.kind)));
            server->clearFaults();
            f.onPath(a.path);
            if (*a.type) f.onType(a.type);
            server->injectFault(f);
            // The state is read again for each fault rather than once per test, since the slow
            // success of an earlier action has already moved gold, money and roster.
            const int gold = UserData::userInfo.gold(), money = UserData::userInfo.money();
            const auto roster = rosterCodes();
            const auto unlocked = UserData::pubUnlockData;
            const Json before = serverPlayer();
            a.start();
            // Waits for the message and the free latch together. A message alone would not show
            // that the player can act again.
            ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") && !MainData::isTimeDelayed; }));
            EXPECT_EQ(UserData::userInfo.gold(), gold);
            EXPECT_EQ(UserData::userInfo.money(), money);
            EXPECT_EQ(rosterCodes(), roster);
            EXPECT_EQ(UserData::pubUnlockData, unlocked);
            // A draw that succeeds leads to this state, so a failed one must not reach it.
            EXPECT_NE(MainData::wStatus(), R::STATE_AWARDLIFESTONEEFFECT);
            answerDialog("confirmationDialog", true);
            server->clearFaults();
            settle();
            // The server is compared only after the game has settled, so that a late effect of the
            // request would be seen too.
            EXPECT_EQ(engine::jget(serverPlayer(), "user"), engine::jget(before, "user"));
        }
        // A slow answer still goes through, and the latch holds until it comes.
        SCOPED_TRACE(std::string(a.name) + " delay");
        Fault slow = Fault::delay(a.name, 400).onPath(a.path);
        if (*a.type) slow.onType(a.type);
        server->injectFault(slow);
        const size_t sent = server->requests(a.name).size();
        a.start();
        // Checked directly after the taps, without waiting, while the answer is still held back
        // for 400 ms.
        EXPECT_TRUE(MainData::isTimeDelayed);
        waitFree();
        // Exactly one more request shows that a slow answer does not make the client send the
        // action again.
        EXPECT_EQ(server->requests(a.name).size(), sent + 1);
        server->clearFaults();
        settle();
    }
}
