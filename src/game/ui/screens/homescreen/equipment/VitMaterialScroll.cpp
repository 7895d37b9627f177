/*
 * Lists the player's evolution items once their base data is ready. create stores the list name
 * and window and starts the data request, whose callback runs build; build turns VitData::userVit
 * into rows, and mouseUpClick later matches a tapped object's name against those rows. Window and
 * list are both held weakly while waiting, so either may go first.
 */
#include "ui/screens/homescreen/equipment/VitMaterialScroll.h"

#include "data/MainData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/VitMaterialListItem.h"

namespace {

constexpr std::string_view kCue = "not_vit_material";

std::vector<ListRecord> records() {
    std::vector<ListRecord> rows;
    if (!VitData::userVit) return rows;
    int n = 0;
    for (const auto& item : *VitData::userVit)
        if (item) rows.push_back({std::to_string(++n), std::any(item)});
    return rows;
}

}  // namespace

VitMaterialScroll::VitMaterialScroll() {
    // Four rows with their spaces take 4 * (124 + 8) = 528 of the mask's 531 points, so a change
    // to either size needs the mask changed too.
    itemHeight = 124;
    itemSpace = 8;
    pageSize = 20;
    // Four whole rows; the page label stands under the fourth, where a fifth would show.
    maskHeight = 531;
    setListItemClass<VitMaterialListItem>();
}

std::shared_ptr<VitMaterialScroll> VitMaterialScroll::create(const std::string& listName,
                                                             const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<VitMaterialScroll>();
    list->listName_ = listName;
    list->window_ = window;
    // The latch is freed on opening, as a held one would make mouseUpClick ignore taps.
    MainData::isTimeDelayed = false;
    std::weak_ptr<GameObject> self = list;
    VitData::initVitBaseData([self] {
        if (auto l = std::static_pointer_cast<VitMaterialScroll>(self.lock())) l->build();
    });
    return list;
}

void VitMaterialScroll::build() {
    auto window = window_.lock();
    // isBuilt stops a repeated callback from filling the window twice; the other tests cover a
    // window or list that went away during the wait.
    if (isBuilt || !window || isReleased() || !window->container->stage()) return;
    isBuilt = true;
    buildInto(*window, listName_, records(), kCue);
}

void VitMaterialScroll::mouseUpClick() {
    if (!isTap() || MainData::isTimeDelayed || !dataArr) return;
    const auto target = touchedObject();
    if (!target || target->name().empty()) return;
    for (const auto& record : *dataArr) {
        const auto* item = record.as<std::shared_ptr<BuddhaBeads>>();
        // The row's drawn parts must carry the item's code as their name to answer; a record of
        // another type is passed over.
        if (item && *item && (*item)->code == target->name()) {
            Misc::showVitInfo((*item)->code);
            return;
        }
    }
}
