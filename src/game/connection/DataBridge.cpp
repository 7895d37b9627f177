/*
 * Builds the parameters of the game-server requests and hands them to HttpRequest::send, which
 * later answers through the caller's callback. The usual path is that with makes the common
 * parameters plus an action, a type or both, then merged lays the caller's objects over them or
 * single members are set, and get or post sends the result to a Command path. Functions needing a
 * send option that those two helpers do not offer call send directly. The raiseStoreEvent hook is
 * the only state kept here; Config and UserData are read at the moment of each call.
 */
#include "connection/DataBridge.h"

#include "connection/Command.h"
#include "data/Config.h"
#include "data/UserData.h"
#include "engine/Md5.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "utils/CommUtil.h"

namespace {

using Json = engine::Json;
using Callback = DataBridge::Callback;

// An empty action or type is left out of the request altogether, not sent as an empty text. So
// with("get", "email") carries both keys, while with({}, "shop") carries a type and no action.
Json with(std::string_view action, std::string_view type = {}) {
    Json p = DataBridge::commparam();
    if (!type.empty()) p["type"] = type;
    if (!action.empty()) p["action"] = action;
    return p;
}

// The catalogue's object first, the caller's after it: a caller's value wins.
template <class... O>
Json merged(const Json& own, const O&... callers) {
    // The order of the arguments is the rule here: own must stay first, or the caller could no
    // longer override a value such as user_id in setFriend.
    return CommUtil::margeObjects(own, callers...);
}

// A member copied by name; a missing one travels as "null", like any missing value.
Json member(const Json& obj, std::string_view name) {
    // The key is present in the request even when the caller left it out, so ownSig finds an entry
    // for each name it reads after such a copy.
    return engine::jhas(obj, name) ? engine::jget(obj, name) : Json(nullptr);
}

// Takes the parameters and callback by value and moves them on, so a caller that passes std::move
// must not use either again. A null callback is handed through unchanged.
void get(std::string_view path, Json p, Callback call) { HttpRequest::send(path, std::move(p), std::move(call)); }
// Differs from get in the method argument alone; the functions that create an account or send a
// password use it.
void post(std::string_view path, Json p, Callback call) { HttpRequest::send(path, std::move(p), std::move(call), "POST"); }

// Registration and player creation sign themselves too; a signing build replaces this `sig`.
std::string ownSig(const Json& p, std::initializer_list<std::string_view> names) {
    // Joins the values without names or separators, in the order of the list, and puts the key
    // last. For the texts "bob" and "ab" the hashed input is "bobab" followed by Config::md5_key,
    // so changing the order of names changes the signature.
    std::string text;
    for (auto n : names) text += CommUtil::valueText(engine::jget(p, n));
    return engine::md5Hex(text + Config::md5_key);
}

// While no hook is installed the event is dropped silently and the caller carries on.
void raise(std::string_view event, const Json& data) {
    if (DataBridge::raiseStoreEvent) engine::safeCall("store event", DataBridge::raiseStoreEvent, event, data);
}

}  // namespace

// Made afresh for each request, so a change of Config::Token shows in the next request built,
// while one already built keeps the old value.
Json DataBridge::commparam() { return Json{{"format", "json"}, {"token", Config::Token}}; }

// After this the store events go nowhere until a hook is assigned again; requests already handed
// to HttpRequest are not touched.
void DataBridge::reset() {
    raiseStoreEvent = nullptr;
}

// ---- Path "user"

void DataBridge::login(Callback call) {
    // Shares its action name with loginPass; the path, "user" here and "platform" there, tells the
    // two apart. This one identifies the player by the partner ids in Config and takes nothing
    // from the caller.
    Json p = with("login");
    p["partner_id"] = Config::PartnerID;
    p["partner_user_id"] = Config::PartnerUserID;
    p["time"] = HttpRequest::epochMs();
    get(Command::User, std::move(p), std::move(call));
}

void DataBridge::createUser(const Obj& obj, Callback call) {
    Json p = with("create_user");
    for (auto n : {"partner_id", "partner_user_id", "name", "race"}) p[n] = member(obj, n);
    // The time has to be set before ownSig runs, because it is one of the signed values. The
    // signature must also cover the very time that is sent, so it is read back from p and the
    // clock is not asked twice.
    p["time"] = HttpRequest::epochMs();
    // The race is sent but is not part of the signed text.
    p["sig"] = ownSig(p, {"partner_id", "partner_user_id", "name", "time"});
    post(Command::User, std::move(p), std::move(call));
}

// The action is "user_mission_max", not to be confused with "user_mission_count", which
// user_mission_count sends on the same path.
void DataBridge::getUserMissionData(Callback call) { get(Command::User, with("user_mission_max"), std::move(call)); }
void DataBridge::getStar(Callback call) { get(Command::User, with("getstar"), std::move(call)); }
void DataBridge::user_mission_count(Callback call) { get(Command::User, with("user_mission_count"), std::move(call)); }
void DataBridge::getUserInfo(const Obj&, Callback call) { get(Command::User, with("user_info"), std::move(call)); }
void DataBridge::getHeroClub(Callback call) { get(Command::User, with("user_hero"), std::move(call)); }
void DataBridge::getUserPrisonerData(Callback call) { get(Command::User, with("user_prisoner"), std::move(call)); }
void DataBridge::getWarehouse(Callback call) { get(Command::User, with("user_warehouse"), std::move(call)); }
// Everything in obj goes out, extra keys included, and a key such as action or token would replace
// the catalogue's own. The functions below that call merged with a caller's object work the same
// way.
void DataBridge::set_team2(const Obj& obj, Callback call) { get(Command::User, merged(with("set_team2"), obj), std::move(call)); }
void DataBridge::salePrisoner(const Obj& obj, Callback call) { get(Command::User, merged(with("sale_prisoner"), obj), std::move(call)); }
void DataBridge::saleHero(const Obj& obj, Callback call) { get(Command::User, merged(with("sale_hero"), obj), std::move(call)); }
void DataBridge::getUserUnlockHeroData(Callback call) { get(Command::User, with("user_unlock_hero"), std::move(call)); }
void DataBridge::buyHero(const Obj& obj, Callback call) { get(Command::User, merged(with("buy_hero"), obj), std::move(call)); }
void DataBridge::hireHero(const Obj& obj, Callback call) { get(Command::User, merged(with("hire_hero"), obj), std::move(call)); }
void DataBridge::unlockHero(const Obj& obj, Callback call) { get(Command::User, merged(with("unlock_hero"), obj), std::move(call)); }
void DataBridge::changeRace(const Obj& obj, Callback call) { get(Command::User, merged(with("change_race"), obj), std::move(call)); }
void DataBridge::changeName(const Obj& obj, Callback call) { get(Command::User, merged(with("change_name"), obj), std::move(call)); }
// Here "equip" is an action on the "user" path; getSystemEquip sends the same word as a type on
// the "system" path.
void DataBridge::getUserEquip(Callback call) { get(Command::User, with("equip"), std::move(call)); }
void DataBridge::saleEquip(const Obj& obj, Callback call) { get(Command::User, merged(with("sale_equip"), obj), std::move(call)); }
void DataBridge::enhanceEquip(const Obj& obj, Callback call) { get(Command::User, merged(with("enhance_equip"), obj), std::move(call)); }
void DataBridge::equipMaterial(Callback call) { get(Command::User, with("equip_material"), std::move(call)); }
void DataBridge::composeEquip(const Obj& obj, Callback call) { get(Command::User, merged(with("compose_equip"), obj), std::move(call)); }
void DataBridge::heroMaterial(Callback call) { get(Command::User, with("hero_material"), std::move(call)); }
void DataBridge::composeHero(const Obj& obj, Callback call) { get(Command::User, merged(with("compose_hero"), obj), std::move(call)); }
void DataBridge::getUserVit(Callback call) { get(Command::User, with("vit"), std::move(call)); }
void DataBridge::getUserTask(Callback call) { get(Command::User, with("task"), std::move(call)); }
void DataBridge::takeTask(const Obj& obj, Callback call) { get(Command::User, merged(with("take_task"), obj), std::move(call)); }
// A separate request from lottery, which goes to the "system" path with the action "add".
void DataBridge::get_login_lottery(const Obj& obj, Callback call) {
    get(Command::User, merged(with("get_login_lottery"), obj), std::move(call));
}
void DataBridge::friendList(Callback call) { get(Command::User, with("friend_list"), std::move(call)); }
void DataBridge::friendApply(Callback call) { get(Command::User, with("friend_apply"), std::move(call)); }

void DataBridge::setFriend(const Obj& obj, Callback call) {
    Json p = with("set_friend");
    // Set before the merge so that it acts as a default: if obj holds a user_id of 7, then 7 is
    // sent in place of the player's own id.
    p["user_id"] = UserData::userInfo.id;
    get(Command::User, merged(p, obj), std::move(call));
}

void DataBridge::delFriend(const Obj& obj, Callback call) { get(Command::User, merged(with("del_friend"), obj), std::move(call)); }
void DataBridge::remarkFriend(const Obj& obj, Callback call) { get(Command::User, merged(with("remark_friend"), obj), std::move(call)); }
void DataBridge::searchFriend(const Obj& obj, Callback call) { get(Command::User, merged(with("search_friend"), obj), std::move(call)); }
void DataBridge::addFriend(const Obj& obj, Callback call) { get(Command::User, merged(with("add_friend"), obj), std::move(call)); }

void DataBridge::newOrder(const Obj& obj, Callback call) {
    Json p = with("order");
    // Picks one member in place of merging, so other members of obj stay behind. A missing code
    // still goes out, as null.
    p["code"] = member(obj, "code");
    get(Command::User, std::move(p), std::move(call));
}

void DataBridge::exchange(const Obj& obj, Callback call) {
    // An empty Config::API selects the request to the game server, with the two members copied by
    // name.
    if (Config::API.empty()) {
        Json p = with("exchange");
        p["code"] = member(obj, "code");
        p["order"] = member(obj, "order");
        get(Command::User, std::move(p), std::move(call));
    } else if (Config::API == R::API_UC) {
        // The store handler gets the whole of obj, not just code and order. No request is sent
        // from this branch and call is not invoked, so the outcome of the payment has to reach the
        // game by another way.
        raise(R::API_ACTION_PAY, obj);
    }
}

// An ordinary request with no callback, unlike keepOnline and logout, which also pass the
// fire-and-forget flag to send.
void DataBridge::cancelOrder(const engine::Json& code) {
    Json p = with("cancel_order");
    p["code"] = code;
    get(Command::User, std::move(p), nullptr);
}

void DataBridge::checkOrderStatus(Callback call) { get(Command::User, with("check_exchange_money"), std::move(call)); }

void DataBridge::getLocalOrder(const engine::Json& goodsId, Callback call) {
    // Here "order" is the type and there is no action, whereas newOrder sends "order" as the
    // action. Both use the "user" path, so the two must not be swapped.
    Json p = with({}, "order");
    p["goodsId"] = goodsId;
    get(Command::User, std::move(p), std::move(call));
}

// Calls send directly because get has no parameter for the fire-and-forget flag, the final true.
void DataBridge::keepOnline() { HttpRequest::send(Command::User, with("online"), nullptr, "GET", true); }

void DataBridge::logout() {
    // The event comes first, and the parameters below are built only after raise returns. The
    // request therefore carries whatever Config::Token holds by then.
    raise(R::API_ACTION_LOGOUT, Json(nullptr));
    HttpRequest::send(Command::User, with("logout"), nullptr, "GET", true);
}

// ---- Path "platform"

void DataBridge::loginPass(const Obj& obj, Callback call) {
    // The password value is passed on as given; turning the typed text into its hash is the
    // caller's part. Unlike register_, this request adds no sig of its own.
    Json p = with("login");
    p["name"] = member(obj, "name");
    p["pwd"] = member(obj, "pwd");
    p["time"] = HttpRequest::epochMs();
    post(Command::Platform, std::move(p), std::move(call));
}

void DataBridge::register_(const Obj& obj, Callback call) {
    Json p = with("register");
    for (auto n : {"name", "pwd", "email"}) p[n] = member(obj, n);
    p["time"] = HttpRequest::epochMs();
    // As in createUser, this must follow the line that sets the time. The email is sent but not
    // signed.
    p["sig"] = ownSig(p, {"name", "pwd", "time"});
    post(Command::Platform, std::move(p), std::move(call));
}

// ---- Path "hero"

void DataBridge::heroPubs(Callback call) { get(Command::Hero, with("hero_pubs"), std::move(call)); }
void DataBridge::refreshHeroPubs(Callback call) { get(Command::Hero, with("refresh_hero_pubs"), std::move(call)); }
void DataBridge::heroPubsRent(Callback call) { get(Command::Hero, with("hero_pubs_rent"), std::move(call)); }
void DataBridge::refreshHeroPubsRent(Callback call) { get(Command::Hero, with("refresh_hero_pubs_rent"), std::move(call)); }
// Sends the general action "get_all"; what makes it a request about pubs is the "hero" path.
void DataBridge::getPubData(Callback call) { get(Command::Hero, with("get_all"), std::move(call)); }
// Both objects go into one merge, obj2 after obj1, so the order of the arguments matters when they
// share a key. The same holds for the other functions that take two objects.
void DataBridge::upgradHero(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::Hero, merged(with("upgrade"), obj1, obj2), std::move(call));
}
// The word "vit" names three different requests: an action on "hero" here, an action on "user" in
// getUserVit, and a type on "system" in getBaseVie.
void DataBridge::getVit(const Obj& obj, Callback call) { get(Command::Hero, merged(with("vit"), obj), std::move(call)); }
void DataBridge::heroEvolve(const Obj& obj, Callback call) { get(Command::Hero, merged(with("evolve"), obj), std::move(call)); }
void DataBridge::heroEquip(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::Hero, merged(with("hero_equip"), obj1, obj2), std::move(call));
}
void DataBridge::explode(const Obj& obj, Callback call) { get(Command::Hero, merged(with("explode"), obj), std::move(call)); }

// ---- Path "system"

void DataBridge::getSystemDatas(Callback call) { get(Command::System, with({}, "param"), std::move(call)); }
void DataBridge::getTime(Callback call) { get(Command::System, with({}, "time"), std::move(call)); }
// The type is sent exactly as given; an empty one would be dropped by with, leaving only the
// common parameters.
void DataBridge::getCharacter(std::string_view type, Callback call) { get(Command::System, with({}, type), std::move(call)); }
void DataBridge::getSystemEquip(Callback call) { get(Command::System, with({}, "equip"), std::move(call)); }
void DataBridge::getBaseVie(Callback call) { get(Command::System, with({}, "vit"), std::move(call)); }
void DataBridge::getShopInfo(Callback call) { get(Command::System, with({}, "shop"), std::move(call)); }
void DataBridge::getNotice(Callback call) { get(Command::System, with({}, "notice"), std::move(call)); }
// The mail requests share the type "email" and differ by action: get, read, taken, delete and
// send. The exception is emailNew, which has a type of its own and sets no action.
void DataBridge::getMailData(Callback call) { get(Command::System, with("get", "email"), std::move(call)); }
void DataBridge::emailNew(const Obj& obj, Callback call) { get(Command::System, merged(with({}, "email_new"), obj), std::move(call)); }
void DataBridge::readEmail(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::System, merged(with("read", "email"), obj1, obj2), std::move(call));
}
void DataBridge::takenEmail(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::System, merged(with("taken", "email"), obj1, obj2), std::move(call));
}
void DataBridge::deleteMail(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::System, merged(with("delete", "email"), obj1, obj2), std::move(call));
}
void DataBridge::sendMail(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::System, merged(with("send", "email"), obj1, obj2), std::move(call));
}
// This and the functions down to lottery share the action "add", and the type says what is added
// to. A new one of this kind needs only another type.
void DataBridge::heroMax(const Obj& obj, Callback call) { get(Command::System, merged(with("add", "hero_max"), obj), std::move(call)); }
void DataBridge::prisonerMax(Callback call) { get(Command::System, with("add", "prisoner_max"), std::move(call)); }
void DataBridge::energyMax(Callback call) { get(Command::System, with("add", "energy_max"), std::move(call)); }
void DataBridge::equipMax(Callback call) { get(Command::System, with("add", "equip_max"), std::move(call)); }
void DataBridge::friendMax(Callback call) { get(Command::System, with("add", "friend_max"), std::move(call)); }
void DataBridge::slaveMax(Callback call) { get(Command::System, with("add", "slave_max"), std::move(call)); }
void DataBridge::furnaceMax(Callback call) { get(Command::System, with("add", "furnace_max"), std::move(call)); }
// Despite its name this goes to the "system" path, with "pvp" as the type; the requests of the
// "pvp" path are further down.
void DataBridge::pvp(const Obj& obj, Callback call) { get(Command::System, merged(with("add", "pvp"), obj), std::move(call)); }
// The type becomes part of the request as it stands, so a misspelt one is not caught here and goes
// to the server.
void DataBridge::lottery(std::string_view type, Callback call) { get(Command::System, with("add", type), std::move(call)); }

// ---- Path "battle"

void DataBridge::pve(const Obj& obj, Callback call) { get(Command::Battle, merged(with({}, "pve"), obj), std::move(call)); }
void DataBridge::getMissionLevel(const Obj& obj1, const Obj& obj2, Callback call) {
    get(Command::Battle, merged(with("info", "pve"), obj1, obj2), std::move(call));
}

void DataBridge::checkBattle(Callback call) {
    Json p = with("battle_check", "pve");
    // A fixed 0, since this check is made without knowing a battle code; getBattleInfo and
    // cancelBattle send the code they are given.
    p["code"] = 0;
    get(Command::Battle, std::move(p), std::move(call));
}

// The code is taken as a Json value, so a number or a text goes into the parameters in its own
// form without conversion here.
void DataBridge::getBattleInfo(const engine::Json& code, Callback call) {
    Json p = with("battle_resume", "pve");
    p["code"] = code;
    get(Command::Battle, std::move(p), std::move(call));
}

void DataBridge::cancelBattle(const engine::Json& code) {
    Json p = with("battle_dismiss", "pve");
    p["code"] = code;
    get(Command::Battle, std::move(p), nullptr);
}

void DataBridge::verifyAction(std::string_view data, const engine::Json& battle_id, Callback call) {
    Json p = with("process", "pve");
    p["data"] = data;
    p["battle_id"] = battle_id;
    // Bypasses get to reach the last argument, which keeps the report out of the loading dialog's
    // count. The false before it is the fire-and-forget flag, written out only because the
    // arguments are positional.
    HttpRequest::send(Command::Battle, std::move(p), std::move(call), "GET", false, false);
}

void DataBridge::missionOver(const engine::Json& battle_id, const engine::Json& winner, std::string_view data,
                             Callback call) {
    Json p = with("result", "pve");
    p["battle_id"] = battle_id;
    p["winner"] = winner;
    // The substitute keeps the field readable as a JSON object when there are no statistics. Both
    // sides of the choice must be string_view, hence the explicit conversion.
    p["data"] = data.empty() ? std::string_view("{}") : data;
    get(Command::Battle, std::move(p), std::move(call));
}

void DataBridge::firstresume(Callback call) { get(Command::Battle, with("firstresume", "pve"), std::move(call)); }

void DataBridge::clearBattle(const engine::Json& mission_code, const engine::Json& mission_type, Callback call) {
    // The action on the wire is "mopup", so that is the word to look for in the request, not the
    // function's name.
    Json p = with("mopup", "pve");
    p["mission_code"] = mission_code;
    p["mission_type"] = mission_type;
    get(Command::Battle, std::move(p), std::move(call));
}

void DataBridge::getLastBattleAction(const engine::Json& action_id, Callback call) {
    Json p = with("battle_action", "pve");
    p["action_id"] = action_id;
    get(Command::Battle, std::move(p), std::move(call));
}

// Starting a fight goes to the "battle" path with the type "pvp"; arranging challenges and teams
// goes to the "pvp" path below.
void DataBridge::challengeFight(const Obj& obj, Callback call) {
    get(Command::Battle, merged(with("challenge", "pvp"), obj), std::move(call));
}
void DataBridge::societyFight(const Obj& obj, Callback call) {
    get(Command::Battle, merged(with("society", "pvp"), obj), std::move(call));
}

// ---- Path "pvp"

void DataBridge::challengeMy(Callback call) { get(Command::Pvp, with("challenge_my"), std::move(call)); }
void DataBridge::challengeList(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("challenge_list"), obj), std::move(call)); }
void DataBridge::createChallenge(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("challenge_new"), obj), std::move(call)); }
// Sends "challenge_team", which is close to the "challenge_fight_team" of challengeFightTeam; the
// two are separate actions.
void DataBridge::changeChallengeTeam(const Obj& obj, Callback call) {
    get(Command::Pvp, merged(with("challenge_team"), obj), std::move(call));
}
void DataBridge::challengeCancel(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("challenge_cancel"), obj), std::move(call)); }
void DataBridge::challengeHistory(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("challenge_history"), obj), std::move(call)); }
// The action is "get_challenge", without the word team; getFightChallenge sends
// "get_fight_challenge".
void DataBridge::getChallengeTeam(Callback call) { get(Command::Pvp, with("get_challenge"), std::move(call)); }
void DataBridge::getFightChallenge(Callback call) { get(Command::Pvp, with("get_fight_challenge"), std::move(call)); }
void DataBridge::challengeFightTeam(const Obj& obj, Callback call) {
    get(Command::Pvp, merged(with("challenge_fight_team"), obj), std::move(call));
}
void DataBridge::societyRank(Callback call) { get(Command::Pvp, with("society_rank"), std::move(call)); }
void DataBridge::get_society_history(Callback call) { get(Command::Pvp, with("get_society_history"), std::move(call)); }
void DataBridge::joinSociety(Callback call) { get(Command::Pvp, with("join_society"), std::move(call)); }
void DataBridge::exitSociety(Callback call) { get(Command::Pvp, with("exit_society"), std::move(call)); }
void DataBridge::masterSlave(Callback call) { get(Command::Pvp, with("master_slave"), std::move(call)); }
void DataBridge::societyEvent(Callback call) { get(Command::Pvp, with("society_event"), std::move(call)); }
void DataBridge::societyTeam(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("society_team"), obj), std::move(call)); }
void DataBridge::freeSlave(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("free_slave"), obj), std::move(call)); }
void DataBridge::myStove(Callback call) { get(Command::Pvp, with("my_stove"), std::move(call)); }
void DataBridge::createStove(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("create_stove"), obj), std::move(call)); }
void DataBridge::addFire(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("add_fire"), obj), std::move(call)); }
void DataBridge::getElixir(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("get_elixir"), obj), std::move(call)); }
// Sends "get_stove" with the caller's object, while myStove sends "my_stove" and takes no object.
void DataBridge::getFriendStove(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("get_stove"), obj), std::move(call)); }
// The action is "get_elixir_event", one suffix away from the "get_elixir" of getElixir.
void DataBridge::getEvent(const Obj& obj, Callback call) { get(Command::Pvp, merged(with("get_elixir_event"), obj), std::move(call)); }

// ---- Path "xml"

void DataBridge::getXmlData(std::string_view name, Callback call) {
    // Written out in full because commparam would set the format to "json". The table's name
    // travels as the action, so getXmlData("scene") sends format "xml", the token and action
    // "scene".
    Json p{{"format", "xml"}, {"token", Config::Token}, {"action", name}};
    get(Command::Xml, std::move(p), std::move(call));
}
// The version table is fetched like any other table, under the name "ver".
void DataBridge::getVertionInfo(Callback call) { getXmlData("ver", std::move(call)); }
void DataBridge::getScene(Callback call) { getXmlData("scene", std::move(call)); }
