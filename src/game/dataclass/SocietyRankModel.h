#pragma once
#include <string>

// One player of the society league's ranking.
class SocietyRankModel {
public:
    int id = 0;  // the player's user id
    int society_score = 0;
    int society_pre_rank = 0;
    int society_rank = 0;  // 0: not ranked
    std::string name;
    // The sort key: society_rank, or 999999999 for a player ranked neither now nor before.
    int ordering = 0;
    // Code of the hero whose head stands for the player.
    std::string image;
    int level = 0;
    // A fight against the player was answered that the player has left the league.
    bool isQuit = false;
};
