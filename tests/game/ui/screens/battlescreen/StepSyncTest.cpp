// The step sync of the local turn engine on a scripted transport: what each record carries, when it
// goes out, what its acknowledgement does, the mission result, and the failure paths.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/HttpFakeClient.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/GameProbe.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Drop.h"
#include "ui/screens/battlescreen/LocalAction.h"

namespace {

using engine::Json;
using testing_support::requestParams;
using testing_support::requestsFor;

class StepSyncTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        http = std::make_shared<engine::HttpFakeClient>();
        HttpRequest::install(stage().app(), http);
        UserData::userInfo.id = 42;
        useMission({"......", "......", "......", "......", "......", "......", "......", "......"});
        UserData::currentMissionID = 9;
        tang = hero("TangMonk", 2, 0);
        newEngine();
    }
    // A turn engine of its own in place of the one before; the heroes have come on stage (that
    // release only merges).
    void newEngine() {
        if (engine) screen()->removeChild(engine);
        if (auto bubbles = screen()->getChildByName("dialogLayer")) screen()->removeChild(bubbles);
        engine = localEngine();
        engine->isSavaTeam = true;
        engine->setIsPlaying(false);
    }
    void TearDown() override {
        HttpRequest::setClient(nullptr);
        HttpRequest::setTimers(nullptr);
        BattleTestEnv::TearDown();
    }
    // Taps the command and plays the step to its end.
    void step(std::string_view button) {
        ASSERT_TRUE(tapCommand(button));
        ASSERT_TRUE(runStep(engine));
        runSeconds(0.2);
    }
    std::vector<engine::HttpFakeClient::Request> sent(std::string_view action) const { return requestsFor(*http, action); }
    Json record(size_t i) const {
        const auto all = sent("process");
        if (i >= all.size()) return Json();
        return engine::parseJson(requestParams(all[i]).at("data")).value_or(Json());
    }
    // Answers the last open request of that action.
    void acknowledge(std::string_view action, const std::string& body = R"({"ret":0})") {
        const auto all = sent(action);
        ASSERT_FALSE(all.empty());
        ASSERT_TRUE(http->complete(all.back().id, body));
        runFrames(2);
    }
    void failLast(std::string_view action, engine::HttpOutcome outcome) {
        const auto all = sent(action);
        ASSERT_FALSE(all.empty());
        ASSERT_TRUE(http->fail(all.back().id, outcome, "down"));
        runFrames(2);
    }
    std::shared_ptr<engine::HttpFakeClient> http;
    std::shared_ptr<Hero> tang;
    std::shared_ptr<LocalAction> engine;
};

}  // namespace

TEST_F(StepSyncTest, AFreshBattlesRecordsCarryRowsStepsAndTheChangedUnits) {
    EXPECT_TRUE(sent("process").empty());
    step(R::UI_ACTION_ADVANCE);
    ASSERT_EQ(sent("process").size(), 1u);
    const auto params = requestParams(sent("process")[0]);
    EXPECT_EQ(params.at("battle_id"), "9");
    Json first = record(0);
    EXPECT_EQ(engine::toJsonText(first).substr(0, 10), R"({"gridrow")");
    std::vector<std::string> keys;
    for (const auto& [key, value] : first.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"gridrow", "gold", "soul", "resume_gold", "step", "hero_resume",
                                              "action_id", "item"}));
    EXPECT_EQ(first["gridrow"], 1);
    EXPECT_EQ(first["step"], 1);
    ASSERT_EQ(first["item"].size(), 1u);
    EXPECT_EQ(engine::toJsonText(first["item"][0]),
              R"({"name":"TangMonk2_0","x0":2,"x1":2,"y0":0,"y1":1,"health":100,"hypnotized":0,"freezed_type":"","freezed":0})");
    const double firstId = first["action_id"].get<double>();
    EXPECT_GT(firstId, 1e12);  // the time of the first record
    acknowledge("process");
    step(R::UI_ACTION_ADVANCE);
    acknowledge("process");
    step(R::UI_ACTION_ADVANCE);
    // Three Advances: three rows, each record one command later than the one before.
    const Json third = record(2);
    EXPECT_EQ(third["gridrow"], 3);
    EXPECT_EQ(third["step"], 1);
    EXPECT_EQ(third["action_id"].get<double>(), firstId + 2);
    // The unit's first cell moved to the cell of each acknowledged record.
    EXPECT_EQ(third["item"][0]["y0"], 2);
    EXPECT_EQ(third["item"][0]["y1"], 3);
}

TEST_F(StepSyncTest, StepsDuringTheFlightGoIntoTheNextRecordAndARefusedAdvanceSendsNothing) {
    step(R::UI_ACTION_HOLD);
    ASSERT_EQ(sent("process").size(), 1u);
    // Two steps while the record flies, one after its acknowledgement.
    step(R::UI_ACTION_HOLD);
    step(R::UI_ACTION_LEFT);
    EXPECT_EQ(sent("process").size(), 1u);
    acknowledge("process");
    EXPECT_EQ(sent("process").size(), 1u);
    step(R::UI_ACTION_RIGHT);
    ASSERT_EQ(sent("process").size(), 2u);
    EXPECT_EQ(record(1)["step"], 3);
    acknowledge("process");

    // A monster ahead of the lowest hero refuses the advance: no record; it counts in the next.
    tang->setLocY(BattleState::initGridRow + 1);
    monster("Snake", tang->locX(), tang->locY() + 1);
    step(R::UI_ACTION_ADVANCE);
    ASSERT_TRUE(engine->disAction);
    EXPECT_EQ(sent("process").size(), 2u);
    step(R::UI_ACTION_HOLD);
    ASSERT_EQ(sent("process").size(), 3u);
    EXPECT_EQ(record(2)["step"], 2);
}

TEST_F(StepSyncTest, GoldSoulAndRevivesAreSentOnceAndTheDeadLeaveAfterTheirAcknowledgement) {
    BattleState::goldNum = 50;
    Drop::expAmount = 8;
    BattleState::resumeAmount = 1;
    BattleState::resumeGoldAmount = 100;
    auto snake = monster("Snake", 4, 5);
    snake->health = 0;
    snake->addToChange();
    step(R::UI_ACTION_HOLD);
    Json r = record(0);
    EXPECT_EQ(r["gold"], 50);
    EXPECT_EQ(r["soul"], 8);
    EXPECT_EQ(r["hero_resume"], 1);
    EXPECT_EQ(r["resume_gold"], 100);
    ASSERT_EQ(r["item"].size(), 1u);
    EXPECT_EQ(r["item"][0]["name"], "Snake4_5");
    EXPECT_EQ(r["item"][0]["health"], 0);
    // The record is lost on the way: its gold and soul are never sent again.
    failLast("process", engine::HttpOutcome::IoError);
    BattleState::hasSyncBattle = false;  // the shell's network handler, which is not here
    BattleState::goldNum = 70;
    step(R::UI_ACTION_HOLD);
    r = record(1);
    EXPECT_EQ(r["gold"], 0);
    EXPECT_EQ(r["soul"], 0);
    // Revives, revive gold and the dead unit go again until acknowledged.
    EXPECT_EQ(r["hero_resume"], 1);
    EXPECT_EQ(r["resume_gold"], 100);
    EXPECT_EQ(r["item"].size(), 1u);
    acknowledge("process");
    EXPECT_EQ(BattleState::resumeGoldAmount, 0);
    BattleState::goldNum = 75;
    tang->setInitPos();
    tang->addToChange();
    step(R::UI_ACTION_HOLD);
    // The gold base moved on with the lost record.
    r = record(2);
    EXPECT_EQ(r["gold"], 25);
    EXPECT_EQ(r["hero_resume"], 0);
    EXPECT_EQ(r["resume_gold"], 0);
    ASSERT_EQ(r["item"].size(), 1u);
    EXPECT_EQ(r["item"][0]["name"], "TangMonk2_0");
}

TEST_F(StepSyncTest, AResumedBattleCountsItsIdsAndGoldFromTheSavedOnes) {
    BattleState::isGoOnBattle = true;
    BattleState::lastActionID = 5000;
    BattleState::lastBattleGold = 300;
    newEngine();
    BattleState::goldNum = 320;
    step(R::UI_ACTION_HOLD);
    step(R::UI_ACTION_HOLD);  // during the flight
    acknowledge("process");
    step(R::UI_ACTION_HOLD);
    EXPECT_EQ(record(0)["action_id"], 5001);
    EXPECT_EQ(record(0)["gold"], 20);
    EXPECT_EQ(record(1)["action_id"], 5003);
}

TEST_F(StepSyncTest, TheLastRecordThenTheResultOfAWinAndOfALoss) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        http = std::make_shared<engine::HttpFakeClient>();
        HttpRequest::install(stage().app(), http);
        BattleState::goldNum = 0;
        newEngine();
        step(R::UI_ACTION_HOLD);
        acknowledge("process");
        BattleState::goldNum = 12;
        BattleState::isOver = true;
        BattleState::isWin = win;
        runFrames(1);
        ASSERT_EQ(sent("process").size(), 2u);
        EXPECT_TRUE(engine->requestOver);
        runFrames(5);
        EXPECT_EQ(sent("process").size(), 2u);
        EXPECT_EQ(record(1)["gold"], 12);
        acknowledge("process");
        EXPECT_TRUE(BattleState::hasSyncBattle);
        if (win) {
            EXPECT_TRUE(sent("result").empty());
            EXPECT_TRUE(MainData::isPlaying);
            runSeconds(0.55);
            EXPECT_TRUE(sent("result").empty());
            runSeconds(0.1);
        }
        ASSERT_EQ(sent("result").size(), 1u);
        const auto params = requestParams(sent("result")[0]);
        EXPECT_EQ(params.at("winner"), win ? "42" : "0");
        EXPECT_EQ(params.at("battle_id"), "1");
        if (win) {
            const Json data = engine::parseJson(params.at("data")).value_or(Json());
            EXPECT_EQ(data["gold"], 12);
            EXPECT_EQ(data["step"], BattleState::stepNum);
            EXPECT_TRUE(data.contains("hero_resume"));
        } else {
            EXPECT_EQ(params.at("data"), "{}");
        }
        acknowledge("result", R"({"ret":0,"gameover":{"star_count":4}})");
        EXPECT_FALSE(BattleState::hasSyncBattle);
        ASSERT_TRUE(UserData::pathMissionData);
        EXPECT_EQ(engine::jint(*UserData::pathMissionData, "star_count"), 4);
        BattleState::isOver = false;
        MainData::isPlaying = false;
    }
}

TEST_F(StepSyncTest, TheFrameThatEndsTheBattleRunsItsPendingPhaseBeforeTheLastRecord) {
    step(R::UI_ACTION_HOLD);
    acknowledge("process");
    // The battle ends while a hero move is due: the move belongs in the last record.
    engine->gMoveType = LocalAction::MOVE_TYPE_LEFT;
    engine->action_status = LocalAction::STATUS_HERO_MOVE;
    BattleState::isOver = true;
    BattleState::isWin = false;
    runFrames(1);
    ASSERT_EQ(sent("process").size(), 2u);
    const Json last = record(1);
    ASSERT_EQ(last["item"].size(), 1u);
    EXPECT_EQ(last["item"][0]["name"], "TangMonk2_0");
    EXPECT_EQ(last["item"][0]["x1"], 1);
}

TEST_F(StepSyncTest, AFailedRecordFreesTheNextOneAndAfterTheBattleOffersRetryOrGiveUp) {
    const struct {
        const char* what;
        std::string body;
    } cases[] = {{"ret 110", R"({"ret":110,"msg":"error_para"})"}, {"malformed", "{not json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        step(R::UI_ACTION_HOLD);
        const size_t before = sent("process").size();
        acknowledge("process", c.body);
        EXPECT_FALSE(BattleState::hasSyncBattle);
        step(R::UI_ACTION_HOLD);
        EXPECT_EQ(sent("process").size(), before + 1);
        acknowledge("process");
    }
    // Another request's failure leaves the record in flight.
    step(R::UI_ACTION_HOLD);
    DataBridge::getUserVit([](const URLRequestOperation&) {});
    acknowledge("vit", R"({"ret":110,"msg":"error_para"})");
    EXPECT_TRUE(BattleState::hasSyncBattle);
    acknowledge("process");

    // After the battle, a refused result offers the choice; retry sends a record and then the result.
    BattleState::isOver = true;
    BattleState::isWin = false;
    runFrames(1);
    acknowledge("process");
    acknowledge("result", R"({"ret":110,"msg":"error_para"})");
    EXPECT_FALSE(BattleState::hasSyncBattle);
    const size_t records = sent("process").size();
    BattleScreen::reSave();
    EXPECT_EQ(sent("process").size(), records + 1);
    acknowledge("process");
    EXPECT_EQ(sent("result").size(), 2u);
}
