#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Juggler.h"
#include "ui/screens/GameScreen.h"
#include "utils/Cell.h"

namespace engine {
class TextField;
}
class Character;
class Hero;
struct FireModel;

// The developers' effects test (node "HeroAttack"): one unit class at a time is built on a battle
// ground and shoots its shot at a fixed target that never dies. A new unit stands on initHeroPos, the
// target (a SonGoku) on initMonsterPos; the hit list hands every shot that one target with a damage
// of -1 and no death.
//
// Six buttons, each a picture named by its caption and reacting when a touch begins on it: heroes,
// monsters (the list shown), previous, next, attack again, automatic (every class in turn, each on
// screen for its shot time and 1.5 s). A class that cannot be built is passed over after a second.
// A unit whose node name is taken (one of its class already shown, or the target's own class) is not
// added, but still placed, and its shot still plays from the shooter's cell.
//
// Its delayed steps run on its own clock, removed whole on dispose.
class HeroAttack : public GameScreen {
public:
    struct UnitClass {
        std::string code;
        std::function<std::shared_ptr<Character>()> make;
    };
    // The hero factory's classes in its table's order; the monster factory's seven map symbols
    // "A", "B", "W", "G", "R", "D", "H".
    static std::vector<UnitClass> heroClasses();
    static std::vector<UnitClass> monsterClasses();
    // The captions, in their two rows.
    static const std::vector<std::string>& captions();

    HeroAttack();
    ~HeroAttack() override;

    std::vector<UnitClass> characters;
    int len = 0;
    int startIndex = 0;
    std::shared_ptr<Character> character;
    std::shared_ptr<Hero> rock;
    std::vector<std::shared_ptr<FireModel>> attackModel;
    bool hasLoop = false;
    std::shared_ptr<engine::TextField> cname, ename;
    Cell initMonsterPos{3, 5};
    Cell initHeroPos{3, 1};
    // The units whose shot has been played (tests and the debug trace).
    std::vector<std::string> fired;

    // Shows the class at startIndex: the seconds its shot takes, 1 for a class passed over, 0 for
    // nothing shown.
    double show();
    void autoStep();
    // The action of a caption's button.
    void press(const std::string& caption);

    int update() override;
    void dispose() override;
    engine::Juggler& clock() { return *clock_; }

    // Builds the ground, the target and the controls; once, when the screen is made.
    void build();

private:
    void later(double seconds, std::function<void(HeroAttack&)> step);
    void markShownDead();
    void playFire(const std::shared_ptr<Character>& unit);

    std::shared_ptr<engine::Juggler> clock_;
    bool built_ = false;
};
