#pragma once
#include <array>
#include <string_view>

// The codes of the captive warehouse's items: pooled experience and the seven treasure creatures.
struct ExpConst {
    static constexpr std::string_view EXP = "exp";
    static constexpr std::string_view SAPODILLA = "sapodilla";
    static constexpr std::string_view PEENTO1 = "peento1";
    static constexpr std::string_view PEENTO2 = "peento2";
    static constexpr std::string_view PEENTO3 = "peento3";
    static constexpr std::string_view PHOENIX1 = "phoenix1";
    static constexpr std::string_view PHOENIX2 = "phoenix2";
    static constexpr std::string_view PHOENIX3 = "phoenix3";

    // Every code, experience first: the order of the warehouse's summary rows.
    static constexpr std::array<std::string_view, 8> ALL = {EXP,      SAPODILLA, PEENTO1,  PEENTO2,
                                                            PEENTO3,  PHOENIX1,  PHOENIX2, PHOENIX3};
};
