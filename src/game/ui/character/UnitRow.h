#pragma once
#include <optional>
#include <string_view>

#include "ui/character/attack/AttackSettings.h"

// One unit kind of the game as a row: which behaviour class it is, which table row and picture it
// reads, its sounds, how it shoots and paces its shot, whether it passes its frames on to its attack
// kind, and the one behaviour of its own it may have. Rows are static and never change; what a
// unit changes (health, cell, its kind's state) lives on the unit. UnitRoster holds the rows and
// binds them to new units.
struct UnitRow {
    // The behaviour class, which also names the table the code is read from: heroes read the hero
    // table, the other three the monster table.
    enum class Kind { Hero, Monster, Barrier, Boss };
    // How long the turn engine waits after the unit's shot.
    enum class ShotTime {
        Unit,      // the unit default, 0.48 s, even for a unit bound to a kind
        Kind,      // the kind's time, asked at each call (the unit default while no kind is bound)
        Constant,  // `seconds`
    };
    // The one behaviour a row may add to its class.
    enum class Special {
        None,
        Bull,           // a charge to the row in front of the first target, then the swing
        Boar,           // push-back forced on; the kind in a battle on the device, the plain sprite otherwise
        BladeOnHandle,  // the swing's blade turns about its handle
        Stoner,         // unseen stones carry the hits under a shower that hurts nobody
        BlackWhite,     // the sweep down the grid, keyed on the code elsewhere
    };

    Kind kind = Kind::Monster;
    // The table key and the class name; also the picture unless `picture` names another.
    std::string_view code;
    std::string_view picture;
    // Sounds; an unset one keeps its class's default ("shooter", "damage", "die"; a barrier's
    // "rock" and "rock_break"). An empty shot sound is a silent shot.
    std::optional<std::string_view> shotSound;
    std::optional<std::string_view> hurtSound;
    std::optional<std::string_view> deathSound;
    // The plain sprite the unit flies per target (ProjectileRoster class name), spinning or unseen.
    std::string_view sprite;
    bool spin = false;
    bool unseen = false;
    // The attack kind by its registered name, the sprite class it throws, and the row's settings.
    std::string_view attack;
    std::string_view attackSprite;
    AttackSettings settings;
    ShotTime shotTime = ShotTime::Unit;
    double seconds = 0;
    // The unit passes its per-frame update on to its kind.
    bool forwardsUpdate = false;
    // A holder's lock marker class ("SpiderWeb", "Icecake", "Acane", "HoldRope"); empty otherwise.
    std::string_view holdMarker;
    // Heals every living hero to full when it falls.
    bool martyr = false;
    Special special = Special::None;

    std::string_view pictureName() const { return picture.empty() ? code : picture; }
    bool heroRow() const { return kind == Kind::Hero; }
};
