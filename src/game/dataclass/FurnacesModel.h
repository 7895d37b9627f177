#pragma once
#include <string>

// One furnace kind of the furnace table.
struct FurnacesModel {
    int id = 0;
    std::string code;  // the key of the kind, sent as a stove's "furnace"
    std::string name;  // shown on a stove page
    double efficiency = 0;  // divides the brewing time
    int price = 0;          // money paid to build a stove of the kind
    int unlock_lv = 0;      // player level needed to build one
    int elixir_max = 0;     // the most elixirs one stove of the kind brews
};
