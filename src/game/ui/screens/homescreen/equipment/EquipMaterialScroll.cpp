/*
 * Lists the player's equipment fragments and turns a full set into a piece of equipment. create
 * asks for the fragments, and build fills the list once they are there. A tap opens an item's card
 * or starts compose, which checks count and gold, asks the player and sends the request.
 * applyComposition books the answer in the shared user data even when the list is gone;
 * composeEquipCall adds the reveal and the new rows. MainData::isTimeDelayed blocks further
 * compositions in between.
 */
#include "ui/screens/homescreen/equipment/EquipMaterialScroll.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/EquipMaterialData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipMaterialModel.h"
#include "dataclass/EquipModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/EquipMaterialListItem.h"
#include "ui/task/TaskCheck.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// Both values are static and handed to buildInto by address, so they outlast a single list; a
// fresh start or another login has to clear them.
void zero() {
    EquipMaterialScroll::keepPrevY = 0;
    EquipMaterialScroll::keepCurrentPanel = 0;
}

const bool kEquipMaterialScrollFresh = ResetRegistry::atFresh("EquipMaterialScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("EquipMaterialScroll", &zero);

constexpr std::string_view kCue = "equip_material_not_enough";

std::vector<ListRecord> records() {
    std::vector<ListRecord> rows;
    if (!UserData::equipMaterialArr) return rows;
    // A row carries the same record that UserData holds, under its id as text; empty entries are
    // skipped.
    for (const auto& r : *UserData::equipMaterialArr)
        if (r) rows.push_back({std::to_string(r->id), std::any(r)});
    return rows;
}

// The whole text must be a number that fits an int: "12" gives 12, while "", "12a" and
// "3000000000" give nothing.
std::optional<int> numberOf(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

EquipMaterialScroll::Record recordOf(int id) {
    if (!UserData::equipMaterialArr) return nullptr;
    for (const auto& r : *UserData::equipMaterialArr)
        if (r && r->id == id) return r;
    return nullptr;
}

std::string tableName(const std::string& code) {
    const auto table = Misc::getEquipBase(code);
    return table ? table->cname : code;
}

}  // namespace

EquipMaterialScroll::EquipMaterialScroll() {
    setListItemClass<EquipMaterialListItem>();
}

std::shared_ptr<EquipMaterialScroll> EquipMaterialScroll::create(const std::string& listName,
                                                                 const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<EquipMaterialScroll>();
    // Name and window are set before the fetch, because build needs both whenever the callback
    // comes. The callback holds the list weakly, so a list dropped meanwhile is simply not built.
    list->listName_ = listName;
    list->window_ = window;
    MainData::isTimeDelayed = false;
    std::weak_ptr<GameObject> self = list;
    EquipMaterialData::getUserEquipMaterial([self] {
        if (auto l = std::static_pointer_cast<EquipMaterialScroll>(self.lock())) l->build();
    });
    return list;
}

void EquipMaterialScroll::build() {
    auto window = window_.lock();
    // A window that has left meanwhile gets no rows.
    if (isBuilt || !window || isReleased() || !window->container->stage()) return;
    // Set before the rows are made, so a repeated callback cannot build the list twice.
    isBuilt = true;
    buildInto(*window, listName_, records(), kCue, &keepPrevY, &keepCurrentPanel);
}

void EquipMaterialScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    // The touched object's name carries the action: a prefix, then its argument. After the head
    // prefix comes an item code, after the composable prefix a record id.
    const std::string& touched = target->name();
    if (touched.starts_with(R::UI_HEAD_NAME)) {
        Misc::showEquipInfo(touched.substr(R::UI_HEAD_NAME.size()));
    } else if (touched.starts_with(EquipMaterialListItem::kComposablePrefix)) {
        if (const auto id = numberOf(std::string_view(touched).substr(EquipMaterialListItem::kComposablePrefix.size())))
            compose(*id);
    }
}

void EquipMaterialScroll::compose(int id) {
    if (MainData::isTimeDelayed) return;
    const Record record = recordOf(id);
    // Only a full set composes, whatever the row said when it was drawn.
    if (!record || record->count < record->total) return;
    // Set only after the tests that return silently, so those have no latch to free.
    MainData::isTimeDelayed = true;
    if (UserData::userInfo.gold() < record->cost) {
        Misc::showConfirmationDialog(Misc::lang("not_enough_gold"));
        MainData::isTimeDelayed = false;
        return;
    }
    const std::string code = record->code;
    const std::string question = Misc::lang("composeEquip") + "\n" +
                                 StringUtil::replace(Misc::lang("synthetise_who"), "{cName}", tableName(code)) + "\n" +
                                 Misc::lang("expend_gold") + std::to_string(record->cost);
    std::weak_ptr<GameObject> self = weak_from_this();
    // The callbacks hold the record itself, so it stays valid even if the shared list is replaced
    // while the question or the request is open.
    Misc::showSelectWindows(
        question,
        [self, record, code] {
            DataBridge::composeEquip(engine::Json{{"code", code}}, [self, record](const URLRequestOperation& answer) {
                // A list that is gone or released is not redrawn, but gold, bag and fragments
                // still have to take the answer.
                if (auto list = std::static_pointer_cast<EquipMaterialScroll>(self.lock()); list && !list->isReleased())
                    list->composeEquipCall(answer.data(), record);
                else {
                    applyComposition(answer.data(), record);
                    MainData::isTimeDelayed = false;
                }
            });
        },
        [] { MainData::isTimeDelayed = false; });
}

void EquipMaterialScroll::applyComposition(const engine::Json& answer, const Record& record) {
    if (!record) return;
    UserInfo& info = UserData::userInfo;
    // The gold was checked before the request; the floor only keeps a balance spent elsewhere in
    // the meantime from showing below 0.
    info.setGold(std::max(0, info.gold() - record->cost));
    TaskCheck::newbie_compose_equip();
    // A bag that is not loaded is left alone. The reference matters, since the reset further down
    // must empty the shared bag and not a copy.
    if (auto& bag = UserData::userEquip) {
        bool held = false;
        for (const auto& entry : *bag) {
            if (entry && entry->code == record->code) {
                entry->count += 1;
                held = true;
            }
        }
        if (!held) {
            // A new entry needs an id from the answer, and it is read in 64 bits so the range can
            // be tested before the cast: 0 or 3000000000 creates no entry.
            const std::int64_t id = engine::jint(answer, "id");
            auto token = id > 0 && id <= INT_MAX ? EquipFactory::create(record->code) : nullptr;
            if (token) {
                token->id = static_cast<int>(id);
                bag->push_back(token);
            } else {
                // The answer names no entry to hold the item: the bag is fetched anew when next shown.
                bag.reset();
            }
        }
    }
    // Only one set is used up: 25 fragments with a total of 10 leave 15, which is still a full
    // set, while 10 of 10 leave 0 and the record is removed.
    record->count -= record->total;
    if (record->count <= 0 && UserData::equipMaterialArr) {
        auto& list = *UserData::equipMaterialArr;
        list.erase(std::remove(list.begin(), list.end(), record), list.end());
    }
}

void EquipMaterialScroll::composeEquipCall(const engine::Json& answer, const Record& record) {
    // Has to come before the rows are made again, because records reads the list that this call
    // changes.
    applyComposition(answer, record);
    // The record may just have left the shared list; the caller's pointer keeps its code readable.
    if (record) reveal(record->code);
    setDataArr(records());
    if (maskLayer) refreshContainer(0, false);
    MainData::isTimeDelayed = false;
}

void EquipMaterialScroll::reveal(const std::string& code) {
    auto window = window_.lock();
    if (!window) return;
    // The reveal of an earlier composition gives way.
    if (auto earlier = window->getChildByName("FX")) window->removeChild(earlier);
    // A bare object that carries only a name: the code with the same "_l" ending EquipJoin uses
    // for the pictures in its large boxes.
    auto item = std::make_shared<GameObject>();
    item->name = code + "_l";
    // The reveal shows over the rows without taking their taps.
    if (auto fx = Misc::equipLight(window, item, kRevealX, kRevealY)) fx->container->setTouchable(false);
}
