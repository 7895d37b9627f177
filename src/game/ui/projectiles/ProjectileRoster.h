#pragma once
#include <array>
#include <memory>
#include <string_view>

class Character;
class Projectile;

// The 80 weapon sprites as rows of one table over the Projectile base: picture, anchor, trail and
// spin. A unit names its sprite by its row's class name and gets a new sprite per call; a sprite
// does nothing until its launcher places and launches it. Four rows build a class of their own
// (RedThunder, SpriderLightProject, Stick, BlackWhiteProjectile); the others are plain projectiles.
class ProjectileRoster {
public:
    ProjectileRoster() = delete;

    struct Row {
        std::string_view className;
        // Drawn from the weapon atlas; also the sprite's first name.
        std::string_view picture;
        // The picture's top edge above the pivot, in picture heights (0.5 centres it).
        double anchor;
        // Frames between puffs (0: the base's, none in practice), the puffs' end scale, the start
        // scale recorded, the drift.
        int trailFrequency;
        double trailEndScale;
        double trailStartScale;
        double trailDrift;
        // Degrees added to the rotation every frame, and whether only while hasRotation is on.
        double spinDegrees;
        bool spinSwitched;
    };
    static constexpr size_t kRows = 80;

    static const std::array<Row, kRows>& rows();
    // The row of that class name; null when there is none.
    static const Row* find(std::string_view className);
    // A new sprite of the row with the shooter (its hit list taken now); null for an unknown name.
    static std::shared_ptr<Projectile> create(std::string_view className, std::shared_ptr<Character> shooter);
    static std::shared_ptr<Projectile> create(const Row& row, std::shared_ptr<Character> shooter);
    // Gives the sprite the row's name, picture, anchor, trail and spin.
    static void dress(Projectile& sprite, const Row& row);
};
