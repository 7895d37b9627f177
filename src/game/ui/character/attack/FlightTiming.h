#pragma once
#include "engine/Geometry.h"

class Character;

// The one timing rule of the thrown kinds: every sprite of a shot flies for the time its first
// target would take, the distance from the shooter (its attack point, or its cell corner) to that
// target's attack point, in seconds per 1000 px times a factor (1 for the plain speed, 3 for a slow
// carrier, 0.8 for a fast shower). Sprites aimed further or nearer arrive together with the first.
//
// Points and headings shared by every kind live here too: a sprite picture points up, so a
// heading towards P from S is atan2(P.y - S.y, P.x - S.x) + pi/2.
class FlightTiming {
public:
    FlightTiming() = delete;

    enum class From { AttackPoint, Corner };

    // The unit's attack point (its corner, a boss's the middle of its block) and its cell corner.
    static engine::Point attackPoint(Character& unit);
    static engine::Point corner(const Character& unit);
    static engine::Point origin(Character& unit, From from);
    // Distance (both differences cut to whole pixels) / 1000 x factor.
    static double seconds(engine::Point from, engine::Point to, double factor = 1);
    // The shot's flight time: from the shooter's origin to the first target's attack point.
    static double firstTarget(Character& shooter, Character& first, From from, double factor = 1);
    static float heading(engine::Point from, engine::Point to);
};
