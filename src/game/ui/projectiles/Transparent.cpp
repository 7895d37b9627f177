/*
 * Builds a shot without a picture, its one-cell size set by hand; scanning still waits for the
 * launcher to set hasTrail.
 */
#include "ui/projectiles/Transparent.h"

#include "manager/R.h"

Transparent::Transparent(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    _width = R::GRID_SIZE;
    _height = R::GRID_SIZE;
    canHit = true;
    trailFrequency = 99999;
}
