/*
 * Sets up a long train of puffs and leaves the stepping to the shared volley code. shootFX resets
 * the counters, fixes one flight time from the first target and shakes the shooter; update then
 * passes the counters to volleyFrame on each call and only scatters the puffs and flags the local
 * hits. configure must come before the shot for its settings to govern the whole train.
 */
#include "ui/character/attack/Jet.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
constexpr double kJetShotTime = 4.0 / 6 + 3.0 * R::GRID_SIZE / 1000;
constexpr float kShake = 5;
constexpr double kShakeStep = 4.0 / 60;
constexpr int kVertical = 2;
constexpr int kStartSpread = 10;
constexpr int kEndSpread = 32;
}  // namespace

// The values are positional and follow the field order of Rule; the final false leaves the puffs
// unturned, and endStep keeps its default of 0.
const FrameVolley::Rule Jet::kVolley{FrameVolley::HitWave::LastSalvo, true, FlightTiming::From::AttackPoint, 0.3f,
                                     1, 1, false};

void Jet::setTrail(int num, int interval, int rate) {
    trailNum = num;
    trailInterval = interval;
    rateNum = rate;
}

// A setting of zero or less keeps the present value: given 0, 2 and 0, a fresh Jet stays at 40
// salvos and 5 shakes but fires every 2 frames. setTrail itself stores whatever it gets.
void Jet::configure(const AttackSettings& given) {
    Attack::configure(given);
    setTrail(given.trailNum > 0 ? given.trailNum : trailNum, given.trailInterval > 0 ? given.trailInterval : trailInterval,
             given.rateNum > 0 ? given.rateNum : rateNum);
}

double Jet::getShoortTime() { return kJetShotTime * MainData::PT; }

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
    // The order matters: tipCount is the frame count and cureent the number of salvos made. At an
    // interval of 2, salvos leave on frames 0, 2, 4 and so on.
    volleyFrame(kVolley, {trailNum, static_cast<double>(trailInterval), tipCount, cureent, len, index, gCharacter},
                duration, enemys,
                [](Projectile& puff, const std::shared_ptr<Character>&, bool localHit, engine::Point& from,
                   engine::Point& to) {
                    // Scattered about the line, at both ends.
                    from.x += static_cast<float>(Rnd::integer(-kStartSpread, kStartSpread));
                    from.y += static_cast<float>(Rnd::integer(-kStartSpread, kStartSpread));
                    to.x += static_cast<float>(Rnd::integer(-kEndSpread, kEndSpread));
                    to.y += static_cast<float>(Rnd::integer(-kEndSpread, kEndSpread));
                    if (localHit) {
                        puff.canHit = true;
                        puff.hasTrail = true;
                    }
                });
}
