/*
 * Turns the entries of the current handbook tab into numbered grid rows and passes taps back to
 * that tab. start() asks for the rows, sets up the scroll panel and draws the first page, while
 * the tab's own functions supply the entry count and the tap action. The tab is looked up from the
 * window state each time, so the list depends on that state matching the window that made it.
 */
#include "ui/screens/homescreen/equipment/IllustratedScroll.h"

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "manager/R.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"
#include "ui/screens/homescreen/drawItem/IllustratedListItem.h"
#include "utils/ResetRegistry.h"

namespace {

// The flag has to fall together with the array; otherwise setEquipArr() would return early and
// leave the list empty.
const bool kIllustratedScrollFresh = ResetRegistry::atFresh("IllustratedScroll", [] {
    IllustratedScroll::equipArr.clear();
    IllustratedScroll::equipArrBuilt = false;
    IllustratedScroll::selectCode.clear();
});

constexpr int kCanvasFillers = 2;

}  // namespace

IllustratedScroll::IllustratedScroll(std::string itemName, std::shared_ptr<const LayoutModel> layout,
                                     std::shared_ptr<engine::Sprite> windowContainer,
                                     GameObject::Children& windowChildren,
                                     std::shared_ptr<const PageLayout::Page> page, std::function<void()> goBack)
    : itemName_(std::move(itemName)),
      layout_(std::move(layout)),
      windowContainer_(std::move(windowContainer)),
      windowChildren_(&windowChildren),
      page_(std::move(page)),
      goBack_(std::move(goBack)) {
    itemHeight = 92;
    itemSpace = 28;
    isShowVolume = false;
    // Whole rows only, ending above the page label.
    maskHeight = 4 * (92 + 28) + 40;
    setListItemClass<IllustratedListItem>();
}

void IllustratedScroll::setEquipArr() {
    if (equipArrBuilt) return;
    equipArrBuilt = true;
    equipArr.clear();
    if (!UserData::systemEquip) return;
    // Counts real records only. Null records and fillers stay out of it, so the test for four
    // keeps its rhythm: eight records with their four fillers make twelve cells, two full rows.
    int counted = 0;
    for (const auto& record : *UserData::systemEquip) {
        if (!record) continue;
        equipArr.push_back(record);
        ++counted;
        // A chain of four fills one row of six: four items and two empty cells.
        if (counted % 4 == 0 && record->index != R::SYSTEMEQUIP_MAX) {
            for (int k = 0; k < kCanvasFillers; ++k) equipArr.push_back(std::make_shared<EquipModel>());
        }
    }
}

std::vector<IllustratedScroll::Row> IllustratedScroll::setIllustratedArr() {
    std::vector<Row> out;
    const auto* tab = IllustratedWindow::tabOf(MainData::wStatus());
    if (!tab) return out;
    // The array has to be built before length() is asked, because the equipment tab's count is the
    // array's size.
    if (tab->cells == IllustratedWindow::Cells::Equipment) setEquipArr();
    pageSize = tab->rowsPerPage;
    const int len = tab->length();
    // Rounded up, so a part-filled last row still counts: 11 entries at five to a row give (11 +
    // 4) / 5 = 3 rows.
    const int count = (len + tab->perRow - 1) / tab->perRow;
    for (int r = 0; r < count; ++r) out.push_back({r, tab->perRow, len});
    return out;
}

void IllustratedScroll::start() {
    rows = setIllustratedArr();
    if (rows.empty() || !windowChildren_) return;
    setDataArr(ListRecord::of(rows, [](const Row& r) { return std::to_string(r.row); }));
    setY(0);
    setCurrentPanel(0);
    setTopContainer(windowContainer_);
    init();
    listenOnLayer();
    if (windowContainer_) windowContainer_->addChild(maskLayer);
    // shared_from_this() needs a shared owner, so start() cannot be moved into the constructor.
    windowChildren_->put(itemName_, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(itemName_, layout_);
}

void IllustratedScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const std::string& code = target->name();
    // Nameless objects and the canvas are dropped here; other names go to the tab, which ignores
    // those that match no entry.
    if (code.empty() || code == "canvas") return;
    if (const auto* tab = IllustratedWindow::tabOf(MainData::wStatus())) tab->tap(code);
}
