/*
 * Plays a stream of particles from the healer to each target and applies the heal when the
 * stream's last particle fades. shootFX gives each particle two tweens, one for the swinging path
 * and one for its visibility, and hangs the ending on the second. Nine of the ten particles simply
 * die; the tenth calls heal, which works out the amount, shows it and hands it to the target.
 */
#include "ui/character/attack/Treatment.h"

#include <string>

#include "data/Config.h"
#include "engine/Juggler.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
constexpr int kParticles = 10;
constexpr double kFlight = 0.4;
constexpr double kStagger = 0.02;
constexpr double kScatter = 0.1;
constexpr float kTextWidth = 2 * R::GRID_SIZE;
constexpr float kTextHeight = 40;
constexpr int kTextSize = 32;
constexpr std::uint32_t kGreen = 0x00FF00;
}  // namespace

void Treatment::shootFX() {
    hasAttack = true;
    const auto unit = shooter.lock();
    if (!unit) return;
    const bool replayed = type == 1;
    const auto targets = shotTargets(replayed, enemys);
    len = static_cast<int>(targets.size());
    const engine::Point from = FlightTiming::attackPoint(*unit);
    auto* clock = Projectile::clock();
    for (index = 0; index < len; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        // The healer is recognised by name. A skipped entry still counts in the index: if the
        // healer is entry 0, entry 1 starts 0.02 s late all the same.
        if (!target || target->name == unit->name) continue;
        const engine::Point aim = FlightTiming::attackPoint(*target);
        const double delay = kStagger * index;
        for (int k = 0; k < kParticles; ++k) {
            auto particle = std::make_shared<Projectile>();
            particle->name = unit->name + "_" + target->name + "_" + std::to_string(k);
            particle->launch();
            particle->canHit = false;
            particle->projectileImage = particle->draw(R::WEAPON_GREEN, R::ATLAS_WEAPON);
            particle->setX(static_cast<int>(from.x));
            particle->setY(static_cast<int>(from.y));
            particle->setAlpha(0);
            auto move = particle->tweenOf(kFlight);
            particle->animate(*move, Projectile::Channel::X, aim.x).animate(*move, Projectile::Channel::Y, aim.y);
            move->setDelay(delay);
            // Each particle draws its own swing between 10 and 40, which spreads the ten apart
            // although they share start, end and timing.
            move->setValueFilter(
                engine::TweenFilter(engine::TweenFilter::Sine, static_cast<float>(Rnd::floating(10, 40)), 2, 0));
            auto glow = particle->tweenOf(kFlight);
            particle->animate(*glow, Projectile::Channel::Alpha, 0);
            glow->setDelay(delay);
            // Alpha runs from 0 to 0, so what is seen comes from this half sine wave alone;
            // without it the particle would stay invisible.
            glow->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 2, 0.5f, 0));
            Projectile* p = particle.get();
            if (k + 1 < kParticles) {
                glow->onComplete = [p] { p->die = true; };
            } else {
                // The index is copied because the member has moved on to len by the time the tween
                // ends. The target is held by a shared pointer, so it still exists when the heal
                // is due.
                glow->onComplete = [weak = weak_from_this(), p, target, replayed, i = index] {
                    if (auto self = std::static_pointer_cast<Treatment>(weak.lock()))
                        self->heal(*p, target, replayed, i);
                    else p->die = true;
                };
            }
            particle->start(move);
            if (clock) clock->add(glow);
        }
    }
}

void Treatment::heal(Projectile& particle, const std::shared_ptr<Character>& target, bool replayed, int i) {
    if (Config::testFX) return;
    particle.die = true;
    hasAttack = false;
    const auto unit = shooter.lock();
    if (replayed) {
        const auto record = result(static_cast<size_t>(i));
        damage = record ? static_cast<int>(record->damage) : 0;
    } else {
        const double help = unit && unit->equipBuff ? unit->equipBuff->healthHelp : 0;
        // With damage 100 and a healing help of 0.2 the base is 120, and the scatter then gives
        // about 108 to 132, cut to a whole number. If the healer is gone the base is 0.
        const int base = unit ? static_cast<int>(unit->damage + unit->damage * help) : 0;
        damage = static_cast<int>(base * (1 + Rnd::floating(-kScatter, kScatter)));
    }
    auto text = engine::TextField::create(kTextWidth, kTextHeight, "+" + std::to_string(damage), "Verdana", kTextSize,
                                          kGreen);
    text->setHAlign(engine::HAlign::Center);
    text->setVAlign(engine::VAlign::Center);
    Misc::popUpText({static_cast<float>(target->x()) - R::GRID_SIZE / 2.0f, static_cast<float>(target->y())}, text);
    // Receives the amount of the heal, not the target's new total.
    target->setHealth(damage);
}
