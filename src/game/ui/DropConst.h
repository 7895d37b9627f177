#pragma once
#include <string_view>

// What a unit killed in battle drops besides items: the pickups of the grid.
struct DropConst {
    static constexpr std::string_view HEALTH = "health";
    static constexpr std::string_view GOLD = "gold";
    static constexpr std::string_view MONEY = "money";
};
