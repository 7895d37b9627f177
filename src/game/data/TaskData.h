#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "utils/ResetRegistry.h"

class MissionModel;
class TaskModel;

// The reward tasks: the list built from the embedded task table (UserData::taskDatas, table order),
// the server's claim states applied to it (UserData::userTask), which tasks are claimable, the claim
// request and the reward it pays into the account, the warehouse or the bead and elixir stock.
//
// The list and the raw states are always dropped together; the next getTaskDatas builds both anew.
// The load and the claim each keep one pending callback: a second call before the answer replaces
// the first. A refused request calls nobody back and changes nothing.
class TaskData {
public:
    TaskData() = delete;
    using Callback = std::function<void()>;
    using Task = std::shared_ptr<TaskModel>;

    // Chapter rewards claimed per mission type, from the claim states (they survive a reload).
    static inline int normal = 0;
    static inline int elite = 0;
    static inline int hero = 0;
    // The server's day of the month when its clock was last fetched.
    static inline int preTaskDate = 0;
    // The player has revived a hero once; until then every revive in battle tells the server.
    static inline bool isFirstResume = false;

    // Makes sure the list exists (the mission tables first, then the table and the claim states),
    // then calls back once.
    static void getTaskDatas(Callback callback = nullptr);
    // Applies an "item" object of claim states to the list, then the chapter, level and daily rules.
    static void setUserTask(const engine::Json& item);
    // The chapter rule of one mission type with that many chapter rewards claimed.
    static void getMissionNormal(int claimed);
    static void getMissionElite(int claimed);
    static void getMissionHero(int claimed);
    // The mission of that id (lowered to the last mission) in the shared mission table; null when none.
    static std::shared_ptr<MissionModel> getMission(int id, std::string_view missionType);
    // isComplete of the first task of the code; no such task, no effect.
    static void setTask(std::string_view code, int state = 1);
    // Marks the first task of the code claimable: with its banner when it was not claimable yet, or
    // silently.
    static void openTask(std::string_view code, bool silent = false);
    static Task getTask(std::string_view code);
    // The completion banner on the current screen; none for a daily login task.
    static void showTaskMsg(const Task& task);
    // Claims the task: on success its reward is paid, it leaves the list (a chapter task stays with
    // its next target), "receive_success" shows and the callback runs.
    static void takeTask(const Task& task, Callback callback = nullptr);

    // The embedded table as records, every task in hand.
    static std::vector<Task> readTable();
    // Pays a reward ("kind:amount") into the player's stores.
    static void applyReward(std::string_view reward);

    // The re-sign-in reset: counters and first-revive flag (the lists go with UserData).
    static void resetting();
    static void reset();

private:
    static void chapterRule(std::string_view code, int claimed, int frontier);
    static void removeTask(std::string_view code);
    static inline Callback loadCallback_;
    static inline Callback claimCallback_;
    static inline Task claimTask_;
};

inline const bool kTaskDataRelogin = ResetRegistry::atRelogin("TaskData", &TaskData::resetting);
inline const bool kTaskDataReset = ResetRegistry::atFresh("TaskData", &TaskData::reset);
