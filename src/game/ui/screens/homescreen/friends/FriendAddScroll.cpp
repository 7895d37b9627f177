/*
 * Lists the received friend applications and sends the player's answer to one of them. create()
 * requests the data and showApplications() decides between building, redrawing and the empty cue.
 * A tap goes through mouseUpClick(), which decodes the button's name, to answer(), which asks,
 * sends the request, updates the shared lists and calls showApplications() again. The latch
 * MainData::isTimeDelayed is held from the tap until the answer or the refusal.
 */
#include "ui/screens/homescreen/friends/FriendAddScroll.h"

#include <charconv>
#include <utility>

#include "connection/DataBridge.h"
#include "data/FriendData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/FriendAddListItem.h"
#include "utils/ResetRegistry.h"

namespace {

// Zeroed for a fresh process only: the list keeps its place across sign-ins.
const bool kFriendAddScrollFresh = ResetRegistry::atFresh("FriendAddScroll", [] {
    FriendAddScroll::keepPrevY = 0;
    FriendAddScroll::keepCurrentPanel = 0;
});

constexpr std::string_view kAnswerPrefix = "agree";
constexpr int kExtraHeight = 90;

// Each record is keyed by the relation id, not by the account id; a null entry gets an empty key.
std::vector<ListRecord> records() {
    if (!UserData::friendAddData) return {};
    return ListRecord::of(*UserData::friendAddData, [](const std::shared_ptr<FriendModel>& f) {
        return f ? std::to_string(f->id) : std::string();
    });
}

bool hasApplications() { return UserData::friendAddData && !UserData::friendAddData->empty(); }

void releaseLatch() { MainData::isTimeDelayed = false; }

}  // namespace

// The geometry differs from the panel's defaults, which are changed here before anything is drawn.
FriendAddScroll::FriendAddScroll() {
    maskY = 340;
    maskHeight = 453;
    initY = 345;
    itemHeight = 154;
    itemSpace = 8;
    panel_Up_EndY = 610;
    changeDescY += 113;
    cueStr = "not_friend_apply";
    setListItemClass<FriendAddListItem>();
}

std::shared_ptr<FriendAddScroll> FriendAddScroll::create(const std::shared_ptr<GameObject>& window,
                                                         std::shared_ptr<const LayoutModel> layout,
                                                         std::shared_ptr<const PageLayout::Page> pageItems) {
    // The members are filled before the request goes out, so an answer that comes at once already
    // finds them. The request holds the list weakly: if the caller drops it, the answer does
    // nothing.
    auto list = std::make_shared<FriendAddScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    list->pageItems_ = std::move(pageItems);
    releaseLatch();
    std::weak_ptr<GameObject> weak = list;
    FriendData::getFriendAdd([weak] {
        if (auto self = std::static_pointer_cast<FriendAddScroll>(weak.lock())) self->showApplications();
    });
    return list;
}

void FriendAddScroll::showApplications() {
    auto window = window_.lock();
    if (!window || window->isReleased()) return;
    // Once built, the list is refilled even when no applications are left; the branches below
    // serve only a list never built.
    if (built_) {
        setDataArr(records());
        refreshContainer(0);
        return;
    }
    if (hasApplications()) return build();
    showCue(*window);
}

void FriendAddScroll::build() {
    auto window = window_.lock();
    if (!window) return;
    // Guards against a second build, which would also add the extra height twice.
    built_ = true;
    // The addresses of the two statics are handed over, so the place in the list can outlive this
    // object.
    buildRows(*window, std::string(R::UI_BG_PAGE_GROUND), records(), layout_, &keepPrevY, &keepCurrentPanel);
    pannelHeight += kExtraHeight;
    baseHeight += kExtraHeight;
}

void FriendAddScroll::mouseUpClick() {
    if (!isTap() || MainData::isTimeDelayed) return;
    const auto target = touchedObject();
    if (!target) return;
    const std::string& touched = target->name();
    // The name must hold the prefix, one reply character and at least one more for the id:
    // "agree1" is refused, "agree137" means reply '1' for relation 37.
    if (touched.size() <= kAnswerPrefix.size() + 1 || touched.rfind(kAnswerPrefix, 0) != 0) return;
    const char reply = touched[kAnswerPrefix.size()];
    int id = 0;
    const char* begin = touched.data() + kAnswerPrefix.size() + 1;
    const char* end = touched.data() + touched.size();
    // The rest must be a number to its last character and fit an int; "agree137x" is ignored.
    if (const auto [at, error] = std::from_chars(begin, end, id); error != std::errc() || at != end) return;
    MainData::isTimeDelayed = true;
    answer(reply, id);
}

// Expects the latch to be held already. It is freed by the answer, or by the function given to the
// dialog last, as without a request no answer would free it.
void FriendAddScroll::answer(char reply, int relationId) {
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(
        Misc::lang(reply == '1' ? "is_agree_add" : "is_reject_add"),
        [weak, reply, relationId] {
            DataBridge::setFriend({{"id", std::to_string(relationId)}, {"set_type", std::string(1, reply)}},
                                  [weak, reply, relationId](const URLRequestOperation&) {
                                      // The lists are changed before the redraw below, which reads
                                      // them, and also when this list no longer exists. Without a
                                      // returned record nothing joins the friends.
                                      const auto record = Misc::deleteFriend(relationId);
                                      // A friend list not loaded yet stays so: its next load brings
                                      // the new friend with all the others.
                                      if (reply == '1' && record && UserData::friendData)
                                          UserData::friendData->push_back(record);
                                      if (auto self = std::static_pointer_cast<FriendAddScroll>(weak.lock()))
                                          self->showApplications();
                                      releaseLatch();
                                  });
        },
        &releaseLatch);
}
