/*
 * Shows the recharge offers and takes a tapped one through order and payment. The list waits for
 * the task data, builds once, and turns a tap on a row's background into an offer id. The server's
 * order is stored in the offer, which then goes on to the exchange step; there the configured API
 * decides between a hand-over and a direct credit. The shared latch spans these steps, so a second
 * tap meanwhile is ignored.
 */
#include "ui/screens/homescreen/shop/RechargeScroll.h"

#include <charconv>

#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/RechargeListItem.h"
#include "ui/task/TaskCheck.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// Only the fresh start is registered here, so a new sign-in doesn't reset the position through
// this entry.
const bool kRechargeScrollFresh = ResetRegistry::atFresh("RechargeScroll", [] {
    RechargeScroll::keepPrevY = 0;
    RechargeScroll::keepCurrentPanel = 0;
});

void release() { MainData::isTimeDelayed = false; }

// The offer as the request catalogue and the store adapter read it.
engine::Json record(const ShopBuyModel& offer) {
    return {{"id", offer.id},         {"code", offer.code}, {"money", offer.money}, {"value", offer.value},
            {"type", offer.type},     {"desc", offer.desc}, {"order", offer.order}};
}

}  // namespace

RechargeScroll::RechargeScroll() {
    itemHeight = 124;
    itemSpace = 16;
    maskHeight = 565;
    isShowVolume = false;
    setListItemClass<RechargeListItem>();
}

std::shared_ptr<RechargeScroll> RechargeScroll::create(const std::string& listName,
                                                       const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<RechargeScroll>();
    list->listName_ = listName;
    list->window_ = window;
    release();
    std::weak_ptr<GameObject> self = list;
    TaskData::getTaskDatas([self] {
        if (auto l = std::static_pointer_cast<RechargeScroll>(self.lock())) l->build();
    });
    return list;
}

void RechargeScroll::build() {
    auto window = window_.lock();
    if (isBuilt || !window || isReleased()) return;
    // Set before the check for offers, so an empty list counts as built and shows nothing.
    isBuilt = true;
    if (!UserData::rechargeInfo || UserData::rechargeInfo->empty()) return;
    setDataArr(ListRecord::of(*UserData::rechargeInfo, [](const Offer& o) { return std::to_string(o ? o->id : 0); }));
    // The kept position and panel are put in place before init, so the list starts from them;
    // afterwards the same two statics are handed over by address.
    setY(keepPrevY);
    setCurrentPanel(keepCurrentPanel);
    setTopContainer(window->container);
    init();
    listenOnLayer(&keepPrevY, &keepCurrentPanel);
    window->container->addChild(maskLayer);
    window->childrens.put(listName_, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName_);
}

void RechargeScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    // Only the row's background orders; a touch on another named part does nothing.
    if (touched.kind != BaseListItem::TouchedName::Kind::Background) return;
    int id = 0;
    const auto* end = touched.id.data() + touched.id.size();
    // The id has to be numeric to its end: "12" is taken, "12x" is not.
    if (touched.id.empty() || std::from_chars(touched.id.data(), end, id).ptr != end) return;
    rechargeTap(id);
}

void RechargeScroll::rechargeTap(int id) {
    if (MainData::isTimeDelayed || !UserData::rechargeInfo) return;
    Offer offer;
    for (const auto& o : *UserData::rechargeInfo) {
        if (o && o->id == id) {
            offer = o;
            break;
        }
    }
    // An unknown id ends here, before the latch is taken, so the next tap isn't blocked.
    if (!offer) return;
    MainData::isTimeDelayed = true;
    DataBridge::newOrder(record(*offer), [offer](const URLRequestOperation& answer) {
        const engine::Json& order = engine::jget(answer.data(), "order");
        // A text or a number will do as the order, but an empty text is refused like a missing
        // one. A number such as 123 is stored as "123".
        if (!(order.is_string() || order.is_number()) || engine::asText(order).empty()) return answer.refuse("order");
        // The pointer is shared with the recharge list, so the order is written into the listed
        // offer itself, and the record built in the next step contains it.
        offer->order = engine::asText(order);
        exchangeStep(offer);
    });
}

void RechargeScroll::exchangeStep(const Offer& offer) {
    // A non-empty API setting means that no currency is credited here: the offer is handed over
    // without a callback and the latch is freed at once.
    if (!Config::API.empty()) {
        // The store takes the payment ("uc"), or nothing follows here at all ("qh360").
        DataBridge::exchange(record(*offer));
        release();
        return;
    }
    DataBridge::exchange(record(*offer), [](const URLRequestOperation& answer) {
        const engine::Json& value = engine::jget(answer.data(), "value");
        if (!value.is_number() && !value.is_string()) return answer.refuse("value");
        // The amount comes from the answer, not from the offer: money of 1200 and a value of 500
        // make 1700. The sum is made in 64 bits and clamped to the int range.
        const std::int64_t credited = engine::asInt(value, 0);
        UserInfo& info = UserData::userInfo;
        info.setMoney(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{info.money()} + credited, INT32_MIN, INT32_MAX)));
        // Freed before the dialog opens, so the latch isn't held while the player reads it.
        release();
        Misc::showConfirmationDialog(StringUtil::replaceFirst(Misc::lang("exChange"), "{money}", std::to_string(credited)),
                                     [] { TaskCheck::newbieRecharge(); });
    });
}
