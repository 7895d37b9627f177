/*
 * Maps a screen state to a new screen. create() asks a replaceable table of factories first, then
 * the fixed rows, and falls back to a bare GameScreen. The replacements are shared by the whole
 * program and last until they are set again or reset.
 */
#include "ui/screens/ScreenRegistry.h"

#include <array>

#include "manager/R.h"
#include "ui/screens/FXTest.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/WelcomeScreen.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/ResetRegistry.h"

namespace {

struct Row {
    int state;
    ScreenRegistry::Factory make;
};

// One row per screen class: the create-player, home, battle, effects test, sign-in and replay
// screens. The loading state keeps its bare screen.
const Row kScreens[] = {
    {R::STATE_SCREEN_WELCOME, [] { return std::shared_ptr<GameScreen>(WelcomeScreen::create()); }},
    {R::STATE_SCREEN_HOME, [] { return std::static_pointer_cast<GameScreen>(std::make_shared<HomeScreen>()); }},
    {R::STATE_SCREEN_LOGIN, [] { return std::shared_ptr<GameScreen>(LoginManager::create()); }},
    {R::STATE_SCREEN_BATTLE, [] { return std::shared_ptr<GameScreen>(BattleScreen::create()); }},
    {R::STATE_SCREEN_PVP, [] { return std::shared_ptr<GameScreen>(BattleScreen::create()); }},
    {R::STATE_SCREEN_TESTFX, [] { return std::shared_ptr<GameScreen>(FXTest::create()); }},
};

// One slot per state from 0 to 7, indexed by the state itself, so a new last state needs a larger
// array. Being a local static, it is built on first use and is ready even for calls made during
// static initialization.
std::array<ScreenRegistry::Factory, 8>& overrides() {
    static std::array<ScreenRegistry::Factory, 8> o;
    return o;
}

// Hands reset() to the ResetRegistry when the program's statics are initialized.
const bool registered = ResetRegistry::atFresh("ScreenRegistry", [] { ScreenRegistry::reset(); });

// An empty factory means the state has no row.
ScreenRegistry::Factory listed(int state) {
    for (const Row& r : kScreens)
        if (r.state == state && r.make) return r.make;
    return nullptr;
}

// Guards the array index; it must be tested before overrides() is indexed.
bool inRange(int state) { return state >= ScreenRegistry::kFirstState && state <= ScreenRegistry::kLastState; }

}  // namespace

std::shared_ptr<GameScreen> ScreenRegistry::create(int state) {
    (void)registered;
    if (!inRange(state)) return nullptr;
    // A factory that returns null does not end the search: the listed screen is tried next, then
    // the bare one. A state in range therefore gets a screen in any case.
    if (const auto& o = overrides()[static_cast<size_t>(state)]) {
        if (auto s = o()) return s;
    }
    if (auto make = listed(state)) {
        if (auto s = make()) return s;
    }
    return std::make_shared<GameScreen>();
}

// A replacement counts too, so a state without a row answers true while one is set for it.
bool ScreenRegistry::has(int state) {
    return inRange(state) && (overrides()[static_cast<size_t>(state)] || listed(state));
}

// A state out of range is ignored. A null factory empties the slot, which lets the listed row
// through again.
void ScreenRegistry::set(int state, Factory factory) {
    if (inRange(state)) overrides()[static_cast<size_t>(state)] = std::move(factory);
}

void ScreenRegistry::reset() { overrides().fill(nullptr); }
