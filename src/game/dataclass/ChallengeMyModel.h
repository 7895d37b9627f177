#pragma once
#include <string>

// One arena, the player's own or another player's. The arena's data manager reads the rest of the
// record from the server's rows.
class ChallengeMyModel {
public:
    // The arena's colour word ("white" .. "golden").
    std::string level_type;
    // The shown title: the owner's name followed by the colour's name in "【" and "】".
    std::string title;
};
