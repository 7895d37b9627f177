#pragma once
#include <string>

// The versions of a version file: the client's, whether an update is forced, the lowest client still
// allowed, and one version per data table. Versions are texts and compare as texts.
class VersionsModel {
public:
    std::string client;
    // 1: the update is forced.
    double updata = 0;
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
