#include "ui/newbie/NewbieCheck.h"

void NewbieCheck::missionCapter() {}

void NewbieCheck::missionSelect() {}
void NewbieCheck::selectTeam() {}

void NewbieCheck::creatTeam() {}

void NewbieCheck::heroEvolution(int) {}

void NewbieCheck::levelUp() {}

void NewbieCheck::takeEquip() {}
void NewbieCheck::heroDie(const std::shared_ptr<Hero>&) {}
