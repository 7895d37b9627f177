#pragma once
#include <string>

// One offer of the shop list: what one purchase of a kind costs and adds, or a recharge offer.
class ShopBuyModel {
public:
    // Order number of a recharge offer, written when the order request answers.
    std::string order;
    // What one purchase adds: capacity units, or the premium currency of a recharge offer.
    int value = 0;
    // The purchase code ("hero_max", "energy_max", ...); a recharge offer's product code.
    std::string code;
    int id = 0;
    // Price of one purchase in the premium currency; a recharge offer's price in real currency.
    int money = 0;
    // 2: a recharge offer.
    int type = 0;
    std::string desc;
};
