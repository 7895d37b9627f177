/*
 * Lists the warehouse captives and sells the picked ones. The list builds itself once the
 * warehouse data is there, and touches then change the picks kept as row ids in recordSelects;
 * totals and sale requests look the rows up again from those ids. A confirmed sale takes the
 * shared latch, sends the grouped picks and, on the answer, updates the held counts, the rows and
 * the player's gold before it frees the latch. Callbacks that can outlive the list hold it weakly
 * and check that it still exists.
 */
#include "ui/screens/homescreen/shop/PrisonersCampScroll.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseListModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/ExpConst.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/PrisonerListItem.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

void zero() {
    PrisonersCampScroll::keepPrevY = 0;
    PrisonersCampScroll::keepCurrentPanel = 0;
}

// These constants exist for their initialisers, which register the same reset for a fresh start
// and for a new sign-in.
const bool kPrisonersCampScrollFresh = ResetRegistry::atFresh("PrisonersCampScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("PrisonersCampScroll", &zero);

engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

std::vector<ListRecord> records() {
    return ListRecord::of(PrisonerData::userWarehouseDataList,
                          [](const PrisonersCampScroll::Row& r) { return std::to_string(r ? r->id : 0); });
}

// Accepts a text only if the whole of it is a number that fits an int: "12" gives 12, while "12a"
// and an empty text give nothing.
std::optional<int> idOf(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

struct Group {
    std::string code;
    int count = 0;
};

// Joins rows by code in the order each code is first met. The first row brings its own count and
// each further creature row adds one, so single rows a, b, a become a:2 and b:1. For the
// experience, the count is the pooled amount, so a repeated row adds nothing.
std::vector<Group> groups(const std::vector<PrisonersCampScroll::Row>& rows) {
    std::vector<Group> out;
    for (const auto& row : rows) {
        if (!row) continue;
        auto at = std::find_if(out.begin(), out.end(), [&](const Group& g) { return g.code == row->code; });
        if (at == out.end()) {
            out.push_back({row->code, row->count});
        } else if (row->code != ExpConst::EXP) {
            at->count += 1;
        }
    }
    return out;
}

}  // namespace

PrisonersCampScroll::PrisonersCampScroll() {
    itemHeight = 124;
    // Four whole rows, the page number and the volume below them.
    maskHeight = 530;
    cueStr = std::string(R::PRISONER_CUE);
    setListItemClass<PrisonerListItem>();
    settings.valueOf = [](const ListRecord& record) -> double {
        const auto* row = record.as<Row>();
        return row && *row ? PrisonerListItem::price(**row) : 0;
    };
    settings.barOpens = BarOpens::FirstTap;
    settings.bar.confirm = std::string(R::UI_COMMON_SALE);
    settings.bar.cancel = std::string(R::UI_BTN_CANCEL);
    settings.bar.totalIcon = std::string(R::UI_ICON_GOLD);
    settings.bar.page = PageLayout::gamePageLayout(R::PAGE_SALECAPTIVE);
    // The bar's buttons reach the list only while it lives.
    settings.onConfirm = [this] { sell(); };
    settings.onCancel = [this] {
        clearSelection();
        gold = 0;
    };
}

std::shared_ptr<PrisonersCampScroll> PrisonersCampScroll::create(const std::string& listName,
                                                                 const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<PrisonersCampScroll>();
    list->listName_ = listName;
    list->window_ = window;
    MainData::isTimeDelayed = false;
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    // A weak reference, because the warehouse answer may come after the window has closed; the
    // list is then not kept alive and nothing is built.
    std::weak_ptr<GameObject> self = list;
    const auto go = [self] {
        if (auto l = std::static_pointer_cast<PrisonersCampScroll>(self.lock())) l->build();
    };
    // With the warehouse already loaded, the list is built before create returns; otherwise it is
    // returned unbuilt and fills in on the answer.
    if (!PrisonerData::isLoaderUserWarehouse) PrisonerData::userWarehouseData(go);
    else go();
    return list;
}

void PrisonersCampScroll::build() {
    auto window = window_.lock();
    // Builds once at most, and not at all if the window has gone or the list was released while
    // the data was loading.
    if (isBuilt || !window || isReleased()) return;
    isBuilt = true;
    PrisonerData::setUserWarehouseData();
    PrisonerData::createUserWarehouseList(true);
    auto& rows = PrisonerData::userWarehouseDataList;
    // The sort works on the shared warehouse list itself, so the records made below take over its
    // order; being stable, it leaves equal rows as they were.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a && b && Misc::comparePrisoner(*a, *b) < 0; });
    max = UserData::userInfo.prisoner_max;
    // The addresses of the two static positions are handed over, not their values, so they can be
    // read and updated through the list.
    open(listName_, records(), window->container, window->childrens, {}, &keepPrevY, &keepCurrentPanel);
}

// Two picked rows of code a and one of b give "a:2,b:1".
std::string PrisonersCampScroll::saleIds(const std::vector<Row>& rows) {
    std::string ids;
    for (const Group& g : groups(rows)) {
        if (!ids.empty()) ids += ",";
        ids += g.code + ":" + std::to_string(g.count);
    }
    return ids;
}

std::vector<PrisonersCampScroll::Row> PrisonersCampScroll::pickedRows() const {
    std::vector<Row> out;
    // Going through the ids on the outside keeps the picking order, whatever the order of the
    // rows. An id that no longer has a row is dropped silently.
    for (int id : recordSelects) {
        for (const auto& row : PrisonerData::userWarehouseDataList) {
            if (row && row->id == id) {
                out.push_back(row);
                break;
            }
        }
    }
    return out;
}

int PrisonersCampScroll::goldCount() const {
    // Added up in 64 bits and cut to INT_MAX at the end, so a large selection can't wrap to a
    // negative total.
    std::int64_t sum = 0;
    for (const auto& row : pickedRows()) sum += PrisonerListItem::price(*row);
    return static_cast<int>(std::min<std::int64_t>(sum, INT_MAX));
}

void PrisonersCampScroll::cancelTimer() {
    // A timer id of 0 means that no long press is pending, so this may be called at any time.
    if (timer_ == 0) return;
    if (auto* app = runtime()) app->clearTimeout(timer_);
    timer_ = 0;
}

void PrisonersCampScroll::mouseDownClick() {
    // Each touch starts without a fired long press or a pending timer, whatever the previous one
    // left behind.
    isLoginPress = false;
    cancelTimer();
    if (MainData::isTimeDelayed) return;
    const auto target = touchedObject();
    if (!target || !StringUtil::startsWith(target->name(), R::ITEMNAME)) return;
    auto* row = target->parent();
    const auto tick = row ? row->getChildByName(R::ITEM_BTNNAME) : nullptr;
    // A visible tick marks a picked row. The long press starts only on a row whose tick is there
    // but hidden.
    if (!tick || tick->visible()) return;
    auto* app = runtime();
    if (!app) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    timer_ = app->setTimeout(kLongPressMs, [self] {
        auto list = std::static_pointer_cast<PrisonersCampScroll>(self.lock());
        if (!list || list->isReleased()) return;
        list->timer_ = 0;
        list->isLoginPress = true;
        list->allSelect();
    });
}

void PrisonersCampScroll::mouseMoveClick() {
    // Only sideways movement is measured here, and its sign doesn't matter.
    if (std::abs(disX) > kMoveCancel) cancelTimer();
}

void PrisonersCampScroll::mouseUpClick() {
    cancelTimer();
    // The finger that fired the long press is still to be lifted. Passing that on as a tap would
    // flip the row under it, which has just been picked.
    if (isLoginPress) {
        isLoginPress = false;
        return;
    }
    MultiSelectScroll::mouseUpClick();
    gold = static_cast<int>(total());
}

void PrisonersCampScroll::allSelect() {
    if (MainData::isTimeDelayed) return;
    // Starts from the present picks so that they keep their places in the order: with 8 picked and
    // 7, 8, 9 on the page, the result is 8, 7, 9.
    std::vector<int> ids = recordSelects;
    for (const auto& row : itemArr) {
        if (!row) continue;
        const auto id = idOf(row->name());
        const auto tick = row->getChildByName(R::ITEM_BTNNAME);
        if (!id || !tick || tick->visible()) continue;
        // An id is added once only, even if its tick is still hidden, as a second entry would
        // count the row twice in the total and in the sale.
        if (std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
    }
    openBar();
    restoreSelection(std::move(ids));
    gold = goldCount();
}

void PrisonersCampScroll::sell() {
    const std::string message = StringUtil::replaceFirst(Misc::lang("count_sell_gold"), "{gold}", std::to_string(goldCount())) +
                                "\n" + Misc::lang("issell");
    std::weak_ptr<GameObject> self = weak_from_this();
    Misc::showSelectWindows(message, [self] {
        auto list = std::static_pointer_cast<PrisonersCampScroll>(self.lock());
        if (!list || MainData::isTimeDelayed) return;
        // The picks are read after the yes, not when the question is opened, so rows that have
        // gone meanwhile aren't sent. With none left, it ends before the latch is taken.
        const auto rows = list->pickedRows();
        if (rows.empty()) return;
        MainData::isTimeDelayed = true;
        // Fixes the amount to be credited before the request; the answer takes it from this field.
        list->gold = list->goldCount();
        // The rows travel with the callback, so the answer books exactly what was sent, whatever
        // is picked by then. If the list has gone, only the latch is freed.
        DataBridge::salePrisoner({{"ids", saleIds(rows)}}, [self, rows](const URLRequestOperation&) {
            if (auto l = std::static_pointer_cast<PrisonersCampScroll>(self.lock())) l->salePrisonerCall(rows);
            else MainData::isTimeDelayed = false;
        });
    });
}

// Books an answered sale in two places: the held counts by code, then the rows shown. Here 5 held
// and 2 sold leave 3, and a count never drops below 0.
void PrisonersCampScroll::salePrisonerCall(const std::vector<Row>& sold) {
    auto& held = UserData::userWarehouseDatas;
    for (const Group& g : groups(sold)) {
        if (!held) break;
        if (g.code == ExpConst::EXP) {
            held->exp = 0;
        } else if (int* count = held->count(g.code)) {
            *count = std::max(0, *count - g.count);
        }
    }
    auto& rows = PrisonerData::userWarehouseDataList;
    for (const auto& row : sold) {
        if (!row) continue;
        // The experience row stays in the list and is only emptied.
        if (row->code == ExpConst::EXP) {
            row->count = 0;
            row->exp = 0;
        } else {
            // Compares the pointers, so exactly the sold row goes and others of the same code
            // stay.
            rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
        }
    }
    PrisonerData::setUserWarehouseData();

    // Read before the total is set back to 0 below.
    const int earned = gold;
    Misc::showHint(Misc::lang("gain_gold") + std::to_string(earned), topContainer);
    UserInfo& info = UserData::userInfo;
    info.setGold(static_cast<int>(std::min<std::int64_t>(std::int64_t{info.gold()} + earned, INT_MAX)));

    // The picks are dropped before the new records are set, so no id of a sold row is left
    // selected. The latch is freed last, once rows, volume and display agree again.
    clearSelection();
    gold = 0;
    setDataArr(records());
    setLengthAndMaxText();
    refreshContainer();
    MainData::isTimeDelayed = false;
}

void PrisonersCampScroll::dispose() {
    // Stops a pending long press before the base class lets go of the list.
    cancelTimer();
    MultiSelectScroll::dispose();
}
