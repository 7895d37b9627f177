/*
 * Builds the bolt from its roster row and redirects vertical scale to the picture, so a flight's
 * ScaleY channel stretches the picture alone; without a picture the scale reads 1 and writes are
 * dropped.
 */
#include "ui/projectiles/RedThunder.h"

#include "ui/projectiles/ProjectileRoster.h"

RedThunder::RedThunder(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    ProjectileRoster::dress(*this, *ProjectileRoster::find("RedThunder"));
}

float RedThunder::scaleY() const { return projectileImage ? projectileImage->scaleY() : 1; }

void RedThunder::setScaleY(float value) {
    if (projectileImage) projectileImage->setScaleY(value);
}
