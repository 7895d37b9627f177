/*
 * Builds the web straight from its weapon-atlas picture; it has no roster row, so the base's trail
 * and spin defaults stand.
 */
#include "ui/projectiles/SpiderWeb.h"

#include "manager/R.h"

SpiderWeb::SpiderWeb(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    name = std::string(R::WEAPON_SPIDERWEB);
    projectileImage = draw(R::WEAPON_SPIDERWEB, R::ATLAS_WEAPON);
}
