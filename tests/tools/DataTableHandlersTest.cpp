// The data tables, the player's items and the mission progress as the test server answers them.

#include "SignedInHandlers.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

// Asks the server for its data tables, the player's belongings and the mission progress, and
// checks the shape and size of the answers. Tables come from the embedded data unless the world
// document holds one of the same name, which is then served as it stands. The player's lists and
// maxima are read through "user" requests, and battles are started and finished to see which
// results move the maxima. Requests use the fixture's token and key, which a test can replace to
// act as another player.
class DataTableHandlers : public SignedInHandlers {
protected:
    // The action stays empty here; the table is chosen by type alone.
    Answer system(const std::string& type) { return client.getSigned("system", with(common("", token), {{"type", type}}), key); }
    Answer user(const std::string& action) { return client.getSigned("user", common(action, token), key); }
};

}  // namespace

TEST_F(DataTableHandlers, TablesAreTheEmbeddedOnesAsJsonRows) {
    Answer heroes = system("hero");
    ASSERT_EQ(heroes.ret(), 0) << heroes.body;
    const Json& rows = engine::jget(heroes.json, "item");
    // The row counts pin the embedded tables: a row added or lost there has to be matched here.
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(engine::jstr(rows[0], "code"), "WhiteHorse");
    EXPECT_TRUE(rows[0]["health_base"].is_string()) << "column values are the table's texts";
    EXPECT_EQ(engine::jget(system("monster").json, "item").size(), 173u);
    EXPECT_EQ(engine::jget(system("equip").json, "item").size(), 52u);

    // The evolution items are the answer's own members.
    Answer vit = system("vit");
    ASSERT_EQ(vit.ret(), 0) << vit.body;
    // Unlike the other tables, this one has no "item" list; its rows sit beside the answer's own
    // fields under their numbers, so a reader has to look them up by key.
    EXPECT_FALSE(engine::jhas(vit.json, "item"));
    EXPECT_EQ(vit.json.size(), 23u);
    EXPECT_EQ(engine::jstr(engine::jget(vit.json, "22"), "code"), "orange_hero");

    // This request carries a token but goes out unsigned, and its answer is bare XML instead of a
    // JSON envelope.
    Answer scenes = client.get("xml", "format=xml&token=" + token + "&action=scene");
    EXPECT_TRUE(scenes.body.find("<RECORDS>") != std::string::npos) << scenes.body.substr(0, 100);

    // The mission list depends on mission_type: 50 rows for normal, 12 for activity.
    Answer missions = client.getSigned("battle", with(common("info", token), {{"type", "pve"}, {"level", "normal"},
                                                                                {"mission_type", "normal"}}), key);
    EXPECT_EQ(engine::jget(missions.json, "item").size(), 50u);
    Answer activity = client.getSigned("battle", with(common("info", token), {{"type", "pve"}, {"level", "normal"},
                                                                                {"mission_type", "activity"}}), key);
    EXPECT_EQ(engine::jget(activity.json, "item").size(), 12u);
    Answer other = client.getSigned("battle", with(common("info", token), {{"type", "pve"}, {"mission_type", "pvp"}}), key);
    EXPECT_EQ(other.ret(), 110);

    // Only for a signed-in player.
    EXPECT_EQ(client.getSigned("system", with(common(""), {{"type", "hero"}}), server.defaultKey()).ret(), 119);
}

TEST_F(DataTableHandlers, TheWorldCanServeATableOfAnyShape) {
    server.editWorld([](testserver::World& w) {
        // Replaces the whole "tables" object. The monster entry is deliberately no list, to show
        // that the server passes a table on without reading its rows.
        w.doc()["tables"] = {{"monster", "not rows"},
                             {"vit", Json::array({{{"code", "Relics"}}, {{"code", "Bodhi"}}})},
                             {"scene", "<RECORDS><RECORD><id>9</id></RECORD></RECORDS>"}};
    });
    EXPECT_EQ(engine::jget(system("monster").json, "item"), "not rows");
    Answer vit = system("vit");
    // Rows are numbered from 1: Relics is "1" and Bodhi, the second, is "2".
    EXPECT_EQ(engine::jstr(engine::jget(vit.json, "2"), "code"), "Bodhi");
    EXPECT_EQ(client.get("xml", "format=xml&token=" + token + "&action=scene").body,
              "<RECORDS><RECORD><id>9</id></RECORD></RECORDS>");
    EXPECT_EQ(engine::jget(system("hero").json, "item").size(), 40u) << "the others stay embedded";
}

TEST_F(DataTableHandlers, ThePlayersItemsAndMissions) {
    // Held as a value, not a reference, because the answer it is taken from is a temporary.
    const Json equip = engine::jget(user("equip").json, "item");
    ASSERT_EQ(equip.size(), 3u);
    EXPECT_EQ(engine::jstr(equip[1], "code"), "Leather");
    EXPECT_EQ(engine::jint(equip[1], "count"), 2);
    EXPECT_EQ(engine::jget(user("equip_material").json, "item").size(), 1u);
    EXPECT_EQ(engine::jget(user("vit").json, "item").size(), 2u);
    EXPECT_EQ(engine::jget(user("hero_material").json, "item").size(), 2u);

    const Json max = engine::jget(user("user_mission_max").json, "item");
    EXPECT_EQ(engine::jint(max, "normal"), 5);
    EXPECT_EQ(engine::jint(max, "elite"), 0);
    // Stars are kept as text, one "mission:stars," pair after another with a comma after the last
    // one too, so a parser has to expect an empty piece at the end.
    EXPECT_EQ(engine::jstr(engine::jget(user("getstar").json, "item"), "normal"), "1:3,2:2,3:1,4:3,5:2,");
    EXPECT_EQ(engine::jstr(engine::jget(user("user_mission_count").json, "item"), "normal"), "2:1,");

    // A lost battle changes nothing; a won one clears its mission, and only a win of the battle
    // started clears anything.
    auto result = [&](const std::string& winner, const std::string& mission) {
        return client.getSigned("battle", with(common("result", token), {{"type", "pve"}, {"battle_id", mission},
                                                                           {"winner", winner}, {"data", "{}"}}), key);
    };
    auto start = [&](const std::string& mission) {
        return client.getSigned("battle", with(common("start", token), {{"type", "pve"}, {"code", mission},
                                                                          {"mission_type", "normal"}, {"level", "normal"},
                                                                          {"vit", ""}}), key);
    };
    // Asks the server again on each call, so it shows the progress after the latest result.
    const auto highest = [&] { return engine::jint(engine::jget(user("user_mission_max").json, "item"), "normal"); };
    ASSERT_EQ(start("6").ret(), 0);
    EXPECT_EQ(result("0", "6").ret(), 0);
    EXPECT_EQ(highest(), 5);
    // The lost result just before already ended the battle. The win is answered with success all
    // the same, and the maximum has to show that it had no effect.
    EXPECT_EQ(result("1", "6").ret(), 0) << "no battle saved any more";
    EXPECT_EQ(highest(), 5);
    ASSERT_EQ(start("6").ret(), 0);
    // Mission 6 was started and 7 is reported: accepted as a request, but neither mission is
    // cleared.
    EXPECT_EQ(result("1", "7").ret(), 0) << "another mission than the one started";
    EXPECT_EQ(highest(), 5);
    ASSERT_EQ(start("6").ret(), 0);
    // The first win that matches a running battle, and so the first to move the maximum, from 5 to
    // 6.
    EXPECT_EQ(result("1", "6").ret(), 0);
    EXPECT_EQ(highest(), 6);
    // Winning a lower mission must not pull the maximum back from 6 to 1.
    ASSERT_EQ(start("1").ret(), 0);
    result("1", "1");
    EXPECT_EQ(highest(), 6);
}

TEST_F(DataTableHandlers, ANewPlayerOwnsNothingYet) {
    // No session exists yet for this player, so the request is signed with the server's default
    // key.
    Answer created = client.postSigned("user",
                                       with(common("create_user"), {{"partner_id", "2"}, {"partner_user_id", "10002"},
                                                                    {"name", "新人"}, {"race", "god"}}),
                                       server.defaultKey());
    ASSERT_EQ(created.ret(), 0) << created.body;
    // From here on the helpers speak for the new player, since they read token and key at each
    // call.
    token = engine::jstr(created.json, "token");
    key = engine::jstr(created.json, "sig");
    for (const char* action : {"equip", "equip_material", "vit", "hero_material"}) {
        Answer a = user(action);
        EXPECT_EQ(a.ret(), 0) << action;
        // Owning nothing is a success with an empty list, not a refusal.
        EXPECT_TRUE(engine::jget(a.json, "item").empty()) << action;
    }
    EXPECT_EQ(engine::jint(engine::jget(user("user_mission_max").json, "item"), "normal"), 0);
    EXPECT_EQ(engine::jstr(engine::jget(user("getstar").json, "item"), "normal"), "");
}

TEST_F(DataTableHandlers, LeavingABattleDropsTheSavedOne) {
    // Puts a battle straight into the world, so the test does not depend on the start request.
    server.editWorld([](testserver::World& w) {
        (*w.player(LocalServer::kPlayerId))["battle"] = {{"mission", 3}, {"step", 4}};
    });
    auto dismiss = [&] {
        return client.getSigned("battle", with(common("battle_dismiss", token), {{"type", "pve"}, {"code", "3"}}), key);
    };
    EXPECT_EQ(dismiss().ret(), 0);
    // Starts as true so that the check fails if the callback below never runs.
    bool saved = true;
    // editWorld is used here just to look: the lambda reads the player and changes nothing.
    server.editWorld([&](testserver::World& w) { saved = engine::jhas(*w.player(LocalServer::kPlayerId), "battle"); });
    EXPECT_FALSE(saved);
    // Without a saved battle it answers the same.
    EXPECT_EQ(dismiss().ret(), 0);
}
