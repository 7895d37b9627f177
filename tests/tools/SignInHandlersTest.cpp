// The sign-in requests: version table, own-account sign-in and registration, the game's login,
// player creation, keep-online and logout.

#include "RawClient.h"
#include "engine/Md5.h"
#include "engine/Xml.h"
#include "support/LocalServer.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <set>

using namespace servertest;
using engine::Json;
using testserver::Params;
using testsupport::LocalServer;

namespace {

// Exercises the sign-in requests end to end against a real local server. Each test gets a fresh
// server, so ids and counters start from the same seed and an edit to the world stays within its
// test. The helpers sign with the server's default key, since no session exists yet. A successful
// login or player creation answers with a token and a sig, and later requests carry that token and
// are signed with that sig. Tests seed or inspect the server's world directly and compare it with
// what the requests answer.
class SignIn : public ::testing::Test {
protected:
    // Must stay declared before the client: members are initialised in declaration order and the
    // client's initialiser asks the server for its port. Destruction runs the other way, so the
    // client goes first.
    LocalServer server;
    RawClient client{server.port()};

    // The timestamp is the same fixed value on each call, so the signed text depends only on the
    // action and the parameters given.
    Answer platform(const std::string& action, const Params& more) {
        return client.postSigned("platform", with(common(action), with(more, {{"time", "1700000000000"}})),
                                 server.defaultKey());
    }
    // Takes the id as text rather than a number so that tests can also send an empty one, the word
    // "null" or a store id with letters.
    Answer login(const std::string& partnerUserId) {
        return client.getSigned("user",
                                with(common("login"), {{"partner_id", "2"},
                                                       {"partner_user_id", partnerUserId},
                                                       {"time", "1700000000000"}}),
                                server.defaultKey());
    }
    // Passes name and race on unchecked, so that bad values reach the server and its own checks
    // are what gets tested.
    Answer createUser(const std::string& partnerUserId, const std::string& name, const std::string& race) {
        return client.postSigned("user",
                                 with(common("create_user"), {{"partner_id", "2"},
                                                              {"partner_user_id", partnerUserId},
                                                              {"name", name},
                                                              {"race", race},
                                                              {"time", "1700000000000"}}),
                                 server.defaultKey());
    }
};

}  // namespace

// Unlike the other requests here, this one goes out as a bare query string with neither common
// parameters nor signature.
TEST_F(SignIn, VersionTableOnThePlainXmlPath) {
    Answer a = client.get("xml", "action=ver&format=xml&token=");
    ASSERT_EQ(a.status, 200);
    auto doc = engine::XmlDocument::parse(a.body);
    ASSERT_TRUE(doc.ok()) << a.body;
    EXPECT_EQ(engine::xmlChildText(doc.root(), "client"), "0.9.3.6");
    EXPECT_EQ(engine::xmlChildText(doc.root(), "hero"), "0.91");

    // What a test puts in the world is what the game downloads.
    server.editWorld([](testserver::World& w) {
        // Edits the running server after it has already answered once, so a table remembered from
        // the first answer would fail the second read.
        w.doc()["versions"]["client"] = "0.9.4.0";
        w.doc()["versions"]["update"] = "1";
    });
    doc = engine::XmlDocument::parse(client.get("xml", "action=ver&format=xml&token=").body);
    EXPECT_EQ(engine::xmlChildText(doc.root(), "client"), "0.9.4.0");
    EXPECT_STREQ(doc.root().child("client").attribute("update").value(), "1");

    // The xml path takes plain values: an encoded request is not understood.
    a = client.get("xml", testserver::signedBody({{"action", "ver"}, {"format", "xml"}, {"token", ""}},
                                                 server.defaultKey()));
    EXPECT_EQ(a.ret(), testserver::ret::kRefused) << a.body;
    // A name it does not serve gets a JSON refusal, which the game routes like any answer.
    a = client.get("xml", "action=nothing&format=xml&token=");
    EXPECT_EQ(a.msg(), "unknown_action");
}

TEST_F(SignIn, OwnAccountSignIn) {
    // The password travels as its MD5 hex digest, and the account id comes back readable as text.
    Answer a = platform("login", {{"name", "tester"}, {"pwd", engine::md5Hex("tester123")}});
    EXPECT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "id"), "10001");

    struct Case {
        const char* name;
        std::string pwd;
        int ret;
        const char* msg;
    };
    // The two failures carry different codes: 110 when the name exists but the password does not
    // match, 119 when the name is unknown. The last row uses tester's correct digest, so only the
    // name can be the reason.
    const Case refused[] = {
        {"tester", engine::md5Hex("wrong"), 110, "not_register"},
        {"tester", "", 110, "not_register"},               // nothing remembered and the field untouched
        {"tester", "tester123", 110, "not_register"},      // the digest is sent, never the password
        {"nobody", engine::md5Hex("tester123"), 119, "not_exist"},
    };
    for (const Case& c : refused) {
        a = platform("login", {{"name", c.name}, {"pwd", c.pwd}});
        EXPECT_EQ(a.ret(), c.ret) << c.name << " " << c.pwd;
        EXPECT_EQ(a.msg(), c.msg) << c.name << " " << c.pwd;
    }
}

TEST_F(SignIn, RegistrationGivesAnAccountThatSignsIn) {
    // Kept in a variable because the login further down must send exactly the digest that was
    // registered.
    const std::string pwd = engine::md5Hex("secret1");
    Answer a = platform("register", {{"name", "新玩家abc"}, {"pwd", pwd}, {"email", "new@example.com"}});
    ASSERT_EQ(a.ret(), 0) << a.body;
    const std::int64_t id = engine::jint(a.json, "id");
    // The number depends on the accounts a fresh server is seeded with. Adding one to the seed, or
    // registering another before this, shifts it.
    EXPECT_EQ(id, 10003);

    a = platform("login", {{"name", "新玩家abc"}, {"pwd", pwd}});
    EXPECT_EQ(engine::jint(a.json, "id"), id);
    // The new account has no player yet.
    a = login(std::to_string(id));
    // The platform's account id doubles as the partner_user_id of the game's login. The account is
    // known there, but 119 with this message sends the client to player creation.
    EXPECT_EQ(a.ret(), 119);
    EXPECT_EQ(a.msg(), "need_create_player");

    struct Case {
        Params params;
        const char* msg;
    };
    // Each row spoils one thing and keeps the rest valid, so the message can only come from that
    // field. The name "other" is still free because no row using it succeeds.
    const Case refused[] = {
        {{{"name", "新玩家abc"}, {"pwd", pwd}, {"email", "x@y.zz"}}, "exist_user_name"},
        {{{"name", ""}, {"pwd", pwd}, {"email", "x@y.zz"}}, "name_empty"},
        {{{"name", "other"}, {"pwd", ""}, {"email", "x@y.zz"}}, "pass_empty"},
        {{{"name", "other"}, {"pwd", pwd}, {"email", ""}}, "email_empty"},
    };
    for (const Case& c : refused) {
        a = platform("register", c.params);
        EXPECT_EQ(a.ret(), 110) << c.msg;
        EXPECT_EQ(a.msg(), c.msg);
    }
}

TEST_F(SignIn, LoginAnswerCarriesTheAccountRecord) {
    server.editWorld([](testserver::World& w) {
        // Finds the player by the same partner pair that login() sends, so the edited record is
        // the one the answer is built from. The team is stored as a real list here and comes back
        // as text below.
        w.playerOf("2", "10001")->operator[]("team") =
            Json::array({Json{{"id", "5"}, {"x", 0}, {"y", 0}}, Json{{"id", "9"}, {"x", 1}, {"y", 0}}});
    });
    const Answer a = login("10001");
    ASSERT_EQ(a.ret(), 0) << a.body;
    // Only the presence of these keys is checked, not their values. The spellings, "eneygy_max"
    // included, are the keys of the answer itself, so correcting one here would break the test.
    const char* fields[] = {
        "token",       "login_lottery",    "id",           "energy",           "race",           "exp",
        "gold",        "leadership",       "level",        "money",            "name",           "hero_max",
        "prisoner_max", "friend_max",      "equip_max",    "eneygy_max",       "friendship",     "pvp",
        "society_exittime", "society_jointime", "society_pre_rank", "society_rank", "society_score",
        "society_team", "slave_max",       "buy_energy_count", "buy_energy_date", "furnace_max", "sig", "team",
    };
    for (const char* f : fields) EXPECT_TRUE(engine::jhas(a.json, f)) << f;
    EXPECT_EQ(engine::jstr(a.json, "token").size(), 32u);
    EXPECT_FALSE(engine::jstr(a.json, "sig").empty());
    // The player's id is a number of its own, distinct from the account id 10001 used to log in.
    EXPECT_EQ(engine::jint(a.json, "id"), LocalServer::kPlayerId);
    EXPECT_EQ(engine::jstr(a.json, "name"), "测试玩家");
    EXPECT_EQ(engine::jstr(a.json, "race"), "human");
    // The team travels as the JSON text of its list.
    ASSERT_TRUE(a.json["team"].is_string());
    const auto team = engine::parseJson(a.json["team"].get<std::string>());
    ASSERT_TRUE(team);
    // Has to be fatal: the lines after it index the second entry, which a shorter list would not
    // have.
    ASSERT_EQ(team->size(), 2u);
    EXPECT_EQ(engine::jstr((*team)[1], "id"), "9");
    EXPECT_EQ(engine::jint((*team)[1], "x"), 1);

    // No identity at all: the player has to sign in again.
    EXPECT_EQ(login("").msg(), "no_login");
    EXPECT_EQ(login("null").msg(), "no_login");
}

TEST_F(SignIn, CreatePlayerAnswersLikeALogin) {
    // A seeded account that has no player yet, which the first login confirms.
    const std::string newbie = std::to_string(LocalServer::kNewAccountId);
    EXPECT_EQ(login(newbie).msg(), "need_create_player");

    // These run before the player is made. Once the account has one, even a good name is answered
    // with player_exist, as shown further down. An unknown race such as "elf" gets the same
    // message as an empty one.
    const struct {
        std::string name, race;
        const char* msg;
    } refused[] = {
        {"测试玩家", "human", "exits_user_name"},  // the fixture's player has it
        {"", "human", "name_empty"},
        {"新人甲", "", "race_empty"},
        {"新人甲", "elf", "race_empty"},
    };
    for (const auto& c : refused) {
        const Answer a = createUser(newbie, c.name, c.race);
        EXPECT_EQ(a.ret(), 110) << c.msg;
        EXPECT_EQ(a.msg(), c.msg);
    }
    // By POST only.
    EXPECT_EQ(client.getSigned("user", with(common("create_user"), {{"partner_id", "2"}, {"partner_user_id", newbie},
                                                                     {"name", "x"}, {"race", "god"}}),
                               server.defaultKey())
                  .msg(),
              "method_error");

    Answer a = createUser(newbie, "新人甲", "god");
    ASSERT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jstr(a.json, "name"), "新人甲");
    EXPECT_EQ(engine::jstr(a.json, "race"), "god");
    // Players are numbered separately from accounts, so the first one made on a fresh server gets
    // a small id whatever the account's number is.
    EXPECT_EQ(engine::jint(a.json, "id"), 2);
    EXPECT_EQ(engine::jstr(a.json, "team"), "[]");
    // The creation answer already holds a working session: its token and sig are used for the next
    // request without a login in between.
    const std::string token = engine::jstr(a.json, "token"), key = engine::jstr(a.json, "sig");
    EXPECT_EQ(client.getSigned("user", common("online", token), key).ret(), 0);  // signed in already

    EXPECT_EQ(createUser(newbie, "新人乙", "god").msg(), "player_exist");
    a = login(newbie);
    EXPECT_EQ(a.ret(), 0);
    EXPECT_EQ(engine::jint(a.json, "id"), 2);
    // The starting gold is compared with the template in the world instead of a literal, so
    // changing the template does not break the test.
    EXPECT_EQ(engine::jint(a.json, "gold"), engine::jint(server.world()["new_player"]["user"], "gold"));

    // A store account the platform never saw gets a player too.
    EXPECT_EQ(createUser("uc-778", "商店玩家", "human").ret(), 0);
}

TEST_F(SignIn, KeepOnlineAndLogout) {
    const Answer a = login("10001");
    const std::string token = engine::jstr(a.json, "token"), key = engine::jstr(a.json, "sig");
    // Compares the whole body, so an extra field in the answer would fail as well.
    EXPECT_EQ(client.getSigned("user", common("online", token), key).body, R"({"ret":0})");
    // With no token and the default key the request is still accepted, while a token whose session
    // has ended is refused below.
    EXPECT_EQ(client.getSigned("user", common("online"), server.defaultKey()).ret(), 0);  // after a reset
    EXPECT_EQ(client.getSigned("user", common("logout", token), key).body, R"({"ret":0})");
    // The session has ended.
    EXPECT_EQ(client.getSigned("user", common("online", token), key).msg(), "no_login");
}

TEST_F(SignIn, NamesThatAreNotWellFormedTextAreRefused) {
    const std::string newbie = std::to_string(LocalServer::kNewAccountId);
    // The first five rows are not valid UTF-8: for example C0 AF spells "/" in two bytes where one
    // is enough, and ED A0 80 would be U+D800. The others decode properly but contain control
    // characters, C2 80 being U+0080. The NUL row gives its length, since a plain literal would
    // end at the NUL and leave the valid name "ab".
    const struct {
        const char* what;
        std::string name;
    } broken[] = {
        {"a stray continuation byte", "ab\x80"},
        {"a byte that never starts UTF-8", "ab\xff"},
        {"a cut-off character", "新\xe4\xb8"},
        {"an overlong slash", "a\xc0\xaf"},
        {"a surrogate", "a\xed\xa0\x80"},
        {"a NUL byte", std::string("ab\0cd", 5)},
        {"a line break", "ab\ncd"},
        {"an escape", "ab\x1b[0m"},
        {"DEL", "ab\x7f"},
        {"a C1 control", "ab\xc2\x80"},
    };
    // Snapshot of the whole world, so the comparison after the loops also catches a refusal that
    // used up a counter or left half a record.
    const Json before = server.world();
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        Answer a = platform("register", {{"name", b.name}, {"pwd", engine::md5Hex("p")}, {"email", "x@y.zz"}});
        EXPECT_EQ(a.ret(), 110) << a.body;
        EXPECT_EQ(a.msg(), "error_para");
        a = createUser(newbie, b.name, "human");
        EXPECT_EQ(a.ret(), 110) << a.body;
        EXPECT_EQ(a.msg(), "error_para");
    }
    // Second round with a good, unused name and the broken bytes at the end of the email, to show
    // that the check covers more than the name.
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        const Answer a = platform("register", {{"name", "fresh"}, {"pwd", engine::md5Hex("p")}, {"email", "x@y.zz" + b.name}});
        EXPECT_EQ(a.ret(), 110) << a.body;
        EXPECT_EQ(a.msg(), "error_para");
    }
    EXPECT_EQ(server.world(), before);

    // The replacement character itself is a character like any other.
    EXPECT_EQ(platform("register", {{"name", "a\xef\xbf\xbd"}, {"pwd", engine::md5Hex("p")}, {"email", "x@y.zz"}}).ret(), 0);
    EXPECT_EQ(createUser(newbie, "新人\xef\xbf\xbd", "human").ret(), 0);
}

TEST_F(SignIn, EveryHeroInTheWorldHasAnIdOfItsOwn) {
    ASSERT_EQ(createUser(std::to_string(LocalServer::kNewAccountId), "新人甲", "human").ret(), 0);
    // The counter runs into ids that seeded players hold: those are passed over.
    server.editWorld([](testserver::World& w) { w.doc()["counters"]["hero"] = 5101; });
    ASSERT_EQ(createUser("uc-779", "新人乙", "god").ret(), 0);
    // Sets drop duplicates, so a set as large as the number of heroes counted proves that no two
    // share a value.
    std::set<std::int64_t> ids;
    std::set<std::string> uids;
    std::size_t heroes = 0;
    const Json world = server.world();
    for (const Json& p : engine::jlist(world, "players")) {
        for (const Json& hero : engine::jlist(p, "heroes")) {
            ++heroes;
            ids.insert(engine::jint(hero, "id"));
            // Heroes without a u_id add nothing to the set, so the size check below also fails
            // when one is missing.
            if (engine::jset(hero, "u_id")) uids.insert(engine::jstr(hero, "u_id"));
        }
    }
    EXPECT_EQ(ids.size(), heroes);
    EXPECT_EQ(uids.size(), heroes);
    // The new players start with the template's heroes, under new numbers.
    const Json& made = engine::jlist(world, "players").back();
    // The player made last stands at the end of the list. The reference points into the copy held
    // in world, which has to stay alive until here.
    ASSERT_EQ(engine::jlist(made, "heroes").size(), engine::jlist(engine::jget(world, "new_player"), "heroes").size());
}

// The client proposes a family name and a given name from its list: every one of them makes a player.
TEST_F(SignIn, EveryNameOfTheRandomNameListMakesAPlayer) {
    std::ifstream in(testserver::TestServer::defaultAssetsDir() + "/random_name.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const engine::XmlDocument doc = engine::XmlDocument::parse(text.str());
    ASSERT_TRUE(doc.ok());
    // Splits the text of one element at the commas and trims each piece. A piece of only white
    // space becomes an empty string and is kept: the first erase clears it, and the second then
    // starts at npos + 1, which is 0.
    const auto entries = [&](const char* list) {
        std::vector<std::string> out;
        std::stringstream all(doc.root().child(list).text().as_string());
        for (std::string entry; std::getline(all, entry, ',');) {
            entry.erase(0, entry.find_first_not_of(" \t\r\n"));
            entry.erase(entry.find_last_not_of(" \t\r\n") + 1);
            out.push_back(entry);
        }
        return out;
    };
    const std::vector<std::string> families = entries("first");
    std::vector<std::string> given = entries("woman");
    for (const std::string& name : entries("man")) given.push_back(name);
    // Guards against a missing or misspelt element, which would leave an empty list. The loop
    // would then test next to nothing or take a remainder by zero.
    ASSERT_GT(families.size(), 10u);
    ASSERT_GT(given.size(), 10u);
    // Each family name once, each given name at least once.
    const std::size_t n = std::max(families.size(), given.size());
    // The shorter list wraps round. With 3 family names and 5 given names the pairs are 0-0, 1-1,
    // 2-2, 0-3 and 1-4, so no pair repeats.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = families[i % families.size()] + given[i % given.size()];
        // Each name needs an account of its own, because an account can hold only one player.
        const Answer a = createUser(std::to_string(30000 + i), name, "human");
        EXPECT_EQ(a.ret(), 0) << name << " " << a.body;
    }
}
