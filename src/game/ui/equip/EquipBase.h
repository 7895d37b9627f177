#pragma once
#include <string>

#include "ui/screens/battlescreen/BattleObject.h"

// The token of one equipment code with a holding count: the player's equipment holdings are a list of
// these, and every window and battle drop shows equipment through them.
class EquipBase : public BattleObject {
public:
    std::string code;
    int count = 1;
    int id = 0;
    int sale = 0;
    bool isdelete = false;
    int cost = 0;
    int equip_type = 0;
    int level_type = 0;
    std::string cname;
};
