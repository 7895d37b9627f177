#pragma once
#include <functional>
#include <string>

#include "utils/ResetRegistry.h"

class URLRequestOperation;

// The shop's data: the price and step of every purchase kind and the recharge offers, loaded once
// per sign-in into UserData::shopBuyInfo and UserData::rechargeInfo.
class ShopData {
public:
    ShopData() = delete;
    using Callback = std::function<void()>;

    // Loads the shop list unless it is held, then runs the callback (the last one given). A failed
    // request, or an answer without a list, calls nobody back.
    static void getShopInfo(Callback callback);
    // The shop list answer: both lists made anew from its `item`, the recharge offers dearest first.
    static void showCall(const URLRequestOperation& answer);

    // The energy purchase: a choice dialog (the hint, when given, above the price and what it buys);
    // yes buys and fills the energy, then runs the callback once. No, too little premium currency
    // (the recharge is offered) or no energy offer in the shop list release the re-entry latch.
    static void buyEnergy(Callback callback = nullptr, const std::string& hint = "");

    static void reset();

private:
    static inline Callback shopCallback_;
    static void energyConfirm();
    static inline Callback energyCallback_;
};

inline const bool kShopDataReset = ResetRegistry::atFresh("ShopData", &ShopData::reset);
