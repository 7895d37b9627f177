// The own-stoves window end to end: the whole game signed in as the fixture player over loopback,
// with a stove of two slaves in the world that counts down, is fired, finishes and is collected; the
// new-stove checks; the requests under the server's faults; and the screenshots of the window.

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ScopedTimeZone.h"
#include "support/FurnaceServerEnv.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/furnaces/FurnaceEventPanel.h"
#include "ui/screens/homescreen/furnaces/FurnaceMy.h"
#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

constexpr std::int64_t kNow = 1'700'000'000'000;  // 2023-11-15 06:13:20 in Beijing
constexpr int kMe = LocalServer::kPlayerId;

// A stove row of the player's own. The slaves are given as JSON text such as "[102,104]", the form
// in which the row keeps them. The time of 46 is the same in each row, whatever its furnace or
// slaves.
Json stoveRow(int id, const std::string& furnace, const std::string& created, int fire, const std::string& slaves) {
    return Json{{"id", id},         {"created", created}, {"elixir_code", "peento3"}, {"elixir_count", 4},
                {"fire", fire},     {"fire_time", ""},    {"furnace", furnace},      {"loss", 0},
                {"slave", slaves},  {"time", 46},         {"user_id", kMe},          {"events", Json::array()}};
}

// The tests share one starting world: a copper stove of four peento3 with both slaves at work. A
// test that needs another world edits it and signs in after that, because the client reads it
// then.
class FurnaceMyServerTest : public testing_support::FurnaceServerEnv {
protected:
    void SetUp() override {
        FurnaceServerEnv::SetUp();
        // A copper stove of 4 peento3, two slaves, one fire, made 1 000 000 ms before the clock.
        server->editWorld([](testserver::World& w) {
            w.doc()["time"] = kNow;
            Json& relations = w.doc()["league"]["relations"];
            // A relation with status 1 is a slave at work, 0 an idle one. Both are entered as
            // working to agree with the stove's slave list; collecting is expected to set them
            // back to 0.
            relations.push_back(Json{{"id", 20}, {"master", kMe}, {"slave", 102}, {"status", 1}});
            relations.push_back(Json{{"id", 21}, {"master", kMe}, {"slave", 104}, {"status", 1}});
            (*w.player(kMe))["stoves"] = Json::array({stoveRow(31, "copper_furnace", "2023-11-15 05:56:40", 1, "[102,104]")});
        });
    }

    // Null while there is no home screen or another window is current, so it can be polled in a
    // wait.
    std::shared_ptr<FurnaceMy> window() const {
        auto screen = home();
        return screen ? std::dynamic_pointer_cast<FurnaceMy>(screen->currentWindow) : nullptr;
    }
    // Goes home first, so the status really changes and a new window is built even if this one was
    // already open. It then waits for the stove list; a test in which that list never arrives must
    // not use it.
    void open() {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        h->runFrames(2);
        MainData::setWStatus(R::STATE_FURNACEMY);
        ASSERT_TRUE(runUntil([&] { return window() && window()->isLoaded(); }));
        settle();
    }
    // Waits for the button to appear before tapping. The assertions end only this helper, so a
    // failed tap is reported but the test runs on.
    void tap(const std::string& name) {
        ASSERT_TRUE(runUntil([&] { return h->stage().find(name) != nullptr; })) << name;
        ASSERT_TRUE(h->tapOn(name)) << name;
        h->runFrames(2);
    }
    bool shows(const std::string& text) const { return testing_support::showsText(h->stage().stage(), text); }
    // Fetches the world anew on each call and returns the player by value; keep the result only as
    // long as the state of that moment is wanted. A missing player gives null.
    Json serverPlayer() const {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == kMe) return p;
        return nullptr;
    }
    // Moves the server's clock only. The client keeps its own in SystemData::serverTime, so a test
    // that does not sign in again has to move both.
    void setServerTime(std::int64_t ms) {
        server->editWorld([ms](testserver::World& w) { w.doc()["time"] = ms; });
    }
    void screenshot(const std::string& file) {
        h->runSeconds(0.5);
        ASSERT_TRUE(h->stage().saveScreenshot(file));
    }

    // The created texts are in Beijing time: from 05:56:40 to the clock's 06:13:20 are 1000
    // seconds. In another zone the stove would have a different age.
    testing_support::ScopedTimeZone beijing{"CST-8"};
};

TEST_F(FurnaceMyServerTest, AStoveCountsDownIsFiredFinishesAndIsCollected) {
    signIn();
    open();
    auto w = window();
    ASSERT_TRUE(w->slider());
    const int start = w->slider()->remaining();
    // The age of 1,000,000 ms and these 1,800,000 make 46 minutes 40 seconds in all. The row's 46
    // whole minutes would leave only 1,760,000, below the lower bound, so the countdown does not
    // rest on that rounded number. The ten seconds between the bounds allow for the time spent
    // opening.
    EXPECT_LE(start, 1'800'000);
    EXPECT_GT(start, 1'790'000);
    // About 36 percent of the time is over, shown as 4 cells; the finished stove further down
    // shows 10.
    EXPECT_EQ(w->slider()->cellCount(), 4);
    EXPECT_TRUE(w->fireEnabled());
    EXPECT_FALSE(w->collectEnabled());
    EXPECT_TRUE(w->collectGrey());
    // A little over two seconds, so that two whole ticks have surely passed.
    h->runSeconds(2.2);
    EXPECT_LE(w->slider()->remaining(), start - 2000) << "the countdown runs a second at a time";
    screenshot("furnace/78-FurnaceMy-one-stove.png");
    const std::string fire(R::UI_FURNACE_FIRE), collect(R::UI_GET_FURNACE_MEDICINE);
    // Taken now because fire is live and collect grey only while the stove runs. The opposite pair
    // is measured after it has finished, and the two are compared there.
    const double fireLive = testing_support::drawnChroma(h->stage(), fire);
    const double collectGrey = testing_support::drawnChroma(h->stage(), collect);

    // Collect is off while it runs.
    tap(std::string(R::UI_GET_FURNACE_MEDICINE));
    EXPECT_TRUE(server->requests("get_elixir").empty());

    // Fire for money.
    const int money = UserData::userInfo.money();
    tap(std::string(R::UI_FURNACE_FIRE));
    tapDialog("selectDialog", "combtnok_");
    // Both conditions are needed: the latch alone could be down before the request has gone out,
    // and the request alone would not mean that the answer is in.
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && !server->requests("add_fire").empty(); }));
    settle();
    const auto& stove = FurnaceData::currentStove;
    ASSERT_TRUE(stove);
    // The stove started with one fire, so this is the second.
    EXPECT_EQ(stove->fire, 2);
    EXPECT_EQ(UserData::userInfo.money(), money - 10);
    EXPECT_EQ(w->slider()->fireNumText->text(), Misc::lang("add_fire_count") + ":2");
    // One fire takes ten minutes off: 1,800,000 less 600,000 ms.
    EXPECT_LE(w->slider()->remaining(), 1'200'000);
    EXPECT_EQ(engine::jint(engine::jlist(serverPlayer(), "stoves")[0], "fire"), 2);

    // The event list shows the fire.
    tap(std::string(FurnaceMyStoveList::kEventBox));
    ASSERT_TRUE(runUntil([&] { return w->slider()->isOpenEvent; }));
    settle();
    ASSERT_TRUE(w->slider()->eventPanel);
    const auto lines = testing_support::textsUnder(*w->slider()->eventPanel->content());
    // The row was made without events, so the only line is the fire just added. Its beginning is
    // left open and only the ending is compared.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(" 自已给自己注火")) << lines[0];
    screenshot("furnace/78-FurnaceMy-events.png");
    tap(std::string(FurnaceMyStoveList::kEventBox));
    EXPECT_FALSE(w->slider()->isOpenEvent);

    // The clock passes the end: the window opened anew shows it finished.
    setServerTime(kNow + 1'300'000);
    SystemData::serverTime = kNow + 1'300'000;
    open();
    // Opening built a new window. The old pointer would still hold the former one, with its
    // countdown from before.
    w = window();
    EXPECT_TRUE(shows("时间到"));
    EXPECT_EQ(w->slider()->cellCount(), 10);
    EXPECT_TRUE(w->collectEnabled());
    EXPECT_TRUE(w->fireGrey());
    EXPECT_TRUE(w->fireEnabled()) << "the first stove shown leaves fire tappable";
    // Greyed, each button is plainly duller than live: its art has colour for the filter to take away.
    const double collectLive = testing_support::drawnChroma(h->stage(), collect);
    const double fireGrey = testing_support::drawnChroma(h->stage(), fire);
    EXPECT_GT(fireLive, 45);
    EXPECT_GT(collectLive, 45);
    EXPECT_LT(fireGrey, fireLive / 4);
    EXPECT_LT(collectGrey, collectLive / 4);
    tap(std::string(R::UI_FURNACE_FIRE));
    // Although it looks grey, this fire button takes the tap, so the refusal has to come from the
    // time check, without a dialog and without setting the latch.
    EXPECT_TRUE(shows("时间到，不能再注火"));
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Collect: the product is stored, the slaves are idle on both sides.
    const int peento3 = UserData::userWarehouseDatas ? UserData::userWarehouseDatas->peento3 : 0;
    tap(std::string(R::UI_GET_FURNACE_MEDICINE));
    ASSERT_TRUE(runUntil([&] { return !server->requests("get_elixir").empty() && !MainData::isTimeDelayed; }));
    settle();
    // That was the only stove, so the slider goes with it.
    EXPECT_FALSE(w->slider());
    EXPECT_FALSE(w->collectEnabled());
    ASSERT_TRUE(UserData::myStoveData);
    EXPECT_TRUE(UserData::myStoveData->empty());
    ASSERT_TRUE(UserData::userWarehouseDatas);
    // All four elixirs, since nothing had been stolen from this stove.
    EXPECT_EQ(UserData::userWarehouseDatas->peento3, peento3 + 4);
    // Both slaves must be idle on the client and on the server; if one side kept them at work, a
    // new stove could not use them or the two would disagree.
    EXPECT_EQ(clientRelation(102), 0);
    EXPECT_EQ(clientRelation(104), 0);
    EXPECT_EQ(serverRelation(102), 0);
    EXPECT_EQ(serverRelation(104), 0);
    EXPECT_TRUE(engine::jlist(serverPlayer(), "stoves").empty());

    // A new sign-in finds the same.
    signIn();
    open();
    EXPECT_TRUE(UserData::myStoveData && UserData::myStoveData->empty());
    EXPECT_EQ(clientRelation(102), 0);
    EXPECT_TRUE(shows(std::string(FurnaceMy::kNoStove)));

    // Without a stove both actions are grey and take no tap: no click, no hint.
    EXPECT_TRUE(window()->fireGrey());
    EXPECT_TRUE(window()->collectGrey());
    // Counts the click sounds played so far, so a tap that did nothing leaves the number as it
    // was.
    const auto clicks = [&] {
        const auto played = h->playedSounds();
        return std::count(played.begin(), played.end(), std::string(R::MP3_CLICK));
    };
    const auto before = clicks();
    for (const auto name : {R::UI_FURNACE_FIRE, R::UI_GET_FURNACE_MEDICINE}) {
        tap(std::string(name));
        EXPECT_FALSE(shows("没有创建丹炉")) << name;
    }
    // Checked once after both taps; neither may have added a click.
    EXPECT_EQ(clicks(), before);
    EXPECT_FALSE(MainData::isTimeDelayed);
    tap(std::string(R::UI_BUTTION_BACK));
    // The counterpart to the check above: it proves that clicks are recorded here at all.
    EXPECT_EQ(clicks(), before + 1) << "a live button clicks";
}

TEST_F(FurnaceMyServerTest, SeveralStovesPageAndShowTheirKinds) {
    server->editWorld([](testserver::World& w) {
        Json& stoves = (*w.player(kMe))["stoves"];
        stoves.push_back(stoveRow(32, "dragon_furnace", "2023-11-15 06:00:00", 0, "[]"));
        // Created a day earlier, so this one is long finished while the two before it belong to
        // the same morning.
        stoves.push_back(stoveRow(33, "eight_trigrams_furna", "2023-11-14 06:00:00", 0, "[102]"));
    });
    signIn();
    open();
    auto w = window();
    ASSERT_TRUE(w->slider());
    EXPECT_EQ(w->slider()->stoves().size(), 3u);
    screenshot("furnace/78-FurnaceMy-several.png");
    h->runSeconds(0.5);
    const engine::Point from{400, 480};
    h->stage().press(from);
    // Three steps of 20 make a swipe of 60 to the left, which is enough to turn one page.
    for (int i = 1; i <= 3; ++i) h->stage().move({from.x - 20.f * i, from.y});
    h->stage().release({from.x - 60, from.y});
    h->runSeconds(0.6);
    // One page on from stove 31. The name checked next belongs to its furnace kind, so the picture
    // of the first stove has not stayed behind.
    EXPECT_EQ(FurnaceData::currentStove->id, 32);
    EXPECT_TRUE(shows("乌金盘龙炉"));
}

TEST_F(FurnaceMyServerTest, NewStoveChecksSlavesThenSlotsInThatOrder) {
    signIn();
    open();
    // Both slaves work: the society list is offered, even though a slot is missing too.
    tap(std::string(R::UI_NEW_FURNACE));
    ASSERT_TRUE(runUntil([&] { return dialog("selectDialog") != nullptr; }));
    EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"), Misc::lang("not_slave"));
    tapDialog("selectDialog", "combtnok_");
    EXPECT_EQ(MainData::wStatus(), R::STATE_SOCIETYLIST);

    // An idle slave, but no free slot: the slot purchase, then the create window.
    server->editWorld([](testserver::World& w) { w.doc()["league"]["relations"][1]["status"] = 0; });
    signIn();
    open();
    // Makes sure the slave check will pass, so the dialog that follows can only be about the slot.
    ASSERT_TRUE(Misc::isHaveSlave());
    tap(std::string(R::UI_NEW_FURNACE));
    ASSERT_TRUE(runUntil([&] { return dialog("selectDialog") != nullptr; }));
    EXPECT_NE(testing_support::dialogMessage(home(), "selectDialog").find(Misc::lang("furnace_not_enough")), std::string::npos);
    // The question alone must not hold the latch; otherwise the purchase could not start.
    EXPECT_FALSE(MainData::isTimeDelayed);
    tapDialog("selectDialog", "combtnok_");
    // The window changes only after the purchase has been answered, hence the wait.
    ASSERT_TRUE(runUntil([&] { return MainData::wStatus() == R::STATE_FURNACECREATE; }));
    // Two slots with one stove leave one free, which the next step relies on.
    EXPECT_EQ(UserData::userInfo.furnace_max, 2);

    // A free slot: straight to the create window.
    open();
    tap(std::string(R::UI_NEW_FURNACE));
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACECREATE);

    // Six stoves: refused whatever the slots.
    server->editWorld([](testserver::World& w) {
        Json& stoves = (*w.player(kMe))["stoves"];
        // Five more with the one from SetUp make six. The limit of 10 set below leaves slots free,
        // so the refusal can only come from the number of stoves.
        for (int i = 0; i < 5; ++i) stoves.push_back(stoveRow(40 + i, "iron_furnace", "2023-11-15 06:00:00", 0, "[]"));
        (*w.player(kMe))["user"]["furnace_max"] = 10;
    });
    signIn();
    open();
    tap(std::string(R::UI_NEW_FURNACE));
    EXPECT_TRUE(shows("您已创建所有丹炉，不能再创建"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_FURNACEMY);
}

TEST_F(FurnaceMyServerTest, FireWithoutMoneyOpensThePayDialogAndSendsNothing) {
    // Half of the 10 a fire costs.
    server->editWorld([](testserver::World& w) { (*w.player(kMe))["user"]["money"] = 5; });
    signIn();
    open();
    tap(std::string(R::UI_FURNACE_FIRE));
    tapDialog("selectDialog", "combtnok_");
    // The money is looked at only after the price has been confirmed. The offer to pay then takes
    // the place of the request.
    EXPECT_TRUE(dialog("showPayMoneyDialog"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(server->requests("add_fire").empty());
}

TEST_F(FurnaceMyServerTest, FaultsOfTheFireAndTheStoveListLeaveTheWindowUsable) {
    // Six elixirs: time for every fire below.
    server->editWorld([](testserver::World& w) { (*w.player(kMe))["stoves"][0]["elixir_count"] = 6; });
    signIn();
    struct Case {
        const char* name;
        Fault fault;
        bool fired;
    };
    // Only the delayed answer is a real success that comes late. The last case answers with ret 0
    // and a message, which must not count as a fire either.
    const Case cases[] = {
        {"refused", Fault::answer("add_fire", 110, "error_para"), false},
        {"malformed", Fault::malformed("add_fire"), false},
        {"dropped", Fault::drop("add_fire"), false},
        {"delayed", Fault::delay("add_fire", 400), true},
        {"interval", Fault::answer("add_fire", 0, "fire_add_interval"), false},
    };
    // The stove starts with one fire. Over the cases the expected count runs 1, 1, 1, 2, 2.
    int fires = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Injected after the window is open, so the fault meets the fire and not the loading of
        // the stoves.
        server->injectFault(c.fault);
        tap(std::string(R::UI_FURNACE_FIRE));
        tapDialog("selectDialog", "combtnok_");
        // The latch and the loading dialog are both waited for, since one left behind would block
        // the next case.
        ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && !h->stage().find(std::string(HttpRequest::kLoadDialogName)); }));
        settle();
        server->clearFaults();
        if (c.fired) ++fires;
        ASSERT_TRUE(FurnaceData::currentStove);
        // A failed fire must leave the client's count alone, whichever way it failed.
        EXPECT_EQ(FurnaceData::currentStove->fire, fires);
        // A failure may leave a dialog open, which would cover the buttons in the next case.
        for (const auto& d : {"confirmationDialog", "selectDialog"})
            if (auto shown = dialog(d)) shown->close();
        h->runFrames(2);
    }
    // A request held without an answer keeps the latch until the server hangs up.
    open();
    server->injectFault(Fault::noAnswer("add_fire"));
    tap(std::string(R::UI_FURNACE_FIRE));
    tapDialog("selectDialog", "combtnok_");
    h->runSeconds(0.5);
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The tap comes while the first request is still out; the latch has to stop it before the
    // price dialog opens.
    tap(std::string(R::UI_FURNACE_FIRE));
    EXPECT_FALSE(dialog("selectDialog")) << "a second tap while it waits does nothing";
    server->clearFaults();
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));

    // A stove list that does not come leaves the window without a slider; the next entry asks again.
    signIn();
    server->injectFault(Fault::malformed("my_stove"));
    // The status is set directly, because open() waits for a loaded window and would fail here.
    MainData::setWStatus(R::STATE_FURNACEMY);
    h->runSeconds(1);
    settle();
    ASSERT_TRUE(window());
    EXPECT_FALSE(window()->slider());
    // The list stays unset instead of becoming empty. That keeps a failed load apart from having
    // no stoves and lets the next entry ask again.
    EXPECT_FALSE(UserData::myStoveData);
    server->clearFaults();
    open();
    EXPECT_TRUE(window()->slider());
}

}  // namespace
