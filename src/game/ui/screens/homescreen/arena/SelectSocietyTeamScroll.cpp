/*
 * Builds the hero list of the PvP team picker and writes the choice back to the shared team.
 * Opening runs in one pass: the quality is derived from `ChallengeType`, the roster is filtered
 * and sorted, and the multi-select list opens with the current members chosen. `team` and
 * `ChallengeType` are statics, so a caller sets them before `create`. Confirming turns the chosen
 * ids back into roster heroes, and cancelling reloads the choice from `team`.
 */
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"

#include <algorithm>

#include "data/MainData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"

namespace {

using Heroes = std::vector<std::shared_ptr<Hero>>;

// Returns a reference, so the empty fallback has to be static: it must outlive the call when no
// heroes are loaded.
const Heroes& roster() {
    static const Heroes none;
    return UserData::heroDatas ? *UserData::heroDatas : none;
}

bool fromSocietyWindow(int caller) {
    return caller == R::STATE_SOCIETYFORMATION || caller == R::STATE_SOCIETYFIGHT;
}

std::shared_ptr<Hero> rosterHero(int id) {
    for (const auto& hero : roster())
        if (hero && hero->id == id) return hero;
    return nullptr;
}

}  // namespace

SelectSocietyTeamScroll::SelectSocietyTeamScroll() {
    isShowVolume = false;
}

std::vector<int> SelectSocietyTeamScroll::teamIds() {
    std::vector<int> ids;
    if (!team) return ids;
    for (const auto& hero : team->getTeams())
        if (hero) ids.push_back(hero->id);
    return ids;
}

std::vector<std::shared_ptr<Hero>> SelectSocietyTeamScroll::setHeroData(int caller) {
    const int quality = Misc::mutualExchangeLevelType(ChallengeType);
    const bool anyQuality = fromSocietyWindow(caller);
    Heroes heroes;
    for (const auto& hero : roster()) {
        // This test comes before the membership test, so a hero with any other use_count gets no
        // row even when it is in the team.
        if (!hero || hero->use_count != -1) continue;
        if (anyQuality || hero->level_type == quality || (team && team->checkHero(hero->u_id))) heroes.push_back(hero);
    }
    // The stable sort keeps heroes that compare equal in roster order, so equal rows do not swap
    // places between openings.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const auto& a, const auto& b) { return Misc::compareHero(*a, *b) < 0; });
    return heroes;
}

std::shared_ptr<SelectSocietyTeamScroll> SelectSocietyTeamScroll::create(
    const std::string& itemName, std::shared_ptr<engine::Sprite> windowContainer, GameObject::Children& windowChildren,
    std::shared_ptr<const PageLayout::Page> page, std::function<void()> goBack) {
    auto list = std::make_shared<SelectSocietyTeamScroll>();
    // Nothing here is sent: a latch left by the caller must not freeze the rows.
    MainData::isTimeDelayed = false;
    list->goBack = std::move(goBack);
    list->levelType = Misc::mutualExchangeLevelType(ChallengeType);
    list->configure(std::move(page));
    const auto heroes = setHeroData(MainData::wLastStatus);
    if (heroes.empty()) {
        // Two different cues: one for a player without any heroes, one for a roster in which
        // nothing passed the filter.
        list->cueStr = roster().empty() ? std::string("not__hero") : std::string(Misc::getLevelTypeHint(list->levelType));
    }
    list->MultiSelectScroll::open(itemName,
                                  ListRecord::of(heroes, [](const std::shared_ptr<Hero>& h) { return std::to_string(h->id); }),
                                  std::move(windowContainer), windowChildren, teamIds());
    return list;
}

void SelectSocietyTeamScroll::configure(std::shared_ptr<const PageLayout::Page> page) {
    configureTeam(std::move(page), std::string(R::UI_BG_SELECTEQUIP_ENTER), std::string(R::UI_ICON_SELECT_NUM),
                  call(&SelectSocietyTeamScroll::selectEnter), call(&SelectSocietyTeamScroll::cancelSelect));
    settings.bar.totalLabel.clear();
}

void SelectSocietyTeamScroll::selectEnter() {
    // An existing team is emptied and refilled in place, so whoever shares the pointer sees the
    // new members without being told.
    if (!team) team = std::make_shared<UserTeam>();
    team->clearTeam();
    // Choosing order becomes slot order: ids chosen as 12, 5, 9 go to slots 0, 1 and 2.
    for (size_t k = 0; k < recordSelects.size() && k < static_cast<size_t>(kTeamCap); ++k)
        team->addMember(rosterHero(recordSelects[k]), static_cast<int>(k));
    if (goBack) goBack();
}

void SelectSocietyTeamScroll::cancelSelect() {
    if (!barOpen()) return;
    closeBar();
    restoreSelection(teamIds());
}
