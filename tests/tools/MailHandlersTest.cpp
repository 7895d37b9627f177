// The mailbox as the test server answers it: the fixture player's eight mails (a system mail of each
// attachment kind and a letter from another player), new mail, reading, taking and deleting.

#include <string>

#include "SignedInHandlers.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

// The tests send mailbox requests over the signed-in session and compare each answer with the
// player stored on the server. A second player is added so that one test can have a letter arrive
// while the first player is signed in. Delivery, reading and taking are separate states of a mail:
// each is checked to happen once and to outlast the request that caused it.
constexpr const char* kMailOtherPartner = "20002";

class MailHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        // The second player has to exist before that player's own sign-in in the delivery test,
        // and is added while the world is being prepared.
        server.editWorld([](testserver::World& w) { w.addPlayer("2", kMailOtherPartner, "八戒", "monster"); });
        SignedInHandlers::SetUp();
    }
    // An empty action leaves the parameter out altogether, which is how the email_new poll is
    // sent.
    Answer mail(const std::string& type, const std::string& action, const testserver::Params& more = {}) {
        testserver::Params p{{"format", "json"}, {"token", token}, {"type", type}};
        if (!action.empty()) p.emplace_back("action", action);
        return client.getSigned("system", with(p, more), key);
    }
    // issystem goes out as 1 for mail 8 too, so the tests pick out a mail by its id alone.
    Answer about(const std::string& action, int id) {
        return mail("email", action, {{"issystem", "1"}, {"id", std::to_string(id)}});
    }
    // Looks the mail up in a fresh copy of the player, so each call sees the state after the
    // latest request. Null means that no mail has this id, which is how a deletion is recognised.
    Json stored(int id) {
        const Json me = player();
        for (const Json& m : engine::jlist(me, "mail"))
            if (engine::jint(m, "id") == id) return m;
        return nullptr;
    }
    // A missing code gives -1, not 0. Comparing "before + n" therefore works only for a code that
    // already had a row: a new row of 2 would read 2 against -1 + 2 = 1.
    static std::int64_t countOf(const Json& rows, const std::string& code) {
        for (const Json& r : rows)
            if (engine::jstr(r, "code") == code) return engine::jint(r, "count");
        return -1;
    }
};

}  // namespace

TEST_F(MailHandlers, GetDeliversEveryMailAndEmailNewOnlyWhatCameSince) {
    const Answer all = mail("email", "get");
    ASSERT_EQ(all.ret(), 0) << all.body;
    const Json& rows = engine::jget(all.json, "item");
    ASSERT_EQ(rows.size(), 8u);
    for (const char* key : {"content", "issystem", "email_type", "id", "title", "image", "send_time", "taken",
                            "sender_id", "isread", "value", "sender"})
        EXPECT_TRUE(engine::jhas(rows[0], key)) << key;
    EXPECT_FALSE(engine::jhas(rows[0], "delivered")) << "the server's own member stays at home";
    EXPECT_EQ(engine::jint(rows[7], "sender_id"), 101);
    // Nothing comes although the time sent is 0: the get above has already delivered all eight,
    // and that is what counts.
    EXPECT_TRUE(engine::jget(mail("email_new", "", {{"time", "0"}}).json, "item").empty());

    // Another player writes: the next poll brings it, once.
    RawClient other{server.port()};
    const Session b = signInPlayer(other, server.defaultKey(), kMailOtherPartner);
    ASSERT_EQ(b.answer.ret(), 0);
    ASSERT_EQ(other.getSigned("system",
                              with({{"format", "json"}, {"token", b.token}, {"type", "email"}, {"action", "send"}},
                                   {{"content", "在吗"}, {"receiver_id", std::to_string(LocalServer::kPlayerId)}}),
                              b.key)
                  .ret(),
              0);
    const Answer fresh = mail("email_new", "", {{"time", "1766000000000"}});
    ASSERT_EQ(fresh.ret(), 0) << fresh.body;
    ASSERT_EQ(engine::jget(fresh.json, "item").size(), 1u);
    EXPECT_EQ(engine::jstr(engine::jget(fresh.json, "item")[0], "content"), "在吗");
    // The letter was delivered by the poll before, so a second poll is empty even without a time.
    EXPECT_TRUE(engine::jget(mail("email_new", "").json, "item").empty());
    // A full get does not care about earlier delivery: eight mails plus the new letter.
    EXPECT_EQ(engine::jget(mail("email", "get").json, "item").size(), 9u);
}

TEST_F(MailHandlers, ReadAndDeleteNameTheMailByItsId) {
    EXPECT_EQ(engine::jint(stored(1), "isread"), 0);
    ASSERT_EQ(about("read", 1).ret(), 0);
    EXPECT_EQ(engine::jint(stored(1), "isread"), 1);
    ASSERT_EQ(about("delete", 8).ret(), 0);
    EXPECT_TRUE(stored(8).is_null());
    const Json now = player();
    EXPECT_EQ(engine::jlist(now, "mail").size(), 7u);
    // Mail 8 is gone by now, so each action has to fail on the lookup, before anything specific to
    // that action.
    for (const char* action : {"read", "taken", "delete"}) {
        const Answer gone = about(action, 8);
        EXPECT_EQ(gone.ret(), 110) << action;
        EXPECT_EQ(engine::jstr(gone.json, "msg"), "email_not_exist") << action;
    }
}

TEST_F(MailHandlers, TakingAppliesEachAttachmentOnce) {
    // The whole player is kept from before the first attachment is taken, as the checks at the end
    // compare differences.
    const Json before = player();
    // Mails 1 to 7 carry attachments; mail 8 is the letter, tried after the loop.
    for (int id = 1; id <= 7; ++id) {
        const Answer taken = about("taken", id);
        ASSERT_EQ(taken.ret(), 0) << id << " " << taken.body;
        EXPECT_EQ(engine::jint(stored(id), "taken"), 1);
        // Only mail 4 brings heroes. Their ids are given out by the server, so the answer has to
        // report them; for the other mails it must carry no value.
        if (id == 4) {
            EXPECT_EQ(engine::jstr(taken.json, "email_type"), "hero");
            // 1000 and 1001 went to the heroes of the player made in SetUp.
            EXPECT_EQ(engine::jstr(taken.json, "value"), "1002:SonGoku:1:2:-1,1003:TangMonk:1:1:3,1:WhiteHorse:1:1:-2")
                << "new heroes take the next ids; the fragment names its row";
        } else {
            EXPECT_FALSE(engine::jhas(taken.json, "value")) << id;
        }
        // Each mail is taken a second time at once. If that applied anything, the sums below would
        // come out too high.
        const Answer again = about("taken", id);
        EXPECT_EQ(again.ret(), 110);
        EXPECT_EQ(engine::jstr(again.json, "msg"), "email_is_taken");
    }
    const Answer letter = about("taken", 8);
    EXPECT_EQ(engine::jstr(letter.json, "msg"), "email_not_attach");

    const Json after = player();
    const Json& u0 = engine::jget(before, "user");
    const Json& u1 = engine::jget(after, "user");
    EXPECT_EQ(engine::jint(u1, "gold"), engine::jint(u0, "gold") + 500);
    EXPECT_EQ(engine::jint(u1, "money"), engine::jint(u0, "money") + 20);
    const Json& w0 = engine::jget(before, "warehouse");
    const Json& w1 = engine::jget(after, "warehouse");
    EXPECT_EQ(engine::jint(w1, "exp"), engine::jint(w0, "exp") + 300);
    EXPECT_EQ(engine::jint(w1, "peento1"), engine::jint(w0, "peento1") + 3);
    EXPECT_EQ(engine::jint(w1, "sapodilla"), engine::jint(w0, "sapodilla") + 2);
    EXPECT_EQ(countOf(engine::jlist(after, "vit"), "green_elixir"), countOf(engine::jlist(before, "vit"), "green_elixir") + 2);
    EXPECT_EQ(countOf(engine::jlist(after, "vit"), "Relics"), countOf(engine::jlist(before, "vit"), "Relics") + 1);
    // Compared with a plain 2 and not with the earlier count, since countOf would give -1 if there
    // had been no such row.
    EXPECT_EQ(countOf(engine::jlist(after, "equip"), "Sword"), 2);
    EXPECT_EQ(countOf(engine::jlist(after, "equip"), "Kam"), countOf(engine::jlist(before, "equip"), "Kam") + 1);
    EXPECT_EQ(countOf(engine::jlist(after, "hero_material"), "WhiteHorse"),
              countOf(engine::jlist(before, "hero_material"), "WhiteHorse") + 1);
    const Json& heroes = engine::jlist(after, "heroes");
    // Three entries came with mail 4 but the roster grows by two: the WhiteHorse fragment went to
    // hero_material.
    ASSERT_EQ(heroes.size(), engine::jlist(before, "heroes").size() + 2);
    // New heroes are appended in the order of the answer's value. In "1002:SonGoku:1:2:-1" the
    // fourth part is the level_type checked here.
    EXPECT_EQ(engine::jstr(heroes[heroes.size() - 2], "u_id"), "1002");
    EXPECT_EQ(engine::jint(heroes[heroes.size() - 2], "level_type"), 2);
    // "1003:TangMonk:1:1:3" ends in a use_count of 3, and this hero's stored u_id has the prefix
    // "r_", while the answer gives the bare number.
    EXPECT_EQ(engine::jstr(heroes[heroes.size() - 1], "u_id"), "r_1003");
    EXPECT_EQ(engine::jint(heroes[heroes.size() - 1], "use_count"), 3);
}
