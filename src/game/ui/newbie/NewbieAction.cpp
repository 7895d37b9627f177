/*
 * Turns a positive MainData::newbieType into an overlay on the current screen. showStep() holds
 * the refusals, createStep() maps the number to a class, and once added to the screen the overlay
 * runs on its own events and updates.
 */
#include "ui/newbie/NewbieAction.h"

#include "Game.h"
#include "data/MainData.h"
#include "manager/R.h"
#include "ui/newbie/BattleOperation.h"
#include "ui/newbie/BatttleEnter.h"
#include "ui/newbie/Drop.h"
#include "ui/newbie/Evolution.h"
#include "ui/newbie/HeroDie.h"
#include "ui/newbie/LevelUp.h"
#include "ui/newbie/NewbieEquip.h"
#include "ui/newbie/MissionChapterSelect.h"
#include "ui/newbie/MissionEntryway.h"
#include "ui/newbie/MissionSelect.h"
#include "ui/newbie/NewbieTeam.h"
#include "ui/newbie/TeamConfirm.h"
#include "ui/newbie/TeamSelect.h"
#include "ui/screens/GameScreen.h"

int NewbieAction::update() {
    if (MainData::newbieType > 0) showStep(MainData::newbieType);
    // Cleared after showStep(), so a request written while the step is being added is dropped
    // along with the one just served.
    MainData::newbieType = 0;
    return 1;
}

void NewbieAction::showStep(int type) {
    if (NewbieBase::outoGuide && type != R::NEWBIE_BATTLE_OPERATION) return;
    auto screen = Game::game ? Game::game->currentScreen : nullptr;
    if (!screen) return;
    // Checked first, so that a step refused by the screen is never built (nor counted).
    if (screen->getChildByName(NewbieBase::kName)) return;
    // A number without a class gives null and adds nothing. An overlay builds itself only when its
    // AddedToStage event arrives, so creating it here draws nothing yet.
    if (auto overlay = createStep(type)) screen->addChild(overlay);
}

// Each showing gets a new object, so sub-steps and masks start afresh; what must outlast a showing
// lies in statics such as HeroDie::dieNum.
std::shared_ptr<NewbieBase> NewbieAction::createStep(int type) {
    switch (type) {
        case R::NEWBIE_MISSION_ENTRYWAY: return std::make_shared<MissionEntryway>();
        case R::NEWBIE_MISSION_CHAPTER: return std::make_shared<MissionChapterSelect>();
        case R::NEWBIE_MISSION_SELECT: return std::make_shared<MissionSelect>();
        case R::NEWBIE_TEAM: return std::make_shared<NewbieTeam>();
        case R::NEWBIE_HERO_SELECT: return std::make_shared<TeamSelect>();
        case R::NEWBIE_TEAM_CONFIRM: return std::make_shared<TeamConfirm>();
        case R::NEWBIE_BATTLE_CONFIRM: return std::make_shared<BatttleEnter>();
        case R::NEWBIE_BATTLE_OPERATION: return std::make_shared<BattleOperation>();
        case R::NEWBIE_BATTLE_DROP: return std::make_shared<newbie::Drop>();
        case R::NEWBIE_BATTLE_HERO_DIE: return std::make_shared<HeroDie>();
        case R::NEWBIE_LEVEL_UP: return std::make_shared<LevelUp>();
        case R::NEWBIE_EVOLUTION: return std::make_shared<Evolution>();
        case R::NEWBIE_EQUIP: return std::make_shared<NewbieEquip>();
        default: return nullptr;
    }
}
