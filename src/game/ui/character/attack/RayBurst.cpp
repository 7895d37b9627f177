/*
 * Flashes five staggered lightning strikes over each target. shootFX creates all the strikes at
 * once, and each fade tween's delay decides when its strike is put on screen. update raises the
 * brightness of one filter shared through pros. The fifth strike on a target settles the hit and,
 * once faded, lowers hasAttack.
 */
#include "ui/character/attack/RayBurst.h"

#include <array>
#include <numbers>
#include <string>

#include "engine/ColorMatrixFilter.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Lightning.h"
#include "utils/Rnd.h"

namespace {
constexpr double kRayBurstShotTime = 2;
constexpr double kRayBurstRecoil = 0.3;
constexpr std::array<double, 5> kDelays{0, 0.3, 0.5, 0.6, 0.7};
// Each strike waits this long after its delay before it shows.
constexpr double kWait = 0.2;
constexpr int kSpread = 10;
}  // namespace

double RayBurst::getShoortTime() { return kRayBurstShotTime; }

void RayBurst::shootFX() {
    hasAttack = true;
    flashValue = 0;
    addValue = 0.2;
    pros.clear();
    duration = 1;
    // Every shot gets its own filter, so strikes left from an earlier shot are not darkened when
    // flashValue goes back to 0.
    flashFilter = std::make_shared<engine::ColorMatrixFilter>();
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kRayBurstRecoil);
    const bool replayed = type == 1;
    const auto targets = shotTargets(replayed, enemys);
    len = static_cast<int>(targets.size());
    for (index = 0; index < len; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        if (!target) continue;
        const engine::Point at = FlightTiming::attackPoint(*target);
        for (size_t n = 0; n < kDelays.size(); ++n) {
            const bool last = n + 1 == kDelays.size();
            auto strike = std::make_shared<::Lightning>(unit);
            // The strikes do not look for targets themselves; the hit comes by the delayed damage
            // or the record.
            strike->canHit = false;
            pros.push_back(strike);
            // All five strikes carry the record, but only the last one calls onTweenComplete, so
            // it is applied once.
            if (replayed) strike->onTweenCompleteArgs = result(static_cast<size_t>(index));
            strike->name = unit->name + "_" + std::to_string(index) + "_" + std::to_string(n + 1);
            strike->setX(static_cast<int>(at.x) + Rnd::integer(-kSpread, kSpread));
            strike->setY(static_cast<int>(at.y) + Rnd::integer(-kSpread, kSpread));
            strike->setScaleY(static_cast<float>(Rnd::floating(0.8, 1.2)));
            strike->setRotation(static_cast<float>(Rnd::floating(0, 2 * std::numbers::pi)));
            auto fade = strike->tweenOf(duration);
            strike->animate(*fade, Projectile::Channel::Alpha, 0);
            // The fifth strike waits 0.7 + 0.2 = 0.9 s and then fades for 1 s, so the shot ends at
            // 1.9 s, inside the 2 s shot time.
            fade->setDelay(kDelays[n] + kWait);
            Projectile* s = strike.get();
            fade->onStart = [s, last, replayed] {
                // The launch waits for the tween to start; launched at once, the strike would
                // stand at full alpha during its delay.
                s->launch();
                if (last && replayed) s->onTweenComplete();
            };
            fade->onComplete = [weak = weak_from_this(), s, last] {
                if (last)
                    if (auto self = std::static_pointer_cast<RayBurst>(weak.lock())) self->hasAttack = false;
                s->container->setFilter(nullptr);
                // The strike is only marked for removal: calling onTweenComplete here would apply
                // a replayed record a second time.
                s->die = true;
            };
            strike->start(fade);
            // Counted from the shot and not from the strike, so the damage falls 0.1 s after the
            // fifth strike shows.
            if (last && !replayed) delayDamager(target, duration);
        }
    }
}

void RayBurst::update() {
    // Once the flash has reached 1 there is nothing left to change, and the strikes keep the
    // filter they were given.
    if (!hasAttack || pros.empty() || flashValue >= 1) return;
    flashValue += addValue;
    if (flashValue >= 1) {
        flashValue = 1;
        addValue = 0;
    }
    // The reset makes the brightness equal flashValue; without it the steps would add up, 0.2 then
    // 0.6 then 1.2.
    flashFilter->reset();
    flashFilter->adjustBrightness(static_cast<float>(flashValue));
    for (const auto& weak : pros)
        if (auto strike = weak.lock()) strike->container->setFilter(flashFilter);
}
