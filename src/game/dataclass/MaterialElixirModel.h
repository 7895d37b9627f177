#pragma once
#include <string>

// One elixir recipe: what a stove consumes per elixir and how long it brews.
struct MaterialElixirModel {
    int id = 0;
    std::string material_code;  // a field of the warehouse record
    int material_count = 0;     // units of the material per elixir
    std::string elixir_code;    // the product, key of the recipe
    int time = 0;               // brewing minutes per elixir
    int gold = 0;               // gold paid per elixir when the stove is made
    int level_type = 0;         // the product's quality (0 for peento3)
};
