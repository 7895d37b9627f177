/*
 * Fires waves of rings at the targets, spread over frames. shootFX only prepares the shot: it
 * resets the counters, sets the flight time and raises hasAttack. update then hands the counters
 * and the targets to volleyFrame, which sends the waves and calls back for each ring.
 */
#include "ui/character/attack/RayCircleAttack.h"

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kRayCircleAttackShotTime = R::GRID_SIZE * 4 / 1000.0;
constexpr double kRayCircleAttackRecoil = 0.3;
}  // namespace

const FrameVolley::Rule RayCircleAttack::kVolley{FrameVolley::HitWave::Middle, false,
                                                FlightTiming::From::AttackPoint, 0.3f, 1.5f, 1};

RayCircleAttack::RayCircleAttack() = default;

double RayCircleAttack::getShoortTime() { return kRayCircleAttackShotTime; }

void RayCircleAttack::shootFX() {
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kRayCircleAttackRecoil);
    current = 0;
    shootCurrent = 0;
    const auto targets = shotTargets(type == 1, enemys);
    if (targets.empty() || !targets.front()) return;
    // Timed from the shooter's corner, while the rings leave from its attack point.
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::Corner);
    // Raised last, when the duration is known; a shot without a first target does not get this
    // far.
    hasAttack = true;
}

void RayCircleAttack::update() {
    volleyFrame(kVolley, {shootCount, shootRate, current, shootCurrent, len, index, gCharacter}, duration, enemys,
                [this](Projectile&, const std::shared_ptr<Character>& target, bool localHit, engine::Point& from,
                       engine::Point& to) {
                    // The callback uses this directly, so it is valid only while the attack lives.
                    rot = FlightTiming::heading(from, to);
                    if (localHit) delayDamager(target, duration);
                });
}

// Only positive values replace the defaults: a count of 5 with a rate of 0 gives five waves, still
// one every frame.
void RayCircleAttack::configure(const AttackSettings& given) {
    Attack::configure(given);
    if (given.shootCount > 0) shootCount = given.shootCount;
    if (given.shootRate > 0) shootRate = given.shootRate;
}
