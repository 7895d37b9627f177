#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utils/ResetRegistry.h"

class BattleObject;
class URLRequestOperation;

// The shop's data and purchases. The shop list (the price and step of every purchase kind and the
// recharge offers) is loaded once per sign-in into UserData::shopBuyInfo and UserData::rechargeInfo;
// every price and step is read from it at the moment of use.
//
// A purchase runs in one order: a dialog naming the price; on OK the money check (too little offers
// the recharge); the request; after success the change mirrored in UserInfo, then the caller's
// continuation. Cancel, a failed money check, a shop list without the offer (a hint says so) and a
// refused answer never run the continuation. The simple purchases release the re-entry latch on
// every path; the two capacity prompts leave it to the continuation on success.
//
// Every operation keeps one pending continuation: a second call before the answer replaces it.
class ShopData {
public:
    ShopData() = delete;
    using Callback = std::function<void()>;
    // One display token per prize of a draw, in the order of the prize list.
    using Prizes = std::vector<std::shared_ptr<BattleObject>>;
    using Completion = std::function<void(const Prizes&)>;

    // Loads the shop list unless it is held, then runs the callback (the last one given). A failed
    // request, or an answer without a list, calls nobody back.
    static void getShopInfo(Callback callback);
    // The shop list answer: both lists made anew from its `item`, the recharge offers dearest first.
    static void showCall(const URLRequestOperation& answer);

    // ---- the roster and warehouse prompts: the continuation runs at once while there is room;
    // else the player may buy capacity step by step (the prompt comes back after each step until
    // there is room) or make room, or cancel.
    static void heroClueContent(Callback callback);
    static void prisonerContent(Callback callback);
    // The money check for one roster step, then its purchase.
    static void judgeHeroLimit(Callback callback);
    // The offer of one warehouse step; on OK the money check, then its purchase.
    static void judgePrisonerLimit(Callback callback);
    // The same offer inside a start chain: on OK the money check, then the purchase, and the chain
    // goes on either way (with too little money the pay dialog stays up and the capacity is
    // unchanged); cancel ends the chain.
    static void judgePrisonerLimitInChain(Callback goOn, Callback end);
    // The money checks: false after showing the pay dialog (Pay runs payAction, Cancel releases the
    // latch). The warehouse check also releases the latch when it answers false.
    static bool buyHeroLimit(Callback payAction);
    static bool buyPrisonerLimit(Callback payAction);
    // One step bought; on success the prompt runs again with the same continuation.
    static void connectBuyHero(Callback callback);
    static void connectPrisoner(Callback callback);

    // ---- the simple purchases: a choice dialog (the hint, when given, on its first line), then
    // the money check, the request and the change
    // Energy filled to 120; the price grows with each purchase of the day.
    static void buyEnergy(Callback callback = nullptr, const std::string& hint = "");
    static void slaveMax(Callback callback = nullptr, const std::string& hint = "");
    static void furnaceMax(Callback callback = nullptr, const std::string& hint = "");
    // Five PvP attempts at five times the row's price.
    static void connectbuyPvp(Callback callback = nullptr, const std::string& hint = "");
    static void equipMax(Callback callback = nullptr, const std::string& hint = "");

    // ---- draws: the server picks the prizes; the prize list they answer with is mirrored into
    // the roster, the fragments and the warehouse and comes back as tokens
    // One or ten draws paid in friendship points, which are taken here.
    static void lotteryFriend(int count, Completion completion = nullptr);
    // One (any count), ten (10) or the material draw (100), paid in money by the caller.
    static void lottery(int count, Completion completion = nullptr);

    static void reset();

private:
    enum class Simple { Energy, Slave, Furnace, Pvp, Equip };
    static void simplePurchase(Simple kind, Callback callback, const std::string& hint);
    static void simpleConfirm(Simple kind);
    static Prizes analysisLottery(const std::string& prizes);
    static void lotteryFriendCall(const URLRequestOperation& answer);
    static void lotteryCall(const URLRequestOperation& answer);

    static inline Callback shopCallback_;
    static inline Callback heroCallback_;
    static inline Callback prisonerCallback_;
    static inline Callback simpleCallbacks_[5];
    static inline Completion friendCompletion_;
    static inline Completion moneyCompletion_;
};

inline const bool kShopDataReset = ResetRegistry::atFresh("ShopData", &ShopData::reset);
