// The tavern's unlock for gold as the test server answers it.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

class TavernHandlers : public SignedInHandlers {
protected:
    Answer unlock(const std::string& code) {
        return client.getSigned("user", with(common("unlock_hero", token), {{"hero_code", code}}), key);
    }
    std::string unlocked() {
        Answer a = client.getSigned("user", common("user_unlock_hero", token), key);
        return engine::jstr(engine::jget(a.json, "item"), "hero_code");
    }
    std::int64_t gold() {
        const Json world = server.world();
        return engine::jint(engine::jget(world["players"][0], "user"), "gold");
    }
    void setGold(int gold) {
        server.editWorld([gold](testserver::World& w) { w.doc()["players"][0]["user"]["gold"] = gold; });
    }
};

}  // namespace

TEST_F(TavernHandlers, AnUnlockChargesTheGoldAndJoinsTheUnlockedCodesOnce) {
    // The fixture player holds SonGoku unlocked and 5000 gold; an unlock costs 5000.
    ASSERT_EQ(unlocked(), "SonGoku");
    setGold(4999);
    Answer refused = unlock("Pigsy");
    EXPECT_EQ(refused.ret(), 110);
    EXPECT_EQ(engine::jstr(refused.json, "msg"), "not_enough_gold");
    EXPECT_EQ(gold(), 4999);
    EXPECT_EQ(unlocked(), "SonGoku");

    setGold(12000);
    Answer a = unlock("Pigsy");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(gold(), 7000);
    EXPECT_EQ(unlocked(), "SonGoku,Pigsy");
    // A second unlock of the code is charged but listed once; no code, or a list, is refused.
    ASSERT_EQ(unlock("Pigsy").ret(), 0);
    EXPECT_EQ(gold(), 2000);
    EXPECT_EQ(unlocked(), "SonGoku,Pigsy");
    EXPECT_EQ(unlock("").ret(), 110);
    EXPECT_EQ(unlock("HouYi,Fox").ret(), 110);
    EXPECT_EQ(gold(), 2000);
}
