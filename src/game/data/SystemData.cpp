/*
 * Holds the server's settings and a server clock that is fetched once and then advanced locally.
 * getTime sets the clock, systemInterTime moves it forward frame by frame using a local timer, and
 * the day queries turn it into a local calendar date. A server time of 0 means unknown and stops
 * the advance, which is how a new sign-in forces another fetch. The settings arrive separately
 * through init, and each accepted answer replaces the whole record.
 */
#include "data/SystemData.h"

#include <cmath>
#include <ctime>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "engine/SafeCall.h"
#include "utils/DebugManager.h"
#include "utils/ResetRegistry.h"

namespace {

// Built on first use, so it is ready even if another static initialiser asks for the time.
const engine::Clock& realClock() {
    static const engine::RealClock clock;
    return clock;
}

// Drops the milliseconds and converts in the device's time zone. The struct starts zeroed, so a
// failed conversion yields zeros and not random values.
std::tm localDate(std::int64_t epochMs) {
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm date{};
    localtime_r(&seconds, &date);
    return date;
}

// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kSystemDataFresh = ResetRegistry::atFresh("SystemData", &SystemData::reset);
// The clock stops until the next home screen asks for the time again.
const bool kRelogin = ResetRegistry::atRelogin("SystemData", [] { SystemData::serverTime = 0; });

}  // namespace

void SystemData::setClock(const engine::Clock* clock) { clock_ = clock; }

std::int64_t SystemData::timer() { return (clock_ ? *clock_ : realClock()).nowMs(); }

void SystemData::init(std::function<void()> callback) {
    initCallback_ = std::move(callback);
    DataBridge::getSystemDatas([](const URLRequestOperation& op) {
        const engine::Json& data = op.data();
        // Nothing changes and the chain waits no more: the player hears of it.
        if (!engine::jset(data, "item")) return op.refuse("item");
        // A new object is put in place instead of changing the old one, so whoever still holds the
        // former pointer keeps a consistent record.
        systemDataModel = std::make_shared<SystemDataModel>(SystemDataModel::fromItem(engine::jget(data, "item")));
        // A copy: the callback may call init again.
        const auto call = initCallback_;
        engine::safeCall("SystemData::init", call);
    });
}

void SystemData::getTime(std::function<void()> callback) {
    timeCallback_ = std::move(callback);
    // A known clock needs no request; the callback is moved out and cleared before it runs, so it
    // may call getTime again.
    if (serverTime != 0) {
        auto call = std::move(timeCallback_);
        timeCallback_ = nullptr;
        engine::safeCall("SystemData::getTime", call);
        return;
    }
    DataBridge::getTime([](const URLRequestOperation& op) {
        // A missing time becomes NAN. The test !(time > 0) catches it together with 0 and negative
        // values, whereas time <= 0 would let NAN through.
        const double time = engine::asNum(engine::jget(op.data(), "time"), NAN);
        // A clock the answer does not give stays unknown rather than running from a wrong value.
        if (!(time > 0)) {
            DebugManager::console().writeln("server time: answer without a time");
            return;
        }
        // Must come first: the two calls below read serverTime.
        serverTime = static_cast<std::int64_t>(time);
        syncSystemTime();
        TaskData::preTaskDate = getDateSystem();
        auto call = std::move(timeCallback_);
        timeCallback_ = nullptr;
        engine::safeCall("SystemData::getTime", call);
    });
}

void SystemData::systemInterTime() {
    if (serverTime <= 0) return;
    const std::int64_t now = timer();
    // The first reading only sets the starting point. Measured from 0, it would look like a huge
    // gap and add a second at once.
    if (!clockStarted_) {
        clockStarted_ = true;
        curTime = now;
    }
    oldTime = now;
    // Whole-number division: 999 ms gives 0 and no gain, 1000 ms gives 1. After a gain at reading
    // 1010 the next second counts from 1010. A timer that jumps back gives no gain.
    if ((oldTime - curTime) / 1000 > 0) {
        serverTime += 1000;
        curTime = now;
    }
}

// The frame loop does not call this, so UserData::systemTime moves only on a fetched time or a day
// query.
void SystemData::syncSystemTime() { UserData::systemTime = serverTime; }

// Not a pure query: like getDateSystem, it first copies the server clock into UserData.
int SystemData::getDaySystem() {
    syncSystemTime();
    return localDate(serverTime).tm_wday;
}

int SystemData::getDateSystem() {
    syncSystemTime();
    return localDate(serverTime).tm_mday;
}

void SystemData::keepOnline() { DataBridge::keepOnline(); }

void SystemData::logout() { DataBridge::logout(); }

void SystemData::reset() {
    systemDataModel.reset();
    version.reset();
    serverTime = 0;
    curTime = 0;
    oldTime = 0;
    sysHeros = sysMonsters = sysEquips = sysVit = sysScene = sysMissions = sysMissionActivity = false;
    sysHeroLevel = sysHeroLevelUp = sysPalyerLevel = sysSceneActivity = sysHeroMaterial = sysMap = false;
    initCallback_ = nullptr;
    timeCallback_ = nullptr;
    // Null selects the real clock again, so a test has to set its own clock after this call.
    clock_ = nullptr;
    clockStarted_ = false;
}
