// The friend requests and player mail as the test server answers them: two players, each signed in on
// a client of their own.

#include <string>

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

// SetUp asserts that the sign-in answer carries this id, so if the added player were numbered
// otherwise, each test would stop before its body.
constexpr int kOtherId = 2;
constexpr const char* kOtherPartner = "20002";
// Friend requests name a player by this base plus the account id, so account 2 is "10000002". The
// hand-written "10000099" and "1000000x" below rest on the same base.
constexpr int kDisplayBase = 10000000;

// Two players share one server and its world, each with a client, token and key of their own. A
// test picks who acts by calling mine() or theirs(), and reads what was stored either through the
// answers or, past the protocol, through player().
class FriendHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        server.editWorld([](testserver::World& w) {
            // The second player has to be in the world before the sign-in below can find the
            // partner id. Level 7 differs from the fixture player's level 1, so a friend row built
            // from the wrong side shows up.
            Json& other = w.addPlayer("2", kOtherPartner, "八戒", "monster");
            other["user"]["level"] = 7;
        });
        // Both sign-ins are signed with the server's default key. The token and key they answer
        // belong to one player and sign that player's later requests.
        const Session a = signInFixturePlayer(me, server.defaultKey());
        ASSERT_EQ(a.answer.ret(), 0) << a.answer.body;
        myToken = a.token;
        myKey = a.key;
        const Session b = signInPlayer(other, server.defaultKey(), kOtherPartner);
        ASSERT_EQ(b.answer.ret(), 0) << b.answer.body;
        ASSERT_EQ(engine::jint(b.answer.json, "id"), kOtherId);
        otherToken = b.token;
        otherKey = b.key;
    }
    Answer mine(const std::string& action, const testserver::Params& more = {}) {
        return me.getSigned("user", with(common(action, myToken), more), myKey);
    }
    Answer theirs(const std::string& action, const testserver::Params& more = {}) {
        return other.getSigned("user", with(common(action, otherToken), more), otherKey);
    }
    // Client, token and key are passed in, not taken from the fixture, so that a test can also
    // send with an empty token and the default key. The receiver is a plain account id such as
    // "2", not the display id that the friend requests take.
    Answer mail(RawClient& client, const std::string& token, const std::string& key, const std::string& content,
                const std::string& receiver) {
        return client.getSigned("system",
                                with({{"format", "json"}, {"token", token}, {"type", "email"}, {"action", "send"}},
                                     {{"content", content}, {"receiver_id", receiver}}),
                                key);
    }
    static std::string display(int accountId) { return std::to_string(kDisplayBase + accountId); }
    // Reads the stored world, not an answer. The world is held in a local while its rows are
    // walked, and the match is returned as a copy; an unknown id gives a null Json.
    Json player(int id) {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == id) return p;
        return nullptr;
    }
    // The other player applies to me and I agree: the relation id.
    std::int64_t befriend() {
        // EXPECT is used throughout because ASSERT returns without a value and cannot stand in a
        // function that returns one. A failed step is therefore recorded and the next one still
        // runs.
        EXPECT_EQ(theirs("add_friend", {{"user_id", display(LocalServer::kPlayerId)}}).ret(), 0);
        const Answer applications = mine("friend_apply");
        // Takes the first waiting application, so it needs a world in which nobody else has
        // applied to this player.
        const std::int64_t id = engine::jint(engine::jat(engine::jget(applications.json, "item"), 0), "r_id");
        EXPECT_EQ(mine("set_friend", {{"id", std::to_string(id)}, {"set_type", "1"}, {"user_id", "1"}}).ret(), 0);
        return id;
    }

    // The server is declared before the clients because their initialisers ask it for its port.
    // Members are destroyed in reverse order, so the clients also go before the server does.
    LocalServer server;
    RawClient me{server.port()};
    RawClient other{server.port()};
    std::string myToken, myKey, otherToken, otherKey;
};

}  // namespace

TEST_F(FriendHandlers, AnApplicationAgreedMakesBothFriendsUnderItsId) {
    // Found by the display id; the answer's "item" is a list.
    const Answer found = mine("search_friend", {{"user_id", display(kOtherId)}});
    ASSERT_EQ(found.ret(), 0) << found.body;
    ASSERT_TRUE(engine::jget(found.json, "item").is_array());
    EXPECT_EQ(engine::jstr(engine::jat(engine::jget(found.json, "item"), 0), "r_name"), "八戒");

    ASSERT_EQ(mine("add_friend", {{"user_id", display(kOtherId)}}).ret(), 0);
    const Answer applications = theirs("friend_apply");
    ASSERT_EQ(applications.ret(), 0);
    const Json& rows = engine::jget(applications.json, "item");
    ASSERT_EQ(rows.size(), 1u);
    const Json& row = rows[0];
    // The row the receiver sees describes the applicant, here the fixture player, and not the
    // receiver.
    EXPECT_EQ(engine::jint(row, "r_user_id"), LocalServer::kPlayerId);
    EXPECT_EQ(engine::jstr(row, "r_name"), "测试玩家");
    EXPECT_EQ(engine::jstr(row, "r_race"), "human");
    EXPECT_EQ(engine::jstr(row, "r_image"), "SonGoku");  // the first of the team
    EXPECT_EQ(engine::jint(row, "r_level"), 1);
    EXPECT_FALSE(engine::jstr(row, "r_created").empty());
    const std::int64_t id = engine::jint(row, "r_id");
    // A waiting application is no friendship yet, not even on the applicant's side.
    EXPECT_EQ(engine::jget(mine("friend_list").json, "item").size(), 0u);

    // The other player agrees; the user_id sent along is not the acting player.
    ASSERT_EQ(theirs("set_friend", {{"id", std::to_string(id)}, {"set_type", "1"}, {"user_id", "1"}}).ret(), 0);
    EXPECT_EQ(engine::jget(theirs("friend_apply").json, "item").size(), 0u);
    // Both lists are copied into values, because the Answer they come from is a temporary that
    // ends with the statement.
    const Json myFriends = engine::jget(mine("friend_list").json, "item");
    const Json theirFriends = engine::jget(theirs("friend_list").json, "item");
    ASSERT_EQ(myFriends.size(), 1u);
    ASSERT_EQ(theirFriends.size(), 1u);
    // The application's id lives on as the id of the friendship, the same for both sides. Later
    // requests to remark or delete name the relation by it.
    EXPECT_EQ(engine::jint(myFriends[0], "r_id"), id);
    EXPECT_EQ(engine::jint(theirFriends[0], "r_id"), id);
    // Each list shows the opposite player: level 7 and WhiteHorse here, against the 1 and SonGoku
    // seen in the application.
    EXPECT_EQ(engine::jint(myFriends[0], "r_user_id"), kOtherId);
    EXPECT_EQ(engine::jint(myFriends[0], "r_level"), 7);
    EXPECT_EQ(engine::jstr(myFriends[0], "r_image"), "WhiteHorse");
    EXPECT_EQ(engine::jint(theirFriends[0], "r_user_id"), LocalServer::kPlayerId);
}

TEST_F(FriendHandlers, ARejectedApplicationLeavesNoFriendship) {
    ASSERT_EQ(theirs("add_friend", {{"user_id", display(LocalServer::kPlayerId)}}).ret(), 0);
    const std::int64_t id = engine::jint(engine::jat(engine::jget(mine("friend_apply").json, "item"), 0), "r_id");
    // A set_type of "2" rejects, where "1" agrees. Either way the application leaves the waiting
    // list.
    ASSERT_EQ(mine("set_friend", {{"id", std::to_string(id)}, {"set_type", "2"}}).ret(), 0);
    EXPECT_EQ(engine::jget(mine("friend_apply").json, "item").size(), 0u);
    EXPECT_EQ(engine::jget(mine("friend_list").json, "item").size(), 0u);
    EXPECT_EQ(engine::jget(theirs("friend_list").json, "item").size(), 0u);
    // Answered once: the application is gone.
    const Answer again = mine("set_friend", {{"id", std::to_string(id)}, {"set_type", "1"}});
    EXPECT_EQ(again.ret(), 110);
    EXPECT_EQ(again.msg(), "apply_not_exist");
    // The other may apply again.
    EXPECT_EQ(theirs("add_friend", {{"user_id", display(LocalServer::kPlayerId)}}).ret(), 0);
}

TEST_F(FriendHandlers, SelfDuplicateAndUnknownPlayersAreRefused) {
    struct Case {
        const char* what;
        std::string displayId;
        const char* msg;
    };
    // This application must still be waiting when the table runs, since the "applied already" row
    // depends on it.
    ASSERT_EQ(mine("add_friend", {{"user_id", display(kOtherId)}}).ret(), 0);
    // Display id 10000099 is well formed but belongs to nobody, while "1000000x" and the empty
    // text are no numbers; all three get the same message, so a malformed id is not told apart
    // from an unknown one.
    const Case cases[] = {
        {"self", display(LocalServer::kPlayerId), "not_add_self"},
        {"applied already", display(kOtherId), "friend_apply_exist"},
        {"unknown", display(99), "user_not_exist"},
        {"no number", "1000000x", "user_not_exist"},
        {"empty", "", "user_not_exist"},
    };
    for (const auto& c : cases) {
        const Answer a = mine("add_friend", {{"user_id", c.displayId}});
        EXPECT_EQ(a.ret(), 110) << c.what;
        EXPECT_EQ(a.msg(), c.msg) << c.what;
    }
    // The other way round while mine waits: the other should agree instead.
    const Answer reverse = theirs("add_friend", {{"user_id", display(LocalServer::kPlayerId)}});
    // A pair holds one application at a time, whichever of the two sent it. The list of size 1
    // that follows is still my first application.
    EXPECT_EQ(reverse.msg(), "friend_apply_exist");
    EXPECT_EQ(engine::jget(theirs("friend_apply").json, "item").size(), 1u);

    // Friends already.
    const std::int64_t id = engine::jint(engine::jat(engine::jget(theirs("friend_apply").json, "item"), 0), "r_id");
    ASSERT_EQ(theirs("set_friend", {{"id", std::to_string(id)}, {"set_type", "1"}}).ret(), 0);
    // Once agreed, the refusal changes from friend_apply_exist to friend_exist, and it does so in
    // both directions.
    EXPECT_EQ(mine("add_friend", {{"user_id", display(kOtherId)}}).msg(), "friend_exist");
    EXPECT_EQ(theirs("add_friend", {{"user_id", display(LocalServer::kPlayerId)}}).msg(), "friend_exist");

    // A search for nobody answers an "item" that is no list.
    for (const char* text : {"10000099", "abc", ""}) {
        const Answer a = mine("search_friend", {{"user_id", text}});
        // Finding nobody counts as success, so a reader has to look at the type of "item": an
        // array holds a match, an object means none.
        EXPECT_EQ(a.ret(), 0) << text;
        EXPECT_TRUE(engine::jget(a.json, "item").is_object()) << text;
    }
    // A bad answer kind.
    const Answer odd = mine("set_friend", {{"id", "1"}, {"set_type", "3"}});
    EXPECT_EQ(odd.msg(), "error_para");
}

TEST_F(FriendHandlers, OnlyTheTokensPlayerAnswersDeletesAndRemarks) {
    ASSERT_EQ(theirs("add_friend", {{"user_id", display(LocalServer::kPlayerId)}}).ret(), 0);
    const std::int64_t application = engine::jint(engine::jat(engine::jget(mine("friend_apply").json, "item"), 0), "r_id");
    // The applicant cannot answer their own application, whatever user_id says.
    const Answer own = theirs("set_friend", {{"id", std::to_string(application)}, {"set_type", "1"},
                                             {"user_id", std::to_string(LocalServer::kPlayerId)}});
    EXPECT_EQ(own.msg(), "apply_not_exist");
    // My answer still succeeds, which shows that the applicant's refused attempt left the
    // application waiting.
    ASSERT_EQ(mine("set_friend", {{"id", std::to_string(application)}, {"set_type", "1"}}).ret(), 0);
    const std::string id = std::to_string(application);

    // Each side keeps its own remark.
    ASSERT_EQ(mine("remark_friend", {{"id", id}, {"name", "二师兄"}}).ret(), 0);
    // The remark belongs to one side of the relation: it appears in my list, while the other
    // player's list keeps an empty one.
    EXPECT_EQ(engine::jstr(engine::jget(mine("friend_list").json, "item")[0], "r_remark"), "二师兄");
    EXPECT_EQ(engine::jstr(engine::jget(theirs("friend_list").json, "item")[0], "r_remark"), "");

    struct Case {
        const char* what;
        std::string name;
        const char* msg;
    };
    // The limit counts characters, not bytes: the first name has 13 characters in 39 bytes and is
    // refused, while the 12 characters in 36 bytes after the loop pass. The broken character is a
    // three-byte sequence without its last byte. The C1 control is valid UTF-8, so a check of the
    // encoding alone would let it through. The NUL text is built with its length, 3 + 1 + 3 = 7
    // bytes, because a plain literal would end at the NUL.
    const Case refusals[] = {
        {"13 characters", "一二三四五六七八九十一二三", "remark_too_long"},
        {"forbidden", "客服小王", "forbidden_word"},
        {"forbidden in other case", "ADMIN", "forbidden_word"},
        {"a broken character", "八\xe6\x88", "error_para"},
        {"a NUL", std::string("八\0戒", 7), "error_para"},
        {"a line break", "二师\n兄", "error_para"},
        {"an escape", "二师\x1b[31m", "error_para"},
        {"a C1 control", "二\xc2\x85师兄", "error_para"},
    };
    for (const auto& c : refusals) {
        const Answer a = mine("remark_friend", {{"id", id}, {"name", c.name}});
        EXPECT_EQ(a.ret(), 110) << c.what;
        EXPECT_EQ(a.msg(), c.msg) << c.what;
    }
    EXPECT_EQ(mine("remark_friend", {{"id", id}, {"name", "一二三四五六七八九十一二"}}).ret(), 0);  // 12
    EXPECT_EQ(mine("remark_friend", {{"id", "999"}, {"name", "x"}}).msg(), "friend_not_exist");

    // A delete ends the relation on both sides; a second finds nothing.
    EXPECT_EQ(mine("del_friend", {{"id", "999"}}).msg(), "friend_not_exist");
    // Either side may end the friendship. Here the other player does, and my own delete with the
    // same id then finds no relation.
    ASSERT_EQ(theirs("del_friend", {{"id", id}}).ret(), 0);
    EXPECT_EQ(engine::jget(mine("friend_list").json, "item").size(), 0u);
    EXPECT_EQ(engine::jget(theirs("friend_list").json, "item").size(), 0u);
    EXPECT_EQ(mine("del_friend", {{"id", id}}).msg(), "friend_not_exist");
}

TEST_F(FriendHandlers, AMailSentLandsInTheReceiversBox) {
    befriend();
    // The blanks at both ends are deliberate. They must be stored untouched, although a text of
    // nothing but blanks is refused further down.
    const Answer sent = mail(me, myToken, myKey, " 你好，八戒 ", std::to_string(kOtherId));
    ASSERT_EQ(sent.ret(), 0) << sent.body;
    const Json box = engine::jget(player(kOtherId), "mail");
    // The added player starts with an empty box, so the letter is at index 0 and the later counts
    // can be exact.
    ASSERT_EQ(box.size(), 1u);
    const Json& m = box[0];
    EXPECT_EQ(engine::jstr(m, "content"), " 你好，八戒 ");  // as sent
    EXPECT_EQ(engine::jint(m, "sender_id"), LocalServer::kPlayerId);
    EXPECT_EQ(engine::jstr(m, "sender"), "测试玩家");
    EXPECT_EQ(engine::jstr(m, "image"), "SonGoku");
    EXPECT_EQ(engine::jint(m, "isread"), 0);
    EXPECT_EQ(engine::jint(m, "issystem"), 0);
    EXPECT_GT(engine::jint(m, "id"), 0);
    // Only the length is checked, since the time differs from run to run; 19 is the length of the
    // form YYYY-MM-DD HH:MM:SS.
    EXPECT_EQ(engine::jstr(m, "send_time").size(), 19u);
    EXPECT_EQ(engine::jget(player(LocalServer::kPlayerId), "mail").size(), 8u) << "the sender's own mail stays as it was";

    struct Case {
        const char* what;
        std::string content;
        std::string receiver;
        const char* msg;
    };
    const std::string hundred(100, 'a');
    // The string starts with one character and the loop adds 100 more, making 101, one above the
    // limit. The 100 letters of the other string are the longest text accepted.
    std::string hundredAndOne = "字";
    for (int i = 0; i < 100; ++i) hundredAndOne += "字";
    // Apart from the row for the broken text itself, each row has one thing wrong, so its message
    // names the check that caught it. As with remarks, the NUL text needs its explicit length of 7
    // bytes to get past the literal's early end.
    const Case refusals[] = {
        {"empty", "", std::to_string(kOtherId), "email_content_not_null"},
        {"blanks", "   ", std::to_string(kOtherId), "email_content_not_null"},
        {"101 characters", hundredAndOne, std::to_string(kOtherId), "email_too_long"},
        {"forbidden", "找客服小王", std::to_string(kOtherId), "forbidden_word"},
        {"self", "hello", std::to_string(LocalServer::kPlayerId), "not_send_self"},
        {"unknown", "hello", "99", "user_not_exist"},
        {"no receiver", "hello", "", "user_not_exist"},
        {"a broken character", "你好\xe4", std::to_string(kOtherId), "error_para"},
        {"a NUL", std::string("你\0好", 7), std::to_string(kOtherId), "error_para"},
        {"an escape", "你好\x1b[2J", std::to_string(kOtherId), "error_para"},
        {"a bell", "你好\x07", std::to_string(kOtherId), "error_para"},
    };
    for (const auto& c : refusals) {
        const Answer a = mail(me, myToken, myKey, c.content, c.receiver);
        EXPECT_EQ(a.ret(), 110) << c.what;
        EXPECT_EQ(a.msg(), c.msg) << c.what;
    }
    // The box still holds just the first letter, so none of the refused ones was stored.
    EXPECT_EQ(engine::jget(player(kOtherId), "mail").size(), 1u);
    EXPECT_EQ(mail(me, myToken, myKey, hundred, std::to_string(kOtherId)).ret(), 0);
    // A letter keeps its line breaks.
    EXPECT_EQ(mail(me, myToken, myKey, "八戒：\r\n你好\n", std::to_string(kOtherId)).ret(), 0);
    // Index 2 relies on letters being appended in the order sent: the first letter, the 100
    // characters, then this one. Carriage return and line feed are allowed in mail, unlike in a
    // remark, where a line break is refused.
    EXPECT_EQ(engine::jstr(engine::jget(player(kOtherId), "mail")[2], "content"), "八戒：\r\n你好\n");
}

TEST_F(FriendHandlers, EveryFriendRequestNeedsASignedInPlayer) {
    for (const char* action : {"friend_list", "friend_apply", "set_friend", "del_friend", "remark_friend",
                               "search_friend", "add_friend"}) {
        // The client signed in during SetUp, but that does not help a request with an empty token.
        // No other parameters are sent either, so 119 instead of 110 shows that the sign-in is
        // checked before ids and names.
        const Answer a = me.getSigned("user", common(action, ""), server.defaultKey());
        EXPECT_EQ(a.ret(), 119) << action;
    }
    // Text and receiver are valid here, which leaves the empty token as the reason for the
    // refusal.
    const Answer m = mail(me, "", server.defaultKey(), "hi", "2");
    EXPECT_EQ(m.ret(), 119);
}
