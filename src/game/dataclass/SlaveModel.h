#pragma once
#include <string>

// One relation of the player with a master or a slave.
class SlaveModel {
public:
    std::string created;  // as sent; not shown
    // "master": the other player is the player's master; "slave": the other player is the player's slave.
    std::string relation;
    int id = 0;        // the relation record (free_slave sends it back)
    int user_id = 0;   // the master of the relation
    int slave_id = 0;  // the slave of the relation
    // 1 while the slave works at one of the player's stoves, else 0.
    int status = 0;
    // The other player's name, head picture (a hero code), level, rank and score.
    std::string name;
    std::string image;
    int level = 0;
    int society_rank = 0;
    int society_score = 0;
    // A fight against this master was answered that the master has left the league.
    bool isQuit = false;
};
