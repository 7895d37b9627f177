#pragma once
#include <memory>

#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"

namespace testing_support {

// The shop's offers as the rename and race change windows read them: the energy refill for 20 and,
// unless the price is negative, the account change ("change_race", which both windows sell) at it.
inline void offerAccountChange(int price) {
    UserData::shopBuyInfo.emplace();
    auto energy = std::make_shared<ShopBuyModel>();
    energy->code = "energy_max";
    energy->money = 20;
    UserData::shopBuyInfo->push_back(energy);
    if (price < 0) return;
    auto change = std::make_shared<ShopBuyModel>();
    change->code = "change_race";
    change->money = price;
    UserData::shopBuyInfo->push_back(change);
}

}  // namespace testing_support
