#pragma once
#include <memory>
#include <string_view>

#include "ui/screens/battlescreen/BattleObject.h"

// The icon token of an evolution item: a grid object named after the item's picture and showing it,
// centred in a 96-point cell. The five elixirs are drawn from the equipment atlas, the beads and the
// hero cards from the hero atlas, whatever atlas the caller names.
class BaseVit : public BattleObject {
public:
    std::shared_ptr<engine::Image> draw(std::string_view picture = "", std::string_view atlas = "",
                                        bool touchable = false, int dx = 0, int dy = 0) override;
};
