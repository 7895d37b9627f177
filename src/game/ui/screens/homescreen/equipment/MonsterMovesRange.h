#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "ui/screens/homescreen/equipment/MonsterAttackRange.h"

// The move chart of the monster card: the attack chart's board, ground and picture with the unit's
// move pattern lit unchanged, on page "pa_monstermovearea".
class MonsterMovesRange : public MonsterAttackRange {
public:
    using MonsterAttackRange::MonsterAttackRange;

    std::vector<Cell> points() const override;

protected:
    std::string_view pageName() const override;
    std::string_view titleName() const override;
};
