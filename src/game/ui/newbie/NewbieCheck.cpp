#include "ui/newbie/NewbieCheck.h"

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/newbie/BatttleEnter.h"

bool NewbieCheck::levelOne() { return UserData::userInfo.level() == 1; }
bool NewbieCheck::firstMissionOpen() { return UserData::maxMissionID == 1; }
bool NewbieCheck::teamEmpty() { return UserData::team.length() == 0; }

bool NewbieCheck::missionEnter() {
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

void NewbieCheck::heroEvolution(int) {}

void NewbieCheck::levelUp() {}

void NewbieCheck::takeEquip() {}
void NewbieCheck::heroDie(const std::shared_ptr<Hero>&) {}
