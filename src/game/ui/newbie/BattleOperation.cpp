/*
 * Runs the battle tutorial as a chain of phases. Entering a phase sets the touch hole, the bubbles
 * and the pointer, and the phase is then left by a timer, by a tap in the hole, by the drag of the
 * horse, or by the battle engine falling idle. The field action names the engine step being waited
 * for; update polls for its end and enters the phase that follows. The characters are held weakly,
 * and a phase that needs one that is gone ends the tutorial. finish closes the script for good.
 */
#include "ui/newbie/BattleOperation.h"

#include <cmath>
#include <string>

#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/Arrow.h"
#include "ui/newbie/DialogueBox.h"
#include "ui/newbie/Direction.h"
#include "ui/newbie/ExplainBox.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/RedLine.h"

namespace {

constexpr float kGrid = 96;
constexpr float kOpen = 0.001f;
constexpr float kDim = 0.5f;
// A bubble's frame ends 7 cells down the screen.
constexpr float kBubbleBottom = 7 * kGrid;
constexpr float kMonkX = 128;
constexpr float kHorseX = 20;
constexpr engine::Rect kAdvance{192, 885, 130, 80};
constexpr engine::Rect kRight{446, 885, 112, 80};
constexpr engine::Rect kLeft{83, 885, 112, 80};
constexpr engine::Rect kHold{319, 885, 130, 80};
constexpr engine::Rect kExplained{40, 558, 552, 120};
// The hand loop: shrink while pressing, pause, then sweep to the cell in front of the monk.
constexpr double kPress = 0.5;
constexpr double kPause = 0.3;
constexpr double kSweep = 0.9;

// Halves go up for negative values too: -0.5 gives 0, where std::round would give -1.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

std::string_view BattleOperation::phaseName(Phase phase) {
    // Indexed by the enum's value, so the names must stay in the order of the phases.
    static constexpr std::string_view names[] = {"",   "A1", "A2", "A3", "A4", "B1", "C1", "C2", "D1", "D2", "E1",
                                                 "E2", "F1", "F2", "G1", "G2", "H1", "H2", "I1", "I2", "ended"};
    return names[static_cast<int>(phase)];
}

// Rounds to the nearest cell: 48 points past the excursion is already column 1. Screen y grows
// downwards while rows grow upwards, hence the subtraction: y = 480 is 5 cells down and gives row
// GLOBLEGRIDSIZE - 6 + currentGridRow.
Cell BattleOperation::dropCell(float x, float y) {
    return {roundHalfUp((x - R::CHARACTER_EXCURSION) / kGrid),
            BattleState::GLOBLEGRIDSIZE - roundHalfUp(y / kGrid) - 1 + UserData::currentGridRow};
}

void BattleOperation::init() {
    ++amount;
    rendType = TYPE_REND;
    if (outBtn) outBtn->container->setPosition(kSkipX, kSkipY);
    // Looked up once and kept weakly; a missing character is noticed only by the phase that needs
    // it.
    horse_ = BattleState::heros.get(kHorse);
    monk_ = BattleState::heros.get(kMonk);
    monster_ = BattleState::monsters.get(kMonster);
    enter(Phase::A1);
}

std::shared_ptr<ActionObject> BattleOperation::engineLayer() const { return BattleState::actionLayer.lock(); }

// ---------------------------------------------------------------- the script

void BattleOperation::enter(Phase next) {
    // Ended is final: a timer or tap that comes late cannot start the script again.
    if (phase_ == Phase::Ended) return;
    phase_ = next;
    switch (next) {
        case Phase::A1:
            if (monk_.expired()) return finish();
            swallowAll();
            bubble("guide_manktang_talk1", kMonkX);
            // Opening talk runs on timers alone, A1 to A4 and on to B1, with no tap needed.
            after(2 * kDelay, Phase::A2);
            return;
        case Phase::A2:
            removeBubble();
            swallowAll();
            bubble("guide_horse_talk1", kHorseX);
            after(2 * kDelay, Phase::A3);
            return;
        case Phase::A3:
            removeBubble();
            bubble("guide_manktang_talk2", kMonkX);
            after(1.5 * kDelay, Phase::A4);
            return;
        case Phase::A4:
            if (horse_.expired()) return finish();
            setHole(std::nullopt, kOpen);
            // This value stands for no engine step. pollEngine passes over it, and the drag
            // handlers demand it together with phase B1, so the horse cannot be dragged until B1
            // begins.
            action = "herotalk";
            removeBubble();
            bubble("guide_horse_talk2", kHorseX);
            after(1.5 * kDelay, Phase::B1);
            return;
        // Has no timer: only a drop on the right cell leads on from here, through onEndHandler.
        case Phase::B1: {
            removeBubble();
            auto horse = horse_.lock();
            if (!horse) return finish();
            const float hx = static_cast<float>(horse->x()), hy = static_cast<float>(horse->y());
            // Two cells by two, starting one cell above the horse: for a horse at (192, 480) it
            // spans x 192 to 384 and y 384 to 576, the horse's own cell being the lower left one.
            setHole(engine::Rect{hx, hy - kGrid, 2 * kGrid, 2 * kGrid}, kDim, &BattleOperation::showHorseRange);
            dragArrow_ = draw(R::NEWBIE_DRAGARROW, R::ATLAS_NEWBI, false);
            if (dragArrow_) {
                dragArrow_->setName(std::string(kDragArrowName));
                dragArrow_->setPosition(hx + kGrid / 2, hy - kGrid / 2);
            }
            startHandLoop();
            return;
        }
        case Phase::C1:
            setHole(kAdvance, kDim, &BattleOperation::tapAdvance);
            pointerAt(kAdvance.x, 870);
            return;
        // The pattern of each command: the first phase points at the button, the tap enters the
        // second, which starts the step and names it in action, and pollEngine goes on when the
        // step is over.
        case Phase::C2:
            removePointer();
            startStep(ActionObject::MOVE_TYPE_ADVANCE);
            setHole(std::nullopt, kOpen);
            action = "advance";
            return;
        case Phase::D1: {
            auto monster = monster_.lock();
            if (!monster) return finish();
            const float mx = static_cast<float>(monster->x()), my = static_cast<float>(monster->y());
            setHole(engine::Rect{mx, my, kGrid, kGrid}, kOpen, &BattleOperation::tapMonster);
            action.clear();
            // Placed one cell below the monster's y, unlike the talk bubbles, which take the
            // default height.
            bubble("guide_monster_talk", mx, Direction::BOTTOM, my + kGrid);
            return;
        }
        case Phase::D2:
            removeBubble();
            if (auto monster = monster_.lock()) monster->renderAttackRange();
            // Goes straight on within the same call, so the attack range and the next pointer
            // appear together.
            enter(Phase::E1);
            return;
        case Phase::E1:
            setHole(kRight, kDim, &BattleOperation::tapRight);
            pointerCentred(kRight.x, kRight.width, kRight.y);
            return;
        case Phase::E2:
            removePointer();
            setHole(std::nullopt, kOpen);
            startStep(ActionObject::MOVE_TYPE_RIGHT);
            action = "right";
            return;
        case Phase::F1:
            setHole(kAdvance, kDim, &BattleOperation::tapSecondAdvance);
            action.clear();
            pointerAt(kAdvance.x, kAdvance.y);
            return;
        case Phase::F2:
            setHole(std::nullopt, kOpen);
            action = "movingon";
            removePointer();
            startStep(ActionObject::MOVE_TYPE_ADVANCE);
            return;
        case Phase::G1:
            setHole(kExplained, kDim, &BattleOperation::tapExplained);
            action.clear();
            explain("guide_monster_move");
            return;
        case Phase::G2:
            removeExplain();
            // Both explanations use the same hole and handler; the handler tells them apart by the
            // phase.
            setHole(kExplained, kDim, &BattleOperation::tapExplained);
            explain("guide_battle_action");
            return;
        case Phase::H1:
            removeExplain();
            setHole(kLeft, kDim, &BattleOperation::tapLeft);
            pointerCentred(kLeft.x, kLeft.width, kLeft.y);
            return;
        case Phase::H2:
            removePointer();
            setHole(std::nullopt, kOpen);
            startStep(ActionObject::MOVE_TYPE_LEFT);
            action = "left";
            return;
        case Phase::I1:
            action.clear();
            setHole(kHold, kDim, &BattleOperation::tapHold);
            // The Hold button's pointer is centred as on the narrower command buttons.
            pointerCentred(kHold.x, kLeft.width, kHold.y);
            return;
        case Phase::I2:
            removePointer();
            setHole(std::nullopt, kOpen);
            startStep(ActionObject::MOVE_TYPE_HOLD);
            action = "hold";
            return;
        case Phase::None:
        case Phase::Ended:
            return;
    }
}

// The timer belongs to the phase that set it. If a tap or another event has moved the script on by
// the time it fires, it does nothing.
void BattleOperation::after(double seconds, Phase next) {
    const Phase from = phase_;
    later(seconds, [this, from, next] {
        if (phase_ == from) enter(next);
    });
}

// The one tap handler that does not change the phase: the player can look at the range and still
// has to drag.
void BattleOperation::showHorseRange() {
    if (auto horse = horse_.lock()) horse->renderAttackRange();
}
void BattleOperation::tapAdvance() { enter(Phase::C2); }
void BattleOperation::tapMonster() { enter(Phase::D2); }
void BattleOperation::tapRight() { enter(Phase::E2); }
void BattleOperation::tapSecondAdvance() { enter(Phase::F2); }
// The first tap, in G1, opens the second explanation; the next, in G2, leads to H1.
void BattleOperation::tapExplained() { enter(phase_ == Phase::G1 ? Phase::G2 : Phase::H1); }
void BattleOperation::tapLeft() { enter(Phase::H2); }
void BattleOperation::tapHold() { enter(Phase::I2); }

// ---------------------------------------------------------------- the engine

void BattleOperation::pollEngine() {
    if (action.empty() || action == "herotalk") return;
    // A missing layer counts as idle, so the script moves on without it.
    auto layer = engineLayer();
    // A failed request may clear the input lock inside a step: idle is the lock off and no step running.
    if (layer && (layer->isPlaying() || layer->isStepRunning())) return;
    // Copied and cleared before the next phase is entered. Phases such as C1 do not set action
    // themselves, so a name left standing would enter them again at each poll.
    const std::string done = action;
    action.clear();
    if (done == "drag") enter(Phase::C1);
    else if (done == "advance") enter(Phase::D1);
    else if (done == "right") enter(Phase::F1);
    else if (done == "movingon") enter(Phase::G1);
    else if (done == "left") enter(Phase::I1);
    else if (done == "hold") finish();
}

// Starts a command as its button would name it. A local battle needs just the move type; otherwise
// the step is prepared here and sent as a request with the matching action code.
void BattleOperation::startStep(int moveType) {
    auto layer = engineLayer();
    if (!layer) return;
    if (actionStatus == R::BATTLE_LOCAL) {
        layer->setActionType(moveType);
        return;
    }
    std::string_view code;
    switch (moveType) {
        case ActionObject::MOVE_TYPE_ADVANCE: code = R::ACTION_TYPE_FORWARD; break;
        case ActionObject::MOVE_TYPE_RIGHT: code = R::ACTION_TYPE_RIGHT; break;
        case ActionObject::MOVE_TYPE_LEFT: code = R::ACTION_TYPE_LEFT; break;
        default: code = R::ACTION_TYPE_HOLD; break;
    }
    // Locked before the request goes out, so that pollEngine does not take the wait for the answer
    // as the end of the step.
    layer->setIsPlaying(true);
    BattleState::actionType = std::string(code);
    // The hook is optional and may be empty.
    if (BattleState::clearPattern) BattleState::clearPattern();
    ++BattleState::stepNum;
    layer->sendDonAction(code, nullptr, "", Cell{});
}

int BattleOperation::update() {
    // Polling comes first and stops once the script has ended or the node is released; the base
    // update runs in either case and gives the result.
    if (!die && phase_ != Phase::Ended && !isReleased()) pollEngine();
    return NewbieBase::update();
}

// ---------------------------------------------------------------- the drag

void BattleOperation::onMoveHandler() {
    // Both conditions matter: after a good drop action is "drag" while the phase is still B1, and
    // further moves must not carry the horse away.
    if (action != "herotalk" || phase_ != Phase::B1) return;
    auto horse = horse_.lock();
    if (!horse) return;
    horse->followTouch();
    // Called on every move; after the first it finds the loop stopped and returns at once.
    stopHandLoop();
}

void BattleOperation::onEndHandler() {
    if (action != "herotalk" || phase_ != Phase::B1) return;
    auto horse = horse_.lock();
    if (!horse) return finish();
    // The horse's own position decides the cell, not the touch point.
    const Cell cell = dropCell(static_cast<float>(horse->x()), static_cast<float>(horse->y()));
    auto monk = monk_.lock();
    // Only the cell one row ahead of the monk in his column counts: with the monk at (2, 3) that
    // is (2, 4). Without a monk no drop is accepted.
    const bool inFront = monk && cell == Cell{monk->locX(), monk->locY() + 1};
    if (!inFront) {
        // A miss leaves phase, action and drag arrow as they were, so the player can try again;
        // the guiding hand does not come back.
        horse->move(0, 0);
    } else {
        if (dragArrow_) container->removeChild(dragArrow_, true);
        dragArrow_.reset();
        stopHandLoop();
        setHole(std::nullopt, kOpen);
        // Called while locX and locY still hold the old cell; the new one is written after it.
        horse->addToChange();
        horse->setLocX(cell.x);
        horse->setLocY(cell.y);
        if (auto layer = engineLayer()) layer->doDragAction(horse, cell, "");
        // Replacing "herotalk" closes the drag handlers and makes pollEngine wait for the drag's
        // step before C1.
        action = "drag";
    }
    hideDragLines();
}

void BattleOperation::hideDragLines() {
    // The lines are held weakly and may be gone already.
    for (const auto& line : {BattleState::redLine, BattleState::belowLine})
        if (auto l = line.lock()) l->setVisible(false);
}

// ---------------------------------------------------------------- the hand loop

void BattleOperation::startHandLoop() {
    auto horse = horse_.lock();
    if (!horse || !clock()) return;
    hand_ = draw(R::NEWBIE_GUIDHAND, R::ATLAS_NEWBI, false);
    if (!hand_) return;
    hand_->setName(std::string(kHandName));
    // With the pivot in the middle, the positions below are those of the hand's centre and it
    // shrinks in place.
    hand_->setPivotX(hand_->width() / 2);
    hand_->setPivotY(hand_->height() / 2);
    handStart_ = {static_cast<float>(horse->x()) + 76, static_cast<float>(horse->y()) + 76};
    handLoop_ = true;
    handCycle();
}

// One round of the loop, about 1.7 s: press 0.5, pause 0.3, sweep 0.9. For a horse at (192, 480)
// the hand starts at (268, 556) and ends one cell right and up, at (364, 460).
void BattleOperation::handCycle() {
    auto* c = clock();
    if (die || !handLoop_ || !hand_ || !c) return;
    // The last round left the hand at the far cell and at scale 0.8, so both are put back before
    // the next.
    hand_->setPosition(handStart_.x, handStart_.y);
    hand_->setScaleX(1);
    hand_->setScaleY(1);
    // The callbacks hold the step weakly, so the loop does not keep it alive, and each looks again
    // whether it still runs.
    std::weak_ptr<GameObject> self = weak_from_this();
    auto press = c->tween(hand_, kPress);
    press->scaleTo(0.8f).animate("y", handStart_.y + 10);
    press->onComplete = [self] {
        auto step = std::static_pointer_cast<BattleOperation>(self.lock());
        auto* clock = step ? step->clock() : nullptr;
        if (!step || !step->handLoop_ || !step->hand_ || !clock) return;
        auto sweep = clock->tween(step->hand_, kSweep);
        sweep->setDelay(kPause);
        sweep->moveTo(step->handStart_.x + kGrid, step->handStart_.y - kGrid);
        sweep->onComplete = [self] {
            if (auto s = std::static_pointer_cast<BattleOperation>(self.lock())) s->handCycle();
        };
    };
}

void BattleOperation::stopHandLoop() {
    if (!handLoop_) return;
    // Cleared first, so that a callback still to come finds the loop off and starts no new tween.
    handLoop_ = false;
    if (auto* c = clock(); c && hand_) c->removeTweens(hand_.get());
    if (hand_) container->removeChild(hand_, true);
    hand_.reset();
}

// ---------------------------------------------------------------- the overlay's parts

void BattleOperation::setHole(const std::optional<engine::Rect>& hole, float alpha, void (BattleOperation::*tap)()) {
    clearRegister();
    maskAlpha = alpha;
    if (hole) {
        registerClickRect(*hole);
        if (tap) {
            std::weak_ptr<GameObject> self = weak_from_this();
            registerClickHandler([self, tap] {
                if (auto step = std::static_pointer_cast<BattleOperation>(self.lock())) (step.get()->*tap)();
            });
        }
    }
    resetClickRect();
}

// A hole as large as the skip button's container, with no handler, so a tap in it does not move
// the script; without that button the size is zero.
void BattleOperation::swallowAll() {
    const float w = outBtn ? outBtn->container->width() : 0;
    const float h = outBtn ? outBtn->container->height() : 0;
    setHole(engine::Rect{0, 0, w, h}, kOpen);
}

void BattleOperation::bubble(std::string_view key, float x, int direction, std::optional<float> y) {
    // Direction 0 stands for the default, TOP. Without a y the box is set so that it ends at 672:
    // one 200 high starts at 472.
    auto box = std::make_shared<DialogueBox>(lang(key), direction ? direction : Direction::TOP);
    box->container->setPosition(x, y ? *y : kBubbleBottom - box->height());
    replaceChild(box);
}

void BattleOperation::removeBubble() { removeNamed("DialogueBox"); }

void BattleOperation::pointerAt(float x, float y) { addPointerAt(x, y); }

void BattleOperation::pointerCentred(float left, float width, float y) { addPointer(left, width, y); }

void BattleOperation::removePointer() { removeNamed(R::NEWBIE_ARROW); }

// Above the rows the explanations speak of, which lower down the panel would cover.
void BattleOperation::explain(std::string_view key) { addExplain(key, 552, 120, 40, 210); }

void BattleOperation::removeExplain() { removeNamed("newbie_explainBox"); }

// ---------------------------------------------------------------- the end

void BattleOperation::finish() {
    // Set first, so that enter refuses whatever still arrives. The hand loop is stopped before the
    // clock, as it needs the clock to remove its tweens.
    phase_ = Phase::Ended;
    action.clear();
    stopHandLoop();
    stopClock();
    die = true;
}

void BattleOperation::dispose() {
    // May be a second call after a normal end; repeating it changes nothing, as the loop is
    // already stopped and the phase already Ended.
    finish();
    NewbieBase::dispose();
}
