/*
 * Fires shrinking volleys of swords at the targets over several frames. shootFX resets the
 * counters, times the flight by the first target and raises hasAttack; update passes that state to
 * volleyFrame, whose callback schedules the local damage.
 */
#include "ui/character/attack/RaySwordAttack.h"

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kRaySwordAttackShotTime = R::GRID_SIZE * 4 / 1000.0;
constexpr double kRaySwordAttackRecoil = 0.3;
}  // namespace

// Sizes start at 1.2 and drop by 0.3 a volley, so the four volleys end at 0.3 and a fifth would
// have size 0.
const FrameVolley::Rule RaySwordAttack::kVolley{FrameVolley::HitWave::Middle, false, FlightTiming::From::AttackPoint,
                                                0.3f, 1.2f, 1, true, -0.3f};

double RaySwordAttack::getShoortTime() { return kRaySwordAttackShotTime; }

void RaySwordAttack::shootFX() {
    current = 0;
    shootCurrent = 0;
    const auto unit = shooter.lock();
    if (!unit) return;
    const auto targets = shotTargets(type == 1, enemys);
    if (targets.empty() || !targets.front()) return;
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::Corner);
    // The recoil comes after the target check, so a shot without a target does not move the unit.
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kRaySwordAttackRecoil);
    hasAttack = true;
}

void RaySwordAttack::update() {
    volleyFrame(kVolley, {shootCount, shootRate, current, shootCurrent, len, index, gCharacter}, duration, enemys,
                [this](Projectile& sword, const std::shared_ptr<Character>& target, bool localHit, engine::Point&,
                       engine::Point&) {
                    // The swords must not strike on contact, since the delayed damage already
                    // brings the hit and the target would suffer twice.
                    sword.canHit = false;
                    if (localHit) delayDamager(target, duration);
                });
}
