#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "utils/Cell.h"

namespace engine {
class Tween;
}
class CharacterLayer;
class UIButton;

// The turn engine of a battle resolved on the device, and its command bar. One command (Left,
// Advance, Hold, Right, or a hero dragged to a cell) makes one step, a chain of phases on the
// battle's frame clock: the heroes move (0.6 s), the monsters move (0.6 s when one did), the heroes
// fire one after another, then the monsters, each waiting the shot time of the one before; the
// release of the input lock after the last shot ticks the skill cooldowns and holds. A refused
// Advance and the boss's entrance end the step after the hero move; a drag starts at the monster
// move.
//
// A pending phase lives in action_status and runs on the next update; every phase clears it first,
// so each runs once. The engine keeps its own step flag from the command to the release at the
// step's end: a failed request clears MainData::isPlaying mid-step, and nothing may start a step
// inside a step.
//
// Every choice is deterministic: rosters are taken in their insertion order, sorts are stable, and
// equal fire-order keys fire in roster order. The grid queries reuse the layer's scratch lists and
// allocate nothing once warm.
class LocalAction : public ActionObject {
public:
    static constexpr int POSITION_Y = 885;
    // The waits of the chain, in seconds.
    static constexpr double kHeroMoveWait = 0.6;
    static constexpr double kMonsterMoveWait = 0.6;
    static constexpr double kDragWait = 0.5;
    static constexpr double kBossWait = 0.8;
    static constexpr double kBarHide = 0.2;
    static constexpr double kBarShow = 0.1;
    // Columns of the grid, and the rows beyond the view's bottom a monster may stand on.
    static constexpr int kLastColumn = 5;
    static constexpr int kRowsAhead = 10;

    LocalAction();

    // The layer built last, through which the units reach the line-of-fire test.
    static inline std::weak_ptr<LocalAction> instance;
    static std::shared_ptr<LocalAction> create();

    // ---- State of the running step
    int gMoveType = 0;
    int action_status = 0;
    // Commands started since the last step report.
    int stepID = 0;
    bool isSavaTeam = false;
    // Per hero: id, code, x, y as uploaded.
    engine::Json teams = engine::Json::array();
    // The running Advance was refused.
    bool disAction = false;
    std::vector<std::shared_ptr<Hero>> gHeros;
    std::vector<std::shared_ptr<Character>> fireHeros;
    std::vector<std::shared_ptr<Character>> fireMonsters;
    double gNumber = 0;

    // ---- ActionObject
    bool isPlaying() const override;
    void setIsPlaying(bool value) override;
    bool isStepRunning() const override { return stepRunning_; }
    void doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) override;
    void disForward() override;
    void setActionType(int command) override;

    // A button command: ignored while the lock is on, a step runs or the battle is over.
    void command(int moveType);

    // ---- Occupancy: the first unit of a roster on the cell (a boss on any of its four cells,
    // whatever its state; any other unit on its own cell while it is not dead).
    static std::shared_ptr<Character> checkPosMonster(const Cell& cell);
    static std::shared_ptr<Hero> checkPosHero(const Cell& cell);
    static std::shared_ptr<Character> checkPosBarrier(const Cell& cell);
    // A living hero, else a monster, else a barrier.
    static std::shared_ptr<Character> getPosCharacter(const Cell& cell);
    // A monster stands in that column on one of the rows between the shooter's and the target's.
    static bool checkPosMonsterByY(int column, int shooterRow, int targetRow);

    // The line from the shooter's cell to the cell is blocked.
    bool shotBreak(const Character& shooter, const Cell& target);
    // shotBreak of the layer in use; false without one.
    static bool getShotBreak(const Character& shooter, const Cell& target);

    // ---- Phases
    void heroMove();
    void monsterMove();
    // The target cell of one monster; false to stay.
    bool getMonsterMovePos(Character& monster, Cell& out);
    void herosFire();
    void monstersFire();
    // The fire order: below 0 when a fires after b (the list is taken from its end).
    static int rankQuickDraw(const Character& a, const Character& b);
    // Whether the advance may go; the first stuck hero in the lowest row says "wait_me".
    bool checkAdvance();

    int update() override;
    void dispose() override;

    // The unit's attack offsets in the order the fire phases look at them, and its move offsets
    // shortest first; each sorts the unit's own list once.
    static void sortAttackPos(Character& unit);
    static void sortMovePos(Character& unit);

    // The buttons, for the tutorial and tests.
    std::shared_ptr<UIButton> leftBtn, advanceBtn, holdBtn, rightBtn;

private:
    bool stepRunning_ = false;
    std::weak_ptr<engine::Tween> displayTween;
    float barHeight_ = 0;
    // Scratch of the queries and phases.
    std::vector<Cell> nearMisses_;
    std::vector<Cell> stuck_;
    std::vector<std::shared_ptr<Hero>> order_;

    void setupCommand();
    void uploadTeam();
    // The phase runs on the next update after the seconds (0 or less: the next update).
    void schedule(int status, double seconds);
    // The lock released at the end of the step.
    void endStep();
    void slideBar(float y, double seconds);
    void bossEntry();
    void moveHeroes();
    bool advanceHeroes();
    void afterHeroMove();
    std::shared_ptr<CharacterLayer> characterLayer() const;
    static bool inRoster(const Character& unit, const Cell& cell);
    // Whether the unit finds a target in its attack cells (sorting its offsets first); a charger
    // that finds one may still hold its fire.
    bool heroTarget(Character& hero);
    bool monsterTarget(Character& monster, bool& holds);
};
