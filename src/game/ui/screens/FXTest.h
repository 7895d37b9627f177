#pragma once
#include <memory>

#include "ui/screens/GameScreen.h"

class HeroAttack;

// The effects-test screen (screen state 4), reached only in builds with the testFX setting on: the
// loading chain ends here instead of on the home screen. Its one child is the HeroAttack test.
class FXTest : public GameScreen {
public:
    static std::shared_ptr<FXTest> create();

    std::shared_ptr<HeroAttack> test;

private:
    FXTest();
};
