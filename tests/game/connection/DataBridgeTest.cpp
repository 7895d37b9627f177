/*
 * Checks the requests that DataBridge builds: calls are made against a test HTTP layer, and the
 * path, method and parameters found there are compared with written-out values. One table of calls
 * runs through a single loop, and the later tests take cases the table does not show, such as
 * precedence of values, self-made signatures, store builds and the loading count. The inputs
 * include static members of Config and UserData, so a result depends on what was set there before
 * the call. No test answers a request, which is why the callbacks are empty.
 */
#include "connection/DataBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "support/RequestTestEnv.h"

namespace {

using engine::Json;
using Params = std::map<std::string, std::string>;

// Adds two helpers to the request environment, which supplies http(), lastParams(), decodeParams()
// and the start time. ownParams() lets a table row list just what is particular to one call, while
// the common part is still checked for every row.
class DataBridgeTest : public testing_support::RequestTestEnv {
protected:
    // What the last request carried beyond the common `format`, `token` and `sig`.
    Params ownParams() {
        // Looking up a missing key in a std::map inserts an empty text, so a missing format fails
        // the comparison instead of stopping the test, and the erase calls below remove the
        // inserted entry too.
        Params p = lastParams();
        EXPECT_EQ(p["format"], "json");
        EXPECT_EQ(p["token"], Config::Token);
        EXPECT_EQ(p.count("sig"), 1u);
        p.erase("format");
        p.erase("token");
        p.erase("sig");
        return p;
    }
    // The callback does nothing, but it matters that there is one: the loading count depends on
    // it, as the test of loadingNum shows.
    static DataBridge::Callback cb() {
        return [](const URLRequestOperation&) {};
    }
};

// The expected time parameter, as decimal text. The comparisons hold as long as the environment's
// clock still shows its start time when a request is built.
const std::string kNow = std::to_string(testing_support::RequestTestEnv::kEpochStart);

// One call with the request it must produce. The name appears in failure messages, and params has
// to be complete, since it is compared as a whole map and an extra parameter fails as much as a
// missing one.
struct Row {
    const char* name;
    std::function<void()> send;
    const char* path;
    Params params;  // besides format, token and sig
    // GET unless a row says otherwise; loginPass, which carries name and pwd, is the one row that
    // sets it.
    bool post = false;
};

}  // namespace

TEST_F(DataBridgeTest, EveryRequestKindGoesToItsPathWithItsActionAndParameters) {
    // ownParams() compares this token with every row's request. The two partner values are there
    // for the login row, which takes its parameters from Config, not from arguments.
    Config::Token = "tk";
    Config::PartnerID = "2";
    Config::PartnerUserID = "10001";
    // The number 1 must arrive as the text 1. Rows that pass a expect it among the parameters,
    // except getUserInfo, which sends just its action.
    const Json a{{"a", 1}};
    const Json b{{"b", "x"}};
    // Some calls pass on chosen members only: newOrder drops money, and exchange and loginPass
    // drop the stray x. Others fill values in: setFriend adds the player's own user_id,
    // checkBattle sends code 0, and missionOver turns empty data into {}. The exchange row expects
    // a request to the server, which a store build would not send. Rows that use a or b capture
    // them by reference, so both must live until the loop ends.
    const std::vector<Row> rows = {
        // user
        {"login", [] { DataBridge::login(cb()); }, "user",
         {{"action", "login"}, {"partner_id", "2"}, {"partner_user_id", "10001"}, {"time", kNow}}},
        {"getUserMissionData", [] { DataBridge::getUserMissionData(cb()); }, "user", {{"action", "user_mission_max"}}},
        {"getStar", [] { DataBridge::getStar(cb()); }, "user", {{"action", "getstar"}}},
        {"user_mission_count", [] { DataBridge::user_mission_count(cb()); }, "user", {{"action", "user_mission_count"}}},
        {"getUserInfo", [&] { DataBridge::getUserInfo(a, cb()); }, "user", {{"action", "user_info"}}},
        {"getHeroClub", [] { DataBridge::getHeroClub(cb()); }, "user", {{"action", "user_hero"}}},
        {"getUserPrisonerData", [] { DataBridge::getUserPrisonerData(cb()); }, "user", {{"action", "user_prisoner"}}},
        {"getWarehouse", [] { DataBridge::getWarehouse(cb()); }, "user", {{"action", "user_warehouse"}}},
        {"set_team2", [&] { DataBridge::set_team2(a, cb()); }, "user", {{"action", "set_team2"}, {"a", "1"}}},
        {"salePrisoner", [&] { DataBridge::salePrisoner(a, cb()); }, "user", {{"action", "sale_prisoner"}, {"a", "1"}}},
        {"saleHero", [&] { DataBridge::saleHero(a, cb()); }, "user", {{"action", "sale_hero"}, {"a", "1"}}},
        {"getUserUnlockHeroData", [] { DataBridge::getUserUnlockHeroData(cb()); }, "user", {{"action", "user_unlock_hero"}}},
        {"buyHero", [&] { DataBridge::buyHero(a, cb()); }, "user", {{"action", "buy_hero"}, {"a", "1"}}},
        {"hireHero", [&] { DataBridge::hireHero(a, cb()); }, "user", {{"action", "hire_hero"}, {"a", "1"}}},
        {"unlockHero", [&] { DataBridge::unlockHero(a, cb()); }, "user", {{"action", "unlock_hero"}, {"a", "1"}}},
        {"changeRace", [&] { DataBridge::changeRace(a, cb()); }, "user", {{"action", "change_race"}, {"a", "1"}}},
        {"changeName", [&] { DataBridge::changeName(a, cb()); }, "user", {{"action", "change_name"}, {"a", "1"}}},
        {"getUserEquip", [] { DataBridge::getUserEquip(cb()); }, "user", {{"action", "equip"}}},
        {"saleEquip", [&] { DataBridge::saleEquip(a, cb()); }, "user", {{"action", "sale_equip"}, {"a", "1"}}},
        {"enhanceEquip", [&] { DataBridge::enhanceEquip(a, cb()); }, "user", {{"action", "enhance_equip"}, {"a", "1"}}},
        {"equipMaterial", [] { DataBridge::equipMaterial(cb()); }, "user", {{"action", "equip_material"}}},
        {"composeEquip", [&] { DataBridge::composeEquip(a, cb()); }, "user", {{"action", "compose_equip"}, {"a", "1"}}},
        {"heroMaterial", [] { DataBridge::heroMaterial(cb()); }, "user", {{"action", "hero_material"}}},
        {"composeHero", [&] { DataBridge::composeHero(a, cb()); }, "user", {{"action", "compose_hero"}, {"a", "1"}}},
        {"getUserVit", [] { DataBridge::getUserVit(cb()); }, "user", {{"action", "vit"}}},
        {"getUserTask", [] { DataBridge::getUserTask(cb()); }, "user", {{"action", "task"}}},
        {"takeTask", [&] { DataBridge::takeTask(a, cb()); }, "user", {{"action", "take_task"}, {"a", "1"}}},
        {"get_login_lottery", [&] { DataBridge::get_login_lottery(a, cb()); }, "user", {{"action", "get_login_lottery"}, {"a", "1"}}},
        {"friendList", [] { DataBridge::friendList(cb()); }, "user", {{"action", "friend_list"}}},
        {"friendApply", [] { DataBridge::friendApply(cb()); }, "user", {{"action", "friend_apply"}}},
        {"setFriend", [] { DataBridge::setFriend(Json{{"id", 7}, {"set_type", "1"}}, cb()); }, "user",
         {{"action", "set_friend"}, {"user_id", "1"}, {"id", "7"}, {"set_type", "1"}}},
        {"delFriend", [&] { DataBridge::delFriend(a, cb()); }, "user", {{"action", "del_friend"}, {"a", "1"}}},
        {"remarkFriend", [&] { DataBridge::remarkFriend(a, cb()); }, "user", {{"action", "remark_friend"}, {"a", "1"}}},
        {"searchFriend", [&] { DataBridge::searchFriend(a, cb()); }, "user", {{"action", "search_friend"}, {"a", "1"}}},
        {"addFriend", [&] { DataBridge::addFriend(a, cb()); }, "user", {{"action", "add_friend"}, {"a", "1"}}},
        {"newOrder", [] { DataBridge::newOrder(Json{{"code", "m60"}, {"money", 6}}, cb()); }, "user",
         {{"action", "order"}, {"code", "m60"}}},
        {"exchange", [] { DataBridge::exchange(Json{{"code", "m60"}, {"order", "o9"}, {"x", 1}}, cb()); }, "user",
         {{"action", "exchange"}, {"code", "m60"}, {"order", "o9"}}},
        {"cancelOrder", [] { DataBridge::cancelOrder("o9"); }, "user", {{"action", "cancel_order"}, {"code", "o9"}}},
        {"checkOrderStatus", [] { DataBridge::checkOrderStatus(cb()); }, "user", {{"action", "check_exchange_money"}}},
        {"getLocalOrder", [] { DataBridge::getLocalOrder(12, cb()); }, "user", {{"type", "order"}, {"goodsId", "12"}}},
        {"keepOnline", [] { DataBridge::keepOnline(); }, "user", {{"action", "online"}}},
        {"logout", [] { DataBridge::logout(); }, "user", {{"action", "logout"}}},
        // platform
        {"loginPass", [] { DataBridge::loginPass(Json{{"name", "tester"}, {"pwd", "ab12"}, {"x", 1}}, cb()); }, "platform",
         {{"action", "login"}, {"name", "tester"}, {"pwd", "ab12"}, {"time", kNow}}, true},
        // hero
        {"heroPubs", [] { DataBridge::heroPubs(cb()); }, "hero", {{"action", "hero_pubs"}}},
        {"refreshHeroPubs", [] { DataBridge::refreshHeroPubs(cb()); }, "hero", {{"action", "refresh_hero_pubs"}}},
        {"heroPubsRent", [] { DataBridge::heroPubsRent(cb()); }, "hero", {{"action", "hero_pubs_rent"}}},
        {"refreshHeroPubsRent", [] { DataBridge::refreshHeroPubsRent(cb()); }, "hero", {{"action", "refresh_hero_pubs_rent"}}},
        {"getPubData", [] { DataBridge::getPubData(cb()); }, "hero", {{"action", "get_all"}}},
        {"upgradHero", [&] { DataBridge::upgradHero(a, b, cb()); }, "hero", {{"action", "upgrade"}, {"a", "1"}, {"b", "x"}}},
        {"getVit", [&] { DataBridge::getVit(a, cb()); }, "hero", {{"action", "vit"}, {"a", "1"}}},
        {"heroEvolve", [&] { DataBridge::heroEvolve(a, cb()); }, "hero", {{"action", "evolve"}, {"a", "1"}}},
        {"heroEquip", [&] { DataBridge::heroEquip(a, b, cb()); }, "hero", {{"action", "hero_equip"}, {"a", "1"}, {"b", "x"}}},
        {"explode", [&] { DataBridge::explode(a, cb()); }, "hero", {{"action", "explode"}, {"a", "1"}}},
        // system
        {"getSystemDatas", [] { DataBridge::getSystemDatas(cb()); }, "system", {{"type", "param"}}},
        {"getTime", [] { DataBridge::getTime(cb()); }, "system", {{"type", "time"}}},
        {"getCharacter", [] { DataBridge::getCharacter(R::ALLEGIANCE_MONSTER, cb()); }, "system", {{"type", "monster"}}},
        {"getSystemEquip", [] { DataBridge::getSystemEquip(cb()); }, "system", {{"type", "equip"}}},
        {"getBaseVie", [] { DataBridge::getBaseVie(cb()); }, "system", {{"type", "vit"}}},
        {"getShopInfo", [] { DataBridge::getShopInfo(cb()); }, "system", {{"type", "shop"}}},
        {"getNotice", [] { DataBridge::getNotice(cb()); }, "system", {{"type", "notice"}}},
        {"getMailData", [] { DataBridge::getMailData(cb()); }, "system", {{"type", "email"}, {"action", "get"}}},
        {"emailNew", [] { DataBridge::emailNew(Json{{"time", 5}}, cb()); }, "system", {{"type", "email_new"}, {"time", "5"}}},
        {"readEmail", [&] { DataBridge::readEmail(a, b, cb()); }, "system", {{"type", "email"}, {"action", "read"}, {"a", "1"}, {"b", "x"}}},
        {"takenEmail", [&] { DataBridge::takenEmail(a, b, cb()); }, "system", {{"type", "email"}, {"action", "taken"}, {"a", "1"}, {"b", "x"}}},
        {"deleteMail", [&] { DataBridge::deleteMail(a, b, cb()); }, "system", {{"type", "email"}, {"action", "delete"}, {"a", "1"}, {"b", "x"}}},
        {"sendMail", [&] { DataBridge::sendMail(a, b, cb()); }, "system", {{"type", "email"}, {"action", "send"}, {"a", "1"}, {"b", "x"}}},
        {"heroMax", [] { DataBridge::heroMax(Json{{"count", "1"}}, cb()); }, "system", {{"type", "hero_max"}, {"action", "add"}, {"count", "1"}}},
        {"prisonerMax", [] { DataBridge::prisonerMax(cb()); }, "system", {{"type", "prisoner_max"}, {"action", "add"}}},
        {"energyMax", [] { DataBridge::energyMax(cb()); }, "system", {{"type", "energy_max"}, {"action", "add"}}},
        {"equipMax", [] { DataBridge::equipMax(cb()); }, "system", {{"type", "equip_max"}, {"action", "add"}}},
        {"friendMax", [] { DataBridge::friendMax(cb()); }, "system", {{"type", "friend_max"}, {"action", "add"}}},
        {"slaveMax", [] { DataBridge::slaveMax(cb()); }, "system", {{"type", "slave_max"}, {"action", "add"}}},
        {"furnaceMax", [] { DataBridge::furnaceMax(cb()); }, "system", {{"type", "furnace_max"}, {"action", "add"}}},
        {"pvp", [] { DataBridge::pvp(Json{{"count", R::BUY_PVP_NUM}}, cb()); }, "system", {{"type", "pvp"}, {"action", "add"}, {"count", "5"}}},
        {"lottery", [] { DataBridge::lottery("lottery_money10", cb()); }, "system", {{"type", "lottery_money10"}, {"action", "add"}}},
        // battle
        {"pve", [] { DataBridge::pve(Json{{"action", "start"}, {"code", "m1"}, {"mission_type", "normal"}, {"level", "normal"}}, cb()); },
         "battle", {{"type", "pve"}, {"action", "start"}, {"code", "m1"}, {"mission_type", "normal"}, {"level", "normal"}}},
        {"getMissionLevel", [] { DataBridge::getMissionLevel(Json{{"level", "normal"}}, Json{{"mission_type", "activity"}}, cb()); },
         "battle", {{"type", "pve"}, {"action", "info"}, {"level", "normal"}, {"mission_type", "activity"}}},
        {"checkBattle", [] { DataBridge::checkBattle(cb()); }, "battle", {{"type", "pve"}, {"action", "battle_check"}, {"code", "0"}}},
        {"getBattleInfo", [] { DataBridge::getBattleInfo(101, cb()); }, "battle", {{"type", "pve"}, {"action", "battle_resume"}, {"code", "101"}}},
        {"cancelBattle", [] { DataBridge::cancelBattle(101); }, "battle", {{"type", "pve"}, {"action", "battle_dismiss"}, {"code", "101"}}},
        {"verifyAction", [] { DataBridge::verifyAction(R"({"s":1})", 101, cb()); }, "battle",
         {{"type", "pve"}, {"action", "process"}, {"data", R"({"s":1})"}, {"battle_id", "101"}}},
        {"missionOver", [] { DataBridge::missionOver(101, 1, "", cb()); }, "battle",
         {{"type", "pve"}, {"action", "result"}, {"battle_id", "101"}, {"winner", "1"}, {"data", "{}"}}},
        {"firstresume", [] { DataBridge::firstresume(cb()); }, "battle", {{"type", "pve"}, {"action", "firstresume"}}},
        {"clearBattle", [] { DataBridge::clearBattle("m1", "normal", cb()); }, "battle",
         {{"type", "pve"}, {"action", "mopup"}, {"mission_code", "m1"}, {"mission_type", "normal"}}},
        {"getLastBattleAction", [] { DataBridge::getLastBattleAction("77", cb()); }, "battle",
         {{"type", "pve"}, {"action", "battle_action"}, {"action_id", "77"}}},
        {"challengeFight", [&] { DataBridge::challengeFight(a, cb()); }, "battle", {{"type", "pvp"}, {"action", "challenge"}, {"a", "1"}}},
        {"societyFight", [&] { DataBridge::societyFight(a, cb()); }, "battle", {{"type", "pvp"}, {"action", "society"}, {"a", "1"}}},
        // pvp
        {"challengeMy", [] { DataBridge::challengeMy(cb()); }, "pvp", {{"action", "challenge_my"}}},
        {"challengeList", [&] { DataBridge::challengeList(a, cb()); }, "pvp", {{"action", "challenge_list"}, {"a", "1"}}},
        {"createChallenge", [&] { DataBridge::createChallenge(a, cb()); }, "pvp", {{"action", "challenge_new"}, {"a", "1"}}},
        {"changeChallengeTeam", [&] { DataBridge::changeChallengeTeam(a, cb()); }, "pvp", {{"action", "challenge_team"}, {"a", "1"}}},
        {"challengeCancel", [&] { DataBridge::challengeCancel(a, cb()); }, "pvp", {{"action", "challenge_cancel"}, {"a", "1"}}},
        {"challengeHistory", [&] { DataBridge::challengeHistory(a, cb()); }, "pvp", {{"action", "challenge_history"}, {"a", "1"}}},
        {"getChallengeTeam", [] { DataBridge::getChallengeTeam(cb()); }, "pvp", {{"action", "get_challenge"}}},
        {"getFightChallenge", [] { DataBridge::getFightChallenge(cb()); }, "pvp", {{"action", "get_fight_challenge"}}},
        {"challengeFightTeam", [&] { DataBridge::challengeFightTeam(a, cb()); }, "pvp", {{"action", "challenge_fight_team"}, {"a", "1"}}},
        {"societyRank", [] { DataBridge::societyRank(cb()); }, "pvp", {{"action", "society_rank"}}},
        {"get_society_history", [] { DataBridge::get_society_history(cb()); }, "pvp", {{"action", "get_society_history"}}},
        {"joinSociety", [] { DataBridge::joinSociety(cb()); }, "pvp", {{"action", "join_society"}}},
        {"exitSociety", [] { DataBridge::exitSociety(cb()); }, "pvp", {{"action", "exit_society"}}},
        {"masterSlave", [] { DataBridge::masterSlave(cb()); }, "pvp", {{"action", "master_slave"}}},
        {"societyEvent", [] { DataBridge::societyEvent(cb()); }, "pvp", {{"action", "society_event"}}},
        {"societyTeam", [&] { DataBridge::societyTeam(a, cb()); }, "pvp", {{"action", "society_team"}, {"a", "1"}}},
        {"freeSlave", [&] { DataBridge::freeSlave(a, cb()); }, "pvp", {{"action", "free_slave"}, {"a", "1"}}},
        {"myStove", [] { DataBridge::myStove(cb()); }, "pvp", {{"action", "my_stove"}}},
        {"createStove", [&] { DataBridge::createStove(a, cb()); }, "pvp", {{"action", "create_stove"}, {"a", "1"}}},
        {"addFire", [&] { DataBridge::addFire(a, cb()); }, "pvp", {{"action", "add_fire"}, {"a", "1"}}},
        {"getElixir", [&] { DataBridge::getElixir(a, cb()); }, "pvp", {{"action", "get_elixir"}, {"a", "1"}}},
        {"getFriendStove", [&] { DataBridge::getFriendStove(a, cb()); }, "pvp", {{"action", "get_stove"}, {"a", "1"}}},
        {"getEvent", [&] { DataBridge::getEvent(a, cb()); }, "pvp", {{"action", "get_elixir_event"}, {"a", "1"}}},
    };
    // Set after the table is built but still in time, as the calls run in the loop below. The
    // setFriend row expects this id as user_id 1.
    UserData::userInfo.id = 1;
    for (const auto& row : rows) {
        const size_t before = http().requests().size();
        row.send();
        // A call that sent nothing would leave last() at the previous row's request. The ASSERT
        // ends the test there, so the checks below do not judge the wrong request.
        ASSERT_EQ(http().requests().size(), before + 1) << row.name;
        EXPECT_EQ(pathOf(*http().last()), row.path) << row.name;
        EXPECT_EQ(http().last()->method, row.post ? engine::HttpMethod::Post : engine::HttpMethod::Get) << row.name;
        EXPECT_EQ(ownParams(), row.params) << row.name;
    }
}

// Covers how values are merged: the caller's values replace the call's own. It also tells two
// kinds of absence apart: a null argument adds no parameters, while a missing member that a call
// copies by name is sent as text.
TEST_F(DataBridgeTest, ACallersValuesWinAndNoneAddsNothing) {
    // A caller's `action`, `token` or `format` replaces the catalogue's.
    DataBridge::set_team2(Json{{"action", "other"}, {"token", "t2"}}, cb());
    EXPECT_EQ(lastParams()["action"], "other");
    EXPECT_EQ(lastParams()["token"], "t2");
    // A caller's user_id wins over the player's own.
    UserData::userInfo.id = 1;
    // With the id at 1, setFriend would send user_id 1 by itself, as in the table above.
    DataBridge::setFriend(Json{{"user_id", 9}}, cb());
    EXPECT_EQ(lastParams()["user_id"], "9");
    // None adds nothing.
    DataBridge::heroEquip(Json(nullptr), Json{{"ids", "w1,,,,,"}}, cb());
    // The five are format, token, sig, action and ids. Anything sent for the null first argument
    // would make it six.
    EXPECT_EQ(lastParams().size(), 5u);
    EXPECT_EQ(lastParams()["ids"], "w1,,,,,");
    // Copied members that the caller left out travel as "null".
    DataBridge::newOrder(Json::object(), cb());
    // newOrder copies code by name even when the caller gave none, so the parameter is present
    // instead of being left out.
    EXPECT_EQ(lastParams()["code"], "null");
}

// register_ and createUser put an MD5 of their main values, the time and a key into sig
// themselves. That value is what goes out while Config::sign is off.
TEST_F(DataBridgeTest, RegistrationAndPlayerCreationSignThemselvesUnlessTheBuildSigns) {
    Config::sign = false;
    DataBridge::register_(Json{{"name", "ann"}, {"pwd", "p1"}, {"email", "a@b"}, {"x", 1}}, cb());
    Params p = decodeParams(http().last()->body, false);
    EXPECT_EQ(http().last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(pathOf(*http().last()), "platform");
    // The signed text is name, password, time and key joined without separators: ann and p1 give
    // annp1, followed by kNow and kDefaultKey. The email is sent but not signed. The token is
    // present even though it is empty, and the x given above is absent.
    EXPECT_EQ(p, (Params{{"action", "register"}, {"email", "a@b"}, {"format", "json"}, {"name", "ann"}, {"pwd", "p1"},
                         {"sig", engine::md5Hex("annp1" + kNow + kDefaultKey)}, {"time", kNow}, {"token", ""}}));

    DataBridge::createUser(Json{{"partner_id", "2"}, {"partner_user_id", "10002"}, {"name", "新人"}, {"race", "god"}}, cb());
    p = decodeParams(http().last()->body, false);
    EXPECT_EQ(http().last()->method, engine::HttpMethod::Post);
    EXPECT_EQ(pathOf(*http().last()), "user");
    // Here partner_id 2 and partner_user_id 10002 are joined to 210002, followed by the name, the
    // time and the key. The race is sent but left out of the signature.
    EXPECT_EQ(p["sig"], engine::md5Hex("210002新人" + kNow + kDefaultKey));
    EXPECT_EQ(p["race"], "god");
    EXPECT_EQ(p["action"], "create_user");

    // A signing build replaces the own signature by the request signature.
    Config::sign = true;
    // The arguments are the same as before, so that a different sig can be put down to the flag.
    DataBridge::createUser(Json{{"partner_id", "2"}, {"partner_user_id", "10002"}, {"name", "新人"}, {"race", "god"}}, cb());
    EXPECT_NE(lastParams()["sig"], engine::md5Hex("210002新人" + kNow + kDefaultKey));
}

// With a store build set, exchange must not reach the game server; for UC it becomes an event for
// the store instead. Logout does both, an event for the store and a request for the server.
TEST_F(DataBridgeTest, StoreBuildsPayThroughTheStoreAndLogoutTellsTheStoreFirst) {
    std::vector<std::string> storeEvents;
    DataBridge::raiseStoreEvent = [&](std::string_view event, const Json& data) {
        // Event name and data are joined into one text, so a single comparison covers both.
        storeEvents.push_back(std::string(event) + " " + engine::toJsonText(data));
    };
    const Json offer{{"code", "m60"}, {"order", "o9"}};

    Config::API = std::string(R::API_UC);
    DataBridge::exchange(offer, cb());
    EXPECT_TRUE(http().requests().empty());
    EXPECT_EQ(storeEvents, std::vector<std::string>{R"(api_Pay {"code":"m60","order":"o9"})"});

    Config::API = std::string(R::API_QH360);
    DataBridge::exchange(offer, cb());
    EXPECT_TRUE(http().requests().empty());
    // Still one event, the UC one: under qh360 this exchange neither sends a request nor raises an
    // event through the hook.
    EXPECT_EQ(storeEvents.size(), 1u);

    DataBridge::logout();
    ASSERT_EQ(storeEvents.size(), 2u);
    // Logout hands over no details, so its data is null. The build is still qh360 at this point,
    // so the logout event is not peculiar to UC.
    EXPECT_EQ(storeEvents[1], "api_Logout null");
    EXPECT_EQ(lastParams()["action"], "logout");
}

// A request with a callback raises loadingNum. verifyAction is the exception: it has a callback
// and must still not count.
TEST_F(DataBridgeTest, OnlyRequestsWithACallbackAreCountedAndNeverTheStepReport) {
    DataBridge::verifyAction("{}", 1, cb());
    DataBridge::cancelBattle(1);
    DataBridge::cancelOrder("o1");
    DataBridge::keepOnline();
    EXPECT_EQ(MainData::loadingNum, 0);
    EXPECT_FALSE(MainData::isLoading);
    DataBridge::getHeroClub(cb());
    EXPECT_EQ(MainData::loadingNum, 1);
    // The battle check with its callback is counted like the rest.
    DataBridge::checkBattle(cb());
    // No answer has come in between, so nothing is taken off and the two counted requests add up.
    EXPECT_EQ(MainData::loadingNum, 2);
}

// Both requests are compared as exact text, which also fixes the parameter order action, format,
// token and shows that no sig is sent.
TEST_F(DataBridgeTest, XmlPathSendsPlainValuesWithThePlainToken) {
    DataBridge::getVertionInfo(cb());
    // The parameters stand in the URL, and an empty token keeps its name with nothing after it.
    EXPECT_EQ(http().last()->url, std::string(kApiUrl) + "xml?action=ver&format=xml&token=");
    Config::Token = "abc";
    DataBridge::getScene(cb());
    // For getScene the same three parameters are expected in the body instead, and the token abc
    // is sent as it stands.
    EXPECT_EQ(http().last()->body, "action=scene&format=xml&token=abc");
}
