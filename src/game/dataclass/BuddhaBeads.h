#pragma once
#include <string>

// A record of the evolution-item table with the player's count of it.
class BuddhaBeads {
public:
    int id = 0;
    std::string code;
    std::string cname;
    // The quality the item serves.
    int level_type = 0;
    std::string desc;
    std::string way;
    // How many one evolution needs.
    int needCount = 0;
    // How many the player owns (for the two hero-quality rows: copies of the hero an evolution swallows).
    int count = 0;
    // As the item-count answers give it; 1 when they say nothing.
    int use_count = 1;
};
