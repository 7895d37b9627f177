#pragma once
#include <functional>
#include <string_view>

#include "connection/HttpRequest.h"
#include "engine/Json.h"
#include "utils/ResetRegistry.h"

// The catalogue of every request the game sends: one function per request kind. Each starts from
// the common parameters (`format` "json" and `token`), adds its own `action` and/or `type` and its
// parameters, and sends. Caller objects are merged over the catalogue's (a caller's value of the same
// name wins) unless a function says it copies only some members. Functions return at once: the
// callback gets the completed request of a successful answer; a failed answer goes to the event bus.
class DataBridge {
public:
    DataBridge() = delete;

    using Callback = HttpRequest::Callback;
    using Obj = engine::Json;

    // {"format": "json", "token": Config::Token}
    static engine::Json commparam();

    // ---- Hooks
    // The game root's store-event channel: raises a store SDK event (R::API_ACTION_...) with its data.
    static inline std::function<void(std::string_view event, const engine::Json& data)> raiseStoreEvent;
    static void reset();

    // ---- Path "user"
    static void login(Callback call = nullptr);
    // POST; copies partner_id, partner_user_id, name and race; signs itself with the default key.
    static void createUser(const Obj& obj, Callback call = nullptr);
    static void getUserMissionData(Callback call = nullptr);
    static void getStar(Callback call = nullptr);
    static void user_mission_count(Callback call = nullptr);
    // The object is not sent.
    static void getUserInfo(const Obj& obj, Callback call = nullptr);
    static void getHeroClub(Callback call = nullptr);
    static void getUserPrisonerData(Callback call = nullptr);
    static void getWarehouse(Callback call = nullptr);
    static void set_team2(const Obj& obj, Callback call = nullptr);
    static void salePrisoner(const Obj& obj, Callback call = nullptr);
    static void saleHero(const Obj& obj, Callback call = nullptr);
    static void getUserUnlockHeroData(Callback call = nullptr);
    static void buyHero(const Obj& obj, Callback call = nullptr);
    static void hireHero(const Obj& obj, Callback call = nullptr);
    static void unlockHero(const Obj& obj, Callback call = nullptr);
    static void changeRace(const Obj& obj, Callback call = nullptr);
    static void changeName(const Obj& obj, Callback call = nullptr);
    static void getUserEquip(Callback call = nullptr);
    static void saleEquip(const Obj& obj, Callback call = nullptr);
    static void enhanceEquip(const Obj& obj, Callback call = nullptr);
    static void equipMaterial(Callback call = nullptr);
    static void composeEquip(const Obj& obj, Callback call = nullptr);
    static void heroMaterial(Callback call = nullptr);
    static void composeHero(const Obj& obj, Callback call = nullptr);
    static void getUserVit(Callback call = nullptr);
    static void getUserTask(Callback call = nullptr);
    static void takeTask(const Obj& obj, Callback call = nullptr);
    static void get_login_lottery(const Obj& obj, Callback call = nullptr);
    static void friendList(Callback call = nullptr);
    static void friendApply(Callback call = nullptr);
    // Adds the player's own id as `user_id` before the merge.
    static void setFriend(const Obj& obj, Callback call = nullptr);
    static void delFriend(const Obj& obj, Callback call = nullptr);
    static void remarkFriend(const Obj& obj, Callback call = nullptr);
    static void searchFriend(const Obj& obj, Callback call = nullptr);
    static void addFriend(const Obj& obj, Callback call = nullptr);
    // Copies only `code`.
    static void newOrder(const Obj& obj, Callback call = nullptr);
    // Own accounts: copies `code` and `order`. "uc": raises the store payment event instead.
    static void exchange(const Obj& obj, Callback call = nullptr);
    static void cancelOrder(const engine::Json& code);
    static void checkOrderStatus(Callback call = nullptr);
    static void getLocalOrder(const engine::Json& goodsId, Callback call = nullptr);
    // Fire-and-forget.
    static void keepOnline();
    // Raises the store logout event, then sends fire-and-forget.
    static void logout();

    // ---- Path "platform" (the game's own accounts)
    // POST; copies name and pwd (the MD5 hex of the typed password).
    static void loginPass(const Obj& obj, Callback call = nullptr);
    // POST; copies name, pwd and email; signs itself with the default key. (`register` is a C++ keyword.)
    static void register_(const Obj& obj, Callback call = nullptr);

    // ---- Path "hero"
    static void heroPubs(Callback call = nullptr);
    static void refreshHeroPubs(Callback call = nullptr);
    static void heroPubsRent(Callback call = nullptr);
    static void refreshHeroPubsRent(Callback call = nullptr);
    static void getPubData(Callback call = nullptr);
    static void upgradHero(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void getVit(const Obj& obj, Callback call = nullptr);
    static void heroEvolve(const Obj& obj, Callback call = nullptr);
    static void heroEquip(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void explode(const Obj& obj, Callback call = nullptr);

    // ---- Path "system"
    static void getSystemDatas(Callback call = nullptr);
    static void getTime(Callback call = nullptr);
    // type: R::ALLEGIANCE_HERO or R::ALLEGIANCE_MONSTER.
    static void getCharacter(std::string_view type, Callback call = nullptr);
    static void getSystemEquip(Callback call = nullptr);
    static void getBaseVie(Callback call = nullptr);
    static void getShopInfo(Callback call = nullptr);
    static void getNotice(Callback call = nullptr);
    static void getMailData(Callback call = nullptr);
    static void emailNew(const Obj& obj, Callback call = nullptr);
    static void readEmail(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void takenEmail(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void deleteMail(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void sendMail(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void heroMax(const Obj& obj, Callback call = nullptr);
    static void prisonerMax(Callback call = nullptr);
    static void energyMax(Callback call = nullptr);
    static void equipMax(Callback call = nullptr);
    static void friendMax(Callback call = nullptr);
    static void slaveMax(Callback call = nullptr);
    static void furnaceMax(Callback call = nullptr);
    static void pvp(const Obj& obj, Callback call = nullptr);
    // type: "lottery_money", "lottery_money10", "lottery_material", "lottery_friendship" or "lottery_friendship10".
    static void lottery(std::string_view type, Callback call = nullptr);

    // ---- Path "battle"
    // The caller's object carries its own `action`.
    static void pve(const Obj& obj, Callback call = nullptr);
    static void getMissionLevel(const Obj& obj1, const Obj& obj2, Callback call = nullptr);
    static void checkBattle(Callback call = nullptr);
    static void getBattleInfo(const engine::Json& code, Callback call = nullptr);
    // Sent without callback.
    static void cancelBattle(const engine::Json& code);
    // The step report: never counted for the loading dialog.
    static void verifyAction(std::string_view data, const engine::Json& battle_id, Callback call = nullptr);
    // An empty statistics text is sent as "{}".
    static void missionOver(const engine::Json& battle_id, const engine::Json& winner, std::string_view data,
                            Callback call = nullptr);
    static void firstresume(Callback call = nullptr);
    static void clearBattle(const engine::Json& mission_code, const engine::Json& mission_type, Callback call = nullptr);
    static void getLastBattleAction(const engine::Json& action_id, Callback call = nullptr);
    static void challengeFight(const Obj& obj, Callback call = nullptr);
    static void societyFight(const Obj& obj, Callback call = nullptr);

    // ---- Path "pvp"
    static void challengeMy(Callback call = nullptr);
    static void challengeList(const Obj& obj, Callback call = nullptr);
    static void createChallenge(const Obj& obj, Callback call = nullptr);
    static void changeChallengeTeam(const Obj& obj, Callback call = nullptr);
    static void challengeCancel(const Obj& obj, Callback call = nullptr);
    static void challengeHistory(const Obj& obj, Callback call = nullptr);
    static void getChallengeTeam(Callback call = nullptr);
    static void getFightChallenge(Callback call = nullptr);
    static void challengeFightTeam(const Obj& obj, Callback call = nullptr);
    static void societyRank(Callback call = nullptr);
    static void get_society_history(Callback call = nullptr);
    static void joinSociety(Callback call = nullptr);
    static void exitSociety(Callback call = nullptr);
    static void masterSlave(Callback call = nullptr);
    static void societyEvent(Callback call = nullptr);
    static void societyTeam(const Obj& obj, Callback call = nullptr);
    static void freeSlave(const Obj& obj, Callback call = nullptr);
    static void myStove(Callback call = nullptr);
    static void createStove(const Obj& obj, Callback call = nullptr);
    static void addFire(const Obj& obj, Callback call = nullptr);
    static void getElixir(const Obj& obj, Callback call = nullptr);
    static void getFriendStove(const Obj& obj, Callback call = nullptr);
    static void getEvent(const Obj& obj, Callback call = nullptr);

    // ---- Path "xml": plain values, never signed
    static void getXmlData(std::string_view name, Callback call = nullptr);
    static void getVertionInfo(Callback call = nullptr);
    static void getScene(Callback call = nullptr);
};

inline const bool kDataBridgeReset = ResetRegistry::atFresh("DataBridge", &DataBridge::reset);
