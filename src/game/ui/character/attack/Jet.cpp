#include "ui/character/attack/Jet.h"

#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
constexpr double kShotTime = 4.0 / 6 + 3.0 * R::GRID_SIZE / 1000;
constexpr float kShake = 5;
constexpr double kShakeStep = 4.0 / 60;
constexpr int kVertical = 2;
constexpr int kStartSpread = 10;
constexpr int kEndSpread = 32;
}  // namespace

const FrameVolley::Rule Jet::kVolley{FrameVolley::HitWave::LastSalvo, true, FlightTiming::From::AttackPoint, 0.3f,
                                     1, 1, false};

void Jet::setTrail(int num, int interval, int rate) {
    trailNum = num;
    trailInterval = interval;
    rateNum = rate;
}

void Jet::configure(const AttackSettings& given) {
    Attack::configure(given);
    setTrail(given.trailNum > 0 ? given.trailNum : trailNum, given.trailInterval > 0 ? given.trailInterval : trailInterval,
             given.rateNum > 0 ? given.rateNum : rateNum);
}

void Jet::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void Jet::playAction() {
    type = 1;
    shootFX();
}

double Jet::getShoortTime() { return kShotTime * MainData::PT; }

void Jet::shootFX() {
    hasAttack = true;
    cureent = 0;
    tipCount = 0;
    const auto unit = shooter.lock();
    const auto targets = shotTargets(type == 1, enemys);
    if (!unit || targets.empty() || !targets.front()) {
        hasAttack = false;
        return;
    }
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::Corner) * MainData::PT;
    Misc::shakeObject(unit->container, kVertical, kShake, kShakeStep * MainData::PT, rateNum);
}

void Jet::update() {
    if (!hasAttack) return;
    const int salvo = FrameVolley::step(trailNum, trailInterval, tipCount, cureent, hasAttack);
    if (salvo == 0) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    const bool hit = salvo == FrameVolley::hitWave(trailNum, kVolley.hitWave);
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    const engine::Point from = FlightTiming::origin(*unit, kVolley.start);
    for (index = 0; index < len; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        if (!target) continue;
        auto puff = newSprite();
        if (!puff) return;
        puff->name = unit->name + "_" + std::to_string(index) + "_" + std::to_string(cureent);
        const engine::Point start{from.x + static_cast<float>(Rnd::integer(-kStartSpread, kStartSpread)),
                                  from.y + static_cast<float>(Rnd::integer(-kStartSpread, kStartSpread))};
        const engine::Point aim = FlightTiming::attackPoint(*target);
        const engine::Point end{aim.x + static_cast<float>(Rnd::integer(-kEndSpread, kEndSpread)),
                                aim.y + static_cast<float>(Rnd::integer(-kEndSpread, kEndSpread))};
        std::shared_ptr<FireModel> record;
        if (hit && type == 1) record = result(static_cast<size_t>(index));
        if (hit && type == 2) {
            puff->canHit = true;
            puff->hasTrail = true;
        }
        FrameVolley::fly(puff, kVolley, salvo, hit, start, end, duration, record);
    }
}
