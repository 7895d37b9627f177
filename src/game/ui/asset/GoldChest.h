#pragma once
#include "ui/asset/Asset.h"

// Gold dropped in battle: counted at once, its chest only flies to the scoreboard.
class GoldChest : public Asset {
public:
    GoldChest();
};
