/*
 * Shows the player's own arenas as a scrolling list and remembers the scroll position between
 * visits. create() makes two requests in a row, and only the second reply calls show(), which
 * builds rows or puts up the empty cue. refurbish() discards the stored arenas and requests them
 * again, then updates the rows or returns to show(). Tapping a row makes its arena the current one
 * and opens the info window.
 */
#include "ui/screens/homescreen/ChallengeMyScroll.h"

#include <charconv>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "manager/R.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"
#include "utils/ResetRegistry.h"

namespace {

// The kept position lives in static fields that outlast each list, so it has to be zeroed by hand,
// at a fresh start and at a new login alike.
void zero() {
    ChallengeMyScroll::keepPrevY = 0;
    ChallengeMyScroll::keepCurrentPanel = 0;
}

const bool kFresh = ResetRegistry::atFresh("ChallengeMyScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("ChallengeMyScroll", &zero);

std::vector<ListRecord> records() {
    if (!UserData::myChallengeData) return {};
    // The id text is the record's key, and a null arena gets an empty one.
    return ListRecord::of(*UserData::myChallengeData, [](const std::shared_ptr<ChallengeMyModel>& a) {
        return a ? std::to_string(a->id) : std::string();
    });
}

bool hasArenas() { return UserData::myChallengeData && !UserData::myChallengeData->empty(); }

}  // namespace

ChallengeMyScroll::ChallengeMyScroll() {
    itemHeight = 124;
    itemSpace = 8;
    initY = 340;
    maskY = 337;
    maskHeight = 457;
    changeDescY = 100;
    cueStr = "我的擂台为空";
    setListItemClass<MyChallengListItem>();
}

std::shared_ptr<ChallengeMyScroll> ChallengeMyScroll::create(const std::shared_ptr<GameObject>& window,
                                                             std::shared_ptr<const LayoutModel> layout) {
    auto list = std::make_shared<ChallengeMyScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    MainData::isTimeDelayed = false;
    ChallengeData::setChallenges();
    std::weak_ptr<GameObject> weak = list;
    // The team request starts only once the arenas have arrived, so show() runs with both replies
    // in.
    ChallengeData::getMyChallenge([weak] {
        ChallengeData::getChallengeTeam([weak] {
            if (auto self = std::static_pointer_cast<ChallengeMyScroll>(weak.lock())) self->show();
        });
    });
    return list;
}

void ChallengeMyScroll::show() {
    auto window = window_.lock();
    // Both replies may have taken longer than the window lived.
    if (!window || window->isReleased() || isReleased()) return;
    shown_ = true;
    if (hasArenas()) return build();
    // The cue is already up, so there is nothing to add.
    if (dec) return;
    setTopContainer(window->container);
    addScrollSprite();
    addExplain();
}

void ChallengeMyScroll::build() {
    auto window = window_.lock();
    if (!window) return;
    // The cue of an empty list shown before goes with its holder.
    if (scrollSprite) scrollSprite->removeFromParent(true);
    scrollSprite.reset();
    dec.reset();
    built_ = true;
    setDataArr(records());
    // The position left by the previous list is restored before init() and the drawing.
    setY(keepPrevY);
    setCurrentPanel(keepCurrentPanel);
    setTopContainer(window->container);
    init();
    // The two static fields are passed by address; they outlive the list, so the pointers stay
    // valid.
    listenOnLayer(&keepPrevY, &keepCurrentPanel);
    window->container->addChild(maskLayer);
    const std::string listName(R::UI_BG_PAGE_GROUND);
    // Registering hands the window a strong reference, which keeps the list alive once the creator
    // lets go of its own.
    window->childrens.put(listName, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName, layout_);
    if (total >= kExtraFrom) pannelHeight += kExtraHeight;
}

void ChallengeMyScroll::refurbish() {
    // The old arenas go at once, so until the reply comes a tap finds no data and does nothing.
    UserData::myChallengeData.reset();
    std::weak_ptr<GameObject> weak = weak_from_this();
    ChallengeData::getMyChallenge([weak] {
        auto self = std::static_pointer_cast<ChallengeMyScroll>(weak.lock());
        if (self && !self->isReleased()) {
            // A list that has shown only the cue has no rows to refresh. show() then builds them,
            // or leaves the cue standing if there are still no arenas.
            if (!self->built_) {
                self->show();
            } else {
                self->setDataArr(records());
                self->refreshContainer(0);
                // Repeats the addition build() makes, after the refresh.
                if (self->total >= kExtraFrom) self->pannelHeight += kExtraHeight;
            }
        }
        // Outside the check on the list, so the latch is freed even when the list has been
        // released.
        MainData::isTimeDelayed = false;
    });
}

void ChallengeMyScroll::mouseUpClick() {
    // A drag is not a tap, and while the latch is held no row can be opened.
    if (!isTap() || MainData::isTimeDelayed) return;
    const auto target = touchedObject();
    if (!target) return;
    const std::string& touched = target->name();
    if (!touched.starts_with(R::ITEMNAME)) return;
    int id = 0;
    const char* begin = touched.data() + R::ITEMNAME.size();
    const char* end = touched.data() + touched.size();
    // Trailing characters after the digits make the name invalid, so a partly numeric name never
    // selects an arena.
    if (const auto [at, error] = std::from_chars(begin, end, id); error != std::errc() || at != end) return;
    if (!UserData::myChallengeData) return;
    for (const auto& arena : *UserData::myChallengeData) {
        if (arena && arena->id == id) {
            // The shared pointer keeps this arena alive even if refurbish() later drops the whole
            // set.
            ChallengeData::currentChalleng = arena;
            MainData::setWStatus(R::STATE_CHALLENGINFO);
            return;
        }
    }
}
