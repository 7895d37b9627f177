#include "ui/character/attack/RayCircleAttack.h"

#include <string>

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kShotTime = R::GRID_SIZE * 4 / 1000.0;
constexpr double kRecoil = 0.3;
}  // namespace

const FrameVolley::Rule RayCircleAttack::kVolley{FrameVolley::HitWave::Middle, false,
                                                FlightTiming::From::AttackPoint, 0.3f, 1.5f, 1};

RayCircleAttack::RayCircleAttack() = default;

void RayCircleAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void RayCircleAttack::playAction() {
    type = 1;
    shootFX();
}

double RayCircleAttack::getShoortTime() { return kShotTime; }

void RayCircleAttack::shootFX() {
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kRecoil);
    current = 0;
    shootCurrent = 0;
    const auto targets = shotTargets(type == 1, enemys);
    if (targets.empty() || !targets.front()) return;
    // Timed from the shooter's corner, while the rings leave from its attack point.
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::Corner);
    hasAttack = true;
}

void RayCircleAttack::update() {
    if (!hasAttack) return;
    const int wave = FrameVolley::step(shootCount, shootRate, current, shootCurrent, hasAttack);
    if (wave == 0) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    const bool hit = wave == FrameVolley::hitWave(shootCount, kVolley.hitWave);
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    const engine::Point from = FlightTiming::origin(*unit, kVolley.start);
    for (index = 0; index < len; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        if (!target) continue;
        auto ring = newSprite();
        if (!ring) return;
        ring->name = unit->name + "_" + std::to_string(index) + "_" + std::to_string(shootCurrent);
        const engine::Point aim = FlightTiming::attackPoint(*target);
        rot = FlightTiming::heading(from, aim);
        std::shared_ptr<FireModel> record;
        if (hit && type == 1) record = result(static_cast<size_t>(index));
        if (hit && type == 2) delayDamager(target, duration);
        FrameVolley::fly(ring, kVolley, wave, hit, from, aim, duration, record);
    }
}

void RayCircleAttack::configure(const AttackSettings& given) {
    Attack::configure(given);
    if (given.shootCount > 0) shootCount = given.shootCount;
    if (given.shootRate > 0) shootRate = given.shootRate;
}
