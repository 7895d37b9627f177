/*
 * Offers the free slaves of the player as a tick list and hands the ticks back when confirmed. The
 * factory stores its arguments, copies the earlier ticks and asks for the relations; build runs
 * from that reply, filters the rows and opens the list. The OK and Cancel handlers lead to enter
 * and cancelPick, which share the closed_ latch, so the close callback runs once at most.
 */
#include "ui/screens/homescreen/furnaces/FurnaceSelectSlaveScroll.h"

#include <algorithm>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/LayoutModel.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/SlaveModel.h"
#include "manager/R.h"
#include "ui/screens/homescreen/furnaces/FurnaceCreate.h"
#include "ui/screens/homescreen/drawItem/SelectSlaveListItem.h"

namespace {

// The cue slides in to here.
constexpr int kCueX = 250, kCueY = 462;
constexpr float kDimAlpha = 0.2f;
constexpr int kListBottom = 734;

// Searches the slave lists of the player's stoves. Without stove data nobody counts as working, so
// no row is held back for that reason.
bool atWork(int slaveId) {
    if (!UserData::myStoveData) return false;
    for (const auto& stove : *UserData::myStoveData) {
        if (!stove) continue;
        if (std::find(stove->slave.begin(), stove->slave.end(), slaveId) != stove->slave.end()) return true;
    }
    return false;
}

}  // namespace

FurnaceSelectSlaveScroll::FurnaceSelectSlaveScroll() {
    itemHeight = 124;
    isShowPage = false;
    isShowVolume = false;
    setListItemClass<SelectSlaveListItem>();
    settings.cap = kMaxSlaves;
    settings.capMessage.clear();
    settings.barOpens = BarOpens::AtEntry;
    settings.closeWhenEmpty = false;
    settings.bar.confirm = std::string(R::UI_BG_SELECTEQUIP_ENTER);
    settings.bar.cancel = std::string(R::UI_BTN_CANCEL);
    settings.bar.totalLabel.clear();
    settings.bar.countLabel.clear();
    // Both handlers hold a bare this, so the settings must not be copied to anything that outlives
    // the list.
    settings.onConfirm = [this] { enter(); };
    settings.onCancel = [this] { cancelPick(); };
}

std::shared_ptr<FurnaceSelectSlaveScroll> FurnaceSelectSlaveScroll::create(
    const std::string& listName, std::shared_ptr<const LayoutModel> listItem, std::shared_ptr<engine::Sprite> listLayer,
    const std::shared_ptr<GameObject>& owner, std::shared_ptr<const PageLayout::Page> page, Close close) {
    auto list = std::make_shared<FurnaceSelectSlaveScroll>();
    list->listName_ = listName;
    list->listItem_ = std::move(listItem);
    list->listLayer_ = std::move(listLayer);
    list->owner_ = owner;
    list->close_ = std::move(close);
    list->settings.bar.page = std::move(page);
    MainData::isTimeDelayed = false;
    // Copied before the request, so the earlier ticks are in place even if the reply comes at
    // once.
    list->recordSelects = FurnaceCreate::slaveArr;
    // Held weakly, so a waiting request does not keep a removed picker alive.
    std::weak_ptr<GameObject> self = list;
    SocietyData::getSlaveData([self] {
        if (auto l = std::static_pointer_cast<FurnaceSelectSlaveScroll>(self.lock())) l->build();
    });
    return list;
}

void FurnaceSelectSlaveScroll::build() {
    auto owner = owner_.lock();
    // The reply may come after the window has gone or the pick has ended, and a second reply must
    // not open the list twice.
    if (built_ || closed_ || !owner || owner->isReleased() || isReleased() || !listLayer_) return;
    built_ = true;
    const auto& rows = UserData::societySlaveData;
    if (listItem_) {
        // The mask starts 6 above the first row and ends at 734: with a layout y of 200, maskY is
        // 194 and maskHeight 540.
        maskY = static_cast<int>(listItem_->y) - 6;
        // Down to the elixir row, which stays in sight under the list.
        maskHeight = kListBottom - maskY;
        initY = static_cast<int>(listItem_->y);
    }
    if (!rows || rows->empty()) {
        auto dim = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT), 0x000000);
        dim->setAlpha(kDimAlpha);
        dim->setTouchable(true);
        dim->setName(std::string(kDimName));
        listLayer_->addChild(dim);
        cueStr = "not_slave";
        decEndX = kCueX;
        changeDescY = kCueY - 250;
        open(listName_, {}, listLayer_, owner->childrens, recordSelects);
        return;
    }
    tempSlaveData.clear();
    for (const auto& row : *rows)
        if (row && row->relation != R::SLAVE_TYPE_MASTER && !atWork(row->slave_id)) tempSlaveData.push_back(row);
    cueStr.clear();
    // The record key is the row's id, not the slave_id that atWork compares.
    auto records = ListRecord::of(tempSlaveData, [](const auto& r) { return std::to_string(r->id); });
    open(listName_, std::move(records), listLayer_, owner->childrens, recordSelects);
}

void FurnaceSelectSlaveScroll::enter() {
    if (closed_) return;
    closed_ = true;
    FurnaceCreate::slaveArr = recordSelects;
    // Runs a local copy, because the callback may drop the picker and with it close_ while the
    // call is still going on.
    if (auto close = close_) close();
}

void FurnaceSelectSlaveScroll::cancelPick() {
    if (closed_) return;
    closed_ = true;
    if (auto close = close_) close();
}
