// The server settings and the server clock.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace servertest;
using engine::Json;

namespace {

// Signs in through the fixture base and sends signed requests to the "system" path, where `type`
// rather than `action` picks the answer. system() uses the session token and key, so its requests
// come from the signed-in player; the one anonymous request is built by hand with the default key
// instead.
class SystemHandlers : public SignedInHandlers {
protected:
    Answer system(const std::string& type) {
        return client.getSigned("system", with(common("", token), {{"type", type}}), key);
    }
};

}  // namespace

TEST_F(SystemHandlers, SettingsCarryEveryGroupTheGameReads) {
    Answer a = system("param");
    ASSERT_EQ(a.ret(), 0) << a.body;
    const Json& item = engine::jget(a.json, "item");
    for (const char* key : {"hero_exp_explode", "exp_to_gold", "upgrade_per_gold", "race_exp", "unlock_hero",
                            "resume_hero", "hero_level_type", "race_damage", "star", "price", "money",
                            "monster_appear_row", "mission", "challenge", "furnace", "society"}) {
        EXPECT_TRUE(engine::jhas(item, key)) << key;
    }
    // The levels count from 1: index 0 must carry 1 and index 5 must carry 6. The size is asserted
    // first because the loop indexes without a check.
    const Json& qualities = engine::jget(item, "hero_level_type");
    ASSERT_EQ(qualities.size(), 6u);
    for (int q = 0; q < 6; ++q) EXPECT_EQ(engine::jint(qualities[static_cast<size_t>(q)], "level_type"), q + 1);
    EXPECT_EQ(engine::jint(engine::jget(item, "society"), "join_intertime"), 24);

    // Only for a signed-in player.
    Answer anonymous = client.getSigned("system", with(common(""), {{"type", "param"}}), server.defaultKey());
    EXPECT_EQ(anonymous.ret(), 119);
}

TEST_F(SystemHandlers, TimeIsTheRealClockUnlessTheWorldFixesIt) {
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    Answer a = system("time");
    ASSERT_EQ(a.ret(), 0) << a.body;
    // `before` is read ahead of the request, so the answer cannot be smaller; the minute above it
    // is slack for a slow run.
    EXPECT_GE(engine::jint(a.json, "time"), before);
    EXPECT_LT(engine::jint(a.json, "time"), before + 60'000);

    server.editWorld([](testserver::World& w) { w.doc()["time"] = 1'700'352'000'000; });
    EXPECT_EQ(engine::jint(system("time").json, "time"), 1'700'352'000'000);
}
