#include "ui/character/attack/RaySwordAttack.h"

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

const FrameVolley::Rule RaySwordAttack::kVolley{FrameVolley::HitWave::Middle, false, FlightTiming::From::AttackPoint,
                                                0.3f, 1.2f, 1, true, -0.3f};

void RaySwordAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void RaySwordAttack::playAction() {
    type = 1;
    shootFX();
}

double RaySwordAttack::getShoortTime() { return kShotTime; }

void RaySwordAttack::shootFX() {
    current = 0;
    shootCurrent = 0;
    const auto unit = shooter.lock();
    if (!unit) return;
    const auto targets = shotTargets(type == 1, enemys);
    if (targets.empty() || !targets.front()) return;
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::Corner);
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kRecoil);
    hasAttack = true;
}

void RaySwordAttack::update() {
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
        auto sword = newSprite();
        if (!sword) return;
        sword->name = unit->name + "_" + std::to_string(index) + "_" + std::to_string(shootCurrent);
        sword->canHit = false;
        const engine::Point aim = FlightTiming::attackPoint(*target);
        std::shared_ptr<FireModel> record;
        if (hit && type == 1) record = result(static_cast<size_t>(index));
        if (hit && type == 2) delayDamager(target, duration);
        FrameVolley::fly(sword, kVolley, wave, hit, from, aim, duration, record);
    }
}
