// Resume answers: the fuzzed text is read as the answer of the unfinished-battle check and of the
// battle resume, which rebuilds the saved monsters and counters from it against the game's tables.
#include <cstdint>
#include <string>

#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/ResetRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        ResetRegistry::fresh();
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::parseJson(text);
    const engine::Json answer = parsed ? *parsed : engine::Json(text);
    UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
    auto mission = std::make_shared<MissionModel>();
    mission->id = 1;
    mission->layout = {"..s...", "......"};
    mission->monster_param = engine::Json::array({{{"l", 1}, {"p", 0.5}, {"s", "all"}}});
    UserData::currentMission = mission;
    MissionData::getBattleInfoCallBack(answer);
    std::string code, key;
    MissionData::splitUnitName(text, code, key);
    BattleState::lastBattleMonsters.clear();
    BattleState::battleHeros = engine::Json::array();
    return 0;
}
