/*
 * Builds the task list from the embedded table, marks tasks claimable or drops them according to
 * the server's claim states, and pays a reward once a claim is answered. getTaskDatas loads the
 * mission tables, then the list, then the states, and hands these to setUserTask, which ends with
 * the chapter, level and daily rules. takeTask sends a claim and, on the answer, advances a
 * chapter counter where one applies and calls applyReward. The list and states live in UserData,
 * but the chapter counters and pending callbacks are statics of this class, so resetting must
 * clear them separately.
 */
#include "data/TaskData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Application.h"
#include "engine/SafeCall.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/GameScreen.h"
#include "ui/task/TaskCheck.h"
#include "ui/task/TaskConst.h"
#include "utils/StringUtil.h"
#include "utils/TableRows.h"

namespace {

using Task = TaskData::Task;

bool isMissionCode(std::string_view code) {
    return code == R::TASK_MISSION_NORMAL || code == R::TASK_MISSION_ELITE || code == R::TASK_MISSION_HERO;
}

bool isDailyLogin(std::string_view code) { return StringUtil::startsWith(code, R::TASK_DAILY_LOGIN); }

// The leading whole number of a text, 0 when it has none.
int leadingInt(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over here. "+12:x"
    // gives 12, while "abc" leaves value at 0.
    if (first != last && *first == '+') ++first;
    std::from_chars(first, last, value);
    // The number is read as long long and then clamped, so "3000000000" becomes INT_MAX instead of
    // wrapping to a negative.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int claimValue(const engine::Json& value) {
    return static_cast<int>(std::clamp<std::int64_t>(engine::asInt(value), INT_MIN, INT_MAX));
}

void runOnce(TaskData::Callback& stored, const char* where) {
    // The callback is moved out and the slot emptied before the call, so a callback that starts
    // another load or claim can store its own there without it being wiped afterwards.
    auto call = std::move(stored);
    stored = nullptr;
    if (call) engine::safeCall(where, call);
}

}  // namespace

std::vector<Task> TaskData::readTable() {
    std::vector<Task> tasks;
    const engine::Json table = TableRows::fromFile(DataAssets::TaskXml);
    for (const engine::Json& row : engine::asList(table)) {
        auto task = std::make_shared<TaskModel>();
        task->id = TableRows::integer(row, "id");
        task->type = TableRows::integer(row, "type");
        task->code = TableRows::text(row, "code");
        task->title = TableRows::text(row, "title");
        task->reward = TableRows::text(row, "reward");
        task->condition = TableRows::text(row, "condition");
        task->desc = TableRows::text(row, "desc");
        // A row without a code is left out, since every lookup, claim and removal finds its task
        // by code.
        if (task->code.empty()) continue;
        // The level follows the 12 letters of the prefix and one separator, so "player_level_10"
        // is cut at 13 and gives 10. The min keeps substr from throwing on a code of exactly 12
        // characters, which then gets level 0.
        if (StringUtil::startsWith(task->code, "player_level"))
            task->level = leadingInt(std::string_view(task->code).substr(std::min<size_t>(13, task->code.size())));
        tasks.push_back(task);
    }
    return tasks;
}

void TaskData::getTaskDatas(Callback callback) {
    loadCallback_ = std::move(callback);
    // With the list already present the callback runs before this method returns; otherwise it
    // runs later, from the answer to the claim state request.
    if (UserData::taskDatas) {
        runOnce(loadCallback_, "task list");
        return;
    }
    // The chapter rule needs the mission tables.
    MissionData::getMissionInfo([] {
        UserData::taskDatas = readTable();
        UserData::userTask.reset();
        DataBridge::getUserTask([](const URLRequestOperation& answer) {
            // An answer for a list dropped meanwhile applies to the list that stands now.
            if (!UserData::taskDatas) UserData::taskDatas = readTable();
            const engine::Json& item = engine::jget(answer.data(), "item");
            if (item.is_object()) {
                UserData::userTask = item;
                setUserTask(item);
            }
            runOnce(loadCallback_, "task list");
        });
    });
}

void TaskData::setUserTask(const engine::Json& item) {
    if (!item.is_object() || !UserData::taskDatas) return;
    // Without a server time today is 0, and the v != 0 test below then keeps every daily login
    // task in the list.
    const int today = SystemData::serverTime > 0 ? SystemData::getDateSystem() : 0;
    for (const auto& [key, value] : item.items()) {
        if (key == "ret") continue;
        const int v = claimValue(value);
        // The presence of the key is enough here; its value is not looked at.
        if (key == R::TASK_NEWBIE_RESUME_HERO) isFirstResume = true;
        // A counter changes only when its key is in the item, so an answer without it keeps the
        // earlier count for the chapter rule below.
        if (key == R::TASK_MISSION_NORMAL) normal = v;
        else if (key == R::TASK_MISSION_ELITE) elite = v;
        else if (key == R::TASK_MISSION_HERO) hero = v;
        // Claimed today: compared with today alone, so that a claim stays claimed after midnight too
        // until the daily tab reloads the states of the new day.
        else if ((key == R::TASK_DAILY_LOGIN_GOLD || key == R::TASK_DAILY_LOGIN_MONEY ||
                  key == R::TASK_DAILY_LOGIN_ENERGY) &&
                 v == today && v != 0)
            removeTask(key);
    }
    // For ordinary tasks a nonzero value means claimed and removes the task, while 0 makes it
    // claimable. Mission codes are skipped because their value is a count of claimed chapters, not
    // a flag.
    for (const auto& [key, value] : item.items()) {
        if (key == "ret" || isMissionCode(key)) continue;
        const int v = claimValue(value);
        if (isDailyLogin(key)) {
            // A nonzero daily value is a day, not a flag, so it must not remove the task here; the
            // first pass has already dealt with today's claims.
            if (v == 0) setTask(key, 1);
        } else if (v != 0) {
            removeTask(key);
        } else {
            setTask(key, 1);
        }
    }
    getMissionNormal(normal);
    getMissionElite(elite);
    getMissionHero(hero);
    const int level = UserData::userInfo.level();
    for (const auto& task : *UserData::taskDatas)
        if (task && StringUtil::startsWith(task->code, R::TASK_PLAYER_LEVEL) && task->level <= level) task->isComplete = 1;
    // Tasks claimed today are gone by now, so openTask finds nothing for them. With today at 15, a
    // value of 14 leaves the task in the list and it opens here without a banner.
    for (std::string_view code : {R::TASK_DAILY_LOGIN_GOLD, R::TASK_DAILY_LOGIN_MONEY, R::TASK_DAILY_LOGIN_ENERGY})
        openTask(code, true);
}

std::shared_ptr<MissionModel> TaskData::getMission(int id, std::string_view) {
    if (!MissionData::missions) return nullptr;
    // A frontier past the last mission still resolves to a real mission this way, which
    // chapterRule relies on.
    if (id > MissionData::missionMax) id = MissionData::missionMax;
    return MissionData::missions->get(id);
}

// Chapters are claimed in order, and one is claimable once the frontier mission lies in a later
// chapter. With 2 claimed and the frontier in chapter 4, 4 > 3 opens the task; with 3 claimed, 4 >
// 4 does not. The last chapter has no later one, so it opens when the frontier passes missionMax,
// and the task goes once the last chapter is claimed. The rule only ever sets isComplete to 1, so
// clearing it is the caller's job.
void TaskData::chapterRule(std::string_view code, int claimed, int frontier) {
    const auto task = getTask(code);
    if (!task || MissionData::missionMax <= 0) return;
    const auto at = getMission(frontier, R::MISSION_TYPE_EASY);
    const auto last = getMission(MissionData::missionMax, R::MISSION_TYPE_EASY);
    if (!at || !last) return;
    const int frontierChapter = at->parent;
    if (claimed == last->parent) {
        removeTask(code);
    } else if (frontier > MissionData::missionMax) {
        task->isComplete = 1;
    } else if (frontierChapter > 1 && frontierChapter > claimed + 1) {
        task->isComplete = 1;
    }
}

void TaskData::getMissionNormal(int claimed) { chapterRule(R::TASK_MISSION_NORMAL, claimed, UserData::maxMissionID); }
void TaskData::getMissionElite(int claimed) {
    chapterRule(R::TASK_MISSION_ELITE, claimed, UserData::superMaxMissionID);
}
void TaskData::getMissionHero(int claimed) { chapterRule(R::TASK_MISSION_HERO, claimed, UserData::heroMaxMissionID); }

Task TaskData::getTask(std::string_view code) {
    if (!UserData::taskDatas) return nullptr;
    for (const auto& task : *UserData::taskDatas)
        if (task && task->code == code) return task;
    return nullptr;
}

void TaskData::removeTask(std::string_view code) {
    if (!UserData::taskDatas) return;
    auto& tasks = *UserData::taskDatas;
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const Task& t) { return t && t->code == code; });
    // Erasing shifts the vector, so this must not be called while iterating over taskDatas. A task
    // also held elsewhere, such as in claimTask_, stays alive.
    if (found != tasks.end()) tasks.erase(found);
}

void TaskData::setTask(std::string_view code, int state) {
    if (const auto task = getTask(code)) task->isComplete = state;
}

void TaskData::openTask(std::string_view code, bool silent) {
    const auto task = getTask(code);
    if (!task) return;
    if (silent) {
        task->isComplete = 1;
        return;
    }
    // A task that is already claimable returns here, so repeated triggers show the banner once.
    if (task->isComplete != 0) return;
    task->isComplete = 1;
    showTaskMsg(task);
}

void TaskData::showTaskMsg(const Task& task) {
    if (!task || isDailyLogin(task->code)) return;
    Game* game = Game::game;
    if (game && game->currentScreen) Misc::showTaskHint(Misc::analysisTaskTitle(*task), game->currentScreen->container);
    if (task->code != R::TASK_NEWBIE_ACTIVITY) return;
    const auto battle = getTask(R::TASK_NEWBIE_BATTLE);
    if (battle && battle->isComplete != 0) return;
    // The first activity battle also counts as the first battle, once its banner has gone.
    if (game && game->app) game->app->setTimeout(R::SHOW_TASK_TIME_MILLISECOND, [] { TaskCheck::battleFirst(); });
}

void TaskData::applyReward(std::string_view reward) {
    // The amount is the text between the first and second colon, so "kind:50:x" pays 50. With no
    // colon the whole text is the kind and the amount is 0.
    const size_t colon = reward.find(':');
    const std::string_view kind = reward.substr(0, colon);
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : reward.substr(colon + 1);
    rest = rest.substr(0, rest.find(':'));
    const int amount = leadingInt(rest);
    UserInfo& info = UserData::userInfo;
    // The sum is formed in 64 bits and clamped, so a balance near INT_MAX stops there instead of
    // overflowing.
    const auto add = [](int a, int b) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT_MIN, INT_MAX));
    };
    if (kind == TaskConst::MONEY) {
        info.setMoney(add(info.money(), amount));
    } else if (kind == TaskConst::GOLD) {
        info.setGold(add(info.gold(), amount));
    } else if (kind == TaskConst::ENERGY) {
        info.setEnergy(std::min(add(info.energy(), amount), R::UI_ENERGY_MAX));
    } else if (kind == TaskConst::PEENTO1 || kind == TaskConst::PEENTO2 || kind == TaskConst::PEENTO3 ||
               kind == TaskConst::PHOENIX1 || kind == TaskConst::PHOENIX2 || kind == TaskConst::PHOENIX3) {
        // The warehouse may not be loaded yet; an empty one is created so that the reward has
        // somewhere to go.
        if (!UserData::userWarehouseDatas) UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        if (int* count = UserData::userWarehouseDatas->count(kind)) *count = add(*count, amount);
    } else if (kind == TaskConst::GIFT) {
        // For gifts the second part is a name rather than a number, so rest is compared as text
        // and amount is not used.
        if (rest == "purple_evolve") Misc::addEvolveSuit(4);
        else if (rest == "blue_evolve") Misc::addEvolveSuit(3);
        else if (rest == "green_evolve") Misc::addEvolveSuit(2);
    } else if (kind == TaskConst::GREEN_ELIXIR || kind == TaskConst::BLUE_ELIXIR) {
        Misc::addElixir(kind, amount);
    }
}

void TaskData::takeTask(const Task& task, Callback callback) {
    if (!task) return;
    claimTask_ = task;
    claimCallback_ = std::move(callback);
    // A chapter claim sends the number of the chapter being claimed, one above the count so far:
    // with normal at 2 it sends 3. Other tasks send 0.
    int value = 0;
    if (task->code == R::TASK_MISSION_NORMAL) value = normal + 1;
    else if (task->code == R::TASK_MISSION_ELITE) value = elite + 1;
    else if (task->code == R::TASK_MISSION_HERO) value = hero + 1;
    DataBridge::takeTask({{"code", task->code}, {"value", value}}, [](const URLRequestOperation&) {
        // The claim pays the task it was sent for, whatever was marked meanwhile.
        const Task claimed = std::move(claimTask_);
        claimTask_ = nullptr;
        // After resetting has run there is no task to pay, so an answer arriving then leaves the
        // counters and the account alone.
        if (claimed) {
            if (claimed->code == R::TASK_MISSION_NORMAL) {
                // The flag is cleared first because the chapter rule never clears it. If normal
                // goes from 2 to 3 and the frontier is in chapter 5, the rule sets it again at
                // once and the next chapter can be claimed.
                claimed->isComplete = 0;
                getMissionNormal(++normal);
            } else if (claimed->code == R::TASK_MISSION_ELITE) {
                claimed->isComplete = 0;
                getMissionElite(++elite);
            } else if (claimed->code == R::TASK_MISSION_HERO) {
                claimed->isComplete = 0;
                getMissionHero(++hero);
            }
            applyReward(claimed->reward);
            Misc::deleteTaskItem(*claimed);
        }
        Misc::showHint(Misc::lang("receive_success"));
        runOnce(claimCallback_, "task claim");
    });
}

void TaskData::resetting() {
    normal = elite = hero = 0;
    isFirstResume = false;
    // Dropping the callbacks and the task keeps an answer still under way from calling into the
    // previous session or paying its reward.
    loadCallback_ = nullptr;
    claimCallback_ = nullptr;
    claimTask_ = nullptr;
}

void TaskData::reset() {
    // Only the full reset clears preTaskDate; a new sign-in keeps it.
    resetting();
    preTaskDate = 0;
}
