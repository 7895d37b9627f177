#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserInfo.h"
#include "data/UserTeam.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "engine/Json.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

class Hero;
class MissionModel;
class EquipModel;
class EquipBase;
class EquipMaterialModel;
class BuddhaBeads;
class FragmentModel;
class UserWarehouseModel;
class ShopBuyModel;
class TaskModel;
class NoticeModel;
class MailModel;
class FriendModel;
class SocietyRankModel;
class SlaveModel;
class SocietyEventModel;
class ChallengeMyModel;
class ChallengeHeroModel;
class MyStoveModel;
struct PrisonerBase;

// The signed-in player's state for the life of the process: the account record, the cached server
// lists, the player's parsed tables and the selections windows hand to each other. A list that is
// absent (nullopt, or a null record) is not loaded yet; several managers ask the server only then.
// Records of later parts of the game are held through pointers to their classes.
struct UserData {
    UserData() = delete;

    template <class T>
    using List = std::optional<std::vector<std::shared_ptr<T>>>;

    // ---- Account, team and heroes
    static inline UserInfo userInfo;
    // The battle team; the result window replaces it with a fresh copy of the members left.
    static inline UserTeam team;
    static inline List<Hero> heroDatas;     // the roster, owned and rented
    static inline List<Hero> pubDatas;      // one level-1 prototype per hero code
    static inline List<Hero> buyHeroData;   // the tavern's heroes for sale
    static inline List<Hero> hireHeroData;  // the tavern's heroes for rent
    static inline std::optional<std::vector<std::string>> pubUnlockData;  // hero codes unlocked for sale
    // Per quality (1..6); built once per process from the server settings, a new sign-in keeps it.
    static inline std::shared_ptr<HashMap<std::shared_ptr<HeroLevelTypeProperty>>> heroLevelTypeProperty;

    // ---- Missions and battles
    static inline std::string missionLevel;        // "normal", "elite", "hero" or "activity"
    static inline std::string currentMissionType;
    static inline std::shared_ptr<MissionModel> currentMission;
    static inline std::shared_ptr<MissionModel> prevMission;
    static inline int currentMissionID = 0;
    static inline int currentSelectType = 1;
    static inline int prevSelectType = 0;
    static inline std::string missionName;
    static inline std::vector<std::shared_ptr<MissionModel>> userMission;
    static inline int maxMissionID = 1;
    static inline int superMaxMissionID = 1;
    static inline int heroMaxMissionID = 1;
    static inline int currentGridRow = 0;
    static inline std::optional<engine::Json> pathMissionData;
    static inline std::optional<engine::Json> societyBattleData;
    static inline bool isCheckBattle = false;

    // ---- Selections
    static inline int currentSelect_HeroId = 0;
    static inline int selectUpgradeHeroId = 0;  // 0 none; the strengthening window uses -1 and -2
    static inline int selectEquip = 0;
    static inline int currentSelectEquipType = 1;

    // ---- Items and tables
    static inline List<EquipModel> systemEquip;
    static inline List<EquipBase> userEquip;
    static inline List<PrisonerBase> userPrisonerDatas;
    static inline List<EquipMaterialModel> equipMaterialArr;
    static inline List<BuddhaBeads> baseVit;
    static inline std::vector<std::shared_ptr<BuddhaBeads>> greenBuddhaBeads;
    static inline std::vector<std::shared_ptr<BuddhaBeads>> blueBuddhaBeads;
    static inline std::vector<std::shared_ptr<BuddhaBeads>> purpleBuddhaBeads;
    static inline std::vector<std::shared_ptr<BuddhaBeads>> orangeBuddhaBeads;
    static inline std::vector<std::shared_ptr<BuddhaBeads>> goldenBuddhaBeads;
    static inline List<FragmentModel> FragmentDatasArr;
    static inline std::shared_ptr<UserWarehouseModel> userWarehouseDatas;

    // ---- Shop, tasks, notices, friends, mail, league, arena and stoves
    static inline List<ShopBuyModel> shopBuyInfo;
    static inline List<ShopBuyModel> rechargeInfo;
    static inline List<TaskModel> taskDatas;
    static inline std::optional<engine::Json> userTask;
    static inline List<NoticeModel> noticeDatas;
    static inline List<MailModel> emailArr;
    static inline List<FriendModel> friendData;
    static inline List<FriendModel> friendAddData;
    static inline List<SocietyRankModel> societyRankData;
    static inline List<SlaveModel> societySlaveData;
    static inline List<SocietyEventModel> societyEventData;
    static inline List<ChallengeMyModel> myChallengeData;
    static inline std::shared_ptr<ChallengeHeroModel> myChallengeHeros;
    static inline std::shared_ptr<ChallengeHeroModel> myFightChallengeHeros;
    static inline List<ChallengeMyModel> ChallengeListDataWhite;
    static inline List<ChallengeMyModel> ChallengeListDataGreen;
    static inline List<ChallengeMyModel> ChallengeListDataBlue;
    static inline List<ChallengeMyModel> ChallengeListDataPurple;
    static inline List<ChallengeMyModel> ChallengeListDataOrange;
    static inline List<ChallengeMyModel> ChallengeListDataGolden;
    static inline List<MyStoveModel> myStoveData;

    // ---- Sound switches and the server day
    // The application is active (music may play).
    static inline bool playMusic = true;
    // Background music switch.
    static inline bool bgMusic = true;
    // Sound effect switch.
    static inline bool warMusic = true;
    // The server clock as epoch milliseconds at its last day query; absent until then.
    static inline std::optional<std::int64_t> systemTime;

    // What a new sign-in clears: friendship to 0, the team and the cached lists made absent. The
    // rest of the record, the tables, the mission and selection statics and the switches stay.
    static void clearForRelogin();

    // Everything back to its start-up value (tests).
    static void reset();
};

inline const bool kUserDataReset = ResetRegistry::atFresh("UserData", &UserData::reset);
inline const bool kUserDataRelogin = ResetRegistry::atRelogin("UserData", &UserData::clearForRelogin);
