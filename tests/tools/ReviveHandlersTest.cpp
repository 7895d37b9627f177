// The revive purchase and the first-revive report as the test server answers them.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

// Sends the two revive requests of a battle and checks the stored money and tasks after each. The
// purchase is repeated until the money runs out, and the report is repeated after its task has
// been claimed, since neither repeat may do harm.
class ReviveHandlers : public SignedInHandlers {
protected:
    Answer pve(const std::string& action) {
        return client.getSigned("battle", with(common(action, token), {{"type", "pve"}, {"code", "1"}}), key);
    }
    std::int64_t money() { return engine::jint(engine::jget(player(), "user"), "money"); }
    void setMoney(std::int64_t value) {
        server.editWorld([&](testserver::World& w) { w.doc()["players"][0]["user"]["money"] = value; });
    }
};

}  // namespace

TEST_F(ReviveHandlers, APurchaseCostsTheSettingsPrice) {
    // 25 pays for two revives at 10 each and leaves 5, so the third must be refused without
    // touching the rest.
    setMoney(25);
    EXPECT_EQ(pve("hero_resume_max").ret(), 0);
    EXPECT_EQ(money(), 15);
    EXPECT_EQ(pve("hero_resume_max").ret(), 0);
    EXPECT_EQ(money(), 5);
    const Answer refused = pve("hero_resume_max");
    EXPECT_EQ(refused.ret(), 110);
    EXPECT_EQ(refused.msg(), "not_enough_money");
    EXPECT_EQ(money(), 5);
}

TEST_F(ReviveHandlers, TheFirstReviveIsMarkedAndAnsweredWithData) {
    const Answer first = pve("firstresume");
    ASSERT_EQ(first.ret(), 0) << first.body;
    EXPECT_TRUE(engine::jget(first.json, "data").is_object());
    // Only the presence of the task is checked, as its value changes once it is claimed.
    EXPECT_TRUE(engine::jhas(engine::jget(player(), "tasks"), "newbie_resume_hero"));
    // Claimed since, a second report leaves the claim as it is.
    server.editWorld([](testserver::World& w) { w.doc()["players"][0]["tasks"]["newbie_resume_hero"] = 1; });
    EXPECT_EQ(pve("firstresume").ret(), 0);
    // Had the second report written the task anew, the claim would be lost and this would no
    // longer read 1.
    EXPECT_EQ(engine::jint(engine::jget(player(), "tasks"), "newbie_resume_hero"), 1);
}
