// The friends' stoves window on a headless home screen with scripted answers: the carousel over
// friend counts, the friend choice (the same friend again, a friend without stoves, a failed load
// then the same friend), adding fire with every refusal and both answer forms, and stealing with
// every refusal, the server's soft refusals remembered on the stove, and the success.

#include "ui/screens/homescreen/furnaces/FurnaceFriend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/HttpFakeClient.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"
#include "ui/screens/homescreen/furnaces/FurnaceSlip.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

constexpr std::int64_t kNow = 1'700'000'000'000;
// peento3 takes 20 minutes each: four in the iron furnace without slaves take 80 minutes.
constexpr int kTotalMs = 80 * 60 * 1000;
// One fire takes off ten minutes, the same as the fire_minus_time of 10 set in SetUp. The two must
// be changed together.
constexpr int kStepMs = 10 * 60 * 1000;
constexpr int kFireGold = 500;

// Makes an iron stove of four peento3 whose age is given by elapsedMs. The creation time is
// counted back from the server clock, so this may be called only after SetUp has set that clock.
// An elapsed time of 1000 leaves 79 minutes 59 seconds; kTotalMs or more makes the stove finished.
std::shared_ptr<MyStoveModel> stove(int id, int ownerId, std::int64_t elapsedMs, int loss = 0) {
    auto s = std::make_shared<MyStoveModel>();
    s->id = id;
    s->user_id = ownerId;
    s->furnace = "iron_furnace";
    s->elixir_code = "peento3";
    s->elixir_count = 4;
    s->loss = loss;
    s->time = 80;
    s->createTime = static_cast<double>(SystemData::serverTime - elapsedMs);
    return s;
}

// Runs the window without a server: the tests put scripted answers in a map, and the fake client
// looks them up by action. Friends have to be set before the window is opened, because it chooses
// the first one at once.
class FurnaceFriendTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // An existing model is kept and only the values these tests depend on are replaced, so
        // other settings the home screen may read survive.
        auto model = SystemData::systemDataModel ? SystemData::systemDataModel : std::make_shared<SystemDataModel>();
        model->society["slave_efficiency"] = 5;
        model->furnace = Json{{"fire_minus_time", 10}, {"fire_gold", kFireGold}, {"fire_money", 10}};
        SystemData::systemDataModel = model;
        SystemData::serverTime = kNow;
        UserData::userInfo.setGold(10'000);
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        PrisonerData::isLoaderUserWarehouse = true;
        // The map is read when a request arrives, so a test can change an answer between two taps.
        // An action without an entry gets no answer at all, which leaves its request pending; one
        // test uses this to hold a load open.
        http().setResponder([this](const engine::HttpFakeClient::Request& r) -> std::optional<engine::HttpResult> {
            auto p = testing_support::requestParams(r);
            const auto at = answers.find(p["action"]);
            if (at == answers.end()) return std::nullopt;
            return engine::HttpFakeClient::answer(at->second);
        });
    }

    // Friends 0 .. n-1 with user ids 100 + i; stoves given for some.
    void friends(int n, const std::map<int, std::vector<std::shared_ptr<MyStoveModel>>>& stoves = {}) {
        // Starts a new list each time, so tests that loop over cases do not pile up friends. With
        // n = 0 the list exists but is empty.
        UserData::friendData.emplace();
        for (int i = 0; i < n; ++i) {
            auto f = std::make_shared<FriendModel>();
            f->id = 500 + i;
            f->user_id = 100 + i;
            f->name = "好友" + std::to_string(i);
            f->image = i % 2 ? "SonGoku" : "Pigsy";
            // A friend without an entry keeps an unset stove list, and that is what makes the
            // window send get_stove when the friend is chosen. A friend given stoves here is shown
            // without a request.
            if (const auto at = stoves.find(i); at != stoves.end()) f->stoveArr = at->second;
            UserData::friendData->push_back(f);
        }
    }
    // The status is set before the home screen opens, so the window comes up with it. The result
    // is null if another window is current, so callers have to assert it.
    std::shared_ptr<FurnaceFriend> open() {
        MainData::setWStatus(R::STATE_FURNACEFRIEND);
        openHome();
        seconds(0.3);
        return std::dynamic_pointer_cast<FurnaceFriend>(home()->currentWindow);
    }
    // Counts the requests since the test began, not since the last tap, so the expected numbers
    // add up through a test.
    size_t sent(std::string_view action) { return testing_support::requestsFor(http(), action).size(); }
    bool shows(const std::string& text) { return testing_support::showsText(stage().stage(), text); }
    // The price dialog while it is open.
    std::shared_ptr<SelectDialog> selectDialog() {
        // A closed dialog may still be found by name for a while, so being closed counts as being
        // gone.
        auto d = std::dynamic_pointer_cast<SelectDialog>(home()->getChildByName("selectDialog"));
        return d && !d->isClosed() ? d : nullptr;
    }
    // Its button: closes it, then runs the action.
    void answer(bool ok) {
        // The local pointer keeps the dialog alive through close(), because its callback is still
        // to be run after that. A failed assertion here ends only this helper, not the calling
        // test.
        auto d = selectDialog();
        ASSERT_TRUE(d);
        d->close();
        (ok ? d->doOk : d->doCancel)();
        seconds(0.3);
    }
    // A tap on the carousel at x, as a player makes it.
    void tapCarousel(float x) {
        // The boxes lie 110 apart: x = 100, 210 and 320 hit the first, second and third.
        stage().tap({x, 740});
        seconds(0.1);
    }
    // Hints stay on the stage for a moment. A check for a text that an earlier step also showed
    // needs this wait first, or it would pass on the old hint.
    void waitHintsOut() { seconds(1.5); }

    // Action name to the JSON body sent back for it.
    std::map<std::string, std::string> answers;
};

TEST_F(FurnaceFriendTest, NoFriendsShowTheCueAndGreyBothButtons) {
    // An empty list, not a missing one: the friends are loaded and there are none.
    friends(0);
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(shows(LangManager::lang("not_friend")));
    EXPECT_FALSE(w->carousel());
    EXPECT_TRUE(w->fireGrey());
    EXPECT_TRUE(w->stealGrey());
    EXPECT_FALSE(w->isAddFire);
    EXPECT_FALSE(w->isClick);
}

// A switched-off button looks grey (both its pictures) and refuses taps outright: no click, no hint,
// no question; a live one clicks.
TEST_F(FurnaceFriendTest, AGreyButtonLooksGreyAndTakesNoTap) {
    // Clicks are counted from the recorded plays by name, so the sound file does not have to
    // exist.
    sound().add(std::string(R::MP3_CLICK), "/nonexistent/click.ogg");
    UserData::playMusic = true;
    UserData::warMusic = true;
    // Fire is grey in both cases, once for want of a stove and once because the time is up. Steal
    // is grey only in the first, so the second also proves that a live button does click.
    const struct {
        const char* name;
        int friendCount;
        std::int64_t elapsedMs;
        bool stealLive;
    } cases[] = {{"no friends", 0, 0, false}, {"a friend's finished stove", 1, kTotalMs + 1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stove is offered in both cases, but with no friends the loop in friends() never runs
        // and it goes unused.
        friends(c.friendCount, {{0, {stove(1, 100, c.elapsedMs)}}});
        auto w = open();
        ASSERT_TRUE(w);
        waitHintsOut();
        // The total of clicks so far; each check compares it with the number taken before the
        // taps.
        const auto clicks = [&] {
            return std::count_if(sound().plays().begin(), sound().plays().end(),
                                 [](const auto& p) { return p.name == R::MP3_CLICK; });
        };
        // Both pictures carry the button's name, and each needs the filter, or half of the button
        // would keep its colour.
        const auto pictures = stage().findAll(std::string(R::UI_FURNACE_FIRE));
        ASSERT_EQ(pictures.size(), 2u) << "the stone and its label";
        for (const auto& picture : pictures)
            EXPECT_TRUE(std::dynamic_pointer_cast<engine::ColorMatrixFilter>(picture->filter()));
        const auto before = clicks();
        ASSERT_TRUE(stage().tapOn(std::string(R::UI_FURNACE_FIRE)));
        seconds(0.1);
        EXPECT_EQ(clicks(), before);
        EXPECT_FALSE(selectDialog());
        // This is the hint addFire gives when the time is up. Its absence shows that the tap was
        // stopped at the button and never reached that check.
        EXPECT_FALSE(shows("时间到，不能再注火"));
        EXPECT_FALSE(MainData::isTimeDelayed);

        ASSERT_TRUE(stage().tapOn(std::string(R::UI_STEAL_FURNACE_MEDICINE)));
        seconds(0.1);
        EXPECT_EQ(clicks(), before + (c.stealLive ? 1 : 0));
        seconds(2);
    }
}

// Greyed, a button is plainly duller than live: its art has colour for the filter to take away.
TEST_F(FurnaceFriendTest, AGreyButtonIsPlainlyDullerThanALiveOne) {
    const std::string fire(R::UI_FURNACE_FIRE), steal(R::UI_STEAL_FURNACE_MEDICINE);
    std::map<std::string, double> live, grey;
    // A brewing stove greys steal and a finished one greys fire, so two passes measure both
    // buttons in both states.
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "brewing");
        friends(1, {{0, {stove(1, 100, finished ? kTotalMs + 1000 : 1000)}}});
        auto w = open();
        ASSERT_TRUE(w);
        waitHintsOut();
        ASSERT_EQ(w->fireGrey(), finished);
        ASSERT_EQ(w->stealGrey(), !finished);
        // Fire is grey when the stove is finished and steal when it is not, so the measure goes to
        // grey exactly when both comparisons agree. For steal on a brewing stove, false == false
        // picks grey.
        for (const std::string& name : {fire, steal})
            ((name == fire) == finished ? grey : live)[name] = testing_support::drawnChroma(stage(), name);
    }
    for (const std::string& name : {fire, steal}) {
        SCOPED_TRACE(name);
        // This floor gives the ratio below a meaning: art with hardly any colour would leave
        // nothing for the filter to take away.
        EXPECT_GT(live[name], 45) << "live art with little colour";
        EXPECT_LT(grey[name], live[name] / 4);
    }
}

TEST_F(FurnaceFriendTest, TheCarouselShowsTheFriendsAndTheFirstIsChosenAtOnce) {
    // Seven friends for six boxes, so one is left outside and the carousel has somewhere to go.
    friends(7, {{0, {stove(1, 100, 1000)}}});
    auto w = open();
    ASSERT_TRUE(w && w->carousel());
    const auto& slip = *w->carousel();
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(slip.head(slot)->nameText()->text(), "好友" + std::to_string(slot));
    EXPECT_EQ(slip.glowingSlot(), 0);
    // The arrows tell where more friends lie: at the start there are none to the left and one to
    // the right.
    ASSERT_TRUE(slip.leftArrow() && slip.rightArrow());
    EXPECT_FALSE(slip.leftArrow()->visible());
    EXPECT_TRUE(slip.rightArrow()->visible());
    // Friend 0's brewing stove: fire acts, steal is grey.
    EXPECT_EQ(w->prevFriendId, 0);
    ASSERT_TRUE(w->furnaceListItem);
    EXPECT_TRUE(w->isAddFire);
    EXPECT_FALSE(w->isClick);
    EXPECT_TRUE(w->stealGrey());
    // Friend 0 came with stoves, so showing them costs no request.
    EXPECT_EQ(sent("get_stove"), 0u);
    screenshot("furnace/79-FurnaceFriend-friends.png");

    // A drag to the left recycles the leftmost box to show friend 6.
    stage().press({500, 740});
    for (float x = 480; x >= 200; x -= 40) stage().move({x, 740});
    stage().release({200, 740});
    seconds(2);
    // The ring's right end now stands at index 6, the last friend. With six boxes that friend
    // lands in box 0 again, which the first friend has just left.
    EXPECT_EQ(slip.ring().pointerRight, 6);
    EXPECT_EQ(slip.head(0)->nameText()->text(), "好友6");
    // The chosen friend 0 is no longer in a box, so nothing glows; the choice itself is not moved
    // to the friend who took the box.
    EXPECT_EQ(slip.glowingSlot(), -1);
    EXPECT_TRUE(slip.leftArrow()->visible());
    EXPECT_FALSE(slip.rightArrow()->visible());
}

TEST_F(FurnaceFriendTest, ChoosingFriends) {
    // Friend 0 has a stove; friend 1 answers without stoves; friend 2's load fails.
    friends(4, {{0, {stove(1, 100, 1000)}}});
    auto w = open();
    ASSERT_TRUE(w && w->furnaceListItem);

    // The same friend again: nothing is sent and nothing changes.
    tapCarousel(100);
    EXPECT_EQ(sent("get_stove"), 0u);
    EXPECT_FALSE(shows(std::string(FurnaceFriend::kNoStove)));

    // An empty list is a valid answer. It is remembered as a load that found nothing, so the
    // second tap below can repeat the hint without asking again.
    answers["get_stove"] = R"({"ret":0,"item":[]})";
    tapCarousel(210);
    EXPECT_EQ(sent("get_stove"), 1u);
    EXPECT_EQ(testing_support::requestParams(testing_support::requestsFor(http(), "get_stove").back())["user_id"], "101");
    // The index in the friend list, not the user id: friend 1 has the user id 101.
    EXPECT_EQ(w->prevFriendId, 1);
    EXPECT_TRUE(shows(std::string(FurnaceFriend::kNoStove)));
    EXPECT_FALSE(w->furnaceListItem);
    EXPECT_TRUE(w->fireGrey());
    EXPECT_TRUE(w->stealGrey());
    // The latch set for the request has to be released on an empty answer too, or the taps that
    // follow would do nothing.
    EXPECT_FALSE(MainData::isTimeDelayed);
    waitHintsOut();
    // Again: the hint again, no new request.
    tapCarousel(210);
    EXPECT_EQ(sent("get_stove"), 1u);
    EXPECT_TRUE(shows(std::string(FurnaceFriend::kNoStove)));
    waitHintsOut();

    // A failed load: the global handler shows it; the same friend then answers from memory.
    answers["get_stove"] = R"({"ret":1,"msg":"not_friend"})";
    tapCarousel(320);
    EXPECT_EQ(sent("get_stove"), 2u);
    // The choice moves to friend 2 although the load failed. That is why another tap on the same
    // friend does not try again.
    EXPECT_EQ(w->prevFriendId, 2);
    seconds(0.5);
    MainData::isTimeDelayed = false;  // as the failure dialog's button leaves it
    waitHintsOut();
    tapCarousel(320);
    // Still two: the choice was already friend 2, so the tap only repeats the hint.
    EXPECT_EQ(sent("get_stove"), 2u);
    EXPECT_TRUE(shows(std::string(FurnaceFriend::kNoStove)));
    waitHintsOut();

    // Another friend first, then back to friend 2: loaded anew.
    tapCarousel(100);
    // Friend 0's stoves are shown from memory. The visit also changes the last choice, so the next
    // tap on friend 2 counts as a new one and loads.
    ASSERT_TRUE(w->furnaceListItem);
    EXPECT_EQ(w->prevFriendId, 0);
    // The slave list is a text holding JSON inside the JSON answer, the form in which the server
    // stores it.
    answers["get_stove"] = R"({"ret":0,"item":[{"id":9,"furnace":"iron_furnace","elixir_code":"peento3","elixir_count":4,"user_id":102,"created":"2023-11-15 06:00:00","slave":"[1]","time":75}]})";
    tapCarousel(320);
    EXPECT_EQ(sent("get_stove"), 3u);
    ASSERT_TRUE(w->furnaceListItem);
    ASSERT_TRUE(w->friend_ && w->friend_->stoveArr);
    EXPECT_EQ(w->friend_->stoveArr->size(), 1u);
}

TEST_F(FurnaceFriendTest, WhileAStoveListLoadsOtherFriendsLoadNothing) {
    friends(3, {{0, {stove(1, 100, 1000)}}});
    auto w = open();
    ASSERT_TRUE(w);
    tapCarousel(210);  // no answer comes
    ASSERT_EQ(sent("get_stove"), 1u);
    // The latch stays set as long as the answer is out, and it is what holds back the next
    // friend's load.
    EXPECT_TRUE(MainData::isTimeDelayed);
    tapCarousel(320);
    EXPECT_EQ(sent("get_stove"), 1u);
    // Friend 2 must not be recorded as chosen, since nothing was loaded for it; a later tap can
    // then still load it.
    EXPECT_EQ(w->prevFriendId, 1);
    EXPECT_EQ(w->carousel()->glowingSlot(), 2) << "the highlight moves all the same";
    ASSERT_TRUE(w->furnaceListItem) << "the stoves shown stay";
}

// ---- fire

TEST_F(FurnaceFriendTest, FireRefusalsByTimeLeft) {
    struct Case {
        const char* what;
        int remainingMs;
        const char* hint;  // null: the price dialog
    };
    // A fire needs at least two steps left: 1,200,000 ms passes and 1,199,999 is refused. With no
    // time left the hint is a different one, so the finished check has to come before the step
    // check.
    const Case cases[] = {
        {"two steps left", 2 * kStepMs, nullptr},
        {"a millisecond less", 2 * kStepMs - 1, "不能再注火"},
        {"one step left", kStepMs, "不能再注火"},
        {"no time left", 0, "时间到，不能再注火"},
    };
    friends(1, {{0, {stove(1, 100, 1000)}}});
    auto w = open();
    ASSERT_TRUE(w && w->furnaceListItem);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the age that leaves the wanted time. For two steps, 4,800,000 less 1,200,000 gives
        // an age of 3,600,000 ms. The window works on this same model, so the next call sees the
        // change.
        FurnaceData::currentStove->createTime = static_cast<double>(SystemData::serverTime - (kTotalMs - c.remainingMs));
        w->addFireOpen();  // as the slider leaves it for a brewing stove
        // Called directly instead of tapped, so the time checks inside are reached even for a
        // stove whose button would be grey.
        w->addFire();
        if (c.hint) {
            EXPECT_TRUE(shows(c.hint));
            EXPECT_FALSE(selectDialog());
            EXPECT_FALSE(MainData::isTimeDelayed);
        } else {
            ASSERT_TRUE(selectDialog());
            // The dialog shows the price text with the gold filled in and, on a second line, the
            // question whether to go on.
            EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"),
                      StringUtil::replaceFirst(LangManager::lang("furnace_fire_friend_pay"), "{gold}", "500") + "\n" +
                          LangManager::lang("is_continue"));
            // Cancelling has to release the latch as well, or the next case would be blocked.
            answer(false);
            EXPECT_FALSE(MainData::isTimeDelayed);
        }
        waitHintsOut();
    }
    // Counted over all cases: neither a refusal nor a cancelled dialog reaches the server.
    EXPECT_EQ(sent("add_fire"), 0u);
}

TEST_F(FurnaceFriendTest, FireChecksTheGoldAfterTheConfirmation) {
    friends(1, {{0, {stove(1, 100, 1000)}}});
    // One gold short of the price, the closest amount that must still be refused.
    UserData::userInfo.setGold(kFireGold - 1);
    auto w = open();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_FURNACE_FIRE)));
    seconds(0.3);
    ASSERT_TRUE(selectDialog()) << "the price is asked before the gold is looked at";
    answer(true);
    EXPECT_TRUE(shows(LangManager::lang("not_enough_gold")));
    EXPECT_EQ(sent("add_fire"), 0u);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(FurnaceFriendTest, FireSucceedsWithAndWithoutTheServersCount) {
    friends(1, {{0, {stove(1, 100, 1000)}}});
    auto w = open();
    ASSERT_TRUE(w && w->furnaceListItem);
    // Holds the model itself, so the checks below see what each answer wrote into it.
    const auto s = FurnaceData::currentStove;
    const int before = w->furnaceListItem->remaining();

    // The server's count and time.
    answers["add_fire"] = R"({"ret":0,"time":70,"fire":1})";
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_FURNACE_FIRE)));
    seconds(0.3);
    answer(true);
    const auto params = testing_support::requestParams(testing_support::requestsFor(http(), "add_fire").back());
    EXPECT_EQ(params.at("smeltery_id"), "1");
    EXPECT_EQ(params.at("smeltery_user_id"), "100");
    EXPECT_EQ(s->fire, 1);
    EXPECT_EQ(s->time, 70);
    // This count lives in FurnaceData, outside the stove, so it has to be zero again once the fire
    // is booked.
    EXPECT_EQ(FurnaceData::addFire_fire, 0);
    EXPECT_EQ(UserData::userInfo.gold(), 10'000 - kFireGold);
    EXPECT_EQ(w->furnaceListItem->fireNumText->text(), LangManager::lang("add_fire_count") + ":1");
    // One step less than before. The clock runs on during the waits, hence the tolerance of two
    // seconds.
    EXPECT_NEAR(w->furnaceListItem->remaining(), before - kStepMs, 2000);
    EXPECT_TRUE(shows("注火成功"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    waitHintsOut();

    // An answer without a count: the stove counts one more fire itself.
    answers["add_fire"] = R"({"ret":0})";
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_FURNACE_FIRE)));
    seconds(0.3);
    answer(true);
    EXPECT_EQ(s->fire, 2);
    EXPECT_EQ(s->time, 60);
    EXPECT_EQ(UserData::userInfo.gold(), 10'000 - 2 * kFireGold);
    waitHintsOut();

    // The soft refusal: its hint, nothing changes.
    answers["add_fire"] = R"({"ret":0,"msg":"fire_add_interval"})";
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_FURNACE_FIRE)));
    seconds(0.3);
    answer(true);
    EXPECT_TRUE(shows(LangManager::lang("fire_add_interval")));
    EXPECT_EQ(s->fire, 2);
    // Still only two fires paid: the soft refusal takes no gold.
    EXPECT_EQ(UserData::userInfo.gold(), 10'000 - 2 * kFireGold);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// ---- steal

TEST_F(FurnaceFriendTest, StealRefusalsAskNothing) {
    struct Case {
        const char* what;
        // Points to the stove's flag that the case sets; null for the cases where the stove's time
        // or loss is the reason.
        bool MyStoveModel::*flag;
        int loss;
        std::int64_t elapsedMs;
        std::string hint;
    };
    // The finished stoves have exactly kTotalMs behind them, so zero time left already counts as
    // finished. In the last case the loss of 4 equals the elixir count, which leaves nothing to
    // take.
    const Case cases[] = {
        {"stolen before", &MyStoveModel::steal_yet, 0, kTotalMs, LangManager::lang("steal_yet")},
        {"collected", &MyStoveModel::elixir_is_token, 0, kTotalMs, LangManager::lang("elixir_is_token")},
        {"almost empty", &MyStoveModel::elixir_enough, 0, kTotalMs, LangManager::lang("elixir_enough")},
        {"still brewing", nullptr, 0, 1000, "时间未到,正在炼制中"},
        {"nothing left", nullptr, 4, kTotalMs, "没有丹药可盗取"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = stove(1, 100, c.elapsedMs, c.loss);
        // Sets the chosen flag on this stove before the window sees it, as if an earlier answer
        // had left it there.
        if (c.flag) (*s).*c.flag = true;
        friends(1, {{0, {s}}});
        auto w = open();
        ASSERT_TRUE(w && w->furnaceListItem);
        // Switches the steal button on by hand. A brewing stove has it grey, and its refusal
        // inside steal() could not be reached otherwise.
        w->btnOpen();
        w->steal();
        EXPECT_TRUE(shows(c.hint));
        EXPECT_FALSE(MainData::isTimeDelayed);
        waitHintsOut();
    }
    EXPECT_EQ(sent("get_elixir"), 0u);
}

TEST_F(FurnaceFriendTest, StealingAndTheServersRefusalRemembered) {
    // The first stove is a second past its end, ready to be stolen from. Friend 1 also comes with
    // a stove, so switching between the two sends nothing.
    friends(2, {{0, {stove(1, 100, kTotalMs + 1000)}}, {1, {stove(2, 101, 1000)}}});
    auto w = open();
    ASSERT_TRUE(w && w->furnaceListItem);
    EXPECT_TRUE(w->isClick);
    EXPECT_FALSE(w->isAddFire);
    const auto s = FurnaceData::currentStove;

    // The item is the number of elixirs taken. It goes onto the stove's loss and into the
    // warehouse, which starts empty in SetUp.
    answers["get_elixir"] = R"({"ret":0,"item":1})";
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_STEAL_FURNACE_MEDICINE)));
    seconds(0.3);
    EXPECT_EQ(testing_support::requestParams(testing_support::requestsFor(http(), "get_elixir").back())["smeltery_id"], "1");
    EXPECT_EQ(s->loss, 1);
    EXPECT_EQ(w->furnaceListItem->elixirNumText->text(), LangManager::lang("elixir_num") + ":3/4");
    EXPECT_EQ(UserData::userWarehouseDatas->peento3, 1);
    EXPECT_TRUE(shows("盗取1个" + Misc::getElixirCname("peento3")));
    EXPECT_FALSE(s->steal_yet) << "a success sets no flag";
    waitHintsOut();

    // Another soft refusal with ret 0. The msg is the name of the flag that has to be set on the
    // stove.
    answers["get_elixir"] = R"({"ret":0,"msg":"steal_yet"})";
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_STEAL_FURNACE_MEDICINE)));
    seconds(0.3);
    EXPECT_EQ(sent("get_elixir"), 2u);
    EXPECT_TRUE(s->steal_yet);
    EXPECT_TRUE(shows(LangManager::lang("steal_yet")));
    EXPECT_EQ(s->loss, 1);
    waitHintsOut();

    // Another friend and back: the refusal stays on the stove and nothing is sent.
    tapCarousel(210);
    tapCarousel(100);
    // Compares the pointers, not the ids: the flag survives only because the same model is shown
    // again. A list loaded anew would have lost it.
    ASSERT_EQ(FurnaceData::currentStove, s);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_STEAL_FURNACE_MEDICINE)));
    seconds(0.3);
    // The count stays at two, so the hint checked next came from the flag.
    EXPECT_EQ(sent("get_elixir"), 2u);
    EXPECT_TRUE(shows(LangManager::lang("steal_yet")));
}

// Whatever the window leaves behind, a reference to itself or a running animation, would show
// here. Both exits are tried, each with the carousel still moving.
TEST_F(FurnaceFriendTest, LeavingReleasesTheWindow) {
    struct Case {
        std::string button;
        int state;
    };
    for (const auto& c : {Case{std::string(R::UI_BUTTION_BACK), R::WINDOW_STATUS_HOME},
                          Case{std::string(R::PAGE_FURNACEMY), R::STATE_FURNACEMY}}) {
        SCOPED_TRACE(c.button);
        // Eight friends are more than the six boxes and the first has two stoves, so both the
        // friends and the stoves can slide.
        friends(8, {{0, {stove(1, 100, 1000), stove(2, 100, kTotalMs)}}});
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        seconds(0.3);
        // The number of running animations on the plain home screen, taken before the window opens
        // and compared after it has gone.
        const size_t juggled = stage().juggler().size();
        // Watches the window without keeping it alive. The block below is there so that the local
        // shared pointer ends before the window is left; held longer, it would keep the window
        // itself.
        std::weak_ptr<FurnaceFriend> weak;
        {
            MainData::setWStatus(R::STATE_FURNACEFRIEND);
            seconds(0.3);
            auto w = std::dynamic_pointer_cast<FurnaceFriend>(home()->currentWindow);
            ASSERT_TRUE(w && w->carousel() && w->furnaceListItem);
            weak = w;
        }
        // A glide under way as the window goes.
        stage().press({500, 740});
        // A single quick move and a release, with no wait after it, so the glide has not ended
        // when the button is tapped.
        stage().move({460, 740});
        stage().release({460, 740});
        ASSERT_TRUE(stage().tapOn(c.button));
        frames(3);
        EXPECT_EQ(MainData::wStatus(), c.state);
        // One exit leads to the own stoves, not home. Going home in both cases makes the animation
        // count comparable with the one taken at the start.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        seconds(0.5);
        // An animation or callback still holding the window would keep this pointer alive.
        EXPECT_FALSE(weak.lock());
        EXPECT_EQ(stage().juggler().size(), juggled);
    }
}

}  // namespace
