#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "utils/Cell.h"

class CharacterLayer;
class URLRequestOperation;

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

    // ---- Step sync. After every step the units that changed, the gold and soul won since the last
    // sent amounts, the revives and revive gold not yet acknowledged and the commands since the last
    // record go to the server; at most one record or the result is in flight (hasSyncBattle of
    // BattleState). Once the battle is over the last record goes out, and its acknowledgement sends
    // the mission result, whose answer shows the outcome. Gold and soul are sent once: a record that
    // is never acknowledged loses them for the server. A failed record or result clears the
    // in-flight mark: during play the next end of a step sends a new record; after the battle the
    // player is offered to retry or give up (BattleScreen::showNetError).
    static constexpr int SYNC_TIMER = 1;
    // Seconds from a won battle's last acknowledgement to its result request.
    static constexpr double kResultDelay = 0.6;
    // The entries sent with every record (name to entry, in the order the units first changed),
    // those sent dead (dropped once acknowledged), and the cell each other one was sent at.
    engine::Json statuses = engine::Json::object();
    std::set<std::string> removeStatus;
    std::map<std::string, Cell> syncDatas;
    int syncStepAmount = 0;
    double actionID = 0;
    int currentSyncGold = 0, tempSyncGold = 0;
    int currentSyncSoul = 0, tempSyncSoul = 0;
    int resumeGold = 0;
    int resumeSendTime = 0, currentSendTime = 0;
    bool canSend = false;
    bool tipFirstRequst = true;
    bool requestOver = false;

    // Collects the changes of the step and perhaps sends a record.
    void readySyncData();
    // Builds and sends a record.
    void syncData();
    // The acknowledgement of a record, and the answer of the mission result.
    void verifyCallBack();
    void missionOver(const engine::Json& answer);
    // The last record sent, as text.
    const std::string& lastRecord() const { return inFlightData_; }

    // ---- ActionObject
    void reSyncData() override;
    bool isPlaying() const override;
    void setIsPlaying(bool value) override;
    bool isStepRunning() const override { return stepRunning_; }
    void doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) override;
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

private:
    bool stepRunning_ = false;
    // What is in flight: "process" with the record's text, or "result" with its data.
    std::string inFlightAction_;
    std::string inFlightData_;
    bool ownsFailureWatch_ = false;
    void sendResult();
    void watchFailures();
    void onRequestFailed(const URLRequestOperation& op, bool ioError);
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
