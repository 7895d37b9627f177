// Revives end to end on the real battle screen: the whole game, headless, signed in as the test
// server's fixture player over loopback. A hero dies, is revived for gold through its prompt, and
// with the revives used up more are bought with the premium currency; the player's first revive is
// reported once. A purchase the server does not grant, or does not answer before the client's
// time-out, leaves everything as it was and frees the tombstones again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/FireModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/ServerHomeEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using testserver::Fault;
using testsupport::LocalServer;

class HeroReviveServerTest : public testing_support::ServerHomeEnv {
protected:
    std::shared_ptr<BattleScreen> battle() const {
        return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen);
    }
    // A fresh battle of normal mission 1; the heroes have come on stage.
    void enterBattle() {
        bool loaded = false;
        MissionData::getMissionInfo([&loaded] { loaded = true; });
        ASSERT_TRUE(runUntil([&] {
            return loaded && !MainData::isLoading && home() && !home()->getChildByName(HttpRequest::kLoadDialogName);
        }));
        ASSERT_NO_FATAL_FAILURE(enterMissionBattle(1));
        // The stage delay, then up to five columns' wait and the walk itself.
        h->runSeconds(0.5 + 5 * 0.2 + 0.8 + 0.2);
        ASSERT_FALSE(BattleState::heros.isEmpty());
        ASSERT_FALSE(battle()->actionLayer()->isPlaying());
    }
    // The first hero of the battle, killed; its tombstone stands from the next frame.
    std::shared_ptr<Hero> kill() {
        auto victim = BattleState::heros.values().front();
        auto hit = std::make_shared<FireModel>();
        hit->die = 1;
        victim->takeDamage(hit);
        h->runFrames(2);
        return victim;
    }
    // The revive prompt's text, and a press on its OK or cancel.
    std::string message() const { return testing_support::dialogMessage(battle(), "selectDialog"); }
    void press(bool ok) {
        tapDialog("selectDialog", ok ? "combtnok_" : "combtncancel_");
        h->runFrames(1);
    }
    // The tombstone's tap (the headless tests tap it on the grid; here a prompt's buttons may cover
    // the first hero's cell).
    bool tapSkull(Hero& hero) {
        if (!hero.getChildByName(hero.name + "_skull")) return false;
        hero.onClickSckull();
        h->runFrames(2);
        return true;
    }
    // The request has been made that many times and is over.
    bool settled(const std::string& action, std::size_t times) {
        return runUntil([&] { return server->requests(action).size() == times && MainData::loadingNum == 0; });
    }
    std::int64_t serverMoney() {
        std::int64_t money = 0;
        server->editWorld([&](testserver::World& w) {
            money = engine::jint(engine::jget(*w.player(LocalServer::kPlayerId), "user"), "money");
        });
        return money;
    }
};

}  // namespace

TEST_F(HeroReviveServerTest, AHeroIsRevivedForGoldThenRevivesAreBought) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(enterBattle());
    EXPECT_TRUE(h->stage().saveScreenshot("battle_heroes_on_stage.png"));
    ASSERT_FALSE(TaskData::isFirstResume);
    const int allowed = BattleState::resumeMax;
    ASSERT_EQ(allowed, 3);

    // The gold revive.
    auto victim = kill();
    ASSERT_TRUE(tapSkull(*victim));
    const int gold = UserData::userInfo.gold();
    const int price = Misc::getResumeHeroMoney(0);
    EXPECT_NE(message().find("剩余复活次数3次"), std::string::npos) << message();
    EXPECT_TRUE(h->stage().saveScreenshot("tombstone_revive_prompt.png"));
    ASSERT_NO_FATAL_FAILURE(press(true));
    EXPECT_FALSE(victim->isDie);
    EXPECT_EQ(victim->health, victim->healthMax);
    EXPECT_EQ(UserData::userInfo.gold(), gold - price);
    EXPECT_EQ(BattleState::resumeTime, 1);
    ASSERT_TRUE(runUntil([&] { return TaskData::isFirstResume; }));
    EXPECT_EQ(server->requests("firstresume").size(), 1u);

    // Every revive used: the purchase, then the gold offer of the next revive.
    BattleState::resumeTime = allowed;
    victim = kill();
    ASSERT_TRUE(tapSkull(*victim));
    EXPECT_EQ(message(), "复活次数已经用完，使用灵石购买,10灵石购买1次复活");
    const int money = UserData::userInfo.money();
    const std::int64_t onServer = serverMoney();
    ASSERT_NO_FATAL_FAILURE(press(true));
    ASSERT_TRUE(runUntil([&] { return BattleState::resumeMax == allowed + 1; }));
    h->runFrames(2);
    EXPECT_EQ(UserData::userInfo.money(), money - 10);
    EXPECT_EQ(serverMoney(), onServer - 10);
    EXPECT_TRUE(Hero::hasClickSkull);
    EXPECT_NE(message().find("剩余复活次数1次"), std::string::npos) << message();
    ASSERT_NO_FATAL_FAILURE(press(true));
    EXPECT_FALSE(victim->isDie);
    EXPECT_FALSE(Hero::hasClickSkull);
    h->runSeconds(0.5);
    // The first revive was reported once.
    EXPECT_EQ(server->requests("firstresume").size(), 1u);
}

TEST_F(HeroReviveServerTest, APurchaseNotGrantedFreesTheTombstones) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(enterBattle());
    const int allowed = BattleState::resumeMax;
    BattleState::resumeTime = allowed;
    auto victim = kill();
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"malformed", Fault::malformed("hero_resume_max")},
        {"refused", Fault::answer("hero_resume_max", 110, "not_enough_money")},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault);
        const int money = UserData::userInfo.money();
        ASSERT_TRUE(tapSkull(*victim));
        ASSERT_TRUE(Hero::hasClickSkull);
        ASSERT_NO_FATAL_FAILURE(press(true));
        ASSERT_TRUE(settled("hero_resume_max", sent + 1));
        EXPECT_FALSE(Hero::hasClickSkull);
        ++sent;
        EXPECT_EQ(BattleState::resumeMax, allowed);
        EXPECT_EQ(UserData::userInfo.money(), money);
        EXPECT_TRUE(victim->isDie);
        BaseDialog::clearAll();
        h->runFrames(2);
    }
    // A delay only holds the latch until the answer, which then offers the gold revive.
    server->clearFaults();
    server->injectFault(Fault::delay("hero_resume_max", 300));
    ASSERT_TRUE(tapSkull(*victim));
    ASSERT_NO_FATAL_FAILURE(press(true));
    EXPECT_TRUE(Hero::hasClickSkull);
    ASSERT_TRUE(runUntil([&] { return BattleState::resumeMax == allowed + 1; }));
    h->runFrames(2);
    EXPECT_NE(message().find("剩余复活次数1次"), std::string::npos) << message();
    ASSERT_NO_FATAL_FAILURE(press(false));
    EXPECT_FALSE(Hero::hasClickSkull);
}

TEST_F(HeroReviveServerTest, AFailedFirstReviveReportIsSentAgainNextTime) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(enterBattle());
    ASSERT_FALSE(TaskData::isFirstResume);
    BattleState::resumeMax = 10;
    const struct {
        const char* name;
        Fault fault;
    } cases[] = {
        {"malformed", Fault::malformed("firstresume")},
        {"refused", Fault::answer("firstresume", 110, "error_para")},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault);
        auto victim = kill();
        ASSERT_TRUE(tapSkull(*victim));
        ASSERT_NO_FATAL_FAILURE(press(true));
        EXPECT_FALSE(victim->isDie);
        ASSERT_TRUE(settled("firstresume", sent + 1));
        ++sent;
        h->runFrames(10);
        EXPECT_FALSE(TaskData::isFirstResume);
        EXPECT_FALSE(Hero::hasClickSkull);
        BaseDialog::clearAll();
        h->runFrames(2);
    }
    server->clearFaults();
    auto victim = kill();
    ASSERT_TRUE(tapSkull(*victim));
    ASSERT_NO_FATAL_FAILURE(press(true));
    ASSERT_TRUE(runUntil([&] { return TaskData::isFirstResume; }));
    EXPECT_EQ(server->requests("firstresume").size(), sent + 1);
}

TEST_F(HeroReviveServerTest, UnansweredReviveRequestsEndAtTheTimeOutWithTheTombstonesFree) {
    // The shared fixture's short time-out ends a request the server holds.
    ASSERT_NO_FATAL_FAILURE(signInWithTasks());
    ASSERT_NO_FATAL_FAILURE(enterBattle());
    const int allowed = BattleState::resumeMax;

    // The purchase: nothing is bought, and the next tap offers it again.
    server->injectFault(Fault::noAnswer("hero_resume_max"));
    BattleState::resumeTime = allowed;
    auto victim = kill();
    const int money = UserData::userInfo.money();
    ASSERT_TRUE(tapSkull(*victim));
    ASSERT_NO_FATAL_FAILURE(press(true));
    ASSERT_TRUE(runUntil([&] { return !server->requests("hero_resume_max").empty(); }));
    EXPECT_TRUE(Hero::hasClickSkull) << "held while the request is open";
    ASSERT_TRUE(runUntil([&] { return MainData::loadingNum == 0 && !Hero::hasClickSkull; }));
    EXPECT_EQ(BattleState::resumeMax, allowed);
    EXPECT_EQ(UserData::userInfo.money(), money);
    EXPECT_TRUE(victim->isDie);
    server->clearFaults();
    BaseDialog::clearAll();
    h->runFrames(2);
    ASSERT_TRUE(tapSkull(*victim));
    EXPECT_EQ(message(), "复活次数已经用完，使用灵石购买,10灵石购买1次复活");
    ASSERT_NO_FATAL_FAILURE(press(false));
    EXPECT_FALSE(Hero::hasClickSkull);

    // The first-revive report: the revive stands, the report is not counted and goes out again with
    // the next revive.
    BattleState::resumeMax = 10;
    BattleState::resumeTime = 0;
    server->injectFault(Fault::noAnswer("firstresume"));
    ASSERT_TRUE(tapSkull(*victim));
    ASSERT_NO_FATAL_FAILURE(press(true));
    EXPECT_FALSE(victim->isDie);
    EXPECT_FALSE(Hero::hasClickSkull);
    ASSERT_TRUE(runUntil([&] { return !server->requests("firstresume").empty() && MainData::loadingNum == 0; }));
    h->runFrames(10);
    EXPECT_FALSE(TaskData::isFirstResume);
    EXPECT_FALSE(Hero::hasClickSkull);
    server->clearFaults();
    BaseDialog::clearAll();
    h->runFrames(2);
    victim = kill();
    ASSERT_TRUE(tapSkull(*victim));
    ASSERT_NO_FATAL_FAILURE(press(true));
    EXPECT_FALSE(victim->isDie);
    ASSERT_TRUE(runUntil([&] { return TaskData::isFirstResume; }));
    EXPECT_EQ(server->requests("firstresume").size(), 2u);
}
