/*
 * Fills a scene's missions and a mission's layout cells, creating each container on first use so
 * that an absent one means nothing was added.
 */
#include "dataclass/MissionModel.h"

#include "manager/R.h"

void MissionModel::addChild(std::shared_ptr<MissionModel> mission) {
    if (!chidrens) chidrens.emplace();
    chidrens->push_back(std::move(mission));
}

void MissionModel::addMonster(std::shared_ptr<MonsterPointModel> point) {
    if (!point) return;
    if (!monsters) monsters.emplace();
    // Built before point is moved away below; column 2, row 5 gives "2_5".
    const std::string key = std::to_string(point->x) + "_" + std::to_string(point->y);
    monsters->put(key, std::move(point));
}

const engine::Json* MissionModel::getMonsterParam(std::string_view missionType) const {
    if (missionType == R::MISSION_TYPE_EASY || missionType == R::MISSION_TYPE_NORMAL ||
        missionType == R::MISSION_TYPE_HARD || missionType == R::MISSION_TYPE_ACTIVITY) {
        return &monster_param;
    }
    return nullptr;
}
