/*
 * Fills the scrolling list of spare pieces for one equipment slot and turns taps on it into
 * actions. create takes the marker, the cue and the records from the window, builds the panel and
 * joins it to the window's container. After that siftType swaps the whole list for another slot,
 * while refreshRows only touches the rows already built. A tap on a row's background goes back to
 * the window, which does the dressing.
 */
#include "ui/screens/homescreen/missions/WarReadyScroll.h"

#include "data/MainData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/missions/WarReady.h"
#include "ui/screens/homescreen/drawItem/WarReadyEquipListItem.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr int kRowHeight = 116;
constexpr int kListX = 222, kListY = 440;

const bool kWarReadyScrollFresh = ResetRegistry::atFresh("WarReadyScroll", [] {
    WarReadyScroll::keepPrevY = 0;
    WarReadyScroll::keepCurrentPanel = 0;
    WarReadyScroll::codeObject.clear();
});

std::vector<ListRecord> records(int slotType) {
    return ListRecord::of(WarReady::listed(slotType), [](const std::shared_ptr<EquipBase>& e) { return e->code; });
}

}  // namespace

WarReadyScroll::WarReadyScroll() {
    itemHeight = kRowHeight;
    initX = kListX;
    initY = kListY;
    maskX = kListX - 8;
    maskY = kListY - 6;
    maskWidth = 418;
    maskHeight = 372;
    baseHeight = 372;
    PageProportionX = kListX + 150;
    // This is the mask's lower edge: maskY is 440 - 6 = 434, and 434 + 372 = 806. Moving kListY or
    // the mask height means changing this number too.
    PageProportionY = 806;
    isShowVolume = false;
    setListItemClass<WarReadyEquipListItem>();
}

std::shared_ptr<WarReadyScroll> WarReadyScroll::create(const std::string& listName,
                                                       std::shared_ptr<const LayoutModel> layout,
                                                       const std::shared_ptr<WarReady>& window) {
    auto list = std::make_shared<WarReadyScroll>();
    list->listName_ = listName;
    list->layout_ = std::move(layout);
    list->window_ = window;
    // Without a window the list comes back unfilled, and drawn_ stays false, so siftType ignores
    // it.
    if (!window) return list;
    codeObject = window->wornCode;
    list->setCueStr(window->equipType);
    list->setDataArr(records(window->equipType));
    list->setY(0);
    list->setCurrentPanel(keepCurrentPanel);
    list->setTopContainer(window->container);
    list->init();
    list->listenOnLayer(&keepPrevY, &keepCurrentPanel, [] { MainData::isPause = false; });
    window->container->addChild(list->maskLayer);
    window->childrens.put(listName, list);
    list->drawScrollPannel(listName, list->layout_);
    list->drawn_ = true;
    return list;
}

void WarReadyScroll::setCueStr(int slotType) {
    cueStr = Misc::dressCue(slotType);
}

void WarReadyScroll::siftType(int slotType, int, const std::string& marker) {
    if (!drawn_) return;
    codeObject = marker;
    setCueStr(slotType);
    setDataArr(records(slotType));
    refreshContainer(0, true);
}

// Rows are matched to records by item code and changed in place, without refreshContainer. The
// records are not taken anew, so a piece that has just entered the bag gets no row until siftType
// runs.
void WarReadyScroll::refreshRows(const std::string& marker) {
    codeObject = marker;
    if (!dataArr) return;
    for (const auto& row : itemArr) {
        if (!row) continue;
        for (const auto& record : *dataArr)
            if (record.id == row->name())
                if (const auto* entry = record.as<std::shared_ptr<EquipBase>>(); entry && *entry)
                    WarReadyEquipListItem::change(row, **entry, marker);
    }
}

void WarReadyScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    if (touched.kind == BaseListItem::TouchedName::Kind::Head) {
        Misc::showEquipInfo(touched.id);
    } else if (touched.kind == BaseListItem::TouchedName::Kind::Background) {
        // The window owns this list, so the list holds it only weakly; a tap after the window has
        // gone does nothing.
        if (auto window = window_.lock()) window->wear(touched.id);
    }
}
