// The rename request as the test server answers it.

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

class NameHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        const Session s = signInFixturePlayer(client, server.defaultKey());
        ASSERT_EQ(s.answer.ret(), 0) << s.answer.body;
        token = s.token;
        key = s.key;
    }
    Answer rename(const std::string& name) {
        return client.getSigned("user", with(common("change_name", token), {{"name", name}}), key);
    }
    Json user() {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players")) {
            const Json& u = engine::jget(p, "user");
            if (engine::jint(u, "id") == LocalServer::kPlayerId) return u;
        }
        return nullptr;
    }

    LocalServer server;
    RawClient client{server.port()};
    std::string token, key;
};

}  // namespace

TEST_F(NameHandlers, ANewNameCostsTheRenameOfferAndIsKept) {
    // The fixture's shop sells "change_race" for 100; the player has 100.
    Answer a = rename("悟空_2");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "name"), "悟空_2");
    EXPECT_EQ(engine::jstr(user(), "name"), "悟空_2");
    EXPECT_EQ(engine::jint(user(), "money"), 0);

    // The next sign-in's answer carries it.
    const Session again = signInFixturePlayer(client, server.defaultKey());
    EXPECT_EQ(engine::jstr(again.answer.json, "name"), "悟空_2");

    // Too little money: refused, nothing changes.
    Answer poor = rename("八戒");
    EXPECT_EQ(poor.ret(), 110);
    EXPECT_EQ(engine::jstr(poor.json, "msg"), "not_enough_money");
    EXPECT_EQ(engine::jstr(user(), "name"), "悟空_2");
}

TEST_F(NameHandlers, RefusalsLeaveNameAndMoneyAsTheyWere) {
    server.editWorld([](testserver::World& w) {
        Json other = w.doc()["players"][0];
        other["user"]["id"] = 77;
        other["user"]["name"] = "老君";
        other["partner_user_id"] = "77777";
        w.doc()["players"].push_back(other);
    });
    struct Case {
        const char* name;
        const char* msg;
    };
    const Case cases[] = {
        {"客服小王", "forbidden_word"},
        {"ADMIN007", "forbidden_word"},  // letters compared without regard to case
        {"aq1qb", "forbidden_word"},     // "q.q": the dot takes any character
        {"老君", "exits_user_name"},
        {"", "name_empty"},
    };
    for (const auto& c : cases) {
        Answer a = rename(c.name);
        EXPECT_EQ(a.ret(), 110) << c.name;
        EXPECT_EQ(engine::jstr(a.json, "msg"), c.msg) << c.name;
    }
    EXPECT_EQ(engine::jstr(user(), "name"), "测试玩家");
    EXPECT_EQ(engine::jint(user(), "money"), 100);

    // Keeping one's own name is not taking another's.
    EXPECT_EQ(rename("测试玩家").ret(), 0);
}

TEST_F(NameHandlers, WithoutTheOfferNoRenameIsSold) {
    server.editWorld([](testserver::World& w) {
        Json shop = Json::array();
        for (const Json& row : w.doc()["shop"])
            if (engine::jstr(row, "code") != "change_race") shop.push_back(row);
        w.doc()["shop"] = shop;
    });
    Answer a = rename("新名字");
    EXPECT_EQ(a.ret(), 110);
    EXPECT_EQ(engine::jstr(user(), "name"), "测试玩家");
}
