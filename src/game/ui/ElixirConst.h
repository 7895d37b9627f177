#pragma once
#include <array>
#include <string_view>

// The products of the stoves, in the stove window's order; the stove creation window starts on the
// first.
struct ElixirConst {
    static constexpr std::string_view PEENTO3 = "peento3";
    static constexpr std::string_view GREEN_ELIXIR = "green_elixir";
    static constexpr std::string_view BLUE_ELIXIR = "blue_elixir";
    static constexpr std::string_view PURPLE_ELIXIR = "purple_elixir";
    static constexpr std::string_view ORANGE_ELIXIR = "orange_elixir";
    static constexpr std::string_view GOLD_ELIXIR = "gold_elixir";

    static constexpr std::array<std::string_view, 6> ALL = {PEENTO3,       GREEN_ELIXIR,  BLUE_ELIXIR,
                                                            PURPLE_ELIXIR, ORANGE_ELIXIR, GOLD_ELIXIR};
};
