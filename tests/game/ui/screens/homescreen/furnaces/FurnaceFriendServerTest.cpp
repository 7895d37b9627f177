// The friends' stoves end to end over loopback: a friend with a finished and a brewing stove; the
// finished one is stolen from, then refused with "steal_yet" (and refused locally after that); the
// brewing one is fired for gold, on both sides.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ScopedTimeZone.h"
#include "support/ServerHomeEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/furnaces/FurnaceFriend.h"
#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testsupport::LocalServer;

constexpr std::int64_t kNow = 1'700'000'000'000;  // 2023-11-15 06:13:20 in Beijing
constexpr int kMe = LocalServer::kPlayerId;
constexpr int kFriend = 101;

// Builds a stove as the server stores it. The fire and loss counts start at 0, so a later 1 on the
// server can only come from the fire or theft made in the test.
Json stoveRow(int id, const std::string& furnace, const std::string& created, int count) {
    return Json{{"id", id},         {"created", created}, {"elixir_code", "peento3"}, {"elixir_count", count},
                {"fire", 0},        {"fire_time", ""},    {"furnace", furnace},      {"loss", 0},
                {"slave", "[]"},    {"time", 0},          {"user_id", kFriend},      {"events", Json::array()}};
}

class FurnaceFriendServerTest : public testing_support::ServerHomeEnv {
protected:
    // The base class must run first, because it provides the server whose world is edited here.
    // The edit comes before sign-in, so the client loads the friend along with its other data.
    void SetUp() override {
        ServerHomeEnv::SetUp();
        server->editWorld([](testserver::World& w) {
            w.doc()["time"] = kNow;
            (*w.player(kMe))["friends"] = Json::array({Json{{"id", 500}, {"user_id", kFriend}, {"remark", ""}, {"created", ""}}});
            // A reference into the world, so the assignments below change the server's data
            // directly. The friendship is entered on both players under the same id, 500.
            Json& other = *w.player(kFriend);
            other["friends"] = Json::array({Json{{"id", 500}, {"user_id", kMe}, {"remark", ""}, {"created", ""}}});
            // Finished three hours ago; and 13 minutes into its 100.
            other["stoves"] = Json::array({stoveRow(41, "iron_furnace", "2023-11-15 03:00:00", 4),
                                           stoveRow(42, "copper_furnace", "2023-11-15 06:00:00", 6)});
        });
    }
    std::shared_ptr<FurnaceFriend> window() const { return shown<FurnaceFriend>(); }
    // Reads the stove from a fresh copy of the server's player, so it shows what was stored, not
    // what the client believes. An unknown id gives a null Json.
    Json serverStove(int id) const {
        const Json player = serverPlayer(kFriend);
        for (const Json& s : engine::jlist(player, "stoves"))
            if (engine::jint(s, "id") == id) return s;
        return nullptr;
    }
    bool shows(const std::string& text) const { return testing_support::showsText(h->stage().stage(), text); }

    // In this notation the sign is reversed: CST-8 means eight hours ahead of UTC. The created
    // texts carry no zone, so without this they would be read in the machine's own zone and the
    // stoves' ages would be wrong.
    testing_support::ScopedTimeZone beijing{"CST-8"};
};

TEST_F(FurnaceFriendServerTest, AFinishedStoveIsStolenFromThenRefusedAndABrewingOneIsFired) {
    signIn();
    open(R::STATE_FURNACEFRIEND);
    auto w = window();
    ASSERT_TRUE(w);
    ASSERT_TRUE(runUntil([&] { return w->furnaceListItem && w->isClick; }));
    settle();
    EXPECT_EQ(server->requests("get_stove").size(), 1u);
    ASSERT_TRUE(FurnaceData::currentStove);
    EXPECT_EQ(FurnaceData::currentStove->id, 41);
    EXPECT_TRUE(w->fireGrey());

    // Steal: one elixir on both sides.
    const int peento3 = UserData::userWarehouseDatas ? UserData::userWarehouseDatas->peento3 : 0;
    // Both warehouses are read before the tap, and the checks below compare differences, so the
    // starting stock does not matter.
    const auto serverPeento3 = engine::jint(engine::jget(serverPlayer(), "warehouse"), "peento3");
    tap(std::string(R::UI_STEAL_FURNACE_MEDICINE));
    ASSERT_TRUE(answered("get_elixir", 1));
    settle();
    EXPECT_EQ(FurnaceData::currentStove->loss, 1);
    // Four elixirs less a loss of one are shown as 3/4.
    EXPECT_EQ(w->furnaceListItem->elixirNumText->text(), LangManager::lang("elixir_num") + ":3/4");
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->peento3, peento3 + 1);
    EXPECT_EQ(engine::jint(serverStove(41), "loss"), 1);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "warehouse"), "peento3"), serverPeento3 + 1);
    h->runSeconds(1.5);

    // Again: the server refuses, the stove remembers it, and a third tap asks nothing.
    tap(std::string(R::UI_STEAL_FURNACE_MEDICINE));
    ASSERT_TRUE(answered("get_elixir", 2));
    settle();
    EXPECT_TRUE(FurnaceData::currentStove->steal_yet);
    EXPECT_EQ(FurnaceData::currentStove->loss, 1);
    // The refusal's hint has to be gone before the third tap, or the check after that tap would
    // find the old text and prove nothing.
    h->runSeconds(1.5);
    tap(std::string(R::UI_STEAL_FURNACE_MEDICINE));
    // Checked straight after the tap without waiting for an answer, since the refusal now comes
    // from the stove's own flag.
    EXPECT_TRUE(shows(LangManager::lang("steal_yet")));
    settle();
    EXPECT_EQ(server->requests("get_elixir").size(), 2u);

    // The brewing stove: swiped to, fired for gold.
    h->stage().press({500, 450});
    // Seven moves from 480 down to 360 make, with the press at 500, a swipe of 140 to the left.
    for (float x = 480; x >= 360; x -= 20) h->stage().move({x, 450});
    h->stage().release({360, 450});
    // The swipe takes time to finish, so the wait covers both the new current stove and the fire
    // button being switched on for it.
    ASSERT_TRUE(runUntil([&] { return FurnaceData::currentStove && FurnaceData::currentStove->id == 42 && w->isAddFire; }));
    settle();
    EXPECT_TRUE(w->stealGrey());
    const int gold = UserData::userInfo.gold();
    const auto serverGold = engine::jint(serverUser(), "gold");
    tap(std::string(R::UI_FURNACE_FIRE));
    answerDialog("selectDialog");
    ASSERT_TRUE(answered("add_fire", 1));
    settle();
    const auto fires = server->requests("add_fire");
    // The stove belongs to someone else, so the request has to name its owner as well. The pointer
    // is checked before it is read.
    const auto* sent = fires.back().param("smeltery_user_id");
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, std::to_string(kFriend));
    EXPECT_EQ(FurnaceData::currentStove->fire, 1);
    // The price of 500 gold has to be taken on both sides; the next line checks the server's half.
    EXPECT_EQ(UserData::userInfo.gold(), gold - 500);
    EXPECT_EQ(engine::jint(serverUser(), "gold"), serverGold - 500);
    EXPECT_EQ(engine::jint(serverStove(42), "fire"), 1);
    EXPECT_EQ(w->furnaceListItem->fireNumText->text(), LangManager::lang("add_fire_count") + ":1");
    EXPECT_FALSE(MainData::isTimeDelayed);
    h->runSeconds(1.5);
    ASSERT_TRUE(h->stage().saveScreenshot("furnace/79-FurnaceFriend-fired.png"));
}

}  // namespace
