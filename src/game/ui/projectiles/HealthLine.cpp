/*
 * Builds a projectile that is just one named picture from the weapon atlas.
 */
#include "ui/projectiles/HealthLine.h"

#include "manager/R.h"

HealthLine::HealthLine(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    name = std::string(R::WEAPON_HEALTHLINE);
    projectileImage = draw(R::WEAPON_HEALTHLINE, R::ATLAS_WEAPON);
}
