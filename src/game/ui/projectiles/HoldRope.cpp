/*
 * Builds a projectile that is just one named picture from the weapon atlas.
 */
#include "ui/projectiles/HoldRope.h"

#include "manager/R.h"

HoldRope::HoldRope(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    name = std::string(R::WEAPON_HOLDROPE);
    projectileImage = draw(R::WEAPON_HOLDROPE, R::ATLAS_WEAPON);
}
