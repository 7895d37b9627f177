#pragma once
#include <memory>
#include <string_view>

#include "ui/projectiles/Projectile.h"

// The coloured spider light: built as "black_sl" hanging one picture height below the pivot, then
// coloured by its attack kind with its unit's colour word.
class SpriderLightProject : public Projectile {
public:
    static constexpr std::string_view COLOR_BLUE = "blue";
    static constexpr std::string_view COLOR_RED = "red";
    static constexpr std::string_view COLOR_YELLOW = "yellow";
    static constexpr std::string_view COLOR_GREEN = "green";
    static constexpr std::string_view COLOR_BLACK = "black";
    static constexpr std::string_view COLOR_PINK = "pink";
    static constexpr std::string_view COLOR_ORANGE = "orange";
    static constexpr std::string_view COLOR_PURPLE = "purple";

    explicit SpriderLightProject(std::shared_ptr<Character> shooter = nullptr);

    // Takes the current picture off and, for one of the eight words, draws word + "_sl" centred on
    // the pivot; any other word leaves no picture.
    void updateColor(std::string_view color);
};
