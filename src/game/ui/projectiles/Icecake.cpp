/*
 * Builds a projectile that is just one named picture from the weapon atlas.
 */
#include "ui/projectiles/Icecake.h"

#include "manager/R.h"

Icecake::Icecake(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    name = std::string(R::WEAPON_ICECAKE);
    projectileImage = draw(R::WEAPON_ICECAKE, R::ATLAS_WEAPON);
}
