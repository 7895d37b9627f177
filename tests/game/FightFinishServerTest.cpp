// The battle result window end to end: the whole game, headless, signed in against the local test
// server over loopback; a mop-up from the pre-battle window to the result and back, the player's
// state after a new sign-in, and the result's team save and the again and next starts under each of
// the server's faults; battles won on the real battle screen, the last of a rented hero's among
// them, and the state a new sign-in reloads after them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/MissionServerEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/StartChain.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/missions/WarReady.h"

namespace {

using testserver::Fault;

class FightFinishServerTest : public testing_support::MissionServerEnv {
protected:
    void signInQuick() {
        signIn();
        ASSERT_TRUE(runUntil([&] { return UserData::taskDatas && !MainData::isLoading; }));
        HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
    }
    // The result window of a won normal mission 5, its record given, on the home screen.
    std::shared_ptr<FightFinish> openResult(const std::string& record) {
        UserData::currentMissionType = "normal";
        UserData::missionLevel = "normal";
        UserData::currentMissionID = 5;
        UserData::currentMission = MissionData::getMissionDetail("normal", 5);
        UserData::pathMissionData = *engine::parseJson(record);
        BattleState::isWin = true;
        FightFinish::clearBattleStatus = false;
        MainData::setWStatus(R::WINDOW_STATUS_FIGHTFINISH);
        runUntil([&] { return shown<FightFinish>() != nullptr; });
        return shown<FightFinish>();
    }
    // Mission 5 from its level list (shown), laid out small, into its battle (a rented member on its
    // last battle is kept in the team), played by the bar to its end, its overlay tapped; gives the
    // result window once it shows the result.
    void winMission5FromTheLevelList(std::shared_ptr<FightFinish>& result) {
        const auto battle = [&] { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); };
        const auto engine = [] { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); };
        ASSERT_TRUE(runUntil([&] { return list<SelectMissionLevelScroll>() != nullptr && !MainData::isLoading; }));
        h->runSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(pickMission5());
        MissionData::missions->get(5)->layout = {"......", "......", "......", ".s....", "......", "s....s", "......", "......"};
        ASSERT_TRUE(h->tapOn(std::string(R::UI_BG_WARREADY_INTO)));
        h->runFrames(2);
        if (dialog("selectDialog")) answerDialog("selectDialog", true);
        ASSERT_TRUE(runUntil([&] { return battle() != nullptr; }));
        ASSERT_TRUE(runUntil([&] { return engine() && !BattleState::isOver && !engine()->isPlaying() && !BattleState::heros.isEmpty(); }));
        h->runSeconds(5 * 0.2 + 0.8 + 0.2);
        for (int i = 0; i < 40 && !BattleState::isOver; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(h->tapOn(std::string(engine()->disAction ? R::UI_ACTION_HOLD : R::UI_ACTION_ADVANCE)));
            ASSERT_TRUE(runUntil([&] { return !engine()->isStepRunning(); }));
            h->runSeconds(0.2);
        }
        ASSERT_TRUE(BattleState::isOver);
        ASSERT_TRUE(BattleState::isWin);
        ASSERT_TRUE(runUntil([&] { return battle() && battle()->getChildByName("SettleAccounts"); }));
        h->runSeconds(1.0);
        ASSERT_TRUE(h->tapOn("SettleAccounts"));
        ASSERT_TRUE(runUntil([&] { return shown<FightFinish>() && shown<FightFinish>()->resultShown && !MainData::isLoading; }));
        h->runSeconds(1.5);
        result = shown<FightFinish>();
    }
    static std::vector<std::string> teamCodes() {
        std::vector<std::string> codes;
        for (const auto& member : UserData::team.getTeams()) codes.push_back(member ? member->code : "");
        return codes;
    }
    static std::shared_ptr<Hero> rosterHero(const std::string& uid) {
        for (const auto& hero : *UserData::heroDatas)
            if (hero->u_id == uid) return hero;
        return nullptr;
    }
    size_t received(std::string_view action) const { return server->requests(action).size(); }
    static std::string param(const testserver::Params& params, std::string_view name) {
        for (const auto& [n, v] : params)
            if (n == name) return v;
        return "";
    }
    struct Case {
        const char* name;
        std::function<Fault()> fault;
    };
    static std::vector<Case> faults() {
        return {
            {"no answer", [] { return Fault::noAnswer(""); }},
            {"delay", [] { return Fault::delay("", 300); }},
            {"malformed", [] { return Fault::malformed(""); }},
            {"drop", [] { return Fault::drop(""); }},
            {"110", [] { return Fault::answer("", 110, "error_para"); }},
        };
    }
};

TEST_F(FightFinishServerTest, AMopUpShowsItsResultLeadsBackToThePreBattleWindowAndAgreesAfterANewSignIn) {
    signInQuick();
    openMission5();
    const auto& info = UserData::userInfo;
    const int gold = info.gold(), energy = info.energy(), exp = info.currentExp();
    const int count = MissionData::getMissionDetail("normal", 5)->normalCount;
    tap("tx_saodangzhanchang");
    ASSERT_TRUE(runUntil([&] { return shown<FightFinish>() && shown<FightFinish>()->rewardsShown; }));
    h->runSeconds(0.3);
    auto w = shown<FightFinish>();
    EXPECT_FALSE(w->againBtn);
    EXPECT_FALSE(w->nextBtn);
    // Two stars of gold2 = 1.5 on the mission's 200 gold.
    EXPECT_EQ(info.gold(), gold + 200 + 300);
    EXPECT_EQ(info.energy(), energy - 5);
    EXPECT_EQ(info.currentExp(), exp + 45);
    EXPECT_EQ(MissionData::getMissionDetail("normal", 5)->normalCount, count + 1);
    tap("tx_jsfanhui");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_WARREADY));
    EXPECT_FALSE(FightFinish::clearBattleStatus);
    EXPECT_TRUE(shown<WarReady>());

    const int heldGold = info.gold(), heldEnergy = info.energy(), heldExp = info.currentExp(), level = info.level();
    signInQuick();
    EXPECT_EQ(UserData::userInfo.gold(), heldGold);
    EXPECT_EQ(UserData::userInfo.energy(), heldEnergy);
    EXPECT_EQ(UserData::userInfo.currentExp(), heldExp);
    EXPECT_EQ(UserData::userInfo.level(), level);
    // The counts come from the server again once a mission list asks for them.
    tap("mission");
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr && !MainData::isLoading; }));
    EXPECT_EQ(MissionData::getMissionDetail("normal", 5)->normalCount, count + 1);
}

TEST_F(FightFinishServerTest, TheTeamSaveOfTheRentedUpkeepUnderEachFaultLeavesAWayOut) {
    signInQuick();
    std::shared_ptr<Hero> rented;
    for (const auto& hero : *UserData::heroDatas)
        if (hero->use_count > 0) rented = hero;
    ASSERT_TRUE(rented);
    for (const Case& c : faults()) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        BaseDialog::clearAll();
        if (!home() || MainData::wStatus() == R::WINDOW_STATUS_FIGHTFINISH) {
            MainData::setWStatus(R::WINDOW_STATUS_HOME);
            runUntil([&] { return home() && home()->lastState == R::WINDOW_STATUS_HOME; });
        }
        // The rented hero joins the team on its last battle.
        rented->use_count = 1;
        if (!UserData::team.checkHero(rented->u_id)) UserData::team.addMember(rented, 2);
        Fault fault = c.fault();
        fault.action = "set_team2";
        server->injectFault(fault);
        const size_t before = received("set_team2");
        auto w = openResult(R"({"winner":1,"star_count":2,"items":{"gold":10,"exp":1,"level":1}})");
        ASSERT_TRUE(w);
        ASSERT_TRUE(runUntil([&] { return received("set_team2") > before; }));
        EXPECT_EQ(param(server->requests("set_team2").back().params, "team").find(rented->u_id), std::string::npos);
        ASSERT_TRUE(runUntil([&] { return !MainData::isLoading; }));
        h->runSeconds(0.5);
        BaseDialog::clearAll();
        h->runFrames(2);
        EXPECT_EQ(w->resultShown, std::string(c.name) == "delay");
        EXPECT_FALSE(UserData::team.checkHero(rented->u_id));
        // Back always leads out.
        tap("tx_jsfanhui");
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));
    }
}

TEST_F(FightFinishServerTest, TheAgainAndNextStartsUnderEachFaultFreeTheWindowAndThenStart) {
    // Room for every start of the cases under the daily cap, and the level mission 6 asks for.
    server->editWorld([](testserver::World& world) {
        world.doc()["settings"]["mission"]["battle"] = 100;
        world.doc()["players"][0]["user"]["level"] = 2;
    });
    signInQuick();
    for (const char* button : {"tx_jszaicitiaozhan", "tx_jsxiayiguan"}) {
        for (const Case& c : faults()) {
            SCOPED_TRACE(std::string(button) + ": " + c.name);
            server->clearFaults();
            BaseDialog::clearAll();
            if (h->game()->lastState != R::STATE_SCREEN_HOME) {
                MainData::gStatus = R::STATE_SCREEN_HOME;
                ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
            }
            if (MainData::wStatus() == R::WINDOW_STATUS_FIGHTFINISH) {
                MainData::setWStatus(R::WINDOW_STATUS_HOME);
                runUntil([&] { return home() && home()->lastState == R::WINDOW_STATUS_HOME; });
            }
            auto w = openResult(R"({"winner":1,"star_count":2,"items":{"gold":10,"exp":1,"level":2}})");
            ASSERT_TRUE(w);
            ASSERT_TRUE(runUntil([&] { return w->rewardsShown && !MainData::isLoading; }));
            h->runSeconds(0.3);
            Fault fault = c.fault();
            fault.action = "start";
            server->injectFault(fault);
            const size_t before = received("start");
            tap(button);
            ASSERT_TRUE(runUntil([&] { return received("start") > before; }));
            const auto sent = server->requests("start").back();
            EXPECT_EQ(param(sent.params, "code"), std::string(button) == "tx_jsxiayiguan" ? "6" : "5");
            EXPECT_EQ(param(sent.params, "vit"), "");
            ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && !MainData::isLoading; }));
            h->runSeconds(0.5);
            BaseDialog::clearAll();
            h->runFrames(2);
            if (std::string(c.name) == "delay") {
                // The delayed answer is a success: the battle starts.
                ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_BATTLE; }));
                continue;
            }
            EXPECT_NE(h->game()->lastState, R::STATE_SCREEN_BATTLE);
            EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);
            EXPECT_FALSE(InfoDialog::existing());
            EXPECT_FALSE(w->isclick);
            // The window works again: the same button starts once the server answers.
            server->clearFaults();
            tap(button);
            ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_BATTLE; }));
        }
    }
}

TEST_F(FightFinishServerTest, BattlesWonOnTheBattleScreenAndARentedHerosLastOneAgreeWithTheServerAfterANewSignIn) {
    // The rented TangMonk (two battles left) stands between the fixture's two owned heroes. The
    // units are the real rosters, each firing its own attack; the mission gets a small layout.
    editPlayer([](engine::Json& p) {
        p["team"] = engine::Json::array({{{"id", "1"}, {"code", "SonGoku"}, {"x", 0}, {"y", 0}},
                                         {{"id", "r_3"}, {"code", "TangMonk"}, {"x", 1}, {"y", 0}},
                                         {{"id", "2"}, {"code", "WhiteHorse"}, {"x", 2}, {"y", 0}}});
    });
    signInQuick();
    ASSERT_EQ(teamCodes()[1], "TangMonk");
    tap("mission");
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
    h->runSeconds(0.5);
    tap("bg_1");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));

    // A won battle: the result the server settled is what the client applies, and back leads to the
    // level list.
    std::shared_ptr<FightFinish> w;
    ASSERT_NO_FATAL_FAILURE(winMission5FromTheLevelList(w));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->nextBtn && w->againBtn);
    EXPECT_TRUE(h->stage().saveScreenshot("fight_finish_battle_won.png"));
    const engine::Json user = serverUser();
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(user, "gold"));
    EXPECT_EQ(UserData::userInfo.currentExp(), engine::jint(user, "exp"));
    EXPECT_EQ(UserData::userInfo.level(), engine::jint(user, "level"));
    EXPECT_EQ(rosterHero("r_3")->use_count, 1);
    EXPECT_EQ(received("set_team2"), 1u) << "only the battle's own upload: nobody left the team";
    tap("tx_jsfanhui");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));
    EXPECT_TRUE(list<SelectMissionLevelScroll>());

    // TangMonk's last battle: the upkeep takes him out and saves the rest in slots 0 and 1.
    ASSERT_NO_FATAL_FAILURE(winMission5FromTheLevelList(w));
    ASSERT_TRUE(w);
    EXPECT_EQ(rosterHero("r_3")->use_count, 0);
    EXPECT_EQ(teamCodes(), (std::vector<std::string>{"SonGoku", "WhiteHorse", "", "", "", ""}));
    ASSERT_EQ(received("set_team2"), 3u);
    const auto saved = engine::parseJson(param(server->requests("set_team2").back().params, "team"));
    ASSERT_TRUE(saved && saved->is_array() && saved->size() == 2u);
    EXPECT_EQ(engine::jstr((*saved)[0], "code"), "SonGoku");
    EXPECT_EQ(engine::jstr((*saved)[1], "code"), "WhiteHorse");
    EXPECT_EQ(param(server->requests("set_team2").back().params, "team").find("r_3"), std::string::npos);
    tap("tx_jsfanhui");
    ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));

    // A new sign-in reloads what the client holds.
    const int gold = UserData::userInfo.gold(), exp = UserData::userInfo.currentExp(), level = UserData::userInfo.level();
    const std::vector<std::string> team = teamCodes();
    const int stars = MissionData::getMissionDetail("normal", 5)->normalStar;
    EXPECT_GE(stars, 2) << "a win never lowers the fixture's two stars";
    signInQuick();
    EXPECT_EQ(UserData::userInfo.gold(), gold);
    EXPECT_EQ(UserData::userInfo.currentExp(), exp);
    EXPECT_EQ(UserData::userInfo.level(), level);
    EXPECT_EQ(teamCodes(), team);
    ASSERT_TRUE(rosterHero("r_3"));
    EXPECT_EQ(rosterHero("r_3")->use_count, 0);
    tap("mission");
    ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr && !MainData::isLoading; }));
    EXPECT_EQ(MissionData::getMissionDetail("normal", 5)->normalStar, stars);
}

}  // namespace
