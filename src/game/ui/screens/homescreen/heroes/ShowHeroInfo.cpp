/*
 * Opens the hero card, builds its pages and routes touches to them. Both openers refuse a second
 * card by looking for kName on the current screen, then add a new card to it. Each page goes
 * through buildPage, which disposes the previous page of that kind and keeps the new one in a
 * member, so that onMouseDown can reach it by the name touched. A page never built is null, and
 * touches meant for it do nothing.
 */
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"

#include <algorithm>
#include <cctype>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/heroes/RaceGrams.h"
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"
#include "ui/screens/homescreen/heroes/RoleInfoSkill.h"

namespace {

// Touch names are matched against these in onMouseDown; the first three are prefixes followed by
// an index, the last must match in full.
constexpr std::string_view kSkillPrefix = "skill";
constexpr std::string_view kEquipPrefix = "equip";
constexpr std::string_view kQualityPrefix = "heroImg";
constexpr std::string_view kRaceName = "race";
// More digits than any index holds: not an index.
constexpr size_t kMaxDigits = 6;

std::shared_ptr<GameScreen> currentScreen() { return Game::game ? Game::game->currentScreen : nullptr; }

}  // namespace

// The name has to be set here because both openers search the screen for it to tell whether a card
// is already open.
ShowHeroInfo::ShowHeroInfo(std::shared_ptr<Character> hero, int pages) : character(std::move(hero)) {
    // Two pages (tavern, handbook) or three; no other count has a page order.
    panelNum = std::clamp(pages, 2, 3);
    name = std::string(kName);
    initBase();
}

ShowHeroInfo::~ShowHeroInfo() = default;

ShowHeroInfo::PageKind ShowHeroInfo::pageAt(int panel, int pages) {
    switch (panel) {
        case 0: return PageKind::Attribute;
        case 1: return pages == 3 ? PageKind::Equip : PageKind::AttackRange;
        case 2: return pages == 3 ? PageKind::AttackRange : PageKind::None;
        default: return PageKind::None;
    }
}

// Returns the number that follows the prefix. With allDigits the whole run counts, so "skill12x"
// gives 12; without it only the first digit does, so "equip3105" gives slot 3 and leaves 105 as
// part of the code. A missing prefix, no digit, or a run of more than six digits gives -1; the
// limit also keeps stoi from overflowing.
int ShowHeroInfo::indexAfter(std::string_view name, std::string_view prefix, bool allDigits) {
    if (!name.starts_with(prefix)) return -1;
    const std::string_view rest = name.substr(prefix.size());
    size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    if (!allDigits) digits = std::min<size_t>(digits, 1);
    if (digits == 0 || digits > kMaxDigits) return -1;
    return std::stoi(std::string(rest.substr(0, digits)));
}

std::shared_ptr<ShowHeroInfo> ShowHeroInfo::showFromList(const std::string& id) {
    // At most nine digits pass, and 999999999 still fits an int, so the stoi below cannot throw.
    if (id.empty() || id.size() > kMaxDigits + 3 ||
        !std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return nullptr;
    auto screen = currentScreen();
    if (!screen || screen->getChildByName(kName)) return nullptr;
    // gethero takes no argument and works from the selected id, so the id must be stored before
    // the call.
    UserData::currentSelect_HeroId = std::stoi(id);
    auto hero = Misc::gethero();
    if (!hero) return nullptr;
    const int state = MainData::wStatus();
    const bool handbook = state == R::WINDOW_STATUS_PICTURE_HERO;
    // The equipment page is left out for the handbook and for the buy and rent lists.
    const bool twoPages = handbook || state == R::WINDOW_STATUS_BUYHERO || state == R::WINDOW_STATUS_HIREHERO;
    // The list below ignores touches until the card closes (the handbook's grid is no such list).
    if (!handbook) MainData::isPause = true;
    auto card = std::make_shared<ShowHeroInfo>(hero, twoPages ? 2 : 3);
    screen->addChild(card);
    return card;
}

std::shared_ptr<ShowHeroInfo> ShowHeroInfo::showBattleHero(const std::shared_ptr<Hero>& hero, int health) {
    if (!hero || BattleState::isOver || MainData::gStatus == R::STATE_SCREEN_PVP) return nullptr;
    auto screen = currentScreen();
    if (!screen || screen->getChildByName(kName)) return nullptr;
    auto card = std::make_shared<ShowHeroInfo>(hero, 3);
    // Set before the card joins the screen, as buildPage copies the value into the attribute page
    // when it makes it. A card from showFromList leaves it empty.
    card->shownHealth_ = health;
    screen->addChild(card);
    return card;
}

// Hands back only the page's container for the caller to place; the page object itself stays in
// its member. None builds nothing and gives null.
std::shared_ptr<engine::Sprite> ShowHeroInfo::buildPage(PageKind kind) {
    switch (kind) {
        case PageKind::Attribute: {
            if (attributePage) attributePage->dispose();
            attributePage = std::make_shared<RoleInfoAttribute>(character);
            attributePage->shownHealth = shownHealth_;
            return attributePage->container;
        }
        case PageKind::Equip:
            if (equipPage) equipPage->dispose();
            equipPage = std::make_shared<RoleInfoEquip>(character);
            return equipPage->container;
        case PageKind::AttackRange:
            if (attackRange) attackRange->dispose();
            attackRange = std::make_shared<RoleInfoSkill>(character);
            return attackRange->container;
        case PageKind::None: break;
    }
    return nullptr;
}

// The first page goes straight into firstContainer without sliding; later ones come through
// addPanel.
void ShowHeroInfo::addInfoPanel() {
    if (auto page = buildPage(PageKind::Attribute)) firstContainer->addChild(page);
}

// Builds the page for the current panel, so currentPanel must already hold the new value when this
// runs.
void ShowHeroInfo::addPanel() {
    auto page = buildPage(shownPage());
    if (page) slotInUse()->addChild(page);
    slideIn(page);
}

// The attribute page gets the index twice, once for the description and once for the highlight.
// Names that match nothing here are ignored.
void ShowHeroInfo::onMouseDown(const std::string& touched) {
    if (touched.starts_with(kSkillPrefix)) {
        const int index = indexAfter(touched, kSkillPrefix, true);
        if (attributePage) {
            attributePage->showSkillDesc(index);
            attributePage->setGolw(index);
        }
    } else if (touched.starts_with(kEquipPrefix)) {
        showEquipInfo(indexAfter(touched, kEquipPrefix, false));
    } else if (touched.starts_with(kQualityPrefix)) {
        showHeroAttackRange(indexAfter(touched, kQualityPrefix, true));
    } else if (touched == kRaceName) {
        raceInfoPage();
    } else if (touched == RaceGrams::kCloseName) {
        closeRaceInfo();
    }
}

void ShowHeroInfo::showHeroAttackRange(int index) {
    if (attackRange) attackRange->bgClick(index);
}

void ShowHeroInfo::showEquipInfo(int slot) {
    if (equipPage) equipPage->setGolw(slot);
}

// A chart left from an earlier opening is taken off and disposed before the new one replaces it,
// so at most one is on the card.
void ShowHeroInfo::raceInfoPage() {
    if (raceGrams) {
        raceGrams->container->removeFromParent();
        raceGrams->dispose();
    }
    raceGrams = std::make_shared<RaceGrams>();
    container->addChild(raceGrams->container);
    // The chart lies over the pages: they stay where they are until it is closed.
    isCanMove = false;
}

// Only takes the chart off the display. The object stays in raceGrams until the next opening or
// releasePages disposes it.
void ShowHeroInfo::closeRaceInfo() {
    if (raceGrams) raceGrams->container->removeFromParent();
    isCanMove = true;
}

// Covers pages that are no longer in view as well, since each member keeps the last page of its
// kind.
void ShowHeroInfo::releasePages() {
    for (const auto& page : std::initializer_list<std::shared_ptr<GameObject>>{attributePage, equipPage, attackRange, raceGrams})
        if (page) page->dispose();
}

// The pages are released first, while the base they were shown in is still intact.
void ShowHeroInfo::dispose() {
    releasePages();
    ShowInfoBase::dispose();
}
