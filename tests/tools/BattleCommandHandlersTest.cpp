// The commands of a battle the server drives: each key is answered once from the mission's script;
// a command sent again with its key gets that key's answer, and the script stays where it was;
// another command under a key already answered is refused.

#include "SignedInHandlers.h"
#include "testserver/Fault.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

class BattleCommandHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        SignedInHandlers::SetUp();
        // The default fixture scripts mission 1: an answer, a refusal, a stale answer, two answers.
        ASSERT_EQ(pve("start", {{"code", "1"}, {"mission_type", "normal"}, {"level", "normal"}, {"vit", ""}}).ret(), 0);
        script = engine::jget(engine::jget(server.world(), "battle_scripts"), "1");
        ASSERT_EQ(script.size(), 5u);
    }
    Answer pve(const std::string& action, const std::vector<std::pair<std::string, std::string>>& extra) {
        auto params = common(action, token);
        params.emplace_back("type", "pve");
        return client.getSigned("battle", with(params, extra), key);
    }
    Answer command(const std::string& id, const char* action = "MF") { return pve(action, {{"action_id", id}}); }
    Json battle() { return engine::jget(player(), "battle"); }
    // The script's answer `at` as the server hands it out for the key.
    Json scripted(std::size_t at, const std::string& id) {
        Json a = script[at];
        a.erase("stale");
        a["action_id"] = id;
        Json answer{{"ret", 0}};
        for (const auto& [k, v] : a.items()) answer[k] = v;
        return answer;
    }

    Json script;
};

}  // namespace

TEST_F(BattleCommandHandlers, ARepeatedKeyGetsItsAnswerAgainAndTheScriptStays) {
    const Answer first = command("100");
    ASSERT_EQ(first.ret(), 0) << first.body;
    EXPECT_EQ(first.json, scripted(0, "100"));
    EXPECT_EQ(command("100").body, first.body);
    // The key of one command names no other: another action, or the same one with other fields.
    const Json before = battle();
    for (const auto& other : {pve("HD", {{"action_id", "100"}}), pve("MF", {{"action_id", "100"}, {"x", "1"}})}) {
        EXPECT_EQ(other.ret(), 110) << other.body;
        EXPECT_EQ(other.msg(), "error_para");
    }
    EXPECT_EQ(battle(), before);
    EXPECT_EQ(command("100").body, first.body);
    EXPECT_EQ(engine::jint(battle(), "script_at"), 1);
    EXPECT_EQ(engine::jlist(battle(), "commands").size(), 1u);

    // A new key moves on to the script's next answer, a refusal, which is kept for its key too.
    EXPECT_EQ(command("101").json, scripted(1, "101"));
    EXPECT_EQ(command("101").json, scripted(1, "101"));
    EXPECT_EQ(engine::jint(battle(), "script_at"), 2);
    EXPECT_EQ(engine::jlist(battle(), "commands").size(), 2u);
}

TEST_F(BattleCommandHandlers, ACommandWhoseAnswerWasLostIsAnsweredOnceWhenSentAgain) {
    server.injectFault(testserver::Fault::dropAfter("MF").hits(1));
    const Answer lost = command("200");
    EXPECT_FALSE(lost.received);
    EXPECT_EQ(engine::jint(battle(), "script_at"), 1) << "the server kept the lost one";

    RawClient again(server.port());
    const Answer resent = again.getSigned("battle", with(common("MF", token), {{"type", "pve"}, {"action_id", "200"}}), key);
    EXPECT_EQ(resent.json, scripted(0, "200"));
    EXPECT_EQ(engine::jint(battle(), "script_at"), 1);
    EXPECT_EQ(engine::jlist(battle(), "commands").size(), 1u);
    EXPECT_EQ(again.getSigned("battle", with(common("MF", token), {{"type", "pve"}, {"action_id", "201"}}), key).json,
              scripted(1, "201"));
}

TEST_F(BattleCommandHandlers, AStaleAnswerIsNotKeptForItsKey) {
    ASSERT_EQ(command("1").ret(), 0);
    ASSERT_EQ(command("2").msg(), "wait_me");
    // The stale answer stands for a reply to another command ...
    const Answer stale = command("3");
    EXPECT_EQ(engine::jstr(stale.json, "action_id"), "30");
    // ... so the resend of its key gets the script's next answer, and that one is kept.
    EXPECT_EQ(command("3").json, scripted(3, "3"));
    EXPECT_EQ(command("3").json, scripted(3, "3"));
    EXPECT_EQ(command("4").json, scripted(4, "4"));
    EXPECT_EQ(engine::jint(battle(), "script_at"), 5);
}
