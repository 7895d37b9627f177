/*
 * Shows one unit on three pages and builds each page at the moment it is needed. buildPage makes
 * the page object, keeps it in a member and returns its container; addInfoPanel places the first
 * one, and addPanel places later ones with a slide. Skill touches go to the attribute page held in
 * that member.
 */
#include "ui/screens/homescreen/equipment/ShowMonsterInfo.h"

#include "Game.h"
#include "ui/character/Character.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/equipment/IllustratedMosterInfo.h"
#include "ui/screens/homescreen/equipment/MonsterAttackRange.h"
#include "ui/screens/homescreen/equipment/MonsterMovesRange.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"

namespace {

constexpr std::string_view kSkillPrefix = "skill";

}  // namespace

// The page count and node name are set before initBase runs, and the unit is already in place for
// any page it builds.
ShowMonsterInfo::ShowMonsterInfo(std::shared_ptr<Character> unit) : character(std::move(unit)) {
    panelNum = 3;
    name = std::string(kName);
    initBase();
}

ShowMonsterInfo::~ShowMonsterInfo() = default;

std::shared_ptr<ShowMonsterInfo> ShowMonsterInfo::show(const std::shared_ptr<Character>& unit) {
    auto screen = Game::game ? Game::game->currentScreen : nullptr;
    // The lookup by kName is what limits a screen to one card, so it relies on the constructor
    // giving the node that same name.
    if (!unit || !screen || screen->getChildByName(kName)) return nullptr;
    auto card = std::make_shared<ShowMonsterInfo>(unit);
    screen->addChild(card);
    return card;
}

// The page of the same kind built earlier is disposed before it is replaced. Both charts share
// rangePage, so moving from panel 1 to 2 disposes the attack chart, while the attribute page stays
// held. Any panel other than 0 and 1 gives the move chart.
std::shared_ptr<engine::Sprite> ShowMonsterInfo::buildPage(int panel) {
    if (panel == 0) {
        if (attributePage) attributePage->dispose();
        attributePage = std::make_shared<IllustratedMosterInfo>(character);
        return attributePage->container;
    }
    if (rangePage) rangePage->dispose();
    if (panel == 1)
        rangePage = std::make_shared<MonsterAttackRange>(character);
    else
        rangePage = std::make_shared<MonsterMovesRange>(character);
    return rangePage->container;
}

void ShowMonsterInfo::addInfoPanel() { firstContainer->addChild(buildPage(0)); }

void ShowMonsterInfo::addPanel() {
    auto page = buildPage(currentPanel);
    slotInUse()->addChild(page);
    slideIn(page);
}

void ShowMonsterInfo::onMouseDown(const std::string& touched) {
    if (!touched.starts_with(kSkillPrefix) || !attributePage) return;
    const int index = ShowHeroInfo::indexAfter(touched, kSkillPrefix, true);
    // Description and glow get the same index, so they stay on one skill.
    attributePage->show_SkillDesc(index);
    attributePage->set_Golw(index);
}

void ShowMonsterInfo::dispose() {
    if (attributePage) attributePage->dispose();
    if (rangePage) rangePage->dispose();
    ShowInfoBase::dispose();
}
