/*
 * Builds a projectile that is just one named picture from the weapon atlas.
 */
#include "ui/projectiles/Acane.h"

#include "manager/R.h"

Acane::Acane(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    name = std::string(R::WEAPON_ACANE);
    projectileImage = draw(R::WEAPON_ACANE, R::ATLAS_WEAPON);
}
