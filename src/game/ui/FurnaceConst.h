#pragma once
#include <array>
#include <string_view>

// The six stove kinds, smallest first: the furnace manager's order and its stove pages 1 to 6.
struct FurnaceConst {
    static constexpr std::string_view IRON_FURNACE = "iron_furnace";
    static constexpr std::string_view COPPER_FURNACE = "copper_furnace";
    static constexpr std::string_view BRONZE_FURNACE = "bronze_furnace";
    static constexpr std::string_view PHOENIX_FURNACE = "phoenix_furnace";
    static constexpr std::string_view DRAGON_FURNACE = "dragon_furnace";
    // Cut to 20 characters: the code as the furnace table stores it.
    static constexpr std::string_view EIGHT_TRIGRAMS_FURNA = "eight_trigrams_furna";

    static constexpr std::array<std::string_view, 6> ALL = {IRON_FURNACE,    COPPER_FURNACE, BRONZE_FURNACE,
                                                            PHOENIX_FURNACE, DRAGON_FURNACE, EIGHT_TRIGRAMS_FURNA};
};
