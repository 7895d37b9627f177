#pragma once
#include <string>
#include <string_view>

// The saved PvP team texts of one kind (the defence teams or the attack teams), one per arena
// colour; "" where no team is saved.
class ChallengeHeroModel {
public:
    std::string white;
    std::string green;
    std::string blue;
    std::string purple;
    std::string orange;
    std::string golden;

    // The text of a colour word; null for any other word.
    const std::string* of(std::string_view colour) const {
        if (colour == "white") return &white;
        if (colour == "green") return &green;
        if (colour == "blue") return &blue;
        if (colour == "purple") return &purple;
        if (colour == "orange") return &orange;
        if (colour == "golden") return &golden;
        return nullptr;
    }
};
