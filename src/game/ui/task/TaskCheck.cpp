/*
 * Turns game moments into task triggers. Most hooks pass a code to raise, which fills the slot in
 * MainData that TaskAction::update later reads, so a hook returns before its task is opened. The
 * chapter hooks bypass the slot and call TaskData directly, so they neither overwrite a waiting
 * code nor get overwritten by one.
 */
#include "ui/task/TaskCheck.h"

#include <string>

#include "data/MainData.h"
#include "data/TaskData.h"
#include "manager/R.h"

// The same taskType is written for every hook, because TaskAction tests only that it is above 0;
// the code alone selects the task. The text is copied, so a caller may pass a temporary, as
// userLevel does.
void TaskCheck::raise(std::string_view code) {
    MainData::taskType = R::TASK_BATTLE_FIRST;
    MainData::taskCode = std::string(code);
}

void TaskCheck::battleFirst() { raise(R::TASK_NEWBIE_BATTLE); }

void TaskCheck::newbieActivity(std::string_view missionType) {
    if (missionType == R::MISSION_TYPE_ACTIVITY) raise(R::TASK_NEWBIE_ACTIVITY);
}

void TaskCheck::newbie_elite_battle() { raise(R::TASK_NEWBIE_ELITE_BATTLE); }
void TaskCheck::newbie_hero_battle() { raise(R::TASK_NEWBIE_HERO_BATTLE); }
// The number is appended without padding, so level 12 ends in "12" and level 5 in "5".
void TaskCheck::userLevel(int level) { raise(std::string(R::TASK_PLAYER_LEVEL) + std::to_string(level)); }
void TaskCheck::firstHeroUpgrade() { raise(R::TASK_NEWBIE_UPGRADE); }
void TaskCheck::newbie_hero_upgrade_max() { raise(R::TASK_NEWBIE_HERO_UPGRADE_MAX); }
void TaskCheck::newbieComposeHero() { raise(R::TASK_NEWBIE_COMPOSE_HERO); }
void TaskCheck::newbieEquip() { raise(R::TASK_NEWBIE_EQUIP); }
void TaskCheck::newbieRentHero() { raise(R::TASK_NEWBIE_RENT_HERO); }
void TaskCheck::newbieBuyHero() { raise(R::TASK_NEWBIE_BUY_HERO); }
void TaskCheck::newbieEvolveHeroGreen() { raise(R::TASK_NEWBIE_EVOLVE_HERO_GREEN); }
void TaskCheck::newbieEvolveHeroBlue() { raise(R::TASK_NEWBIE_EVOLVE_HERO_BLUE); }
void TaskCheck::newbieEvolveHeroPurple() { raise(R::TASK_NEWBIE_EVOLVE_HERO_PURPLE); }
void TaskCheck::newbieEvolveHeroOrange() { raise(R::TASK_NEWBIE_EVOLVE_HERO_ORANGE); }
void TaskCheck::newbieEvolveHeroGolden() { raise(R::TASK_NEWBIE_EVOLVE_HERO_GOLDEN); }

void TaskCheck::newbieResumeHero() {
    TaskData::isFirstResume = true;
    raise(R::TASK_NEWBIE_RESUME_HERO);
}

void TaskCheck::newbieRecharge() { raise(R::TASK_NEWBIE_RECHARGE); }
void TaskCheck::newbie_compose_equip() { raise(R::TASK_NEWBIE_COMPOSE_EQUIP); }
void TaskCheck::newbie_smeltery_elixir() { raise(R::TASK_NEWBIE_SMELTERY_ELIXIR); }
void TaskCheck::newbie_society_join() { raise(R::TASK_NEWBIE_SOCIETY_JOIN); }
void TaskCheck::newbie_challenge_new() { raise(R::TASK_NEWBIE_CHALLENGE_NEW); }
void TaskCheck::newbie_challenge_join() { raise(R::TASK_NEWBIE_CHALLENGE_JOIN); }
void TaskCheck::newbie_society_battle() { raise(R::TASK_NEWBIE_SOCIETY_BATTLE); }

// The rule runs before the lookup, so getTask reads the list as the rule has left it. The elite
// and hero hooks keep the same order.
void TaskCheck::missionNormal() {
    TaskData::getMissionNormal(TaskData::normal);
    TaskData::showTaskMsg(TaskData::getTask(R::TASK_MISSION_NORMAL));
}

void TaskCheck::missionElite() {
    TaskData::getMissionElite(TaskData::elite);
    TaskData::showTaskMsg(TaskData::getTask(R::TASK_MISSION_ELITE));
}

void TaskCheck::missionHero() {
    TaskData::getMissionHero(TaskData::hero);
    TaskData::showTaskMsg(TaskData::getTask(R::TASK_MISSION_HERO));
}
