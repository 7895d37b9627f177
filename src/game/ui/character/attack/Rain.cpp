/*
 * Lets a shower of drops fall on every target, with the hit on the last drop of each. shootFX
 * fixes the fall time from the first target, trailProjectilFX spreads the drops over the following
 * frames, and addRain builds each one when its turn comes. hasAttack stays up from the staging
 * until a last drop arrives in projectTweenOver, and meanwhile further shots are refused.
 */
#include "ui/character/attack/Rain.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/character/attack/ShowAndFade.h"
#include "utils/Rnd.h"

namespace {
constexpr double kRainShotTime = R::GRID_SIZE * 6 / 1000.0;
constexpr double kRainRecoil = 0.3;
// Drops fall at 1250 px a second.
constexpr double kFast = 0.8;
// Half a cell, 48 px with the 96 px cell.
constexpr int kSpread = R::GRID_SIZE / 2;
constexpr double kFrame = 1.0 / 60;
}  // namespace

Rain::Rain() = default;

void Rain::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    if (hasAttack) return;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void Rain::playAction() {
    type = 1;
    shootFX();
}

double Rain::getShoortTime() { return kRainShotTime; }

void Rain::shootFX() {
    if (hasAttack) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    hasAttack = true;
    const auto targets = shotTargets(type == 1, enemys);
    if (targets.empty() || !targets.front()) {
        // The flag is lowered again because no drop will be there to do it, and a raised flag
        // would block every later shot.
        hasAttack = false;
        return;
    }
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::AttackPoint, kFast);
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kRainRecoil);
    len = static_cast<int>(targets.size());
    for (index = 0; index < len; ++index) trailProjectilFX(index, targets[static_cast<size_t>(index)]);
}

void Rain::trailProjectilFX(int i, const std::shared_ptr<Character>& target) {
    gCharacter = target;
    const auto unit = shooter.lock();
    auto* clock = Projectile::clock();
    if (!target || !clock) return;
    // The whole shower shares this heading, while addRain reads both positions anew for each drop.
    // A target that moves during the shower shifts the later drops but does not turn them.
    const float heading = FlightTiming::heading(FlightTiming::attackPoint(*unit), FlightTiming::attackPoint(*target));
    // The first drop leaves with the staging, then one a frame.
    for (int k = 0; k < rainNum; ++k) {
        if (k == 0) {
            addRain(i, k, target, heading, type == 1);
            continue;
        }
        // Drop k leaves k/60 s after the first, so the last of 22 leaves at 21/60 = 0.35 s. The
        // replay flag is copied now because doAction sets type even for a shot it refuses. The
        // call holds the attack weakly but keeps the target alive.
        clock->delayCall([weak = weak_from_this(), i, k, target, heading, replayed = type == 1] {
            if (auto self = std::static_pointer_cast<Rain>(weak.lock())) self->addRain(i, k, target, heading, replayed);
        }, k * kFrame);
    }
}

void Rain::addRain(int i, int k, const std::shared_ptr<Character>& target, float heading, bool replayed) {
    const auto unit = shooter.lock();
    auto drop = newSprite();
    if (!drop) return;
    drop->name = unit->name + "_" + std::to_string(i) + "_" + std::to_string(k);
    drop->launch();
    drop->setAlpha(0);
    // The same offset goes on the start and the end, so the drops fall side by side: with -30, a
    // fall from x 100 to 400 becomes one from 70 to 370.
    const int o = Rnd::integer(-kSpread, kSpread);
    const engine::Point from = FlightTiming::attackPoint(*unit);
    drop->setX(static_cast<int>(from.x) + o);
    drop->setY(static_cast<int>(from.y));
    drop->setRotation(heading);
    const engine::Point aim = FlightTiming::attackPoint(*target);
    auto fall = drop->tweenOf(duration);
    drop->animate(*fall, Projectile::Channel::X, static_cast<float>(static_cast<int>(aim.x) + o))
        .animate(*fall, Projectile::Channel::Y, static_cast<float>(static_cast<int>(aim.y)));
    auto show = ShowAndFade::arc(*drop, duration);
    Projectile* d = drop.get();
    // With 22 drops, numbers 0 to 20 are only pictures and number 21 carries the hit. rainNum must
    // be at least 1, since this last drop also frees the attack.
    if (k < rainNum - 1) {
        fall->onComplete = [d] { d->die = true; };
    } else {
        if (replayed) {
            drop->onTweenCompleteArgs = result(static_cast<size_t>(i));
        } else {
            drop->canHit = true;
            drop->hasTrail = true;
        }
        fall->onComplete = [weak = weak_from_this(), d] {
            if (auto self = std::static_pointer_cast<Rain>(weak.lock())) self->projectTweenOver(*d);
            else d->onTweenComplete();
        };
    }
    drop->start(fall);
    // The alpha tween goes to the clock by itself, beside the fall that the drop starts.
    if (auto* clock = Projectile::clock()) clock->add(show);
}

void Rain::projectTweenOver(Projectile& drop) {
    // The attack is freed before the drop completes, so whatever the completion sets off finds it
    // ready for a new shot.
    hasAttack = false;
    drop.onTweenComplete();
}
