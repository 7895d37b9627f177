/*
 * Shows the arenas of the currently selected type as a scrolling list in the window that created
 * it. create() requests the list, and the reply calls show(), which builds the rows or, when there
 * are none, puts up a cue text. refurbish() requests again and either swaps the rows in place or
 * starts over from show(). A tap on a row stores its arena as the current one and opens the info
 * window. Replies reach the list through weak references, since it may be gone by then.
 */
#include "ui/screens/homescreen/ChallengeListScroll.h"

#include <charconv>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "dataclass/ChallengeMyModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"

namespace {

// The pointer leads into the shared lists and depends on the selected type, so it is looked up
// anew for each use and not kept.
const ChallengeData::Arenas* arenas() {
    if (!ChallengeData::challengLists) return nullptr;
    return ChallengeData::challengLists->find(ChallengeData::challengListType);
}

std::vector<ListRecord> records() {
    const auto* list = arenas();
    if (!list) return {};
    // Each record is keyed by the arena's id in decimal; a null arena gets an empty key.
    return ListRecord::of(*list, [](const std::shared_ptr<ChallengeMyModel>& a) {
        return a ? std::to_string(a->id) : std::string();
    });
}

bool hasArenas() {
    const auto* list = arenas();
    return list && !list->empty();
}

}  // namespace

ChallengeListScroll::ChallengeListScroll() {
    itemHeight = 124;
    itemSpace = 8;
    initY = 380;
    maskY = 378;
    maskHeight = 418;
    changeDescY = 140;
    // Below the visible band, which reaches lower than the other lists'.
    PageProportionY = 800;
    setListItemClass<MyChallengListItem>();
}

std::shared_ptr<ChallengeListScroll> ChallengeListScroll::create(const std::shared_ptr<GameObject>& window,
                                                                 std::shared_ptr<const LayoutModel> layout) {
    auto list = std::make_shared<ChallengeListScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    list->cueStr = Misc::getChallengeHint(ChallengeData::challengListType);
    MainData::isTimeDelayed = false;
    // Only an arena fight's win drops the list; a society fight's flag belongs to the ranking.
    if (SocietyData::isSocietyFight && !SocietyData::checkFightStatus) {
        SocietyData::isSocietyFight = false;
        // This comes before the request below, so that it cannot throw away the list the request
        // brings.
        ChallengeData::deleteListForType(ChallengeData::challengListType);
    }
    std::weak_ptr<GameObject> weak = list;
    ChallengeData::getChallengeList([weak] {
        if (auto self = std::static_pointer_cast<ChallengeListScroll>(weak.lock())) self->show();
    });
    return list;
}

void ChallengeListScroll::show() {
    auto window = window_.lock();
    // The reply can arrive after the window or the list was released, and then nothing may be
    // drawn.
    if (!window || window->isReleased() || isReleased()) return;
    shown_ = true;
    if (hasArenas()) return build();
    // dec is set while the cue is up, so a repeated call does not add a second one.
    if (dec) return;
    setTopContainer(window->container);
    addScrollSprite();
    addExplain();
}

void ChallengeListScroll::build() {
    auto window = window_.lock();
    if (!window) return;
    if (scrollSprite) scrollSprite->removeFromParent(true);
    scrollSprite.reset();
    dec.reset();
    built_ = true;
    setDataArr(records());
    // The list opens at the top each time it is built.
    setY(0);
    setCurrentPanel(0);
    setTopContainer(window->container);
    init();
    listenOnLayer();
    window->container->addChild(maskLayer);
    const std::string listName(R::UI_BG_PAGE_GROUND);
    // The window now owns the list, while the list refers back only weakly, so neither keeps the
    // other alive in a circle.
    window->childrens.put(listName, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName, layout_);
    // The extra height is added after the panel is drawn, and again after the refresh in
    // refurbish().
    if (total >= kExtraFrom) pannelHeight += kExtraHeight;
}

void ChallengeListScroll::refurbish() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    ChallengeData::getChallengeList([weak] {
        auto self = std::static_pointer_cast<ChallengeListScroll>(weak.lock());
        if (self && !self->isReleased()) {
            // The cue follows the type selected when the reply arrives, which may differ from the
            // one at the request.
            self->cueStr = Misc::getChallengeHint(ChallengeData::challengListType);
            if (!self->built_) {
                // The previous colour's cue gives way to this colour's rows or cue.
                if (self->scrollSprite) self->scrollSprite->removeFromParent(true);
                self->scrollSprite.reset();
                self->dec.reset();
                self->show();
            } else {
                self->setDataArr(records());
                self->refreshContainer(0);
                if (self->total >= kExtraFrom) self->pannelHeight += kExtraHeight;
            }
        }
        // The latch is released even if the list has gone, or taps elsewhere would stay blocked.
        MainData::isTimeDelayed = false;
    });
}

void ChallengeListScroll::mouseUpClick() {
    if (!isTap() || MainData::isTimeDelayed) return;
    const auto target = touchedObject();
    if (!target) return;
    const std::string& touched = target->name();
    if (!touched.starts_with(R::ITEMNAME)) return;
    int id = 0;
    const char* begin = touched.data() + R::ITEMNAME.size();
    const char* end = touched.data() + touched.size();
    // The whole rest of the name must be a number: "12" gives arena 12, while "12a" or nothing
    // after the prefix is ignored.
    if (const auto [at, error] = std::from_chars(begin, end, id); error != std::errc() || at != end) return;
    const auto* list = arenas();
    if (!list) return;
    // The arena is searched by id in the present list, so a tap on a row whose arena has since
    // gone does nothing.
    for (const auto& arena : *list) {
        if (arena && arena->id == id) {
            // Stored before the switch, so the choice is in place when the window state changes.
            ChallengeData::currentChalleng = arena;
            MainData::setWStatus(R::STATE_CHALLENGINFO);
            return;
        }
    }
}
