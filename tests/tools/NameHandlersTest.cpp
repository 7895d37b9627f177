// The rename request as the test server answers it.

#include "AccountChangeHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

class NameHandlers : public AccountChangeHandlers {
protected:
    Answer rename(const std::string& name) { return changeAccount("change_name", "name", name); }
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
        {"悟\xe7\xa9", "error_para"},   // a broken character
        {"悟\xff空", "error_para"},
        {"悟\n空", "error_para"},        // control characters
        {"悟空\x7f", "error_para"},
        {"\xc2\x9b悟空", "error_para"},
    };
    for (const auto& c : cases) {
        Answer a = rename(c.name);
        EXPECT_EQ(a.ret(), 110) << c.name;
        EXPECT_EQ(engine::jstr(a.json, "msg"), c.msg) << c.name;
    }
    EXPECT_EQ(rename(std::string("悟\0空", 7)).msg(), "error_para");
    EXPECT_EQ(engine::jstr(user(), "name"), "测试玩家");
    EXPECT_EQ(engine::jint(user(), "money"), 100);

    // Keeping one's own name is not taking another's.
    EXPECT_EQ(rename("测试玩家").ret(), 0);
}

TEST_F(NameHandlers, WithoutTheOfferNoRenameIsSold) {
    withdrawChangeOffer();
    Answer a = rename("新名字");
    EXPECT_EQ(a.ret(), 110);
    EXPECT_EQ(engine::jstr(user(), "name"), "测试玩家");
}
