/*
 * Tests the player's data when a window reports an event and, where the test holds, leaves a step
 * number in MainData::newbieType. The battle hints depend on a chain of statics: selectTeam() sets
 * isSelectTeam, battleAction() spends it and opens Drop::canAddToStage, and drops() does nothing
 * until that is open. A hero, point or kind that a step needs is stored in the step class's
 * statics before the number is written.
 */
#include "ui/newbie/NewbieCheck.h"

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/UserWarehouseModel.h"
#include "ui/DropConst.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/BattleOperation.h"
#include "ui/newbie/BatttleEnter.h"
#include "ui/newbie/Drop.h"
#include "ui/newbie/Evolution.h"
#include "ui/newbie/HeroDie.h"
#include "ui/screens/battlescreen/BattleState.h"

bool NewbieCheck::levelOne() { return UserData::userInfo.level() == 1; }
bool NewbieCheck::firstMissionOpen() { return UserData::maxMissionID == 1; }
bool NewbieCheck::teamEmpty() { return UserData::team.length() == 0; }
bool NewbieCheck::rosterLoaded() { return UserData::heroDatas.has_value(); }

bool NewbieCheck::missionEnter() {
    // The highest open mission is not tested here, unlike in the chapter, mission and team checks
    // below.
    if (!levelOne() || !teamEmpty()) return false;
    MainData::newbieType = R::NEWBIE_MISSION_ENTRYWAY;
    return true;
}

void NewbieCheck::missionCapter() {
    if (levelOne() && firstMissionOpen() && teamEmpty()) MainData::newbieType = R::NEWBIE_MISSION_CHAPTER;
}

void NewbieCheck::missionSelect() {
    if (levelOne() && firstMissionOpen() && teamEmpty()) MainData::newbieType = R::NEWBIE_MISSION_SELECT;
}

void NewbieCheck::selectTeam() {
    if (levelOne() && firstMissionOpen() && teamEmpty()) MainData::newbieType = R::NEWBIE_HERO_SELECT;
    // Set outside the test, so the visit counts for battleAction() even when a team is already
    // chosen.
    isSelectTeam = true;
}

void NewbieCheck::creatTeam() {
    if (!levelOne() || !firstMissionOpen()) return;
    if (teamEmpty()) {
        MainData::newbieType = R::NEWBIE_TEAM;
    } else if (BatttleEnter::amount == 0) {
        MainData::newbieType = R::NEWBIE_BATTLE_CONFIRM;
    }
}

void NewbieCheck::battleAction() {
    if (MainData::gStatus == R::STATE_SCREEN_PVP || !firstMissionOpen() || UserData::currentMissionID != 1 ||
        BattleOperation::amount >= 1 || !isSelectTeam || BattleState::isGoOnBattle)
        return;
    // The visit is used up, so raising the battle step again needs another selectTeam() first.
    isSelectTeam = false;
    MainData::newbieType = R::NEWBIE_BATTLE_OPERATION;
    newbie::Drop::canAddToStage = true;
}

void NewbieCheck::drops(engine::Point point, std::string_view kind) {
    if (!newbie::Drop::canAddToStage) return;
    // Each kind has its own counter: once a health hint is counted, further health drops return
    // while a first money drop still goes through. Any other kind is ignored.
    if (kind == DropConst::HEALTH) {
        if (newbie::Drop::addHealthNum > 0) return;
    } else if (kind == DropConst::MONEY) {
        if (newbie::Drop::addMoneyNum > 0) return;
    } else {
        return;
    }
    newbie::Drop::arrowPos = point;
    newbie::Drop::dorpcont = std::string(kind);
    MainData::newbieType = R::NEWBIE_BATTLE_DROP;
}

void NewbieCheck::heroDie(const std::shared_ptr<Hero>& hero) {
    // dieNum is raised in HeroDie::init(), not here, so a hint that never reaches the stage leaves
    // it at 0 and a later death can ask again. A maxMissionID of 5 passes, 6 does not.
    if (!hero || UserData::maxMissionID >= 6 || HeroDie::dieNum >= 1) return;
    HeroDie::dieHero = hero;
    MainData::newbieType = R::NEWBIE_BATTLE_HERO_DIE;
}

void NewbieCheck::heroEvolution(int heroId) {
    if (!rosterLoaded() || !isFirstEvolution(heroId)) return;
    Evolution::heroID = heroId;
    MainData::newbieType = R::NEWBIE_EVOLUTION;
}

void NewbieCheck::levelUp() {
    if (!rosterLoaded() || !isfirstUpgrade()) return;
    const auto& store = UserData::userWarehouseDatas;
    if (!store) return;
    // One positive amount among these is enough; with all of them at zero nothing is raised.
    if (store->exp > 0 || store->sapodilla > 0 || store->peento1 > 0 || store->peento2 > 0 || store->peento3 > 0)
        MainData::newbieType = R::NEWBIE_LEVEL_UP;
}

void NewbieCheck::takeEquip() {
    if (rosterLoaded() && isEmptyEquip()) MainData::newbieType = R::NEWBIE_EQUIP;
}

bool NewbieCheck::isfirstUpgrade() {
    if (!rosterLoaded()) return false;
    // Null entries are passed over, and an empty roster counts as not upgraded yet.
    for (const auto& hero : *UserData::heroDatas)
        if (hero && hero->level > 1) return false;
    return true;
}

bool NewbieCheck::isFirstEvolution(int heroId) {
    if (!rosterLoaded()) return false;
    const auto cap = Misc::getHeroLevelTypeProp(1);
    if (!cap) return false;
    int atCap = 0;
    bool given = false;
    for (const auto& hero : *UserData::heroDatas) {
        // Heroes at or above the cap are counted. With a LevelMax of 20 and levels 20, 7 and 3,
        // only the first hero's id gives true; once a second hero reaches 20, atCap is 2 and no id
        // does.
        if (!hero || hero->level < cap->LevelMax) continue;
        ++atCap;
        if (hero->id == heroId) given = true;
    }
    return atCap == 1 && given;
}

bool NewbieCheck::isEmptyEquip() {
    // A bag with a single entry still passes, and so does one that is not loaded.
    if (UserData::userEquip && UserData::userEquip->size() > 1) return false;
    if (!rosterLoaded()) return true;
    // A player who has dressed a hero already knows the equipment window.
    for (const auto& hero : *UserData::heroDatas) {
        if (!hero) continue;
        for (const auto* slot : {&hero->equipWeapon, &hero->equipShield, &hero->equipTreasure, &hero->equipHat,
                                 &hero->equipRobe, &hero->equipShoe})
            if (*slot) return false;
    }
    return true;
}
