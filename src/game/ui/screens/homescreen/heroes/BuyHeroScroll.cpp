/*
 * Runs the sale list of tavern heroes: loading, unlocking, buying and renewing. The factory places
 * the refresh button and starts a chain of requests that ends in draw. After that a tap on a lock
 * leads to pubClick, the confirm button to buyClick and the refresh button to refurbishHero. They
 * work on the shared UserData::buyHeroData, and MainData::isTimeDelayed is raised during an unlock
 * or purchase so that a second one cannot start.
 */
#include "ui/screens/homescreen/heroes/BuyHeroScroll.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "Game.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "connection/DataBridge.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/drawItem/BuyHeroListItem.h"
#include "ui/task/TaskCheck.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// Drops the text field itself, while relogin keeps the field and only empties it.
void fresh() {
    BuyHeroScroll::keepPrevY = 0;
    BuyHeroScroll::keepCurrentPanel = 0;
    BuyHeroScroll::timeText.reset();
}

void relogin() {
    BuyHeroScroll::keepPrevY = 0;
    BuyHeroScroll::keepCurrentPanel = 0;
    BuyHeroScroll::refurbishTimeString("");
}

// The initialisers do the registering; the two values are not read here.
const bool kBuyHeroScrollFresh = ResetRegistry::atFresh("BuyHeroScroll", &fresh);
const bool kRelogin = ResetRegistry::atRelogin("BuyHeroScroll", &relogin);

// Clears the busy flag. It needs no list, so it can be handed to dialogs as a plain callback.
void release() { MainData::isTimeDelayed = false; }

engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

// Without a running app the step is run at once, so a caller must be ready for it to finish before
// afterMs returns.
void afterMs(int ms, std::function<void()> step) {
    if (auto* app = runtime()) app->setTimeout(ms, std::move(step));
    else step();
}

// Accepts a text only if the whole of it is a number that fits an int: "12" gives 12, while "12a"
// and an empty text give nothing.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

std::shared_ptr<Hero> listed(int id) {
    if (!UserData::buyHeroData) return nullptr;
    for (const auto& h : *UserData::buyHeroData)
        if (h && h->id == id) return h;
    return nullptr;
}

}  // namespace

// The field is shared by the class and does nothing until a list has placed one.
void BuyHeroScroll::refurbishTimeString(const std::string& text) {
    if (timeText) timeText->setText(text);
}

int BuyHeroScroll::unlockPrice() { return SystemData::systemDataModel ? SystemData::systemDataModel->unlock_hero : 0; }

int BuyHeroScroll::renewalPrice() {
    return SystemData::systemDataModel ? SystemData::systemDataModel->refresh_hero_pubs : 0;
}

void BuyHeroScroll::sortHeroes() {
    if (!UserData::buyHeroData) return;
    auto& heroes = *UserData::buyHeroData;
    const auto& codes = UserData::pubUnlockData;
    // A hero is open if its code was unlocked or its mission lies below the highest one: with
    // maxMissionID 10, mission 9 opens it and 10 does not. The status is only ever raised to 1
    // here, never taken back.
    for (const auto& h : heroes) {
        if (!h) continue;
        if (codes && std::find(codes->begin(), codes->end(), h->code) != codes->end()) h->unLockStatus = 1;
        if (h->unlock_mission < UserData::maxMissionID) h->unLockStatus = 1;
    }
    // Stable, so heroes that compare equal keep their order when the list is sorted again after an
    // unlock.
    std::stable_sort(heroes.begin(), heroes.end(), [](const std::shared_ptr<Hero>& a, const std::shared_ptr<Hero>& b) {
        return a && b && Misc::comparePubHero(*a, *b) < 0;
    });
}

BuyHeroScroll::BuyHeroScroll() {
    cueStr = std::string(R::BUYHERO_CUE);
    setListItemClass<BuyHeroListItem>();
    settings.capMessage = StringUtil::replaceFirst(Misc::lang("oncebuy"), "{count}", std::to_string(R::BUY_COUND));
    // Gives the cost behind the bar's total; a record that holds no hero adds 0.
    settings.valueOf = [](const ListRecord& record) -> double {
        const auto* h = record.as<std::shared_ptr<Hero>>();
        return h && *h ? (*h)->cost : 0;
    };
    settings.barOpens = BarOpens::FirstTap;
    settings.bar.confirm = std::string(R::UI_BUTTION_BUYENTER);
    settings.bar.totalIcon = std::string(R::ICON_MONEY);
    settings.bar.page = PageLayout::gamePageLayout(R::PAGE_BUYHERO);
    settings.onConfirm = [this] { buyClick(); };
    settings.onHeadTap = [](const std::string& id) { ShowHeroInfo::showFromList(id); };
}

std::shared_ptr<BuyHeroScroll> BuyHeroScroll::create(const std::string& listName,
                                                     const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<BuyHeroScroll>();
    list->listName_ = listName;
    list->window_ = window;
    MainData::isTimeDelayed = false;
    // Has to come before the handler below, which is hung on refreshButton.
    list->placeRefresh(window, R::PAGE_BUYHERO, timeText);
    // The button's handler holds the list weakly, as the list holds the button and a strong link
    // would keep both alive.
    std::weak_ptr<GameObject> self = list;
    list->refreshButton->clickHandler = [self] {
        if (auto l = std::static_pointer_cast<BuyHeroScroll>(self.lock())) l->refurbishHero();
    };
    list->build();
    return list;
}

void BuyHeroScroll::build() {
    // Needs an owning shared_ptr, which is why create calls build after make_shared instead of
    // leaving it to the constructor.
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto alive = [self]() -> std::shared_ptr<BuyHeroScroll> {
        auto l = std::static_pointer_cast<BuyHeroScroll>(self.lock());
        return l && !l->isReleased() ? l : nullptr;
    };
    // The requests are nested because sortHeroes needs both the unlocked codes and the heroes. The
    // list is checked again after these replies, since the window may close while one is under
    // way.
    HeroData::initUnlockHero([alive] {
        if (!alive()) return;
        HeroData::getBuyHeroData([alive] {
            if (!alive()) return;
            sortHeroes();
            TaskData::getTaskDatas([alive] {
                const auto drawLater = [alive] {
                    afterMs(R::ADDPANELTIME, [alive] {
                        if (auto l = alive()) l->draw();
                    });
                };
                if (!alive()) return;
                // Shop info is fetched only if it is not there yet; both ways end in the same
                // delayed draw.
                if (UserData::shopBuyInfo) drawLater();
                else ShopData::getShopInfo(drawLater);
            });
        });
    });
}

void BuyHeroScroll::draw() {
    if (isBuilt) return;
    // The two addresses belong to static values, so the scroll position can outlast this list.
    show(UserData::buyHeroData, &keepPrevY, &keepCurrentPanel);
}

void BuyHeroScroll::mouseUpClick() {
    if (MainData::isPause || !isTap()) return;
    const auto target = touchedObject();
    // A tap on a lock is used up here and never reaches the base class, so it cannot tick the row.
    // The lock's parent carries the hero id as its name.
    if (target && target->name() == R::ITEM_LOCK) {
        if (MainData::isTimeDelayed) return;
        auto* row = target->parent();
        if (const auto id = row ? number(row->name()) : std::nullopt) pubClick(*id);
        return;
    }
    MultiSelectScroll::mouseUpClick();
}

void BuyHeroScroll::pubClick(int id) {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    unlockId = id;
    const int price = unlockPrice();
    if (UserData::userInfo.gold() < price) {
        // The flag was raised above, so it must be cleared before this early return or later taps
        // would be ignored.
        release();
        Misc::showConfirmationDialog(Misc::lang(R::NOT_ENOUGH_GOLD));
        return;
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    Misc::showSelectWindows(StringUtil::replaceFirst(Misc::lang("unlock_hero"), "{gold}", std::to_string(price)), [self, price] {
        auto list = std::static_pointer_cast<BuyHeroScroll>(self.lock());
        // Looked up again by id at the moment of confirming, since the heroes may have changed
        // while the dialog was open.
        const auto hero = list ? listed(list->unlockId) : nullptr;
        if (!hero) {
            release();
            return;
        }
        list->unLockHeroCode = hero->code;
        const std::string code = hero->code;
        // Price and code are captured by value, so the reply can book the unlock even if the list
        // has gone, at the price the dialog showed.
        DataBridge::unlockHero({{"hero_code", code}}, [self, price, code](const URLRequestOperation&) {
            UserInfo& info = UserData::userInfo;
            // Subtracts in 64 bits and stops at INT_MIN, so the cast back to int cannot overflow.
            info.setGold(static_cast<int>(std::max<std::int64_t>(std::int64_t{info.gold()} - price, INT_MIN)));
            if (!UserData::pubUnlockData) UserData::pubUnlockData.emplace();
            UserData::pubUnlockData->push_back(code);
            // The code just added marks its hero as unlocked here, so this must follow the
            // push_back and precede the redraw.
            sortHeroes();
            auto l = std::static_pointer_cast<BuyHeroScroll>(self.lock());
            // Passing the current offset keeps the player's place in the list.
            if (l && !l->isReleased() && l->dataArr) l->redraw(UserData::buyHeroData, l->offset());
            release();
        });
    }, &release);
}

void BuyHeroScroll::buyClick() {
    if (MainData::isTimeDelayed || recordSelects.empty()) return;
    MainData::isTimeDelayed = true;
    std::weak_ptr<GameObject> self = weak_from_this();
    const std::string hint = StringUtil::replaceFirst(Misc::lang(R::HERO_IS_MAX), "{count}", std::to_string(selectNum()));
    HeroData::heroMax(selectNum(), [self] {
        auto list = std::static_pointer_cast<BuyHeroScroll>(self.lock());
        if (!list || list->isReleased()) {
            release();
            return;
        }
        // Capped before the cast, because a double beyond int range has no defined result: two
        // heroes at 1,500,000,000 sum to 3,000,000,000 and are held at 2,147,483,647.
        const int total = static_cast<int>(std::min<double>(list->total(), INT_MAX));
        const std::string message = StringUtil::replaceFirst(Misc::lang("pubbuy"), "{gold}", std::to_string(total)) + "\n" +
                                    Misc::lang("isbuy");
        Misc::showSelectWindows(message, [self, total] {
            auto l = std::static_pointer_cast<BuyHeroScroll>(self.lock());
            if (!l || l->isReleased()) {
                release();
                return;
            }
            // Money is compared only once the player confirms, so it is the balance of that
            // moment; an amount equal to the total is enough.
            if (UserData::userInfo.money() < total) {
                Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), [] {
                    release();
                    MainData::setWStatus(R::STATE_RECHARGE);
                }, &release);
                return;
            }
            // Copied before the request, because bought clears the ticks and the list itself may
            // be gone when the reply comes.
            const std::vector<int> ids = l->recordSelects;
            HeroData::buyHero(l->pickedCodes(UserData::buyHeroData), [self, ids, total] {
                UserInfo& info = UserData::userInfo;
                info.setMoney(static_cast<int>(std::max<std::int64_t>(std::int64_t{info.money()} - total, INT_MIN)));
                // The shared data is charged and trimmed first, with or without a list; bought
                // then only has to show the result.
                removeHeroes(UserData::buyHeroData, ids);
                if (auto list = std::static_pointer_cast<BuyHeroScroll>(self.lock()); list && !list->isReleased())
                    list->bought(ids, total);
                afterMs(500, [] { TaskCheck::newbieBuyHero(); });
                release();
            });
        }, &release);
    }, hint);
}

void BuyHeroScroll::bought(const std::vector<int>&, int) {
    Misc::showHint(Misc::lang("buy_success"), topContainer);
    // The ticks must go before the redraw, as they still name heroes that have left the data.
    clearSelection();
    redraw(UserData::buyHeroData, 0);
}

void BuyHeroScroll::refurbishHero() {
    renewal(renewalPrice(), [](std::function<void()> done) { HeroData::refreshHeroPubs(std::move(done)); }, [this] {
        sortHeroes();
        clearSelection();
        // Without rows from an earlier show there is nothing to redraw, so the list is opened for
        // the first time; otherwise it returns to the top with the new heroes.
        if (!dataArr) show(UserData::buyHeroData, &keepPrevY, &keepCurrentPanel);
        else redraw(UserData::buyHeroData, 0);
    });
}
