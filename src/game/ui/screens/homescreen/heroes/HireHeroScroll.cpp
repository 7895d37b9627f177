/*
 * Fetches the heroes for rent, shows them for multiple choice and carries a rental or a renewal
 * through to the redrawn list. Renting is a chain of callbacks: buyClick takes the latch, then
 * come the roster check, the gold check, the question and the request. Each callback looks the
 * list up again through a weak pointer, and the early exits release the latch. Gold and the hero
 * array are shared user data, so they are updated even when the list has gone; only the drawing
 * depends on it.
 */
#include "ui/screens/homescreen/heroes/HireHeroScroll.h"

#include <algorithm>
#include <climits>

#include "Game.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/drawItem/HireHeroListItem.h"
#include "ui/task/TaskCheck.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// Drops the time label as well as the kept position, while relogin keeps the label and only blanks
// its text.
void fresh() {
    HireHeroScroll::keepPrevY = 0;
    HireHeroScroll::keepCurrentPanel = 0;
    HireHeroScroll::timeText.reset();
}

void relogin() {
    HireHeroScroll::keepPrevY = 0;
    HireHeroScroll::keepCurrentPanel = 0;
    HireHeroScroll::refurbishTimeString("");
}

// Initialising these two constants is what registers the functions; their values are not read
// here.
const bool kHireHeroScrollFresh = ResetRegistry::atFresh("HireHeroScroll", &fresh);
const bool kRelogin = ResetRegistry::atRelogin("HireHeroScroll", &relogin);

void release() { MainData::isTimeDelayed = false; }

// Runs the step at once when there is no application to time it.
void afterMs(int ms, std::function<void()> step) {
    if (auto* app = Game::game ? Game::game->app : nullptr) app->setTimeout(ms, std::move(step));
    else step();
}

}  // namespace

void HireHeroScroll::refurbishTimeString(const std::string& text) {
    if (timeText) timeText->setText(text);
}

int HireHeroScroll::renewalPrice() {
    // The price is 0 until the system data is there.
    return SystemData::systemDataModel ? SystemData::systemDataModel->refresh_hero_pubs_rent : 0;
}

HireHeroScroll::HireHeroScroll() {
    cueStr = std::string(R::HIREHERO_CUE);
    setListItemClass<HireHeroListItem>();
    settings.capMessage = StringUtil::replaceFirst(Misc::lang("hire_max"), "{num}", std::to_string(R::BUY_COUND));
    settings.valueOf = [](const ListRecord& record) -> double {
        const auto* h = record.as<std::shared_ptr<Hero>>();
        // A record without a hero counts as 0 in the total.
        return h && *h ? (*h)->cost : 0;
    };
    settings.barOpens = BarOpens::FirstTap;
    settings.bar.confirm = std::string(R::UI_BG_HIREHERO_HIREBTN);
    settings.bar.totalIcon = std::string(R::UI_ICON_GOLD);
    settings.bar.page = PageLayout::gamePageLayout(R::PAGE_HIREHERO);
    settings.onConfirm = [this] { buyClick(); };
    settings.onHeadTap = [](const std::string& id) { ShowHeroInfo::showFromList(id); };
}

std::shared_ptr<HireHeroScroll> HireHeroScroll::create(const std::string& listName,
                                                       const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<HireHeroScroll>();
    list->listName_ = listName;
    list->window_ = window;
    MainData::isTimeDelayed = false;
    // Must come before the click handler is set, which needs refreshButton to exist.
    list->placeRefresh(window, R::PAGE_HIREHERO, timeText);
    std::weak_ptr<GameObject> self = list;
    list->refreshButton->clickHandler = [self] {
        if (auto l = std::static_pointer_cast<HireHeroScroll>(self.lock())) l->refurbishHero();
    };
    list->build();
    return list;
}

void HireHeroScroll::build() {
    std::weak_ptr<GameObject> self = weak_from_this();
    HeroData::getHireHeroData([self] {
        auto l = std::static_pointer_cast<HireHeroScroll>(self.lock());
        // A late answer is ignored when the list is gone, released or already built. The two
        // statics passed along hold the position to reopen at.
        if (l && !l->isReleased() && !l->isBuilt) l->show(UserData::hireHeroData, &keepPrevY, &keepCurrentPanel);
    });
}

void HireHeroScroll::mouseUpClick() {
    // While the game is paused, taps do not reach the selection logic of the base class.
    if (MainData::isPause) return;
    MultiSelectScroll::mouseUpClick();
}

void HireHeroScroll::buyClick() {
    // Nothing happens with an empty selection or while another request holds the latch.
    if (MainData::isTimeDelayed || recordSelects.empty()) return;
    MainData::isTimeDelayed = true;
    std::weak_ptr<GameObject> self = weak_from_this();
    const std::string hint = StringUtil::replaceFirst(Misc::lang("hire_hero_is_max"), "{count}", std::to_string(selectNum()));
    HeroData::heroMax(selectNum(), [self] {
        auto list = std::static_pointer_cast<HireHeroScroll>(self.lock());
        if (!list || list->isReleased()) {
            release();
            return;
        }
        // The sum is a double, and one too large for an int cannot be converted validly, so it is
        // capped at INT_MAX first.
        const int total = static_cast<int>(std::min<double>(list->total(), INT_MAX));
        // Checked before the question is asked; gold equal to the total is enough.
        if (UserData::userInfo.gold() < total) {
            release();
            Misc::showConfirmationDialog(Misc::lang(R::NOT_ENOUGH_GOLD));
            return;
        }
        const std::string message = StringUtil::replaceFirst(Misc::lang("all_pay_gold"), "{gold}", std::to_string(total)) +
                                    "\n" + Misc::lang("ishire");
        // The total is captured here, so the amount taken off later is the one the player agreed
        // to. Cancelling runs release.
        Misc::showSelectWindows(message, [self, total] {
            auto l = std::static_pointer_cast<HireHeroScroll>(self.lock());
            if (!l || l->isReleased()) {
                release();
                return;
            }
            // Copied before the request, because the answer must know which heroes to remove even
            // if the list no longer exists.
            const std::vector<int> ids = l->recordSelects;
            HeroData::hireHero(engine::Json{{"hero_code", l->pickedCodes(UserData::hireHeroData)}}, [self, ids, total] {
                UserInfo& info = UserData::userInfo;
                // Subtracted in 64 bits and held at INT_MIN or above, so the result always fits an
                // int. 500 gold less a total of 300 leaves 200.
                info.setGold(static_cast<int>(std::max<std::int64_t>(std::int64_t{info.gold()} - total, INT_MIN)));
                removeHeroes(UserData::hireHeroData, ids);
                if (auto list = std::static_pointer_cast<HireHeroScroll>(self.lock()); list && !list->isReleased()) {
                    Misc::showHint(Misc::lang("hire_success"), list->topContainer);
                    // The chosen ids no longer exist in the array, so the selection is emptied
                    // before the rows are drawn again from the top.
                    list->clearSelection();
                    list->redraw(UserData::hireHeroData, 0);
                }
                // Scheduled whether or not the list is still there, half a second after the
                // answer.
                afterMs(500, [] { TaskCheck::newbieRentHero(); });
                release();
            });
        }, &release);
    }, hint);
}

void HireHeroScroll::refurbishHero() {
    // Hands over the price, the request and what to do after it. The old choice refers to the
    // replaced heroes, so it is cleared first. If no rows were ever set, show() does the first
    // build; otherwise the redraw keeps the current offset.
    renewal(renewalPrice(), [](std::function<void()> done) { HeroData::refreshHeroPubsRent(std::move(done)); }, [this] {
        clearSelection();
        if (!dataArr) show(UserData::hireHeroData, &keepPrevY, &keepCurrentPanel);
        else redraw(UserData::hireHeroData, offset());
    });
}
