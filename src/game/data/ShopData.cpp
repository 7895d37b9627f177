#include "data/ShopData.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/StringUtil.h"

namespace {

// The price of the next energy purchase: it grows with each purchase of the day. Absent without an
// energy offer in the shop list.
std::optional<std::int64_t> energyPrice() {
    const auto offer = Misc::getMoney(R::PAY_TYPE_ENERGY_MAX);
    if (!offer) return std::nullopt;
    return std::int64_t{offer->money} * (std::int64_t{UserData::userInfo.buy_energy_count} + 1);
}

}  // namespace

void ShopData::getShopInfo(Callback callback) {
    shopCallback_ = std::move(callback);
    if (UserData::shopBuyInfo) {
        auto call = std::move(shopCallback_);
        shopCallback_ = nullptr;
        if (call) call();
        return;
    }
    DataBridge::getShopInfo(&ShopData::showCall);
}

void ShopData::showCall(const URLRequestOperation& answer) {
    const engine::Json& data = answer.data();
    if (!engine::jset(data, "item")) return answer.refuse("item");
    std::vector<std::shared_ptr<ShopBuyModel>> all;
    std::vector<std::shared_ptr<ShopBuyModel>> recharge;
    for (const engine::Json& row : engine::jlist(data, "item")) {
        if (!row.is_object()) continue;
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = engine::jstr(row, "code");
        offer->desc = engine::jstr(row, "desc");
        offer->id = engine::jint32(row, "id");
        offer->money = engine::jint32(row, "money");
        offer->value = engine::jint32(row, "value");
        offer->type = engine::jint32(row, "type");
        all.push_back(offer);
        if (offer->type == 2) recharge.push_back(offer);
    }
    std::stable_sort(recharge.begin(), recharge.end(),
                     [](const auto& a, const auto& b) { return Misc::compareRechargeMoney(*a, *b) < 0; });
    UserData::shopBuyInfo = std::move(all);
    UserData::rechargeInfo = std::move(recharge);
    auto call = shopCallback_;
    if (call) engine::safeCall("shop list", call);
}

void ShopData::reset() {
    shopCallback_ = nullptr;
    energyCallback_ = nullptr;
}

void ShopData::buyEnergy(Callback callback, const std::string& hint) {
    energyCallback_ = std::move(callback);
    const auto price = energyPrice();
    if (!price) {
        // Without the shop's energy offer there is no price to ask: say so and let the buttons go.
        Misc::showHint(Misc::lang("shop_not_ready"));
        MainData::isTimeDelayed = false;
        return;
    }
    std::string message = hint.empty() ? "" : hint + "\n";
    message += StringUtil::replaceFirst(Misc::lang("change_race_needmoney"), "{money}", std::to_string(*price));
    message += "\n" + Misc::lang("energy_add_full");
    Misc::showSelectWindows(message, &ShopData::energyConfirm, [] { MainData::isTimeDelayed = false; });
}

void ShopData::energyConfirm() {
    // Read again: the list or the count may have changed while the dialog was open.
    const auto price = energyPrice();
    if (!price) {
        Misc::showHint(Misc::lang("shop_not_ready"));
        MainData::isTimeDelayed = false;
        return;
    }
    if (UserData::userInfo.money() < *price) {
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), &Misc::goRecharge,
                                 [] { MainData::isTimeDelayed = false; });
        MainData::isTimeDelayed = false;
        return;
    }
    DataBridge::energyMax([](const URLRequestOperation&) {
        UserInfo& info = UserData::userInfo;
        const auto offer = Misc::getMoney(R::PAY_TYPE_ENERGY_MAX);
        info.buy_energy_count += 1;
        const std::int64_t paid = std::int64_t{offer ? offer->money : 0} * info.buy_energy_count;
        info.setMoney(static_cast<int>(std::clamp<std::int64_t>(info.money() - paid, INT_MIN, INT_MAX)));
        info.setEnergy(R::UI_ENERGY_MAX);
        MainData::isTimeDelayed = false;
        auto call = std::move(energyCallback_);
        energyCallback_ = nullptr;
        engine::safeCall("energy purchase", call);
    });
}
