#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "dataclass/SystemDataModel.h"
#include "engine/Clock.h"

class VersionsModel;

// What the server decides for everybody: the settings record, the server clock the frame loop
// advances, the flags of the tables the server has newer copies of, and the versions of the embedded
// tables. It also sends the keep-online and logout requests.
class SystemData {
public:
    SystemData() = delete;

    // The settings of the current sign-in; null until the first answer.
    static inline std::shared_ptr<SystemDataModel> systemDataModel;
    // The embedded tables' versions, set by the version check at sign-in.
    static inline std::shared_ptr<VersionsModel> version;
    // The server clock in epoch milliseconds; 0 until known.
    static inline std::int64_t serverTime = 0;
    // Run-time timer readings of the last clock gain and of the last clock call.
    static inline std::int64_t curTime = 0;
    static inline std::int64_t oldTime = 0;

    // True once the server's copy of the table is newer than the embedded one; never cleared.
    static inline bool sysHeros = false;
    static inline bool sysMonsters = false;
    static inline bool sysEquips = false;
    static inline bool sysVit = false;
    static inline bool sysScene = false;
    static inline bool sysMissions = false;
    static inline bool sysMissionActivity = false;
    static inline bool sysHeroLevel = false;
    static inline bool sysHeroLevelUp = false;
    static inline bool sysPalyerLevel = false;
    static inline bool sysSceneActivity = false;
    static inline bool sysHeroMaterial = false;
    static inline bool sysMap = false;

    // Fetches the settings; the callback (the last one given) runs after each answer with a record.
    static void init(std::function<void()> callback);
    // The server clock: at once when known, else fetched; the callback runs once.
    static void getTime(std::function<void()> callback = nullptr);
    // Once a frame: while the clock is known it gains 1000 ms on a frame on which a whole second has
    // passed since its last gain, so a long pause gains a single second.
    static void systemInterTime();
    // The server day in the device's time zone: 0 Sunday .. 6 Saturday, and 1..31.
    static int getDaySystem();
    static int getDateSystem();

    static void keepOnline();
    static void logout();

    // The run-time millisecond timer (the real clock unless a test gives one).
    static void setClock(const engine::Clock* clock);

    // Everything back to its start-up value (tests).
    static void reset();

private:
    static std::int64_t timer();
    static void syncSystemTime();
    static inline std::function<void()> initCallback_;
    static inline std::function<void()> timeCallback_;
    static inline const engine::Clock* clock_ = nullptr;
    static inline bool clockStarted_ = false;
};
