#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Sound.h"

class Character;
class Projectile;
struct FireModel;

// The flight of a unit's plain sprites, shot locally or replayed. A sprite flies to the attack
// point of its target in the time its speed gives the distance between the two units' positions,
// after a tenth of a second, turned from the point it starts at.
class ShotFlight {
public:
    ShotFlight() = delete;

    // Local sprites fly 2000 px a second, replayed ones 1000.
    static constexpr double kLocalSpeed = 2000;
    static constexpr double kReplaySpeed = 1000;

    // How a replayed shot leaves its unit.
    struct Launch {
        // Where the sprites start, and the point they are turned from.
        engine::Point from;
        // A sprite is named the unit's name, this, then its index.
        std::string_view nameInfix;
        // The unit is drawn above the others (z 1) while it fires.
        bool raise = false;
        // Where the shot sound's channel is kept; none keeps it nowhere.
        std::optional<engine::SoundChannel>* sound = nullptr;
    };

    static void flyTo(Projectile& sprite, const Character& from, Character& to, double speed, engine::Point start);
    // A unit's position, the start of its local shots.
    static engine::Point positionOf(const Character& unit);
    // The replayed shot of the models: after a delay above 0, the unit's playFire runs again with
    // delay 0 (and so reads its launch then, as the unit may have moved meanwhile); else the fire
    // pulse, one sprite per model carrying its result, the shot sound and the attack kind.
    static void replay(Character& unit, const std::vector<std::shared_ptr<FireModel>>& models, double delay,
                       const Launch& launch);
};
