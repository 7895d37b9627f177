// Hero growth end to end: the whole game, headless, signed in against the local test server over
// loopback: from the hub to the level-up window, the hero picker, a hand-picked feed and the upgrade,
// every failure of the upgrade request, and a new sign-in that reloads the same hero, warehouse and
// gold.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

class HeroGrowthServerTest : public testing_support::ServerHomeEnv {
public:
    std::shared_ptr<UpGrade> upGrade() { return home() ? std::dynamic_pointer_cast<UpGrade>(home()->currentWindow) : nullptr; }
    // Waits for the window of the state, its data and its rows' slide.
    bool shown(int state) {
        return runUntil([&] {
            auto s = home();
            return s && s->lastState == state && MainData::loadingNum == 0;
        }) && (h->runFrames(60), true);
    }
    bool tap(const std::string& name) {
        const bool tapped = h->tapOn(name);
        h->runFrames(2);
        return tapped;
    }
    Json serverHero(int id) {
        const Json p = serverPlayer();
        for (const Json& hero : engine::jlist(p, "heroes"))
            if (engine::jint(hero, "id") == id) return hero;
        return nullptr;
    }
    std::shared_ptr<Hero> hero(int id) {
        for (const auto& hero : *UserData::heroDatas)
            if (hero->id == id) return hero;
        return nullptr;
    }
    // The messages the shell showed, closed.
    void closeDialogs() {
        h->runFrames(3);
        if (auto s = home()) {
            for (const auto& child : s->childrens.values())
                if (auto d = std::dynamic_pointer_cast<BaseDialog>(child); d && !d->isClosed()) d->close();
        }
        h->runFrames(3);
    }
    // Waits until the server has accepted that many upgrades, and the answer has arrived.
    bool answered(size_t count) {
        return runUntil([&] {
            size_t n = 0;
            for (const auto& r : server->requests("upgrade"))
                if (r.ret == 0) ++n;
            return n >= count && !MainData::isLoading;
        });
    }

};

}  // namespace

TEST_F(HeroGrowthServerTest, FromTheHubAHandPickedFeedRaisesTheHeroAndANewSignInReloadsIt) {
    // The fixture: WhiteHorse (id 2) white, level 1, no experience; 250 pooled, 1 sapodilla, 2
    // peento1 (500 each); 5000 gold at 1 gold a point.
    signInWithTasks();
    // The hub's buildings slide in.
    h->runFrames(120);
    ASSERT_TRUE(tap("upgrade"));
    ASSERT_TRUE(shown(R::WINDOW_STATUS_UpGrade));
    ASSERT_TRUE(tap("selectHeroBtn"));
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTUPGRADEHERO));
    ASSERT_TRUE(tap("bg_2"));
    ASSERT_TRUE(shown(R::WINDOW_STATUS_UpGrade));
    ASSERT_TRUE(upGrade() && upGrade()->upgradeHero && upGrade()->upgradeHero->id == 2);
    // The default feed is the pool alone.
    ASSERT_EQ(SelectSwallowCaptiveScroll::selectSwallowPrisonerArr, std::vector<int>{1});

    // By hand: the pool out, one peento1 in.
    ASSERT_TRUE(tap("tx_selectexp"));
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE));
    ASSERT_TRUE(tap("bg_1"));
    ASSERT_TRUE(tap("bg_3"));
    ASSERT_TRUE(tap("tx_btnok"));
    ASSERT_TRUE(shown(R::WINDOW_STATUS_UpGrade));
    ASSERT_EQ(SelectSwallowCaptiveScroll::selectSwallowPrisonerArr, std::vector<int>{3});
    EXPECT_EQ(upGrade()->payMoney, 500);

    ASSERT_TRUE(tap("tx_upmax"));
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(server->requests("upgrade").back().ret, 0);
    h->runFrames(2);
    auto white = hero(2);
    EXPECT_EQ(white->level, 7);
    EXPECT_EQ(white->exp, 500);
    EXPECT_EQ(UserData::userInfo.gold(), 4500);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 1);
    EXPECT_EQ(engine::jint(serverHero(2), "level"), 7);
    EXPECT_EQ(engine::jint(serverHero(2), "exp"), 500);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "warehouse"), "peento1"), 1);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "gold"), 4500);
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));

    // Every failure leaves everything as it was and frees the latch; the next default feed is the
    // pool alone again.
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"no answer", Fault::noAnswer("upgrade")},
        {"malformed", Fault::malformed("upgrade")},
        {"dropped", Fault::drop("upgrade")},
        {"refused", Fault::answer("upgrade", 110, "not_enough_gold")},
    };
    size_t sent = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault);
        ASSERT_EQ(SelectSwallowCaptiveScroll::selectSwallowPrisonerArr, std::vector<int>{1});
        ASSERT_TRUE(tap("tx_upmax"));
        ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && MainData::loadingNum == 0; }));
        EXPECT_EQ(server->requests("upgrade").size(), ++sent);
        EXPECT_EQ(white->level, 7);
        EXPECT_EQ(white->exp, 500);
        EXPECT_EQ(UserData::userInfo.gold(), 4500);
        EXPECT_EQ(UserData::userWarehouseDatas->exp, 250);
        EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "warehouse"), "exp"), 250);
        EXPECT_EQ(engine::jint(serverHero(2), "level"), 7);
        closeDialogs();
    }
    // A delay only holds the latch until the answer.
    server->clearFaults();
    server->injectFault(Fault::delay("upgrade", 300));
    ASSERT_TRUE(tap("tx_upmax"));
    ASSERT_TRUE(runUntil([&] { return server->requests("upgrade").size() == sent + 1; }));
    ASSERT_TRUE(answered(2));
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    server->clearFaults();
    // 500 + 250 = 750: level 10 (white 9 ends at 693, 10 at 790).
    EXPECT_EQ(white->exp, 750);
    EXPECT_EQ(white->level, 10);
    EXPECT_EQ(UserData::userInfo.gold(), 4250);

    const int level = white->level, exp = white->exp, gold = UserData::userInfo.gold();
    const int pool = UserData::userWarehouseDatas->exp, peento = UserData::userWarehouseDatas->peento1,
              sapodilla = UserData::userWarehouseDatas->sapodilla;
    signInWithTasks();
    h->runFrames(120);
    ASSERT_TRUE(UserData::heroDatas);
    ASSERT_TRUE(hero(2));
    EXPECT_EQ(hero(2)->level, level);
    EXPECT_EQ(hero(2)->exp, exp);
    EXPECT_EQ(UserData::userInfo.gold(), gold);
    // The warehouse is loaded where it is used.
    ASSERT_TRUE(tap("upgrade"));
    ASSERT_TRUE(shown(R::WINDOW_STATUS_UpGrade));
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, pool);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, peento);
    EXPECT_EQ(UserData::userWarehouseDatas->sapodilla, sapodilla);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0) << "a new sign-in forgets the chosen hero";
}
