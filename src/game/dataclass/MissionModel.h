#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/MonsterPointModel.h"
#include "engine/Json.h"
#include "utils/HashMap.h"

class Monster;

// A scene (chapter) or a mission of the mission tables.
class MissionModel {
public:
    int id = 0;
    std::string title;

    // ---- of a scene
    // The scene's chapter description.
    std::string description;
    // Id of its first mission; 0 when it has none.
    int missionStartLevel = 0;
    // Id of its last mission (of the scene before it when it has none).
    int maxMissionID = 0;
    // Its missions in table order; absent when it has none.
    std::optional<std::vector<std::shared_ptr<MissionModel>>> chidrens;

    // ---- of a mission
    int parent = 0;
    int code = 0;
    // Ground picture set of the battle.
    std::string map;
    // Player level needed.
    int limited = 0;
    int energy = 0;
    int physicalPower = 0;
    int gold = 0;
    int exp = 0;
    int open_week = 0;
    // Layout rows, the first one farthest from the heroes.
    std::vector<std::string> layout;
    // Monster settings [{l, p, s}]; null when the row has none.
    engine::Json monster_param;
    engine::Json drops;
    engine::Json drops_elite;
    engine::Json drops_hero;
    engine::Json random_drops;
    engine::Json random_drops_elite;
    engine::Json random_drops_hero;
    // Title of its scene.
    std::string name;
    // Its scene (the scene owns its missions, so this does not own it).
    std::weak_ptr<MissionModel> parentMission;
    int normalStar = 0;
    int eliteStar = 0;
    int heroStar = 0;
    int normalCount = 0;
    int eliteCount = 0;
    int heroCount = 0;
    // Set by getMissionDetail: the boss of the layout or null, and the layout's cells by "x_y".
    std::shared_ptr<Monster> boss;
    std::optional<HashMap<std::shared_ptr<MonsterPointModel>>> monsters;
    std::string missLevel;

    void addChild(std::shared_ptr<MissionModel> mission);
    // Stores the point under its "x_y" key; a later point at the same cell replaces the earlier one.
    void addMonster(std::shared_ptr<MonsterPointModel> point);
    // The monster settings for each of the four mission types; null for any other text.
    const engine::Json* getMonsterParam(std::string_view missionType) const;
};
