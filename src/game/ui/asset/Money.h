#pragma once
#include "ui/asset/Asset.h"

// Premium currency dropped in battle: counted at once, its token only flies to the scoreboard.
class Money : public Asset {
public:
    Money();
};
