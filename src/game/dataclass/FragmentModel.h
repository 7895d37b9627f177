#pragma once
#include <string>

// A hero fragment: a row of the hero-fragment table, a kind the player owns, or the universal one.
class FragmentModel {
public:
    int id = 0;
    // The hero code, or "Omnipotent" for the universal fragment.
    std::string code;
    std::string cname;
    int count = 0;
    int total = 0;
    int cost = 0;
    int level_type = 0;
};
