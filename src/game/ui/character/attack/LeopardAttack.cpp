/*
 * Slashes two crossing claws over the first target and lands one hit. doAction stores the targets
 * and sets mode 2, playAction sets mode 1 for a replay, and both go on to shootFX, which reads the
 * mode to pick its targets and the way the hit travels. A local hit goes out through
 * transparentLaunch; a replayed one rides on the second claw and takes effect when that claw's
 * sweep ends.
 */
#include "ui/character/attack/LeopardAttack.h"

#include <numbers>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/character/attack/MirroredClaws.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kLeopardAttackRecoil = 0.3;
// The claw picture's corner sits this many sprite heights above the pivot.
constexpr double kRaise = 4.0 / 3.0;
constexpr float kStartScale = 2;
constexpr float kEndScale = 1.2f;
constexpr double kCarrierLead = 0.1;
}  // namespace

LeopardAttack::LeopardAttack() : rot(std::numbers::pi) {}

void LeopardAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    actionType = 2;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void LeopardAttack::playAction() {
    actionType = 1;
    shootFX();
}

double LeopardAttack::getShoortTime() { return time; }

void LeopardAttack::shootFX() {
    hasAttack = true;
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kLeopardAttackRecoil);
    const bool replayed = actionType == 1;
    const auto targets = shotTargets(replayed, enemys);
    len = static_cast<int>(targets.size());
    const auto target = targets.empty() ? nullptr : targets.front();
    gCharacter = target;
    if (!target) return;
    targetPos = FlightTiming::attackPoint(*target);
    // The sweep starts one cell from the target, on the side its allegiance points to. With an
    // allegiance of 1, a 96 px cell and a target at y 300, startPos.y is 396 and the claws move
    // from y 300 to 204.
    startPos = {targetPos.x, targetPos.y + static_cast<float>(target->allegiance * R::GRID_SIZE)};
    const auto claws = MirroredClaws::make(projectileClass, unit, kRaise);
    auto* clock = Projectile::clock();
    for (size_t k = 0; k < claws.size(); ++k) {
        const auto& claw = claws[k];
        if (!claw) continue;
        const int s = MirroredClaws::kSides[k];
        claw->setRotation(static_cast<float>(rot));
        // Both claws start half a cell off the centre, opposite their own side, and travel a whole
        // cell, so their paths cross: side -1 goes from +48 to -48, side +1 from -48 to +48.
        const float x = startPos.x - static_cast<float>(s * R::GRID_SIZE / 2);
        const float y = startPos.y - static_cast<float>(R::GRID_SIZE);
        claw->setX(static_cast<int>(x));
        claw->setY(static_cast<int>(y));
        claw->setScaleX(kStartScale);
        claw->setScaleY(kStartScale);
        auto sweep = claw->tweenOf(time);
        claw->animate(*sweep, Projectile::Channel::X, x + static_cast<float>(s * R::GRID_SIZE))
            .animate(*sweep, Projectile::Channel::Y, y - static_cast<float>(R::GRID_SIZE))
            .animate(*sweep, Projectile::Channel::ScaleX, kEndScale)
            .animate(*sweep, Projectile::Channel::ScaleY, kEndScale);
        sweep->setProgressFilter(engine::TweenFilter(engine::TweenFilter::Squared, 1, 1, 0));
        auto fade = MirroredClaws::fadeIn(*claw, time);
        claw->launch();
        Projectile* c = claw.get();
        if (s < 0) {
            sweep->onComplete = [c] { c->die = true; };
        } else {
            // The fade runs from the launch, while this sweep waits 0.2 s. The claw is hidden for
            // that wait, and as its alpha is full after 0.1 s it appears opaque at once.
            claw->container->setVisible(false);
            sweep->setDelay(time / 2);
            sweep->onStart = [c] { c->container->setVisible(true); };
            if (replayed) {
                claw->onTweenCompleteArgs = result(0);
                sweep->onComplete = [weak = weak_from_this(), c] {
                    // The attack is free again before the record is applied, and the claw
                    // completes even if the attack has gone by then.
                    if (auto self = std::static_pointer_cast<LeopardAttack>(weak.lock())) self->hasAttack = false;
                    c->onTweenComplete();
                };
            } else {
                sweep->onComplete = [c] { c->die = true; };
            }
        }
        claw->start(sweep);
        if (clock) clock->add(fade);
    }
    // This stands outside the loop, so the local hit needs neither claw to exist. The carrier
    // takes 0.4 - 0.1 = 0.3 s.
    if (!replayed) transparentLaunch(targetPos, time - kCarrierLead, 0);
}
