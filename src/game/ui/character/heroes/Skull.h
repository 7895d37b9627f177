#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "ui/screens/battlescreen/BattleObject.h"

// The tombstone of a dead hero in battle: a child of the hero's unit, centred on its cell. Its
// touchable picture and the token itself bear the hero's instance name followed by "_skull", so that
// the grid's touch dispatch finds it; a tap calls the function it was made with, a double tap does
// nothing.
class Skull : public BattleObject {
public:
    using TapFunction = std::function<void()>;

    Skull(std::string_view heroName, TapFunction onClick);

    void onClickHandler() override;

private:
    TapFunction onClick_;
};
