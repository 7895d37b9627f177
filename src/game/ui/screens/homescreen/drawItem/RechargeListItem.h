#pragma once
#include <memory>

#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// One recharge offer: its background (the tap target "bg_" + id), the money icon in its head frame,
// the currency it brings, its price and the detail line (the price times ten, the currency's name,
// "+" and the offer's bonus text).
class RechargeListItem : public BaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    std::shared_ptr<engine::TextField> headline;
    std::shared_ptr<engine::TextField> price;
    std::shared_ptr<engine::TextField> detail;
};
