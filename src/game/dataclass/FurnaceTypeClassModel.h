#pragma once
#include <string>

// Which page class draws a furnace kind ("Furnace1" .. "Furnace6").
struct FurnaceTypeClassModel {
    std::string furnaceCode;
    std::string furnaceClass;
};
