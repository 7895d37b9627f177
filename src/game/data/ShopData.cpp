#include "data/ShopData.h"

#include <algorithm>
#include <climits>

#include "connection/DataBridge.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "ui/Misc.h"

namespace {

int integer(const engine::Json& row, std::string_view key) {
    return static_cast<int>(std::clamp<std::int64_t>(engine::jint(row, key), INT_MIN, INT_MAX));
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
    if (!engine::jset(data, "item")) return;
    std::vector<std::shared_ptr<ShopBuyModel>> all;
    std::vector<std::shared_ptr<ShopBuyModel>> recharge;
    for (const engine::Json& row : engine::jlist(data, "item")) {
        if (!row.is_object()) continue;
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = engine::jstr(row, "code");
        offer->desc = engine::jstr(row, "desc");
        offer->id = integer(row, "id");
        offer->money = integer(row, "money");
        offer->value = integer(row, "value");
        offer->type = integer(row, "type");
        all.push_back(offer);
        if (offer->type == 2) recharge.push_back(offer);
    }
    std::stable_sort(recharge.begin(), recharge.end(), Misc::compareRechargeMoney);
    UserData::shopBuyInfo = std::move(all);
    UserData::rechargeInfo = std::move(recharge);
    auto call = shopCallback_;
    if (call) engine::safeCall("shop list", call);
}

void ShopData::reset() { shopCallback_ = nullptr; }
