/*
 * Builds the light from its roster row, then lets updateColor swap the picture for another
 * colour's.
 */
#include "ui/projectiles/SpriderLightProject.h"

#include <array>
#include <string>

#include "manager/R.h"
#include "ui/projectiles/ProjectileRoster.h"

SpriderLightProject::SpriderLightProject(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    ProjectileRoster::dress(*this, *ProjectileRoster::find("SpriderLightProject"));
}

void SpriderLightProject::updateColor(std::string_view color) {
    // The old picture must come off first, or it would stay on show under the new one.
    if (projectileImage) projectileImage->removeFromParent();
    projectileImage = nullptr;
    static constexpr std::array kWords{COLOR_BLUE, COLOR_RED,  COLOR_YELLOW, COLOR_GREEN,
                                       COLOR_BLACK, COLOR_PINK, COLOR_ORANGE, COLOR_PURPLE};
    // The match is exact: "red" draws "red_sl", while "Red" matches nothing and leaves
    // projectileImage null.
    for (const auto word : kWords)
        if (word == color) {
            projectileImage = draw(std::string(word) + "_sl", R::ATLAS_WEAPON);
            return;
        }
}
