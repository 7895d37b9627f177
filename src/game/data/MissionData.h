#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/MissionModel.h"
#include "dataclass/MissionStarModel.h"
#include "engine/Json.h"
#include "engine/Xml.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// Everything the game knows about missions: the player's progress on each difficulty, the scenes
// (chapters) and missions, the activity scenes and missions, the stars earned and the battles fought
// today, and the cells of a mission's layout.
class MissionData {
public:
    MissionData() = delete;
    using Callback = std::function<void()>;
    using Stars = HashMap<std::shared_ptr<MissionStarModel>>;
    using Missions = HashMap<std::shared_ptr<MissionModel>>;

    // Missions by id; scene records in scene-table order, each holding its missions; the number of
    // mission rows (the id of the last mission).
    static inline std::optional<Missions> missions;
    static inline std::optional<std::vector<std::shared_ptr<MissionModel>>> missionArray;
    static inline int missionMax = 0;
    // Activity missions by id, and the activity scene records.
    static inline std::optional<Missions> activityMissions;
    static inline std::vector<std::shared_ptr<MissionModel>> activityMissionArray;
    // Stars and today's battles by mission id per difficulty; absent when the server's list is empty.
    static inline std::optional<Stars> normalStars;
    static inline std::optional<Stars> eliteStars;
    static inline std::optional<Stars> heroStars;
    static inline std::optional<Stars> normalMissionCounts;
    static inline std::optional<Stars> eliteMissionCounts;
    static inline std::optional<Stars> heroMissionCounts;
    // Set once the progress, today's counts or the stars have arrived (not when merely asked for, so
    // that a call after a failed request asks again).
    static inline bool isgetMissionMax = false;
    static inline bool isGetMissionCount = false;
    static inline std::optional<std::vector<std::shared_ptr<MissionStarModel>>> missionStarArr;

    // The player's progress, once per sign-in: UserData's maxMissionID, superMaxMissionID and
    // heroMaxMissionID become the next playable mission of each difficulty.
    static void initUserMissionState(Callback callback);
    // "activity" runs getActivityMissionInfo; "normal", "elite" and "hero" run getMissionInfo; any
    // other type does nothing.
    static void initMissionData(std::string_view missionType, Callback callback);
    // Makes sure the stars, today's counts, the scenes and the missions are loaded, then calls back.
    static void getMissionInfo(Callback callback);
    // Makes sure the activity scenes and missions are loaded, then calls back.
    static void getActivityMissionInfo(Callback callback);
    // The activity scenes for "activity", else the scenes of the mission table.
    static std::vector<std::shared_ptr<MissionModel>> getMissionList(std::string_view missionType);
    // The mission of that id with its layout cells and its boss filled in; null when there is none.
    static std::shared_ptr<MissionModel> getMissionDetail(std::string_view missionType, int id);
    // Sends the battle result; an empty data text is sent as "{}".
    static void missionOver(const engine::Json& battleId, const engine::Json& winner, std::string_view data,
                            Callback callback);

    // ---- Unfinished battles. At sign-in the home screen asks once whether the server still holds a
    // battle the player left; the player resumes it (the battle is fetched, its monsters and counters
    // rebuilt, and the battle screen entered with the resume flag) or drops it.
    static void checkBattle();
    // Tells the server to drop the battle; its answer is not read.
    static void cancelBattle(const engine::Json& missionId);
    // Resumes the battle of that mission: loads the mission's tables, then fetches the battle.
    static void resumeBattle(const std::string& missionType, int missionId);
    // The resume answer: the battle's counters, cell row, monsters and heroes handed to the battle
    // screen, then the battle screen.
    static void getBattleInfoCallBack(const engine::Json& answer);
    // A unit name (code, one-digit column, "_", row) split into its code and cell key ("x_y"); false
    // when it does not split.
    static bool splitUnitName(std::string_view name, std::string& code, std::string& key);

    // A star or count text ("3:2,5:3,") to its map; absent for an empty text or one that begins with ",".
    static std::optional<Stars> parseStars(std::string_view text);
    // Groups mission rows under scene rows, in order, as the tables are laid out.
    static void group(const engine::Json& sceneRows, const engine::Json& missionRows,
                      std::vector<std::shared_ptr<MissionModel>>& scenes, Missions& byId);
    // One mission row to its record.
    static std::shared_ptr<MissionModel> missionFromRow(const engine::Json& row);

    // The re-sign-in reset: progress, stars and counts are fetched again; the tables stay.
    static void resetting();
    static void reset();

private:
    static void loadStars(Callback next);
    static void loadCounts(Callback next);
    static void loadTables(Callback next);
    static void buildTables(const engine::Json& sceneRows, const engine::Json& missionRows);
    static void applyStars();
    static void copyStars(MissionModel& mission);

    static inline Callback stateCallback_;
    static inline Callback infoCallback_;
    static inline Callback activityCallback_;
    static inline Callback overCallback_;
};

inline const bool kMissionDataRelogin = ResetRegistry::atRelogin("MissionData", &MissionData::resetting);
inline const bool kMissionDataReset = ResetRegistry::atFresh("MissionData", &MissionData::reset);
