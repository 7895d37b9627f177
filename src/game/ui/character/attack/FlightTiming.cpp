/*
 * Stateless helpers that turn units into points, and points into flight times and sprite angles.
 */
#include "ui/character/attack/FlightTiming.h"

#include <cmath>
#include <numbers>

#include "ui/Misc.h"
#include "ui/character/Character.h"

engine::Point FlightTiming::attackPoint(Character& unit) {
    return {static_cast<float>(unit.attackPosX()), static_cast<float>(unit.attackPosY())};
}

engine::Point FlightTiming::corner(const Character& unit) {
    return {static_cast<float>(unit.x()), static_cast<float>(unit.y())};
}

engine::Point FlightTiming::origin(Character& unit, From from) {
    return from == From::AttackPoint ? attackPoint(unit) : corner(unit);
}

double FlightTiming::seconds(engine::Point from, engine::Point to, double factor) {
    // From (0, 0) to (300, 400) is 500 px, so 0.5 s, or 1.5 s with a factor of 3.
    return Misc::distance(from, to) / 1000 * factor;
}

double FlightTiming::firstTarget(Character& shooter, Character& first, From from, double factor) {
    return seconds(origin(shooter, from), attackPoint(first), factor);
}

// Straight up gives 0 and straight right pi/2; two equal points also give pi/2, since atan2(0, 0)
// is 0.
float FlightTiming::heading(engine::Point from, engine::Point to) {
    return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) + std::numbers::pi / 2);
}
