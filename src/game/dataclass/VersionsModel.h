#pragma once
#include <string>

// One version file: the client version with its update rule, and the version of each data table.
// A missing element or attribute leaves its field empty (updata 0).
class VersionsModel {
public:
    std::string client;
    // 1: the update to the server's client version is forced.
    double updata = 0;
    // The lowest client version still allowed to play.
    std::string min;
    std::string mission;
    std::string mission_activity;
    std::string hero;
    std::string monster;
    std::string hero_level;
    std::string hero_lvel_up;
    std::string scene;
    std::string scene_activity;
    std::string player_level;
    std::string vit;
    std::string equip;
    std::string hero_material;
    std::string map;
};
