// The state file of a server started with one: what happens when it cannot be written, and what
// a killed server left beside it.

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace servertest;
using testsupport::LocalServer;
namespace fs = std::filesystem;

namespace {

fs::path stateTestDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = fs::temp_directory_path() / ("testserver-state-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::set<std::string> stateTestListing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The account names of the world in a state file; empty when it is not a whole world.
std::set<std::string> stateAccountsOnDisk(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> names;
    if (const auto doc = engine::parseJson(text.str()))
        for (const auto& account : engine::jlist(*doc, "accounts")) names.insert(engine::jstr(account, "name"));
    return names;
}

bool stateAccountInWorld(const engine::Json& world, const std::string& name) {
    for (const auto& account : engine::jlist(world, "accounts"))
        if (engine::jstr(account, "name") == name) return true;
    return false;
}

Answer registerStateAccount(RawClient& client, const std::string& name) {
    return client.postSigned("platform",
                             with(common("register"), {{"name", name}, {"pwd", "p"}, {"email", name + "@e.cc"}}),
                             "quendaltest");
}

}  // namespace

TEST(TestServerState, AChangeThatCannotBeWrittenIsAnsweredAsAServerErrorAndWrittenByALaterRequest) {
    const fs::path dir = stateTestDir();
    const fs::path state = dir / "state.json";
    testserver::ServerOptions options;
    options.stateFile = state.string();
    LocalServer server(options);
    RawClient client(server.port());
    ASSERT_EQ(registerStateAccount(client, "kept").ret(), 0);
    ASSERT_TRUE(stateAccountsOnDisk(state).count("kept"));

    // A folder in the state file's place: the rename over it fails, even for root.
    fs::rename(state, dir / "before.json");
    fs::create_directory(state);
    const Answer lost = registerStateAccount(client, "unkept");
    EXPECT_EQ(lost.ret(), 110) << lost.body;
    EXPECT_EQ(lost.msg(), "error_server");
    EXPECT_EQ(server.requests("register").back().ret, 110);
    EXPECT_TRUE(stateAccountInWorld(server.world(), "unkept")) << "the change stays in memory";
    EXPECT_EQ(stateTestListing(dir), (std::set<std::string>{"before.json", "state.json"})) << "nothing new on disk";
    EXPECT_TRUE(fs::is_empty(state));

    // A request that changes nothing still tries the write again, and is refused while it fails.
    const Answer still = client.getSigned("user", common("online"), server.defaultKey());
    EXPECT_EQ(still.ret(), 110) << still.body;
    std::string why;
    EXPECT_FALSE(server.server().saveState(&why));
    EXPECT_NE(why, "");

    // Once the file can be written, the next request writes every change kept in memory.
    fs::remove(state);
    const Answer next = client.getSigned("user", common("online"), server.defaultKey());
    EXPECT_EQ(next.ret(), 0) << next.body;
    auto expected = stateAccountsOnDisk(dir / "before.json");
    ASSERT_TRUE(expected.count("kept"));
    expected.insert("unkept");
    EXPECT_EQ(stateAccountsOnDisk(state), expected);

    // And from then on a request that changes nothing writes nothing.
    fs::remove(state);
    EXPECT_EQ(client.getSigned("user", common("online"), server.defaultKey()).ret(), 0);
    EXPECT_FALSE(fs::exists(state));
    fs::remove_all(dir);
}

TEST(TestServerState, AStartRemovesOnlyTheTemporariesOfItsOwnStateFile) {
    const fs::path dir = stateTestDir();
    const fs::path state = dir / "state.json";
    const std::set<std::string> stale{"state.json.tmp.a1B2c3", "state.json.tmp.ZZZZZZ"};
    const std::set<std::string> others{
        "state.json.tmp.abc12",     // five characters
        "state.json.tmp.abc1234",   // seven
        "state.json.tmp.ab-12c",    // not a letter or digit
        "state.json.tmpa1b2c3",     // no dot
        "other.json.tmp.a1b2c3",    // another file's
        "state.json.tmp.a1b2c3.x",  // something else's
    };
    for (const auto& name : stale) std::ofstream(dir / name) << "{\"format\":";
    for (const auto& name : others) std::ofstream(dir / name) << "kept";
    fs::create_directory(dir / "state.json.tmp.dir123");  // not a file this server writes

    testserver::ServerOptions options;
    options.stateFile = state.string();
    {
        LocalServer server(options);
        std::set<std::string> expected = others;
        expected.insert("state.json.tmp.dir123");
        EXPECT_EQ(stateTestListing(dir), expected);
    }
    fs::remove_all(dir);
}
