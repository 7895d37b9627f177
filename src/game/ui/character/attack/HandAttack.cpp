/*
 * Two entry points, playAction for replayed records and doAction for hits worked out here, drop
 * one hand sprite per non-null target through fall; they differ in how the damage lands. Both
 * raise hasAttack, which turns further shots away, and keep the newest sprite in hand. Each
 * sprite's slap callback leads to slapped, which compares that sprite with hand, so the final hand
 * alone clears the flag, plays the sound and shakes the screen. That is why hand is assigned after
 * the loop.
 */
#include "ui/character/attack/HandAttack.h"

#include <string>

#include "Game.h"
#include "engine/Juggler.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/character/attack/ShowAndFade.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kHandAttackShotTime = 0.8;
constexpr double kHandAttackRecoil = 0.3;
constexpr double kFall = 0.5;
constexpr double kSlap = 0.1;
constexpr float kFallScale = 8;
constexpr float kSlapScale = 1.1f;
constexpr int kShakeFrom = 6;
constexpr double kShakeStep = 1.0 / 30;
}  // namespace

HandAttack::HandAttack() = default;

double HandAttack::getShoortTime() { return kHandAttackShotTime; }

// Records are matched to targets by position, so a null target is skipped without shifting the
// index given to result. type is set before fall runs, because fall copies it into the slap
// callback.
void HandAttack::playAction() {
    if (hasAttack) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    hasAttack = true;
    type = 1;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kHandAttackRecoil);
    const auto targets = shotTargets(true, std::vector<std::shared_ptr<Character>>{});
    gLen = static_cast<int>(targets.size());
    std::shared_ptr<Projectile> last;
    for (index = 0; index < gLen; ++index)
        if (const auto& target = targets[static_cast<size_t>(index)])
            last = fall(unit, target, index, result(static_cast<size_t>(index)));
    hand = last;
    // Nothing falls: nothing will end the shot.
    if (!last) hasAttack = false;
}

void HandAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    if (hasAttack) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    type = 2;
    hasAttack = true;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kHandAttackRecoil);
    gLen = static_cast<int>(targets.size());
    std::shared_ptr<Projectile> last;
    for (index = 0; index < gLen; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        if (!target) continue;
        // The damage is timed apart from the sprite: 0.5 s is when the shrink ends and the slap
        // begins, so it coincides with the hand touching down.
        delayDamager(target, kFall);
        last = fall(unit, target, index, nullptr);
    }
    hand = last;
    if (!last) hasAttack = false;
    Attack::doAction(targets);
}

std::shared_ptr<Projectile> HandAttack::fall(const std::shared_ptr<Character>& unit,
                                             const std::shared_ptr<Character>& target, int i,
                                             std::shared_ptr<FireModel> record) {
    auto sprite = newSprite();
    if (!sprite) return nullptr;
    sprite->name = unit->name + "_hand_" + std::to_string(i);
    const engine::Point at = FlightTiming::attackPoint(*target);
    sprite->setX(static_cast<int>(at.x));
    sprite->setY(static_cast<int>(at.y));
    sprite->setScaleX(kFallScale);
    sprite->setScaleY(kFallScale);
    // The sprite itself must not hit on its way; the damage comes from delayDamager or from the
    // record stored in onTweenCompleteArgs.
    sprite->canHit = false;
    sprite->onTweenCompleteArgs = std::move(record);
    auto shrink = sprite->tweenOf(kFall);
    sprite->animate(*shrink, Projectile::Channel::ScaleX, 1).animate(*shrink, Projectile::Channel::ScaleY, 1);
    auto slap = sprite->tweenOf(kSlap);
    sprite->animate(*slap, Projectile::Channel::ScaleX, kSlapScale)
        .animate(*slap, Projectile::Channel::ScaleY, kSlapScale);
    shrink->nextTween = slap;
    Projectile* p = sprite.get();
    // If the attack is gone by now, the sprite still finishes by itself: a replayed one applies
    // its record, a local one just dies. The sound and the shake are then left out.
    slap->onComplete = [weak = weak_from_this(), p, replayed = type == 1] {
        auto self = std::static_pointer_cast<HandAttack>(weak.lock());
        const bool last = self && self->hand.lock().get() == p;
        if (self) self->slapped(*p, last, replayed);
        else if (replayed) p->onTweenComplete();
        else p->die = true;
    };
    // This runs alongside the shrink and slap chain, so it goes on the clock separately and spans
    // both: 0.5 + 0.1 = 0.6 s.
    auto fade = ShowAndFade::pulse(*sprite, kFall + kSlap);
    sprite->launch();
    sprite->start(shrink);
    if (auto* clock = Projectile::clock()) clock->add(fade);
    return sprite;
}

void HandAttack::slapped(Projectile& sprite, bool last, bool replayed) {
    if (last) hasAttack = false;
    if (replayed) sprite.onTweenComplete();
    else sprite.die = true;
    if (!last) return;
    Misc::playSound(R::MP3_PALM);
    shakeScreen();
}

void HandAttack::shakeScreen() {
    auto* clock = Projectile::clock();
    const auto root = Game::game ? Game::game->container : nullptr;
    if (!clock || !root) return;
    std::shared_ptr<engine::Tween> first;
    std::shared_ptr<engine::Tween> previous;
    auto chain = [&](std::shared_ptr<engine::Tween> step) {
        if (previous) previous->nextTween = step;
        else first = step;
        previous = std::move(step);
    };
    // t = 6 gives +6, 5 gives -5, 4 gives +4, then -3 and +2. Each offset takes one tween out and
    // one back to 0, so the shake is 5 × 2 × 1/30 = 1/3 s.
    for (int t = kShakeFrom; t > 1; --t) {
        const float offset = static_cast<float>(t % 2 == 1 ? -t : t);
        auto there = engine::Tween::create(root, kShakeStep);
        there->moveTo(offset, offset);
        chain(there);
        auto back = engine::Tween::create(root, kShakeStep);
        back->moveTo(0, 0);
        chain(back);
    }
    // previous is set here only because the loop runs at least once, which needs kShakeFrom to be
    // 2 or more.
    previous->onComplete = [weak = std::weak_ptr<engine::Sprite>(root)] {
        if (auto r = weak.lock()) r->setPosition(0, 0);
    };
    // Only the head of the chain is added; the other tweens follow through nextTween.
    clock->add(first);
}
