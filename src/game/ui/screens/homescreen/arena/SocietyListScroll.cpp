/*
 * Fetches what the ranking needs one request after another, draws the rows, and turns taps into a
 * player card or a fight. create() frees the shared tap latch and starts load(), whose last answer
 * calls show(). That either puts up the empty cue or hands over to build(), which runs at most
 * once per list; refurbish() may still call build() later if the first ranking was empty.
 * fightHim() takes the latch MainData::isTimeDelayed for the length of its checks, and showCard()
 * does nothing while it is held.
 */
#include "ui/screens/homescreen/arena/SocietyListScroll.h"

#include <algorithm>

#include "data/FriendData.h"
#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SocietyHistoryModel.h"
#include "dataclass/SocietyRankModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/friends/AddFriend.h"
#include "ui/screens/homescreen/arena/SocietyList.h"
#include "ui/screens/homescreen/drawItem/SocietyListItem.h"
#include "utils/StringUtil.h"

namespace {

// What the list scrolls past its last row, so that the last rows clear the bottom bar.
constexpr int kExtraRoom = 210;

// The latch is one global flag, not a member of the list, so a path that takes it and ends here
// without this call leaves later taps ignored.
void release() { MainData::isTimeDelayed = false; }

// A null row gets an empty id, but its record still holds a null pointer, so isNull() is false for
// it and the row class has to test the pointer itself.
std::vector<ListRecord> records() {
    if (!UserData::societyRankData) return {};
    return ListRecord::of(*UserData::societyRankData, [](const std::shared_ptr<SocietyRankModel>& r) {
        return r ? std::to_string(r->id) : std::string();
    });
}

// Only a win with exactly today's date blocks a fight; an older one does not, and without a loaded
// history nobody counts as beaten.
bool beatenToday(int id) {
    if (!SocietyData::societyHistory) return false;
    const int today = SystemData::getDateSystem();
    return std::any_of(SocietyData::societyHistory->begin(), SocietyData::societyHistory->end(),
                       [&](const auto& win) { return win && win->target_id == id && win->created == today; });
}

void toFight() { Misc::redirect(R::STATE_SOCIETYFIGHT); }

}  // namespace

SocietyListScroll::SocietyListScroll() {
    itemHeight = 124;
    // Below the header with the own standing and the renewal button.
    initY = 376;
    // The mask starts 6 above the first row, and its height of 410 shows three whole rows of 124
    // (372) and part of a fourth.
    maskY = 370;
    maskHeight = 410;
    PageProportionY = 786;
    isShowVolume = false;
    cueStr = "not_societylist";
    setListItemClass<SocietyListItem>();
}

std::shared_ptr<SocietyListScroll> SocietyListScroll::create(const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<SocietyListScroll>();
    // Held weakly: the window keeps the list in its childrens, and a strong pointer back would
    // keep both alive for good.
    list->window_ = window;
    list->name = std::string(R::UI_BG_PAGE_GROUND);
    release();
    // Called here and not in the constructor, because weak_from_this() yields nothing until a
    // shared_ptr owns the list.
    list->load();
    return list;
}

void SocietyListScroll::load() {
    // The flag is cleared at once, so only the first load after a fight drops these two caches.
    if (SocietyData::isSocietyFight) {
        SocietyData::isSocietyFight = false;
        UserData::societySlaveData.reset();
        UserData::societyEventData.reset();
    }
    // Each answer goes on only while the list is still there; a refused request ends the chain.
    std::weak_ptr<GameObject> weak = weak_from_this();
    SocietyData::getSlaveData([weak] {
        auto list = std::static_pointer_cast<SocietyListScroll>(weak.lock());
        if (!list) return;
        FriendData::getFriends([weak] {
            auto list = std::static_pointer_cast<SocietyListScroll>(weak.lock());
            if (!list) return;
            // Read before the request, since inside the answer the ranking is already filled and a
            // fetch could no longer be told from a cached one. Only a fetched ranking greys the
            // renewal button here.
            const bool fetching = !UserData::societyRankData;
            SocietyData::getSocietyRank([weak, fetching] {
                auto list = std::static_pointer_cast<SocietyListScroll>(weak.lock());
                if (!list) return;
                if (fetching)
                    if (auto window = SocietyList::society.lock()) window->setRefurbishBtnStatus(false);
                ShopData::getShopInfo([weak] {
                    auto list = std::static_pointer_cast<SocietyListScroll>(weak.lock());
                    if (!list) return;
                    SocietyData::getSocietyWinList([weak] {
                        auto list = std::static_pointer_cast<SocietyListScroll>(weak.lock());
                        if (list) list->show();
                    });
                });
            });
        });
    });
}

void SocietyListScroll::show() {
    auto window = window_.lock();
    if (!window || window->isReleased() || built_) return;
    // built_ stays false on this path, which is what lets refurbish() build the rows once a later
    // ranking has some.
    if (!UserData::societyRankData || UserData::societyRankData->empty()) {
        setTopContainer(window->container);
        addScrollSprite();
        addExplain();
        window->childrens.put(name, std::static_pointer_cast<GameObject>(shared_from_this()));
        return;
    }
    build();
}

void SocietyListScroll::build() {
    auto window = window_.lock();
    if (!window) return;
    built_ = true;
    // Takes down what show() may have put up for an empty ranking, so that it does not stay on the
    // page with the rows.
    if (scrollSprite) scrollSprite->removeFromParent();
    if (dec) dec->removeFromParent();
    setDataArr(records());
    setY(0);
    setCurrentPanel(0);
    setTopContainer(window->container);
    init();
    listenOnLayer(&keepPrevY, &keepCurrentPanel);
    window->container->addChild(maskLayer);
    window->childrens.put(name, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(name);
    // Added after the rows are drawn; refurbish() adds it again after its refreshContainer().
    pannelHeight += kExtraRoom;
}

void SocietyListScroll::refurbish() {
    // Dropping the cached ranking makes the next call fetch a new one instead of answering from
    // the cache.
    UserData::societyRankData.reset();
    std::weak_ptr<GameObject> weak = weak_from_this();
    SocietyData::getSocietyRank([weak] {
        // Reached through the static window pointer before the list is tested, so the button
        // changes even if this list is gone.
        if (auto window = SocietyList::society.lock()) window->setRefurbishBtnStatus(false);
        auto list = std::static_pointer_cast<SocietyListScroll>(weak.lock());
        if (list) {
            auto window = list->window_.lock();
            if (window && !window->isReleased()) {
                if (!list->built_) {
                    if (UserData::societyRankData && !UserData::societyRankData->empty()) list->build();
                } else {
                    list->setDataArr(records());
                    list->refreshContainer(0);
                    list->pannelHeight += kExtraRoom;
                }
            }
        }
        // Stands outside the tests above, so an answer that finds no list or a released window
        // still frees the latch.
        release();
    });
}

// The picture's name carries the action and the id: a tap on "head42" calls showCard(42), one on
// "fight42" calls fightHim(42).
void SocietyListScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    if (const auto id = numberAfter(target->name(), "head")) {
        showCard(*id);
    } else if (const auto fight = numberAfter(target->name(), "fight")) {
        if (!MainData::isTimeDelayed) fightHim(*fight);
    }
}

void SocietyListScroll::showCard(int id) {
    if (MainData::isTimeDelayed) return;
    if (const auto row = Misc::getSocietyUser(id)) AddFriend::show(row);
}

// The latch is taken before the first check so that a second tap cannot start another run. In this
// method only refuse() frees it; the ways that lead on to the fight return with it held.
void SocietyListScroll::fightHim(int id) {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const auto refuse = [](const std::string& text) {
        Misc::showHint(text);
        release();
    };
    if (!SocietyList::isMember()) return refuse(Misc::lang("you_not_in_society"));
    // Set before the offers and the redirect, because toFight() takes no id of its own.
    SocietyData::pvp_id = id;
    if (id == UserData::userInfo.id) return refuse("不能挑战自己");
    if (Misc::checkSlave(id)) return refuse("已经是您的奴隶");
    if (beatenToday(id)) return refuse("今天已赢过，不能再挑战!");
    if (const auto row = Misc::getSocietyUser(id); row && row->isQuit) return refuse(StringUtil::plainText(row->name) + "已退出江湖");
    // Every relation row counts: with slave_max 3, three rows bring up the offer, while two go on
    // to the attempts check. Relations that are not loaded skip the check.
    if (UserData::societySlaveData &&
        static_cast<int>(UserData::societySlaveData->size()) >= UserData::userInfo.slave_max) {
        ShopData::slaveMax(&toFight, Misc::lang("slave_max_full"));
        return;
    }
    if (UserData::userInfo.pvp <= 0) {
        ShopData::connectbuyPvp(&toFight, Misc::lang("pvp_equal_zero"));
        return;
    }
    toFight();
}
