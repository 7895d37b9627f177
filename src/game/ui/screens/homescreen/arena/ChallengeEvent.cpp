/*
 * Asks for the attack records of the arena in focus and, when they come, either lays out rows or
 * puts up the cue. The constructor fixes the list's geometry, create ties it to a window and sends
 * the request, and show does the drawing a single time.
 */
#include "ui/screens/homescreen/arena/ChallengeEvent.h"

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "dataclass/ChallengeEventModel.h"
#include "dataclass/ChallengeMyModel.h"
#include "manager/R.h"
#include "ui/screens/homescreen/drawItem/ChallengeListItem.h"

namespace {
constexpr int kExtraPerRow = 126;
constexpr int kExtraFrom = 2;
}  // namespace

ChallengeEvent::ChallengeEvent() {
    itemHeight = 124;
    itemSpace = 8;
    initY = 519;
    maskY = 516;
    maskHeight = 276;
    changeDescY = 276;
    cueStr = "not_society_event";
    setListItemClass<ChallengeListItem>();
}

std::shared_ptr<ChallengeEvent> ChallengeEvent::create(const std::shared_ptr<GameObject>& window,
                                                       std::shared_ptr<const LayoutModel> layout) {
    auto list = std::make_shared<ChallengeEvent>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    MainData::isTimeDelayed = false;
    std::weak_ptr<GameObject> weak = list;
    // The answer holds the list weakly, so the caller must keep the returned pointer or nothing
    // will be drawn.
    ChallengeData::getChallengeEventData([weak] {
        if (auto self = std::static_pointer_cast<ChallengeEvent>(weak.lock())) self->show();
    });
    return list;
}

void ChallengeEvent::show() {
    auto window = window_.lock();
    if (!window || window->isReleased() || isReleased() || shown_) return;
    shown_ = true;
    const auto& arena = ChallengeData::currentChalleng;
    std::vector<ListRecord> rows;
    if (arena && arena->eventArr)
        rows = ListRecord::of(*arena->eventArr, [](const std::shared_ptr<ChallengeEventModel>& e) {
            return e ? std::to_string(e->id) : std::string();
        });
    if (rows.empty()) {
        setTopContainer(window->container);
        addScrollSprite();
        addExplain();
        return;
    }
    // Counted before the rows are moved away.
    const int count = static_cast<int>(rows.size());
    setDataArr(std::move(rows));
    setTopContainer(window->container);
    init();
    listenOnLayer();
    window->container->addChild(maskLayer);
    const std::string listName(R::UI_BG_PAGE_GROUND);
    // The window holds the list from here on, while the list points back weakly, so the two form
    // no ownership cycle.
    window->childrens.put(listName, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName, layout_);
    // Five rows add 126 * (5 - 2) = 378 if pageSize is at least 5; rows past one page add nothing
    // more.
    if (count > kExtraFrom) pannelHeight += kExtraPerRow * (std::min(count, pageSize) - kExtraFrom);
}
