/*
 * Turns a loaded arena list into scroll rows and a tap on a row into an open details window. A
 * subclass supplies the arenas and calls show once they are there; show either builds the rows or
 * puts up the cue, and redraw later refreshes whichever came first. After each layout the extra
 * room is added to the panel height.
 */
#include "ui/screens/homescreen/arena/ChallengeArenaScroll.h"

#include <charconv>
#include <string>

#include "data/MainData.h"
#include "dataclass/ChallengeMyModel.h"
#include "manager/R.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"

ChallengeArenaScroll::ChallengeArenaScroll(Reopen reopen) : reopen_(reopen) {
    itemHeight = 124;
    itemSpace = 8;
    setListItemClass<MyChallengListItem>();
}

std::vector<ListRecord> ChallengeArenaScroll::records() const {
    const auto* list = arenas();
    if (!list) return {};
    return ListRecord::of(*list, [](const std::shared_ptr<ChallengeMyModel>& a) {
        return a ? std::to_string(a->id) : std::string();
    });
}

void ChallengeArenaScroll::show() {
    auto window = window_.lock();
    if (!window || window->isReleased() || isReleased()) return;
    shown_ = true;
    // An empty list leaves built_ false, so a later redraw comes back here and can build the rows
    // then.
    if (const auto* list = arenas(); list && !list->empty()) return build();
    showCue(*window);
}

void ChallengeArenaScroll::build() {
    auto window = window_.lock();
    if (!window) return;
    built_ = true;
    buildRows(*window, std::string(R::UI_BG_PAGE_GROUND), records(), layout_, reopen_.keepPrevY,
              reopen_.keepCurrentPanel);
    addExtraHeight();
}

void ChallengeArenaScroll::redraw() {
    if (!built_) return show();
    setDataArr(records());
    // The rows or the cue, never both: the cue comes only with no row to show.
    refreshContainer(0, false);
    addExtraHeight();
}

// With extraFrom 3 and extraHeight 100, two rows add nothing and three or more add 100 once, not
// per row.
void ChallengeArenaScroll::addExtraHeight() {
    if (total >= reopen_.extraFrom) pannelHeight += reopen_.extraHeight;
}

void ChallengeArenaScroll::mouseUpClick() {
    if (!isTap() || MainData::isTimeDelayed) return;
    const auto target = touchedObject();
    if (!target) return;
    const std::string& touched = target->name();
    if (!touched.starts_with(R::ITEMNAME)) return;
    int id = 0;
    const char* begin = touched.data() + R::ITEMNAME.size();
    const char* end = touched.data() + touched.size();
    // The whole rest of the name must be a number: with the prefix "bg_", "bg_17" gives 17, while
    // "bg_" and "bg_17x" are ignored.
    if (const auto [at, error] = std::from_chars(begin, end, id); error != std::errc() || at != end) return;
    const auto* list = arenas();
    if (!list) return;
    for (const auto& arena : *list) {
        if (arena && arena->id == id) {
            ChallengeData::currentChalleng = arena;
            MainData::setWStatus(R::STATE_CHALLENGINFO);
            return;
        }
    }
}
