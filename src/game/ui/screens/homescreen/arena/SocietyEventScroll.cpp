/*
 * Requests the society events and builds the rows from the answer. `create` ties the list to its
 * window and starts the request, and the callback runs `show`, which builds at most once.
 */
#include "ui/screens/homescreen/arena/SocietyEventScroll.h"

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/SocietyEventModel.h"
#include "manager/R.h"
#include "ui/screens/homescreen/drawItem/SocietyEventListItem.h"

SocietyEventScroll::SocietyEventScroll() {
    itemHeight = 124;
    isShowVolume = false;
    setListItemClass<SocietyEventListItem>();
}

std::shared_ptr<SocietyEventScroll> SocietyEventScroll::create(const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<SocietyEventScroll>();
    list->window_ = window;
    MainData::isTimeDelayed = false;
    // The callback does not keep the list alive, so the caller has to hold the returned pointer or
    // the answer finds nothing to fill.
    std::weak_ptr<GameObject> weak = list;
    SocietyData::getEventData([weak] {
        if (auto l = std::static_pointer_cast<SocietyEventScroll>(weak.lock())) l->show();
    });
    return list;
}

void SocietyEventScroll::show() {
    auto window = window_.lock();
    if (!window || window->isReleased() || built_) return;
    built_ = true;
    std::vector<ListRecord> rows;
    if (UserData::societyEventData)
        rows = ListRecord::of(*UserData::societyEventData, [](const std::shared_ptr<SocietyEventModel>& e) {
            return e ? std::to_string(e->id) : std::string();
        });
    // Both values are static and outlive the list; clearing them makes a new log start from the
    // top.
    keepPrevY = 0;
    keepCurrentPanel = 0;
    buildInto(*window, std::string(R::UI_BG_PAGE_GROUND), std::move(rows), "not_society_event", &keepPrevY,
              &keepCurrentPanel);
}
