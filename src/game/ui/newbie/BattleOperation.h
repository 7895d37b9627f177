#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Config.h"
#include "engine/Geometry.h"
#include "ui/newbie/NewbieBase.h"
#include "utils/Cell.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Image;
}
class ActionObject;
class Character;
class Hero;

// The scripted first battle, on the battle screen of mission 1. Two heroes talk (phase A, on delayed
// calls of 4, 4, 3 and 3 s), then the player drags the horse in front of the monk (B), advances (C),
// looks at the monster's range (D), goes Right (E), advances (F), reads two explanations (G), goes
// Left (H) and holds (I). Every guided tap starts the step its command button would start, and from B
// on the script waits for the engine to be idle (input lock off, no step running), never on time.
//
// The horse "WhiteHorse0_0", the monk "TangMonk1_0" and the monster "Spalpeen2_5" are looked up once
// and held weakly: one missing at its phase (monk A1, horse A4 and the drag, monster D1), or gone by
// then, ends the step. The overlay ends after the Hold step, on a missing unit or by the skip button
// (at (510, 120) here); its delayed calls and the hand loop run on a clock of its own that stops then.
class BattleOperation : public NewbieBase {
public:
    // Showings of the step, raised when it starts; a new sign-in sets it back to 0 (a new player then
    // gets the scripted battle again).
    static inline int amount = 0;
    static void reset() { amount = 0; }

    static constexpr double kDelay = 2;
    static constexpr std::string_view kHorse = "WhiteHorse0_0";
    static constexpr std::string_view kMonk = "TangMonk1_0";
    static constexpr std::string_view kMonster = "Spalpeen2_5";
    static constexpr float kSkipX = 510;
    static constexpr float kSkipY = 120;
    // The hand of the drag and the drag arrow, placed directly on the overlay.
    static constexpr std::string_view kHandName = "newbie_hand";
    static constexpr std::string_view kDragArrowName = "newbie_dragArrow";

    enum class Phase { None, A1, A2, A3, A4, B1, C1, C2, D1, D2, E1, E2, F1, F2, G1, G2, H1, H2, I1, I2, Ended };

    // The battle setting driven: R::BATTLE_LOCAL (the build's) or R::BATTLE_NET.
    int actionStatus = Config::actionStatus;
    // "", "herotalk", "drag", "advance", "right", "movingon", "left" or "hold": the step the script
    // waits for.
    std::string action;
    Phase phase() const { return phase_; }
    static std::string_view phaseName(Phase phase);

    // The cell of a hero drawn at (x, y): column round((x - 33) / 96), row 10 - round(y / 96) - 1 +
    // the current grid row, halves rounded upward.
    static Cell dropCell(float x, float y);

    void init() override;
    int update() override;
    void onMoveHandler() override;
    void onEndHandler() override;
    void dispose() override;

private:
    void enter(Phase phase);
    // Phase A's timing: the phase after the seconds, unless the overlay has ended meanwhile.
    void after(double seconds, Phase next);
    void pollEngine();
    void startStep(int moveType);
    void finish();

    // The hole (none: the mask goes) at that mask opacity, with that tap.
    void setHole(const std::optional<engine::Rect>& hole, float alpha, void (BattleOperation::*tap)() = nullptr);
    // The opening bubbles' swallowing mask: a skip-button-sized hole in the corner, no tap.
    void swallowAll();
    void bubble(std::string_view key, float x, int direction = 0, std::optional<float> y = std::nullopt);
    void removeBubble();
    void pointerAt(float x, float y);
    void pointerCentred(float left, float width, float y);
    void removePointer();
    void explain(std::string_view key);
    void removeExplain();
    void startHandLoop();
    void handCycle();
    void stopHandLoop();
    void hideDragLines();

    void showHorseRange();
    void tapAdvance();
    void tapMonster();
    void tapRight();
    void tapSecondAdvance();
    void tapExplained();
    void tapLeft();
    void tapHold();

    std::shared_ptr<ActionObject> engineLayer() const;

    std::weak_ptr<Hero> horse_;
    std::weak_ptr<Hero> monk_;
    std::weak_ptr<Character> monster_;
    Phase phase_ = Phase::None;
    std::shared_ptr<engine::Image> hand_;
    std::shared_ptr<engine::Image> dragArrow_;
    engine::Point handStart_{};
    bool handLoop_ = false;
};

inline const bool kBattleOperationRelogin = ResetRegistry::atRelogin("BattleOperation", &BattleOperation::reset);
inline const bool kBattleOperationFresh = ResetRegistry::atFresh("BattleOperation", &BattleOperation::reset);
