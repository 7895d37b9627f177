#pragma once
#include <string_view>

// The numbers and names a unit's row gives its attack kind, handed to the kind once when the unit
// binds it (Attack::configure). A kind reads the fields it knows and ignores the others; 0 or an
// empty name keeps the kind's own value.
struct AttackSettings {
    // Jet: frames between bursts, bursts in all, puffs per burst.
    int trailInterval = 0;
    int trailNum = 0;
    int rateNum = 0;
    // RayCircleAttack: frames between waves, waves in all.
    double shootRate = 0;
    int shootCount = 0;
    // SpiderLight: the beam colour (a SpriderLightProject colour name).
    std::string_view colour;
    // SpiderAttack: the silk line's picture and its atlas.
    std::string_view lineTexture;
    std::string_view lineAtlas;

    bool empty() const {
        return trailInterval == 0 && trailNum == 0 && rateNum == 0 && shootRate == 0 && shootCount == 0 &&
               colour.empty() && lineTexture.empty() && lineAtlas.empty();
    }
};
