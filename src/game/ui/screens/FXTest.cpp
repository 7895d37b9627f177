/*
 * Builds the test screen through a factory, which adds the HeroAttack child to the screen before
 * running its build.
 */
#include "ui/screens/FXTest.h"

#include "ui/screens/HeroAttack.h"

FXTest::FXTest() { name = "FXTest"; }

std::shared_ptr<FXTest> FXTest::create() {
    // The private constructor is out of reach of make_shared, hence the plain new.
    auto screen = std::shared_ptr<FXTest>(new FXTest());
    screen->test = std::make_shared<HeroAttack>();
    screen->addChild(screen->test);
    screen->test->build();
    return screen;
}
