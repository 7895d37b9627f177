#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "ui/GameObject.h"
#include "utils/Cell.h"

namespace engine {
class Tween;
}
class Character;
class Hero;
class UIButton;

// The command bar and turn engine of a battle: the common base of the engine that resolves a battle
// against monsters on the device and of the one that replays a fight the server resolved. The
// battle screen builds one per battle (its static actionLayer) and places it at y 885; every other
// battle object reaches it there.
//
// The base takes every call and does nothing with it: its input lock reads MainData::isPlaying and
// its setter changes nothing, so a battle screen whose engine is the base takes touches throughout.
//
// The command bar is the engines' own: each builds it (buildBar) with what its buttons send, and
// slides it out of sight while its input lock is on.
class ActionObject : public GameObject {
public:
    ActionObject();

    // The y of the bar while commands are accepted.
    static constexpr int POSITION_Y = 885;

    // The four button commands; 0 stands for a drag.
    static constexpr int MOVE_TYPE_LEFT = 1;
    static constexpr int MOVE_TYPE_ADVANCE = 2;
    static constexpr int MOVE_TYPE_RIGHT = 3;
    static constexpr int MOVE_TYPE_HOLD = 4;
    // The phase to run on the next frame; 0 = none.
    static constexpr int STATUS_HERO_MOVE = 1;
    static constexpr int STATUS_MONSTER_MOVE = 2;
    static constexpr int STATUS_HERO_FIRE = 3;
    static constexpr int STATUS_MONSTER_FIRE = 4;

    // Id of an action the server must still confirm; "" when none.
    std::string requestKey;
    // Step counting is on: every step adds 1 to the scoreboard's step count.
    bool amountSetp = false;

    // The input lock.
    virtual bool isPlaying() const;
    virtual void setIsPlaying(bool value) {}
    // A step runs from its command to the release of the input lock at its end. A failed request
    // clears the lock mid-step, so commands, drags, the back button and the tombstones also wait on
    // this before they start anything.
    virtual bool isStepRunning() const { return false; }
    // One step made by dragging a hero to a cell (the name of a hero it swapped with, or "").
    virtual void doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) {}
    // Greys out the Advance command for the rest of the battle (nothing while there is no bar).
    virtual void disForward();
    // Sends a player action to the server (the server-driven engine only): action code, hero, pickup
    // kind and cell of a pick-up; with no arguments, the pending action again.
    virtual void sendDonAction(std::string_view action, const std::shared_ptr<Character>& hero,
                               std::string_view kind, const Cell& cell) {}
    virtual void sendDonAction() {}
    // Replays a list of server-made actions.
    virtual void playAction(const engine::Json& items, bool hasMove = false) {}
    // Starts a step of the command as if its button were pressed.
    virtual void setActionType(int command) {}
    // The local engine sends its last step report again (the retry of a lost report).
    virtual void reSyncData() {}
    void setStepGoOn() { amountSetp = true; }

    // The buttons of the bar, null until it is built; for the tutorial and tests.
    std::shared_ptr<UIButton> leftBtn, advanceBtn, holdBtn, rightBtn;

protected:
    // Builds the bar: its two backgrounds and the Left, Advance, Hold and Right buttons, each of
    // which calls onPress with its MOVE_TYPE command.
    void buildBar(const std::function<void(int command)>& onPress);
    // Slides the bar down by its own height, out of sight, or back to POSITION_Y, on the battle's
    // frame clock (at once without one); a new slide replaces the running one.
    void hideBar(double seconds);
    void showBar(double seconds, bool easeOutIn = false);

private:
    // The running slide of the bar.
    std::weak_ptr<engine::Tween> displayTween;
    float barHeight_ = 0;
    void slideBar(float y, double seconds, bool easeOutIn);
};
