/*
 * Stages a claw swipe for both the live shot and the replay through one routine. The claws come as
 * a mirrored pair, and each gets a turning tween and a separate fade-in. When its turn ends, the
 * left claw just dies, while the right claw's end also clears hasAttack, so the right one closes
 * the shot. A live hit is queued apart from the animation; a replayed one rides on the right claw
 * as its recorded result.
 */
#include "ui/character/attack/BearAttatck.h"

#include <numbers>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/character/attack/MirroredClaws.h"

namespace {
// Seconds added to the swipe in getShoortTime: the default time of 0.4 gives 0.5.
constexpr double kShotLead = 0.1;
// The claw picture's corner sits this many sprite heights above the pivot.
constexpr double kRaise = 4.0 / 3.0;
// Where the turn stops, in radians, with the sign set by the side: the right claw goes from pi to
// -0.1 and the left from -pi to 0.1.
constexpr float kTurnEnd = 0.1f;
}  // namespace

void BearAttatck::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    shootFX(targets.empty() ? nullptr : targets.front(), false);
}

void BearAttatck::playAction() {
    type = 1;
    const auto first = result(0);
    shootFX(first ? first->character : nullptr, true);
}

double BearAttatck::getShoortTime() { return time + kShotLead; }

void BearAttatck::shootFX(const std::shared_ptr<Character>& target, bool replayed) {
    hasAttack = true;
    gCharacter = target;
    const auto unit = shooter.lock();
    if (!target || !unit) return;
    const auto claws = MirroredClaws::make(projectileClass, unit, kRaise);
    const engine::Point at = FlightTiming::attackPoint(*unit);
    auto* clock = Projectile::clock();
    for (size_t k = 0; k < claws.size(); ++k) {
        const auto& claw = claws[k];
        if (!claw) continue;
        const int s = MirroredClaws::kSides[k];
        const float half = claw->projectileImage ? claw->projectileImage->width() / 2 : 0;
        // Pushes the claws half a picture apart from the attack point: at x 100 with a picture 40
        // wide they stand at 80 and 120.
        claw->setX(static_cast<int>(at.x + s * half));
        claw->setY(static_cast<int>(at.y));
        claw->setRotation(static_cast<float>(s * std::numbers::pi));
        auto turn = claw->tweenOf(time);
        claw->animate(*turn, Projectile::Channel::Rotation, -s * kTurnEnd);
        turn->setProgressFilter(engine::TweenFilter(engine::TweenFilter::Squared, 1, 1, 0));
        auto fade = MirroredClaws::fadeIn(*claw, time);
        claw->launch();
        Projectile* c = claw.get();
        if (s < 0) {
            turn->onComplete = [c] { c->die = true; };
        } else {
            if (replayed) claw->onTweenCompleteArgs = result(0);
            // The attack is held weakly; if it has gone by the end of the turn, the claw still
            // completes by itself.
            turn->onComplete = [weak = weak_from_this(), c] {
                if (auto self = std::static_pointer_cast<BearAttatck>(weak.lock())) self->clearAttack(*c);
                else c->onTweenComplete();
            };
        }
        claw->start(turn);
        if (clock) clock->add(fade);
    }
    if (!replayed) delayDamager(target, time);
}

void BearAttatck::clearAttack(Projectile& rightClaw) {
    hasAttack = false;
    rightClaw.onTweenComplete();
}
