/*
 * Builds the hero picker's list and turns taps on it into picks. create filters and sorts the
 * roster through listFor, fills the rows and hangs the list on the window; a tap then goes through
 * mouseUpClick to pick or showHeroInfo. Two inputs steer it separately: MainData::wLastStatus
 * chooses the order and the evolution hint, while whichWindow chooses the level-up test in pick.
 * The result travels through UserData::selectUpgradeHeroId, which is written before goBack_ runs.
 */
#include "ui/screens/homescreen/heroes/SelectUpgradeHeroScroll.h"

#include <algorithm>
#include <charconv>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/heroes/UpGradeRules.h"
#include "ui/screens/homescreen/drawItem/SelectHeroListItem.h"

namespace {

// Accepts the text only when the whole of it is a number: "12" gives 12, while "", "12a" and a
// value too big for an int give nothing. from_chars stops at the first foreign character, hence
// the check that it reached the end.
std::optional<int> idOf(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// Searches the whole roster, rented heroes included, and skips null entries.
std::shared_ptr<Hero> rosterHero(int id) {
    if (!UserData::heroDatas) return nullptr;
    for (const auto& hero : *UserData::heroDatas)
        if (hero && hero->id == id) return hero;
    return nullptr;
}

}  // namespace

SelectUpgradeHeroScroll::SelectUpgradeHeroScroll() {
    itemHeight = 124;
    maskHeight = 530;
    isShowVolume = false;
    cueStr = "not__hero";
    setListItemClass<SelectHeroListItem>();
}

std::vector<std::shared_ptr<Hero>> SelectUpgradeHeroScroll::listFor(int lastState) {
    std::vector<std::shared_ptr<Hero>> heroes;
    if (!UserData::heroDatas) return heroes;
    // A use_count of -1 marks an owned hero; any other value leaves the hero out of the list.
    for (const auto& hero : *UserData::heroDatas)
        if (hero && hero->use_count == -1) heroes.push_back(hero);
    if (lastState == R::WINDOW_STATUS_HEROEVOLUTION) {
        // Both sorts are stable, so heroes that compare equal keep their roster order and the rows
        // do not shuffle between openings.
        std::stable_sort(heroes.begin(), heroes.end(),
                         [](const auto& a, const auto& b) { return Misc::compareHeroEvolution(*a, *b) < 0; });
    } else {
        std::stable_sort(heroes.begin(), heroes.end(),
                         [](const auto& a, const auto& b) { return Misc::compareHero(*a, *b) < 0; });
    }
    return heroes;
}

std::shared_ptr<SelectUpgradeHeroScroll> SelectUpgradeHeroScroll::create(const std::string& listName,
                                                                         std::shared_ptr<engine::Sprite> windowContainer,
                                                                         GameObject::Children& windowChildren,
                                                                         int whichWindow, std::function<void()> goBack) {
    auto list = std::make_shared<SelectUpgradeHeroScroll>();
    // Set before any row exists, because the first tap already reads whichWindow and goBack_ in
    // pick.
    list->whichWindow = whichWindow;
    list->goBack_ = std::move(goBack);
    list->setTopContainer(windowContainer);
    // No hero at all: the empty-list text says it all, so no evolution hint joins it.
    if (!UserData::heroDatas || UserData::heroDatas->empty()) {
        list->name = listName;
        list->addScrollSprite();
        list->addExplain();
        windowChildren.put(listName, std::static_pointer_cast<GameObject>(list));
        return list;
    }
    list->upgradeHeroArr = listFor(MainData::wLastStatus);
    if (MainData::wLastStatus == R::WINDOW_STATUS_HEROEVOLUTION) {
        // any_of is false for an empty list, so a roster of rented heroes alone gets the hint too.
        // One owned hero exactly at its level cap is enough to keep the hint away.
        const bool anyAtCap = std::any_of(list->upgradeHeroArr.begin(), list->upgradeHeroArr.end(),
                                          [](const auto& h) { return h->level == UpGradeRules::levelMax(*h); });
        if (!anyAtCap) Misc::showHint(Misc::lang("hero_evolution_enough"));
    }
    if (list->upgradeHeroArr.empty()) {
        // Only rented heroes: no rows and no word either.
        list->name = listName;
        windowChildren.put(listName, std::static_pointer_cast<GameObject>(list));
        return list;
    }
    // The kept position is shared by all pickers, so it is cleared here before the layer starts to
    // use it and again when the list leaves.
    keepPrevY = 0;
    keepCurrentPanel = 0;
    list->setDataArr(ListRecord::of(list->upgradeHeroArr, [](const auto& h) { return std::to_string(h->id); }));
    list->setY(0);
    list->setCurrentPanel(0);
    list->init();
    // The leave callback also lifts the pause: showHeroInfo may have set it through the card, and
    // a pause left standing would make the next list ignore its taps.
    list->listenOnLayer(&keepPrevY, &keepCurrentPanel, [] {
        keepPrevY = 0;
        keepCurrentPanel = 0;
        MainData::isPause = false;
    });
    if (windowContainer) windowContainer->addChild(list->maskLayer);
    windowChildren.put(listName, std::static_pointer_cast<GameObject>(list));
    list->drawScrollPannel(listName);
    return list;
}

void SelectUpgradeHeroScroll::mouseUpClick() {
    // While a hero card is open isPause is set, so a tap meant for the card does not also pick the
    // row below it.
    if (MainData::isPause || !isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    if (touched.kind == BaseListItem::TouchedName::Kind::Head) {
        showHeroInfo(touched.id);
    } else if (touched.kind == BaseListItem::TouchedName::Kind::Background) {
        if (const auto id = idOf(touched.id)) pick(*id);
    }
}

void SelectUpgradeHeroScroll::showHeroInfo(const std::string& id) {
    const auto number = idOf(id);
    if (!number) return;
    UserData::currentSelect_HeroId = *number;
    ShowHeroInfo::showFromList(id);
}

// isEnter latches the pick. It stays set once goBack_ is called, so a second tap during the leave
// animation does nothing; only the refusal below clears it, since the player then stays and may
// choose another hero.
void SelectUpgradeHeroScroll::pick(int id) {
    if (isEnter) return;
    isEnter = true;
    UserData::currentSelect_HeroId = id;
    if (whichWindow == SelectUpgradeHero::kForUpGrade) {
        // The roster is searched again only when the tapped id differs from the last one or no
        // hero is cached. Tapping hero 7 twice, refused both times, finds it once: the second time
        // the ids match and cachedHero still holds it.
        if (!cachedHero || UserData::currentSelect_HeroId != UserData::selectUpgradeHeroId) {
            UserData::selectUpgradeHeroId = UserData::currentSelect_HeroId;
            cachedHero = rosterHero(UserData::currentSelect_HeroId);
        }
        if (cachedHero && cachedHero->isEvolution == 1) {
            Misc::showHint(Misc::lang("hero_need_evolution"));
            isEnter = false;
            return;
        }
    }
    // The evolution and equipment pickers skip the test above, so this is where their choice is
    // stored.
    UserData::selectUpgradeHeroId = UserData::currentSelect_HeroId;
    if (goBack_) goBack_();
}
