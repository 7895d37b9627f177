/*
 * Splits a volley into waves counted in frames and stages the sprites of a wave. step says on
 * which frame a wave is due, and fly sizes, moves and fades one sprite for that wave number. The
 * counters belong to the caller, who passes them in by reference and must keep them between
 * frames.
 */
#include "ui/character/attack/FrameVolley.h"

#include <cmath>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/character/attack/ShowAndFade.h"
#include "ui/projectiles/Projectile.h"

namespace {
// The fade ends this much before the sprite arrives.
constexpr double kFadeLead = 0.05;
}

// Waves count from 1. Under the other rule it is the middle one, rounded up: 5 waves give 3 and 4
// give 2.
int FrameVolley::hitWave(int count, HitWave rule) {
    return rule == HitWave::LastSalvo ? count : (count + count % 2) / 2;
}

// Returns the number of the wave due on this frame, or 0 for none. From zeroed counters, count 3
// and rate 4 give waves on frames 0, 4 and 8; the next call clears running.
int FrameVolley::step(int count, double rate, int& current, int& made, bool& running) {
    if (made >= count) {
        running = false;
        return 0;
    }
    int wave = 0;
    if (rate > 0 && std::fmod(static_cast<double>(current), rate) == 0) wave = ++made;
    ++current;
    return wave;
}

float FrameVolley::startScale(const Rule& rule, int wave) {
    return rule.scaleFrom * std::pow(rule.waveScale, static_cast<float>(wave - 1));
}

// With scaleTo 2, waveScale 0.5 and endStep 0.1, wave 3 ends at 0.5 + 0.2 = 0.7.
float FrameVolley::endScale(const Rule& rule, int wave) {
    return rule.scaleTo * std::pow(rule.waveScale, static_cast<float>(wave - 1)) +
           rule.endStep * static_cast<float>(wave - 1);
}

void FrameVolley::fly(const std::shared_ptr<Projectile>& sprite, const Rule& rule, int wave, bool carriesHit,
                      engine::Point from, engine::Point to, double seconds, std::shared_ptr<FireModel> record) {
    if (!sprite) return;
    sprite->setX(static_cast<int>(from.x));
    sprite->setY(static_cast<int>(from.y));
    if (rule.turned) sprite->setRotation(FlightTiming::heading(from, to));
    const float s0 = startScale(rule, wave);
    const float s1 = endScale(rule, wave);
    sprite->setScaleX(s0);
    sprite->setScaleY(s0);
    sprite->onTweenCompleteArgs = std::move(record);
    auto move = sprite->tweenOf(seconds);
    sprite->animate(*move, Projectile::Channel::X, to.x)
        .animate(*move, Projectile::Channel::Y, to.y)
        .animate(*move, Projectile::Channel::ScaleX, s1)
        .animate(*move, Projectile::Channel::ScaleY, s1);
    Projectile* p = sprite.get();
    move->onComplete = [p] { p->onTweenComplete(); };
    auto fade = ShowAndFade::pulse(*sprite, seconds - kFadeLead);
    // A hit-carrying sprite may go unlaunched, but its move still starts below, so its completion
    // still runs on arrival.
    if (!carriesHit || rule.drawHitWave) sprite->launch();
    sprite->start(move);
    if (auto* clock = Projectile::clock()) clock->add(fade);
}
