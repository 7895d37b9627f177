// The pre-battle window end to end: the whole game, headless, signed in against the local test
// server over loopback; a level picked, a hero dressed, heroes switched, a mop-up to the result
// window, the saved equipment and bag after a new sign-in, a start into the battle, and the window's
// three requests under each of the server's faults.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "support/MissionServerEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/missions/WarReady.h"
#include "ui/screens/homescreen/missions/WarReadyScroll.h"

namespace {

using testing_support::GameHarness;
using testing_support::heldCount;
using testserver::Fault;
using testsupport::LocalServer;

class WarReadyServerTest : public testing_support::MissionServerEnv {
public:

    std::shared_ptr<WarReady> window() const { return shown<WarReady>(); }
    void tapHead(float x) {
        h->stage().press({x, 350});
        h->runFrames(1);
        h->stage().release({x, 350});
        h->runFrames(2);
    }
    size_t received(std::string_view action) const { return server->requests(action).size(); }
    static std::string param(const testserver::Params& params, std::string_view name) {
        for (const auto& [n, v] : params)
            if (n == name) return v;
        return "";
    }
    // Back on the pre-battle window, its data loaded.
    void reopen() {
        if (h->game()->lastState != R::STATE_SCREEN_HOME) MainData::gStatus = R::STATE_SCREEN_HOME;
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
        if (!window()) MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
        ASSERT_TRUE(runUntil([&] { return window() && window()->list && !MainData::isLoading; }));
        h->runSeconds(0.5);
    }

};

TEST_F(WarReadyServerTest, DressSwitchMopUpAndTheSavedSetAfterANewSignIn) {
    signInWithTasks();
    openMission5();
    auto w = window();
    ASSERT_TRUE(w->hero);
    EXPECT_EQ(w->hero->code, "SonGoku");
    EXPECT_EQ(w->equipCodeArr[0], "Eyebrow");
    EXPECT_EQ(w->equipCodeArr[4], "Leather");
    EXPECT_FALSE(MainData::isTimeDelayed);

    // The shoe slot: Kam on.
    tap("weaponBtn3");
    tap("bg_Kam");
    EXPECT_EQ(w->equipCodeArr[5], "Kam");
    EXPECT_EQ(heldCount("Kam"), 0);

    // The second head: the first hero's set is saved first.
    tapHead(150);
    ASSERT_TRUE(runUntil([&] { return received("hero_equip") == 1 && !MainData::isTimeDelayed; }));
    h->runSeconds(0.3);
    EXPECT_EQ(w->hero->code, "WhiteHorse");
    const auto saved = server->requests("hero_equip")[0];
    EXPECT_EQ(param(saved.params, "ids"), "Eyebrow,,,,Leather,Kam");

    // The second hero puts on the spare Eyebrow, unsaved, and the mop-up leaves without saving it.
    tap("bg_Eyebrow");
    EXPECT_EQ(w->equipCodeArr[0], "Eyebrow");
    EXPECT_EQ(heldCount("Eyebrow"), 0);
    tap("tx_saodangzhanchang");
    ASSERT_TRUE(runUntil([&] { return MainData::wStatus() == R::WINDOW_STATUS_FIGHTFINISH; }));
    h->runSeconds(0.3);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(received("mopup"), 1u);
    EXPECT_EQ(received("hero_equip"), 1u);
    EXPECT_EQ(heldCount("Eyebrow"), 1);
    ASSERT_TRUE(UserData::pathMissionData);
    EXPECT_EQ(engine::jint(*UserData::pathMissionData, "star_count"), 2);
    EXPECT_TRUE(BattleState::isWin);

    // A new sign-in: the saved set and the bag as the server keeps them.
    signInWithTasks();
    std::shared_ptr<Hero> songoku;
    for (const auto& hero : *UserData::heroDatas)
        if (hero->code == "SonGoku") songoku = hero;
    ASSERT_TRUE(songoku);
    EXPECT_EQ(songoku->getEquipsCode(), (std::vector<std::string>{"Eyebrow", "", "", "", "Leather", "Kam"}));
    // The window loads the bag the sign-in dropped.
    reopen();
    EXPECT_EQ(heldCount("Eyebrow"), 1);
    EXPECT_EQ(heldCount("Leather"), 2);
    EXPECT_LE(heldCount("Kam"), 0);
}

TEST_F(WarReadyServerTest, AStartReachesTheBattleScreenWithTheMissionsMonsters) {
    signInWithTasks();
    openMission5();
    tap(std::string(R::UI_BG_WARREADY_INTO));
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_BATTLE; }));
    EXPECT_EQ(received("start"), 1u);
    ASSERT_TRUE(UserData::currentMission && UserData::currentMission->monsters);
    EXPECT_GT(UserData::currentMission->monsters->size(), 0u);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(WarReadyServerTest, EachRequestUnderEachFaultLeavesTheWindowUsableAndTheLatchFree) {
    signInWithTasks();
    openMission5();
    struct Case {
        const char* name;
        std::function<Fault()> fault;
    };
    const std::vector<std::string> actions = {"start", "mopup", "hero_equip"};
    const Case faults[] = {
        {"no answer", [] { return Fault::noAnswer(""); }},
        {"delay", [] { return Fault::delay("", 300); }},
        {"malformed", [] { return Fault::malformed(""); }},
        {"drop", [] { return Fault::drop(""); }},
        {"110", [] { return Fault::answer("", 110, "error_para"); }},
    };
    for (const auto& action : actions) {
        for (const Case& c : faults) {
            SCOPED_TRACE(action + ": " + c.name);
            server->clearFaults();
            BaseDialog::clearAll();
            reopen();
            auto w = window();
            Fault fault = c.fault();
            fault.action = action;
            server->injectFault(fault);
            const size_t before = received(action);
            if (action == "start") {
                w->selectEnter();
            } else if (action == "mopup") {
                w->mopUp();
            } else {
                // An unsaved dressing, then the head of the other hero.
                tap("weaponBtn3");
                if (h->find("bg_Kam")) tap("bg_Kam");
                tap("weaponBtn1");
                if (!w->changed()) {
                    tap("weaponBtn1");  // taking the weapon off is a change too
                }
                tapHead(w->hero && w->hero->code == "SonGoku" ? 150 : 50);
            }
            ASSERT_TRUE(runUntil([&] { return received(action) > before; }));
            ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && !MainData::isLoading; }));
            h->runSeconds(0.5);
            BaseDialog::clearAll();
            h->runFrames(2);
            if (std::string(c.name) == "delay") continue;  // the delayed answer is a success: it left
            // The window still works: no state was left, and the latch takes a new chain.
            ASSERT_TRUE(window());
            EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);
            EXPECT_NE(h->game()->lastState, R::STATE_SCREEN_BATTLE);
        }
    }
}

}  // namespace
