/*
 * Moves the shooter itself along its row with two chained tweens and strikes the targets it
 * passes. shootFX hangs the rake on the shooter and starts the tweens; the rake's hasTrail then
 * acts as the running flag that update tests on each call. While it is set, update asks
 * getEnemyModel for a target in reach and either schedules local damage or launches a carrier
 * holding the replayed record. When the second tween ends, doneAttack shrinks the rake away and
 * lets go of it.
 */
#include "ui/character/attack/HorizontalAttack.h"

#include <numbers>
#include <string>

#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/character/attack/ShooterTween.h"
#include "ui/projectiles/Transparent.h"

namespace {
constexpr double kSpin = 0.2;
constexpr double kHitDelay = 0.1;
constexpr double kHorizontalAttackCarrierDelay = 0.05;
constexpr double kCarrierFlight = 0.1;
constexpr int kNoSmoke = -99999;
constexpr double kReach = R::GRID_SIZE / 2.0;

// 1000 px take 2.2 s, so a leg of 500 px takes 1.1 s.
double legSeconds(double pixels) { return pixels * HorizontalAttack::speedTimes / 1000; }
}  // namespace

HorizontalAttack::HorizontalAttack() = default;

// The two legs of shootFX add up to the stage width plus attackPosX less the home x, taken here as
// the stage width alone. The three delayTrail are two of lead-in and one for the rake's fade.
double HorizontalAttack::getShoortTime() { return MainData::SCREENHWIDTH * speedTimes / 1000 + delayTrail * 3; }

void HorizontalAttack::shootFX() {
    // Forgets the last target of the previous run, so that it can be hit again in this one.
    cx = 0;
    cy = 0;
    const auto unit = shooter.lock();
    if (!unit) return;
    // The rake scans nothing, and hangs on its shooter: it does not hold the shooter in turn.
    auto rake = newSprite(false);
    if (!rake) return;
    rake->setRotation(static_cast<float>(-std::numbers::pi / 4));
    rake->trailFrequency = kNoSmoke;
    unit->addChild(rake);
    Misc::addPopScale(rake->container, delayTrail);
    projectile = rake;

    const float w = unit->width();
    const int home = unit->x();
    const int stage = MainData::SCREENHWIDTH;
    startPos = {static_cast<float>(home), static_cast<float>(unit->y())};
    endPos = {-w, static_cast<float>(unit->y())};
    // With attackPosX below half the width the time would come out negative, hence the floor of 0.
    auto out = ShooterTween::of(unit, std::max(0.0, legSeconds(unit->attackPosX() - w / 2)));
    out->setDelay(2 * delayTrail);
    ShooterTween::animate(*out, *unit, ShooterTween::Channel::X, -w);
    // The shooter owns the rake; a rake it refused (a name still taken) is gone by then.
    std::weak_ptr<Projectile> weakRake = rake;
    // Until the delay is over update does nothing, so no target is struck while the shooter still
    // stands in its cell.
    out->onStart = [weakRake] {
        if (auto r = weakRake.lock()) r->hasTrail = true;
    };
    GameObject* u = unit.get();
    // The jump to the right edge happens between the tweens, off the stage. The way back is timed
    // from this same point, stage + w / 2, so the two must change together.
    out->onComplete = [u, w, stage] { u->setX(static_cast<int>(stage + w / 2)); };
    auto back = ShooterTween::of(unit, std::max(0.0, legSeconds(stage + w / 2 - home)));
    ShooterTween::animate(*back, *unit, ShooterTween::Channel::X, static_cast<float>(home));
    std::weak_ptr<Character> weakUnit = unit;
    back->onComplete = [weak = weak_from_this(), weakUnit] {
        auto runner = weakUnit.lock();
        if (runner) runner->setTruePosition();
        if (auto self = std::static_pointer_cast<HorizontalAttack>(weak.lock())) self->doneAttack();
        if (runner) runner->z = 0;
    };
    out->nextTween = back;
    ShooterTween::start(out);
}

// Compares the runner with a point one cell along y from the target, on the side given by the
// shooter's allegiance. With 96 px cells and a shooter that is not an enemy, a target at (100,
// 200) gives the point (100, 296): a runner at (130, 296) is 30 px away and hits, at (148, 296) it
// is 48 px away and does not. The first match is returned, so one call yields one target at most.
int HorizontalAttack::getEnemyModel(const std::vector<std::shared_ptr<Character>>& targets) {
    const auto unit = shooter.lock();
    if (!unit) return -1;
    const engine::Point runner = FlightTiming::corner(*unit);
    for (size_t i = 0; i < targets.size(); ++i) {
        const auto& target = targets[i];
        if (!target) break;
        engine::Point p = FlightTiming::corner(*target);
        // A boss is measured one cell further along both axes; cx and cy then hold this moved
        // point, which keeps the repeat check below consistent.
        if (target->charType == R::RACE_BOSS) {
            p.x += R::GRID_SIZE;
            p.y += R::GRID_SIZE;
        }
        if (!(runner.x > p.x)) continue;
        if (p.x == cx && p.y == cy) continue;
        const engine::Point e{p.x, p.y + (unit->allegiance == R::ALLEGIANCE_ENEMY ? -R::GRID_SIZE : R::GRID_SIZE)};
        if (Misc::distance(runner, e) < kReach) {
            cx = p.x;
            cy = p.y;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void HorizontalAttack::update() {
    const auto rake = projectile.lock();
    if (!rake || !rake->hasTrail) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    index = getEnemyModel(targets);
    if (index < 0) return;
    const auto& target = targets[static_cast<size_t>(index)];
    gCharacter = target;
    ++shoortCount;
    auto spin = ShooterTween::of(unit, kSpin);
    ShooterTween::animate(*spin, *unit, ShooterTween::Channel::Rotation, static_cast<float>(-2 * std::numbers::pi));
    GameObject* u = unit.get();
    // The turn is tweened to the fixed value -2π, so the rotation must go back to 0 or the next
    // spin would have nothing left to turn.
    spin->onComplete = [u] { u->setRotation(0); };
    ShooterTween::start(spin);
    // Local hits land after 0.1 s and need no carrier; a replayed record travels on one and is
    // applied after 0.05 + 0.1 = 0.15 s.
    if (type == 2) {
        delayDamager(target, kHitDelay);
        return;
    }
    auto carrier = std::make_shared<Transparent>(unit);
    carrier->name = unit->name + "_" + std::to_string(shoortCount);
    carrier->setX(target->x());
    carrier->setY(unit->y() + R::GRID_SIZE);
    carrier->launch();
    carrier->onTweenCompleteArgs = result(static_cast<size_t>(index));
    auto flight = carrier->tweenOf(kCarrierFlight);
    flight->setDelay(kHorizontalAttackCarrierDelay);
    carrier->animate(*flight, Projectile::Channel::X, static_cast<float>(target->attackPosX()))
        .animate(*flight, Projectile::Channel::Y, static_cast<float>(target->attackPosY()));
    Projectile* c = carrier.get();
    flight->onComplete = [c] { c->onTweenComplete(); };
    carrier->start(flight);
}

void HorizontalAttack::doneAttack() {
    auto rake = projectile.lock();
    if (!rake) return;
    auto fade = rake->tweenOf(delayTrail);
    rake->animate(*fade, Projectile::Channel::ScaleX, 0)
        .animate(*fade, Projectile::Channel::ScaleY, 0)
        .animate(*fade, Projectile::Channel::Alpha, 0);
    Projectile* r = rake.get();
    std::weak_ptr<Character> weakUnit = shooter;
    // The rake is detached from the shooter only once it has faded. projectile is cleared only if
    // it still points to this rake, so a rake hung by a newer run during the fade is kept.
    fade->onComplete = [weak = weak_from_this(), r, weakUnit] {
        r->hasTrail = false;
        if (auto runner = weakUnit.lock()) runner->removeChild(r->shared_from_this());
        r->die = true;
        if (auto self = std::static_pointer_cast<HorizontalAttack>(weak.lock()))
            if (self->projectile.lock().get() == r) self->projectile.reset();
    };
    rake->start(fade);
}
