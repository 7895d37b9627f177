/*
 * Builds the stick from its roster row and switches its picture between two fixed places; each
 * call sets the place outright, so repeated calls do not add up.
 */
#include "ui/projectiles/Stick.h"

#include "ui/projectiles/ProjectileRoster.h"

namespace {
constexpr double kWaveLift = 1.5;
}

Stick::Stick(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    ProjectileRoster::dress(*this, *ProjectileRoster::find("Stick"));
}

void Stick::setWave(bool value) {
    if (!projectileImage) return;
    if (value) anchorImage(kWaveLift);
    else projectileImage->setPosition(0, 0);
}
