#pragma once
#include <memory>
#include <string>

#include "support/HomeTestEnv.h"

class Hero;
namespace engine {
class DisplayObject;
}

namespace testing_support {

// A home screen whose window picks heroes for a team from the player's roster: it enters the window
// from another, taps by name and reads the drawn hero rows (their tick and dimmed background).
class TeamPickerTestEnv : public HomeTestEnv {
protected:
    // The roster hero of that id in UserData::heroDatas; null when none.
    static std::shared_ptr<Hero> hero(int id);
    // The window of `state` on a new home screen, entered from the window of `from`; its rows slid in.
    void enter(int state, int from);
    // Taps the stage object of that name (it must be shown) and runs two frames.
    void tap(const std::string& name);

    // The drawn row of the hero: its tick and whether its background is dimmed.
    std::shared_ptr<engine::DisplayObject> rowOf(int id);
    bool ticked(int id);
    bool dimmed(int id);
};

}  // namespace testing_support
