/*
 * Fills and runs a multi-select list of the player's heroes, in which ticked heroes are broken up
 * for experience. Control starts in create, which sets the list up and starts it once the
 * equipment table and the warehouse are loaded. From then on the confirm button leads through
 * askAsunder and asunderHero to the server, and the answer ends in explodeCall, which rebuilds the
 * rows. The roster in UserData is the source of the rows, and MainData::isTimeDelayed is the latch
 * that keeps a second request from being sent. Callbacks hold the list weakly, so a pending load
 * or request doesn't keep it alive.
 */
#include "ui/screens/homescreen/heroes/HeroHomeScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "connection/DataBridge.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/drawItem/HeroListItem.h"

namespace {

using Heroes = std::vector<std::shared_ptr<Hero>>;

// Each row is keyed by the hero's id as text and carries the hero pointer, which valueOf in
// configure reads back.
std::vector<ListRecord> recordsOf(const Heroes& heroes) {
    return ListRecord::of(heroes, [](const std::shared_ptr<Hero>& h) { return std::to_string(h->id); });
}

// Without server settings the factor is 0, so the preview shows 0.
double heroExpExplode() {
    const auto& settings = SystemData::systemDataModel;
    return settings ? settings->hero_exp_explode : 0;
}

// The range is limited before the cast because converting an out-of-range double to int is
// undefined. NaN and infinity give 0; 62.5 gives 62 and -62.5 gives -62.
int clampedInt(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

HeroHomeScroll::HeroHomeScroll() {
    pageSize = 15;
    itemHeight = 124;
    itemSpace = 12;
    maskHeight = 526;
    cueStr = std::string(R::SALLHERO_CUE);
    setListItemClass<HeroListItem>();
}

void HeroHomeScroll::resetting() {
    keepCurrentPanel_sell = 0;
    keepCurrentPanel = 0;
    keepPrevY = 0;
    keepPrevY_sell = 0;
}

int HeroHomeScroll::preview(double sum) {
    return clampedInt(sum * heroExpExplode());
}

std::vector<std::shared_ptr<Hero>> HeroHomeScroll::setHeroData() {
    Heroes heroes;
    if (UserData::heroDatas)
        for (const auto& hero : *UserData::heroDatas)
            if (hero && hero->use_count != 0) heroes.push_back(hero);
    // The sort is stable, so heroes that compare equal keep their roster order.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const auto& a, const auto& b) { return Misc::compareHero(*a, *b) < 0; });
    return heroes;
}

std::shared_ptr<HeroHomeScroll> HeroHomeScroll::create(const std::string& itemName,
                                                       std::shared_ptr<engine::Sprite> windowContainer,
                                                       GameObject::Children& windowChildren,
                                                       std::shared_ptr<const PageLayout::Page> page) {
    auto list = std::make_shared<HeroHomeScroll>();
    // The latch is shared static state; a value left set would make asunderHero return at once.
    MainData::isTimeDelayed = false;
    list->itemName_ = itemName;
    list->windowContainer_ = std::move(windowContainer);
    // Kept as a raw pointer, so the window's child list must outlive its use in start.
    list->windowChildren_ = &windowChildren;
    // Must come after make_shared: weak_from_this gives an empty pointer until a shared_ptr owns
    // the object.
    list->configure(std::move(page));

    std::weak_ptr<GameObject> weak = list;
    auto startLater = [weak] {
        auto self = std::static_pointer_cast<HeroHomeScroll>(weak.lock());
        // A window that has left meanwhile gets no rows.
        if (self && self->windowContainer_ && self->windowContainer_->stage()) self->start();
    };
    EquipData::initEquipBaseData([startLater] {
        if (PrisonerData::isLoaderUserWarehouse)
            startLater();
        else
            PrisonerData::userWarehouseData(startLater);
    });
    return list;
}

void HeroHomeScroll::configure(std::shared_ptr<const PageLayout::Page> page) {
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto& s = settings;
    s.valueOf = [](const ListRecord& record) {
        const auto* h = record.as<std::shared_ptr<Hero>>();
        return h && *h ? static_cast<double>((*h)->exp) : 0.0;
    };
    s.bar.page = std::move(page);
    s.bar.confirm = std::string(R::UI_ASUNDER);
    s.bar.cancel = std::string(R::UI_BTN_CANCEL);
    s.bar.totalLabel = "tx_zongji";
    s.bar.countLabel = "tx_selected";
    s.bar.totalIcon = std::string(R::UI_EXPERIENCE);
    s.bar.totalIconScale = 0.5f;
    s.bar.totalText = [](double sum) { return std::to_string(preview(sum)); };
    s.onConfirm = [weak] {
        if (auto list = std::static_pointer_cast<HeroHomeScroll>(weak.lock())) list->askAsunder();
    };
    s.onHeadTap = [](const std::string& id) { ShowHeroInfo::showFromList(id); };
}

void HeroHomeScroll::start() {
    // A repeated call changes nothing, so the rows are opened once per list.
    if (started || !windowChildren_) return;
    started = true;
    max = UserData::userInfo.hero_max;
    // The page static goes in by address, so the base class works on the value that outlives this
    // list.
    MultiSelectScroll::open(itemName_, recordsOf(setHeroData()), windowContainer_, *windowChildren_, {}, nullptr,
                            &keepCurrentPanel_sell);
}

void HeroHomeScroll::askAsunder() {
    if (recordSelects.empty()) return;
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(Misc::lang("is_asunder_hero"), [weak] {
        if (auto list = std::static_pointer_cast<HeroHomeScroll>(weak.lock())) list->asunderHero();
    });
}

void HeroHomeScroll::asunderHero() {
    if (MainData::isTimeDelayed) return;
    Heroes ticked;
    std::string ids;
    // Ids that no longer name a hero are skipped; 12 and 15 give "12,15". The callback uses this
    // snapshot, not the selection at answer time.
    for (int id : recordSelects) {
        auto hero = Misc::getHeroCamp(id);
        if (!hero) continue;
        if (!ids.empty()) ids += ",";
        ids += std::to_string(id);
        ticked.push_back(std::move(hero));
    }
    if (ticked.empty()) return;
    MainData::isTimeDelayed = true;
    resetting();

    // The pool and the roster take the answer even when the list has gone meanwhile.
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::explode(engine::Json{{"hero", ids}}, [weak, ticked](const URLRequestOperation& op) {
        if (auto& pool = UserData::userWarehouseDatas) {
            // Added in 64 bits, then limited: 2147483000 plus 1000 would overflow an int and is
            // stored as 2147483647.
            const long long exp = static_cast<long long>(pool->exp) + engine::jint(op.data(), "exp");
            pool->exp = static_cast<int>(std::clamp<long long>(exp, 0, std::numeric_limits<int>::max()));
        }
        for (const auto& hero : ticked) HeroData::deleteHeroClub(*hero);
        if (auto list = std::static_pointer_cast<HeroHomeScroll>(weak.lock())) list->explodeCall();
        MainData::isTimeDelayed = false;
    });
}

// Runs after the deletions, so the rows come from the reduced roster, and the old ticks are
// dropped before the texts and the container are refreshed.
void HeroHomeScroll::explodeCall() {
    setDataArr(recordsOf(setHeroData()));
    recordSelects.clear();
    clearSelection();
    setLengthAndMaxText();
    refreshContainer(0);
}
