/*
 * Checks the JSON document behind the test server: how it is loaded from a fixture, validated,
 * extended with accounts and players, numbered, saved and turned into the game's version table.
 * Most tests work on a World directly, usually a copy of the default fixture whose doc() they edit
 * to set up a case; one runs whole servers to follow the state file through stop, restart and
 * reset. Several expected ids follow from what default.json contains, so a change to that fixture
 * can move them. Tests that write files do so in a folder of their own, removed at the end.
 */
#include "testserver/World.h"

#include "RawClient.h"
#include "engine/Md5.h"
#include "engine/Xml.h"
#include "support/LocalServer.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using engine::Json;
using testserver::World;

namespace {

// A test stopped by a failed ASSERT does not reach its own clean-up and leaves this folder behind
// for a look at the files.
std::filesystem::path tempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("testserver-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A failed load is recorded with its reason and an empty World is returned, so the caller goes on
// and may fail further checks. ASSERT cannot be used here because it returns without a value.
World defaultWorld() {
    std::string error;
    auto w = World::load(testserver::TestServer::defaultFixturesDir() + "/default.json", &error);
    EXPECT_TRUE(w) << error;
    return w ? std::move(*w) : World();
}

}  // namespace

TEST(World, DefaultFixtureHasAReadyAccountAndPlayer) {
    World w = defaultWorld();
    const Json* account = w.accountByName(testsupport::LocalServer::kUserName);
    ASSERT_TRUE(account);
    EXPECT_EQ(engine::jint(*account, "id"), testsupport::LocalServer::kAccountId);
    // The world holds the MD5 of the password, not the password itself.
    EXPECT_EQ(engine::jstr(*account, "pwd"), engine::md5Hex(testsupport::LocalServer::kPassword));
    // A player is found by the partner's id and the account's id within that partner, both as
    // strings, hence the to_string.
    const Json* player = w.playerOf("2", std::to_string(testsupport::LocalServer::kAccountId));
    ASSERT_TRUE(player);
    EXPECT_EQ(testserver::playerId(*player), testsupport::LocalServer::kPlayerId);
    const Json* newbie = w.accountByName(testsupport::LocalServer::kNewUserName);
    ASSERT_TRUE(newbie);
    EXPECT_EQ(engine::jstr(*newbie, "pwd"), engine::md5Hex(testsupport::LocalServer::kNewPassword));
    // The second account has no player yet, which is the state a first login starts from.
    EXPECT_FALSE(w.playerOf("2", std::to_string(testsupport::LocalServer::kNewAccountId)));
}

TEST(World, SaveAndLoadKeepEverythingInOrder) {
    const auto dir = tempDir();
    World w = defaultWorld();
    // Names outside ASCII have to come through the file unchanged too.
    w.addAccount("名字", "d41d8cd98f00b204e9800998ecf8427e", "a@b.cc");
    Json& p = w.addPlayer("3", "abc", "新人", "god");
    p["heroes"] = Json::array({Json{{"u_id", "5"}, {"code", "H001"}}});  // something a later handler keeps
    // "z" before "a" is not alphabetical, so a save or load that sorted the members would change
    // the text compared below.
    w.doc()["shop"] = Json{{"z", 1}, {"a", 2}};

    const std::string file = (dir / "state.json").string();
    std::string error;
    ASSERT_TRUE(w.save(file, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    auto back = World::load(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->doc(), w.doc());
    EXPECT_EQ(engine::toJsonText(back->doc()), engine::toJsonText(w.doc()));  // member order too
    std::filesystem::remove_all(dir);
}

TEST(World, RefusesDocumentsItCannotServe) {
    // Each text is valid JSON, so the refusal comes from the world's own rules: a root object, a
    // known format, lists where lists belong, positive ids, names that are not empty, no id, name
    // or partner pair used twice, string partner ids, and an object as the template.
    const char* bad[] = {
        "[]",
        R"({"format": 2})",
        R"({"accounts": {}})",
        R"({"accounts": [{"id": 0, "name": "a", "pwd": ""}]})",
        R"({"accounts": [{"id": 1, "name": "", "pwd": ""}]})",
        R"({"accounts": [{"id": 1, "name": "a", "pwd": ""}, {"id": 1, "name": "b", "pwd": ""}]})",
        R"({"accounts": [{"id": 1, "name": "a", "pwd": ""}, {"id": 2, "name": "a", "pwd": ""}]})",
        R"({"players": [{"partner_id": "2", "partner_user_id": "1", "user": {}}]})",
        R"({"players": [{"partner_id": 2, "partner_user_id": "1", "user": {"id": 1}}]})",
        R"({"players": [{"partner_id": "2", "partner_user_id": "1", "user": {"id": 1}},
                        {"partner_id": "2", "partner_user_id": "1", "user": {"id": 2}}]})",
        R"({"players": [{"partner_id": "2", "partner_user_id": "1", "user": {"id": 1}, "team": "[]"}]})",
        R"({"new_player": []})",
    };
    for (const char* text : bad) {
        std::string error;
        // The parsed value is dereferenced unchecked, so a text added to this list must parse.
        EXPECT_FALSE(World::fromJson(*engine::parseJson(text), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    // An empty object is a valid world: missing parts are filled in, as the players list shows.
    auto minimal = World::fromJson(Json::object(), &error);
    ASSERT_TRUE(minimal) << error;
    EXPECT_TRUE(minimal->doc()["players"].is_array());
    EXPECT_FALSE(World::load("/nonexistent/world.json", &error));
}

TEST(World, NewPlayersStartFromTheTemplateWithFreshIds) {
    World w = defaultWorld();
    w.doc()["new_player"]["heroes"] = Json::array({"starter"});
    // The counter holds the next id to try, not the last one used. 1 is taken, so the new player
    // gets 2.
    w.doc()["counters"]["player"] = 1;  // already taken by the fixture's player: skipped
    const Json& p = w.addPlayer("2", "10002", "新人", "monster");
    EXPECT_EQ(testserver::playerId(p), 2);
    EXPECT_EQ(engine::jstr(p["user"], "name"), "新人");
    EXPECT_EQ(engine::jstr(p["user"], "race"), "monster");
    // Compared with the template and not with a number, so the fixture's gold can change without
    // breaking this test.
    EXPECT_EQ(engine::jint(p["user"], "gold"), engine::jint(w.doc()["new_player"]["user"], "gold"));
    EXPECT_EQ(p["heroes"], Json::array({"starter"}));
    EXPECT_TRUE(p["team"].is_array());
    const Json& a = w.addAccount("x", "y", "z");
    EXPECT_EQ(engine::jint(a, "id"), 10003);
    // Each call uses its number up, even though nothing with that id has been added to the world.
    EXPECT_EQ(w.nextId("parcel"), 1);
    EXPECT_EQ(w.nextId("parcel"), 2);
}

TEST(World, ANewPlayersHeroesAreNumberedAnewAndItsTeamFollows) {
    World w = defaultWorld();
    w.doc()["counters"]["hero"] = 1;  // 1 to 3 are the fixture player's: passed over
    // The old and new numbers cross: hero 5 becomes 4 and hero 4 becomes 5, so an id left
    // unchanged cannot pass. One u_id is plain and the other has the prefix "r_", which has to
    // survive the new number.
    w.doc()["new_player"]["heroes"] = Json::array({Json{{"id", 5}, {"u_id", "5"}, {"code", "WhiteHorse"}},
                                                   Json{{"id", 4}, {"u_id", "r_4"}, {"code", "TangMonk"}}});
    // The team names the heroes in the opposite order from the list above. Its entries therefore
    // have to be matched by u_id: "r_4" becomes "r_5" and "5" becomes "4", where matching by
    // position would swap them.
    w.doc()["new_player"]["team"] = Json::array({Json{{"id", "r_4"}, {"x", 0}, {"y", 0}}, Json{{"id", "5"}, {"x", 1}, {"y", 0}}});
    const Json& p = w.addPlayer("2", "10002", "新人", "human");
    EXPECT_EQ(p["heroes"][0]["id"], 4);
    EXPECT_EQ(p["heroes"][0]["u_id"], "4");
    EXPECT_EQ(p["heroes"][1]["id"], 5);
    EXPECT_EQ(p["heroes"][1]["u_id"], "r_5");
    EXPECT_EQ(p["team"][0]["id"], "r_5");
    EXPECT_EQ(p["team"][1]["id"], "4");
    // 4 and 5 went to the template's heroes, so the counter has moved on to 6.
    EXPECT_EQ(w.newHeroId(), 6);
}

TEST(World, VersionTableIsTheGamesVersionFile) {
    World w = defaultWorld();
    auto doc = engine::XmlDocument::parse(w.versionTableXml());
    ASSERT_TRUE(doc.ok()) << doc.error();
    const pugi::xml_node root = doc.root();
    EXPECT_STREQ(root.name(), "data");
    const pugi::xml_node client = root.first_child();
    EXPECT_STREQ(client.name(), "client");
    EXPECT_STREQ(client.text().get(), "0.9.3.6");
    EXPECT_STREQ(client.attribute("update").value(), "0");
    EXPECT_STREQ(client.attribute("min").value(), "0.9.2.5");
    // The order counts: the loop below steps through the siblings of the client element and
    // compares them one by one with this list. The names must stay exactly as spelled here.
    const char* tables[] = {"mission", "mission_activity", "hero",         "monster", "hero_level",
                            "hero_lvel_up", "scene",        "scene_activity", "player_level", "vit",
                            "equip",   "hero_material",    "map"};
    pugi::xml_node n = client.next_sibling();
    for (const char* t : tables) {
        ASSERT_TRUE(n) << t;
        EXPECT_STREQ(n.name(), t);
        EXPECT_STREQ(n.text().get(), "0.91");
        n = n.next_sibling();
    }
    // Nothing may follow the last table, so an extra element fails as surely as a missing one.
    EXPECT_FALSE(n);
    // The parsed document no longer shows how the file began, so the declaration is checked in the
    // raw text, at position 0.
    EXPECT_EQ(w.versionTableXml().rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);

    // What a test leaves out is left out of the file.
    w.doc()["versions"] = Json{{"client", "0.9.4.0"}, {"tables", Json{{"hero", "0.100"}}}};
    doc = engine::XmlDocument::parse(w.versionTableXml());
    ASSERT_TRUE(doc.ok());
    // A missing value gives no attribute at all, which differs from the "0" seen above.
    EXPECT_FALSE(doc.root().child("client").attribute("update"));
    // Versions are kept as text; as a number "0.100" would lose its zeros and become 0.1.
    EXPECT_STREQ(doc.root().child("hero").text().get(), "0.100");
    EXPECT_FALSE(doc.root().child("mission"));
}

TEST(World, StateFileIsLoadedAtStartAndWrittenAtStop) {
    const auto dir = tempDir();
    testserver::ServerOptions options;
    options.stateFile = (dir / "state.json").string();
    std::string token, key;
    {
        testserver::TestServer server(options);
        ASSERT_TRUE(server.start());  // no file yet: seeded from the default fixture
        servertest::RawClient client(server.port());
        auto a = client.postSigned("platform",
                                   servertest::with(servertest::common("register"),
                                                    {{"name", "saved"}, {"pwd", "p"}, {"email", "s@e.cc"}}),
                                   server.defaultKey());
        ASSERT_EQ(a.ret(), 0) << a.body;
        // This login belongs to the fixture's account, not to the one just registered. It supplies
        // a session token and the key that signs that session's requests.
        a = client.getSigned("user", servertest::with(servertest::common("login"), {{"partner_id", "2"}, {"partner_user_id", "10001"}}),
                             server.defaultKey());
        token = engine::jstr(a.json, "token");
        key = engine::jstr(a.json, "sig");
        server.stop();
        EXPECT_TRUE(std::filesystem::exists(options.stateFile));
    }
    testserver::TestServer again(options);
    ASSERT_TRUE(again.start());
    bool found = false;
    // The world of a running server is reached through a callback, so the answer is carried out in
    // a captured variable.
    again.editWorld([&](World& w) { found = w.accountByName("saved") != nullptr; });
    EXPECT_TRUE(found);
    // Sessions are not kept: the old token has to sign in again.
    servertest::RawClient client(again.port());
    // Signed with the old session's own key, and the answer is still about the login and not the
    // signature.
    EXPECT_EQ(client.getSigned("user", servertest::common("online", token), key).msg(), "no_login");
    // A reset starts from the fixture again, not from the state file.
    ASSERT_TRUE(again.reset());
    again.editWorld([&](World& w) { found = w.accountByName("saved") != nullptr; });
    EXPECT_FALSE(found);

    // A state file the server cannot read stops it from starting.
    again.stop();
    // The unnamed stream closes at the end of this statement, so the broken text is on disk before
    // the next server reads it.
    std::ofstream(options.stateFile) << "{broken";
    testserver::TestServer broken(options);
    std::string error;
    EXPECT_FALSE(broken.start(&error));
    // The reason has to name the file, so that whoever starts the server knows which one to mend.
    EXPECT_NE(error.find("state.json"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(World, AFixtureThatExtendsAnotherIsLaidOverIt) {
    const auto dir = tempDir();
    // Writes a fixture, replacing one of the same name, and returns its full path. "extends" takes
    // just the bare name: "base" finds base.json in the same folder.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json")) << text;
        return (dir / (name + ".json")).string();
    };
    write("base", R"({"counters": {"account": 5, "hero": 9}, "accounts": [{"id": 1, "name": "a", "pwd": ""}],
                     "notices": ["one"], "format": 1})");
    const std::string over = write("over", R"({"extends": "base", "counters": {"account": 7},
                     "accounts": [{"id": 2, "name": "b", "pwd": ""}], "notices": "none"})");
    std::string error;
    auto w = World::load(over, &error);
    ASSERT_TRUE(w) << error;
    // Lists appended, objects' members replaced one by one, the rest replaced.
    EXPECT_TRUE(w->accountByName("a") && w->accountByName("b"));
    // "account" is in both files and takes the 7 of the upper one; "hero" is only in the base and
    // keeps its 9.
    EXPECT_EQ(w->doc()["counters"], (Json{{"account", 7}, {"hero", 9}}));
    // A list meets a string here, so there is nothing to append to and the upper value wins.
    EXPECT_EQ(w->doc()["notices"], "none");
    // The instruction is used up by loading; the finished world no longer refers to another
    // fixture.
    EXPECT_FALSE(w->doc().contains("extends"));

    // A path, a missing fixture and a loop are refused with their reason.
    for (const char* text : {R"({"extends": "../base"})", R"({"extends": "absent"})", R"({"extends": "loop"})", R"({"extends": 3})"}) {
        // Each text goes into the same loop.json, which is why the third one extends itself. The
        // last is refused because the name is not a string.
        const std::string file = write("loop", text);
        error.clear();
        EXPECT_FALSE(World::load(file, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::filesystem::remove_all(dir);
}

TEST(World, TheRunFixtureIsTheDefaultWorldWithAnAccountWhoseBattleWasLeft) {
    std::string error;
    auto run = World::load(testserver::TestServer::defaultFixturesDir() + "/run.json", &error);
    ASSERT_TRUE(run) << error;
    World base = defaultWorld();
    // Every account and player of the default world, with their ids.
    for (const Json& account : base.doc()["accounts"]) {
        const Json* same = run->accountByName(engine::jstr(account, "name"));
        ASSERT_TRUE(same) << account;
        // The whole object is compared, so the run fixture may add accounts but not alter one it
        // takes over. The same holds for the players below.
        EXPECT_EQ(*same, account);
    }
    for (const Json& player : base.doc()["players"]) {
        // Players are looked up by their own id here, which shows that the ids carried over as
        // well.
        const Json* same = run->player(engine::jint(player["user"], "id"));
        ASSERT_TRUE(same) << player["user"];
        EXPECT_EQ(*same, player);
    }
    const Json* fighter = run->accountByName("fighter");
    ASSERT_TRUE(fighter);
    EXPECT_EQ(engine::jstr(*fighter, "pwd"), engine::md5Hex("fighter123"));
    // The new ids stay clear of the ones the server hands out next.
    EXPECT_GT(engine::jint(run->doc()["counters"], "account"), engine::jint(*fighter, "id"));
    // With equal hero counters, a new hero's numbering starts from the same point in both worlds.
    EXPECT_EQ(engine::jint(run->doc()["counters"], "hero"), engine::jint(base.doc()["counters"], "hero"));
}
