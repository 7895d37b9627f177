/*
 * Builds a projectile whose look comes entirely from its entry in the roster.
 */
#include "ui/projectiles/BlackWhiteProjectile.h"

#include "ui/projectiles/ProjectileRoster.h"

BlackWhiteProjectile::BlackWhiteProjectile(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    ProjectileRoster::dress(*this, *ProjectileRoster::find("BlackWhiteProjectile"));
}
