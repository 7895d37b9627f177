#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Json.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "utils/Cell.h"

class CharacterLayer;
class URLRequestOperation;

// The action layer of battles the server resolves: every fight on the replay screen (state 7), and
// battles against monsters when Config::actionStatus is R::BATTLE_NET. It plays the server's lists
// of rounds; on the battle screen it also shows the command bar and sends each command (and each
// drag or pickup) to the server, one pending request key at a time.
//
// A list is played from its front, one round at a time: the round's entries decide how long it
// lasts (a running wait) and when its trigger shoots (the shot delay), and the next round follows
// after that wait, as a delayed call on the battle's frame clock. After the last round the lock is
// released (and on the replay screen the result follows 2 s later), or, once an answer said the
// battle is over, its end is played. A list the server answers is played on the second frame after
// its answer.
//
// Everything the server sends is read defensively: a round, unit list or entry of the wrong shape,
// or one naming no unit on the grid, is skipped and the empty ending scheduled (the lock released
// 600 ms later, or the end played 1000 ms later, on the wall clock's one-shot timeouts); nothing an
// answer holds can throw.
class BattleAction : public ActionObject {
public:
    static constexpr double kBarHide = 0.5;
    static constexpr double kBarShow = 0.1;
    // The waits of a round, in seconds.
    static constexpr double kHopWait = 0.45;
    static constexpr double kPickupDelay = 0.55;
    static constexpr double kSideHealDelay = 0.1;
    static constexpr double kHeroWait = 0.45 + 0.1;
    static constexpr double kRoundGap = 1.0 / 60;
    static constexpr double kLastRoundWait = 0.6;
    static constexpr double kResultDelay = 2;
    // The empty ending's timeouts, in milliseconds.
    static constexpr std::int64_t kEmptyReleaseMs = 600;
    static constexpr std::int64_t kEmptyOverMs = 1000;
    // On the replay screen the view scrolls up to this grid row and no further.
    static constexpr int kFightLastRow = 5;

    BattleAction();
    static std::shared_ptr<BattleAction> create();

    // The last list received from the server.
    engine::Json actionList = engine::Json::array();
    // The command bar has been built.
    bool isInit = false;
    // An answer said that the battle is over, and its gameover record.
    bool isOver = false;
    engine::Json gameOverData;
    // Received lists waiting to be played, and the frames still to wait before the first.
    std::deque<engine::Json> actionStream;
    int delayPlay = 1;
    // The server's grid row of the last answer.
    int systemSetp = 0;
    // The pending command's parameters, sent again unchanged when it is resent.
    engine::Json requestParams;
    // A unit move has been played whose time is not yet waited for.
    bool monsterMove = false;
    // Rounds without a shooter played so far (the scoreboard's round counter).
    int roundTime = 0;

    // ---- ActionObject
    void setIsPlaying(bool value) override;
    void doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) override;
    void sendDonAction(std::string_view action, const std::shared_ptr<Character>& unit, std::string_view target,
                       const Cell& cell) override;
    void sendDonAction() override;
    void playAction(const engine::Json& items, bool hasMove = false) override;

    // ---- The command bar
    void doLeftAction();
    void doRightAction();
    void doForwardAction();
    void doHoldAction();

    // The answer of a command request.
    void battleCall(const URLRequestOperation& op);
    // The parsed answer of the pending command (battleCall's work; null: no parsed answer).
    void takeAnswer(const engine::Json* answer);

    // The lock released 600 ms later, or the end played 1000 ms later once the battle is over.
    void doEmptyPlaiing();
    // The end of a server-driven battle, from gameOverData.
    void doGameOver();
    // The end of a fight on the replay screen.
    void pvpWin();
    void pvpLost();
    // A pickup taken in a replay.
    void picUp(std::string_view kind, int value, const std::shared_ptr<Character>& unit);
    // Every living unit of the side (R::ALLEGIANCE_FRIEND: the heroes; else the enemies) heals
    // itself by its full health.
    static void skillMTR(int side);

    // The round counter and the progress, kept here and shown on the scoreboard.
    virtual void addRoundTime();
    virtual void setProgress(int value);

    int update() override;
    void dispose() override;

private:
    std::vector<engine::TimerId> timeouts_;
    std::int64_t lastKey_ = 0;

    void initUI();
    void command(std::string_view type);
    void touchMovement();
    void heroWait();
    // Runs the call after the seconds on the battle's frame clock, while the layer lives.
    void later(double seconds, std::function<void(BattleAction&)> fn);
    void timeout(std::int64_t ms, std::function<void(BattleAction&)> fn);
    std::shared_ptr<CharacterLayer> characterLayer() const;
    // The player's id, as the fight answer's winner is compared.
    static std::string playerId();
};
