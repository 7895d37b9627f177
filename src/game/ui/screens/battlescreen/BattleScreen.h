#pragma once
#include <functional>
#include <memory>

#include "ui/screens/GameScreen.h"

namespace engine {
class Juggler;
}
class ActionObject;
class AssetsLayer;
class CharacterLayer;
class DialogueLayer;
class GroundLayer;
class ParticleLayer;
class PatternLayer;
class RedLine;
class Scoreboard;

// The screen of a mission battle (screen state 3) and of a replayed fight (state 7). It builds the
// battle's layers bottom to top: ground, pattern, pickups, characters, particles, the two guide lines
// of the drag zone, the action layer (the command bar and turn engine), the scoreboard, the speech
// bubbles, the race-chart button and, in a mission battle, the back button. Its statics (the links to
// the layers, the battle's counters) live in BattleState, reset as construction goes.
//
// A fresh mission battle brings the heroes on stage 0.5 s after construction; a resumed one stands
// where the server saved it; a fight replays the fight answer 0.5 s after construction.
//
// The screen's tweens and delayed calls run on its own clock, which leaves the frame clock with the
// screen: nothing the battle scheduled outlives it. While it is shown, the shared battle effects go
// to its particle layer (ParticleHost).
class BattleScreen : public GameScreen {
public:
    // The delay before the heroes come on stage and before a fight's replay starts.
    static constexpr double kStageDelay = 0.5;
    // The action layer's place and the back button's hit area in the top-right corner.
    static constexpr int kActionY = 885;
    static constexpr int kBackWidth = 70;
    static constexpr int kBackHeight = 80;
    // The race-chart button: the chart picture scaled by 82/324.
    static constexpr float kRaceScale = 82.0f / 324.0f;

    // Builds the battle of the current screen state.
    static std::shared_ptr<BattleScreen> create();
    // What builds the action layer (true: the server-driven engine). Without it a local battle gets
    // the LocalAction turn engine and a fight or a server-driven battle the BattleAction; a test may
    // put its own engine here.
    static inline std::function<std::shared_ptr<ActionObject>(bool replay)> actionLayerMaker;
    ~BattleScreen() override;

    // The clock of the battle screen shown, else the frame clock; null without either.
    static engine::Juggler* frameClock();

    // Ends a mission battle (1 won, 0 lost): counters cleared, the sound, the next mission unlocked
    // after a win, the result overlay.
    void showPVEResult(int result);
    // A fight's result overlay, won or lost.
    void showPVPWine();
    void showPVPLost();
    // After a won mission: the player's progress of the mission's type rises past it, and a next
    // mission in another chapter selects that chapter for the result window.
    static void pveWinLogic();
    // Leaves the battle for the mission list; the server drops the battle.
    void goMissionLevel();
    // Leaves the battle for the pre-battle window of the same mission; the server drops the battle.
    void reBattle();
    // The container jumps 5 points right and down and back, 1/30 s each way.
    void shake();
    // Restacks the eleven battle layers at the bottom of the screen: pickups below the units (0) or
    // above them (1).
    static void setAssetDeps(int mode);
    // The retry of a lost step report: the local engine sends the last report again.
    static void reSave();
    // The choice after a failed last record or result ("battle_net_error"): retry (reSave) or give
    // up (goMissionLevel of the battle screen).
    static void showNetError();
    // The back button: ignored while a step plays or once the battle is over; otherwise asks whether
    // to leave (or fight again).
    void backFun();
    // The race-chart button: the race chart on top of the battle, unless it is over.
    void raceInfoFun();

    const std::shared_ptr<GroundLayer>& groundLayer() const { return ground_; }
    const std::shared_ptr<PatternLayer>& patternLayer() const { return pattern_; }
    const std::shared_ptr<AssetsLayer>& assetsLayer() const { return assets_; }
    const std::shared_ptr<CharacterLayer>& characterLayer() const { return characters_; }
    const std::shared_ptr<ParticleLayer>& particleLayer() const { return particles_; }
    const std::shared_ptr<RedLine>& redLine() const { return redLine_; }
    const std::shared_ptr<RedLine>& belowLine() const { return belowLine_; }
    const std::shared_ptr<ActionObject>& actionLayer() const { return action_; }
    const std::shared_ptr<Scoreboard>& scoreboard() const { return scoreboard_; }
    const std::shared_ptr<DialogueLayer>& dialogLayer() const { return dialog_; }
    const std::shared_ptr<GameObject>& raceInfoBtn() const { return raceInfoBtn_; }
    const std::shared_ptr<GameObject>& backBtn() const { return backBtn_; }

    void dispose() override;

protected:
    BattleScreen();

private:
    void build();
    void buildLayers();
    void start();
    void fillSlots();
    std::shared_ptr<ActionObject> makeActionLayer(bool replay) const;
    void addSettleAccounts(int result, int kind);
    void restack(int mode);

    std::shared_ptr<engine::Juggler> clock_;
    std::shared_ptr<GroundLayer> ground_;
    std::shared_ptr<PatternLayer> pattern_;
    std::shared_ptr<AssetsLayer> assets_;
    std::shared_ptr<CharacterLayer> characters_;
    std::shared_ptr<ParticleLayer> particles_;
    std::shared_ptr<RedLine> redLine_;
    std::shared_ptr<RedLine> belowLine_;
    std::shared_ptr<ActionObject> action_;
    std::shared_ptr<Scoreboard> scoreboard_;
    std::shared_ptr<DialogueLayer> dialog_;
    std::shared_ptr<GameObject> raceInfoBtn_;
    std::shared_ptr<GameObject> backBtn_;
};
