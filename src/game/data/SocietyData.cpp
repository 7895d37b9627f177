/*
 * Fetches the league's lists and sends its actions, turning JSON rows into model objects held in
 * static caches. A list getter stores its callback, then answers from the cache or sends a
 * request; an accepted answer goes row by row through a reader into the cache, the ranking and
 * events are sorted, and the callback runs. The actions follow the same path without a cache or
 * ticket. Both waits are differences in whole milliseconds, so the creation or exit time must be
 * stored before they are computed. Since all state is static, a new sign-in has to clear the
 * callbacks and tickets.
 */
#include "data/SocietyData.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/PvpFightRecord.h"
#include "dataclass/SocietyEventModel.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/SafeCall.h"
#include "ui/Misc.h"
#include "utils/PvpTeamText.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

// Sort key of a row without a rank; being larger than any real position, it falls to the end of an
// ascending order and still fits an int.
constexpr int kUnranked = 999999999;
// Far beyond any date or wait the league counts, and small enough that nothing overflows.
constexpr double kLimitMs = 1e15;

// A time in whole milliseconds; nothing for one that is not a number or lies beyond reason.
std::optional<std::int64_t> wholeMs(double ms) {
    // The finite test is needed beside the range test, because NaN compares false with everything
    // and would pass. Converting NaN or a double outside the integer's range is undefined
    // behaviour. The cast drops the fraction: 1500.9 becomes 1500.
    if (!std::isfinite(ms) || std::fabs(ms) > kLimitMs) return std::nullopt;
    return static_cast<std::int64_t>(ms);
}

// Runs a stored callback once: it is forgotten before it runs, so it may store a new one.
void runOnce(SocietyData::Callback& stored, const char* where) {
    auto call = std::move(stored);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    stored = nullptr;
    engine::safeCall(where, call);
}

// Before the settings arrive this yields a null value that outlives every caller, so lookups fall
// back to their defaults. The reference into the model is for immediate use: SystemData::init
// replaces the whole model on a new answer.
const Json& leagueSettings() {
    static const Json none;
    return SystemData::systemDataModel ? SystemData::systemDataModel->society : none;
}

// A row that is not an object gives null, which appendRows leaves out of the cache. The same holds
// for the other row readers.
std::shared_ptr<SocietyRankModel> readMember(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto m = std::make_shared<SocietyRankModel>();
    m->id = engine::jint32(row, "id");
    m->society_pre_rank = engine::jint32(row, "society_pre_rank");
    m->society_rank = engine::jint32(row, "society_rank");
    m->society_score = engine::jint32(row, "society_score");
    m->level = engine::jint32(row, "level");
    m->name = engine::jstr(row, "name");
    m->image = engine::jstr(row, "image");
    // Both ranks must be 0 for a row to count as unranked: 0 and 0 give 999999999, while a current
    // rank of 3 gives 3 whatever the earlier rank was.
    m->ordering = m->society_pre_rank == 0 && m->society_rank == 0 ? kUnranked : m->society_rank;
    return m;
}

// Keeps the creation date as text, unlike readWin. The user_id read here is the key getSlave
// searches by.
std::shared_ptr<SlaveModel> readRelation(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto r = std::make_shared<SlaveModel>();
    r->created = engine::jstr(row, "created");
    r->name = engine::jstr(row, "name");
    r->relation = engine::jstr(row, "relation");
    r->image = engine::jstr(row, "image");
    r->id = engine::jint32(row, "id");
    r->user_id = engine::jint32(row, "user_id");
    r->slave_id = engine::jint32(row, "slave_id");
    r->status = engine::jint32(row, "status");
    r->level = engine::jint32(row, "level");
    r->society_rank = engine::jint32(row, "society_rank");
    r->society_score = engine::jint32(row, "society_score");
    return r;
}

// The event text is one object written with single quotes where JSON has double quotes; a text that
// does not decode gives an empty list.
Json decodeEvent(const Json& value) {
    // An event that arrives already decoded is wrapped in a list, so that readEvent finds it at
    // index 0 in either form.
    if (value.is_object()) return Json::array({value});
    if (!value.is_string()) return Json::array();
    // With the brackets and the quotes changed, {'event':'slave'} becomes [{"event":"slave"}].
    std::string text = "[" + value.get<std::string>() + "]";
    std::replace(text.begin(), text.end(), '\'', '"');
    auto parsed = engine::parseJson(text);
    return parsed && parsed->is_array() ? std::move(*parsed) : Json::array();
}

std::shared_ptr<SocietyEventModel> readEvent(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto e = std::make_shared<SocietyEventModel>();
    e->created = engine::jstr(row, "created");
    e->time = Misc::formatDate(e->created);
    e->id = engine::jint32(row, "id");
    e->user_id = engine::jint32(row, "user_id");
    e->event = decodeEvent(engine::jget(row, "event"));
    // The sentence is built once and stored with the row, so a later change of the settings does
    // not alter the hours quoted in rows already cached.
    e->evenStr = SocietyData::eventSentence(engine::jat(e->event, 0));
    return e;
}

// The day of the month of a date in the device's time zone; 0 for a date that is not a number.
int dayOfMonth(double ms) {
    const auto whole = wholeMs(ms);
    if (!whole) return 0;
    // Rounds down rather than towards zero, so moments before 1970 land in the right second: -500
    // ms gives second -1, not 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(static_cast<double>(*whole) / 1000));
    std::tm parts{};
    // localtime_r fills the local struct instead of a shared buffer. Its failure gives 0, which is
    // no day of a month and so cannot be taken for one.
    if (!localtime_r(&seconds, &parts)) return 0;
    return parts.tm_mday;
}

std::shared_ptr<SocietyHistoryModel> readWin(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto w = std::make_shared<SocietyHistoryModel>();
    w->id = engine::jint32(row, "id");
    w->target_id = engine::jint32(row, "target_id");
    // The date text becomes milliseconds and then just the day number, so a win on the 14th is
    // stored as 14.
    w->created = dayOfMonth(Misc::formatDate(engine::jstr(row, "created")));
    return w;
}

// Appends the rows of a list answer to the cache (created when null); false when the answer has no list.
template <class Model, class Read>
bool appendRows(UserData::List<Model>& cache, const Json& rows, Read read) {
    // Tested before the cache is created: a bad answer leaves a null cache null, and the getter
    // asks again next time. An empty list does create the cache and so counts as loaded.
    if (!rows.is_array()) return false;
    if (!cache) cache.emplace();
    // Rows already in the cache stay in front. No null pointer gets in here, which sortBy relies
    // on when it dereferences the elements.
    for (const Json& row : rows)
        if (auto model = read(row)) cache->push_back(std::move(model));
    return true;
}

// The compare function is three-way: a negative result puts the first argument ahead. Rows that
// compare equal keep the order in which they were appended.
template <class Model, class Compare>
void sortBy(UserData::List<Model>& cache, Compare compare) {
    if (!cache) return;
    std::stable_sort(cache->begin(), cache->end(),
                     [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
}

// The words "null" and "undefined" can stand in the text in place of a date and count as no exit
// time.
bool hasExitTime(const std::string& text) { return !text.empty() && text != "null" && text != "undefined"; }

}  // namespace

// ---- lists

void SocietyData::getSocietyRank(Callback callback) {
    // Stored before the cache is looked at, so the immediate answer and the later one both run it
    // through the same member.
    rankCallback_ = std::move(callback);
    if (UserData::societyRankData) return runOnce(rankCallback_, "society ranking");
    if (rankRequest_.isPending()) return;
    // The ticket ties the answer to this one send. An answer whose ticket is not accepted returns
    // before it touches the cache, the times or the callback.
    DataBridge::societyRank([ticket = rankRequest_.send()](const URLRequestOperation& op) {
        if (!rankRequest_.answered(ticket)) return;
        const Json& item = engine::jget(op.data(), "item");
        if (item.is_object()) {
            // A missing time becomes NaN, which wholeMs rejects, so the creation time and the
            // refresh time keep their former values.
            const double made = engine::asNum(engine::jget(item, "time"), std::numeric_limits<double>::quiet_NaN());
            // The server counts in seconds. The fraction is cut before multiplying, so 12.7 gives
            // 12000 ms and not 12700.
            if (const auto ms = wholeMs(std::trunc(made) * 1000)) {
                // Has to be set before countRefurbishTime, which subtracts it from the server
                // time.
                societyCreateTime = *ms;
                countRefurbishTime();
            }
            if (appendRows(UserData::societyRankData, engine::jget(item, "item"), readMember))
                sortBy(UserData::societyRankData, &Misc::compareSocietyList);
        }
        listRefreshTime = R::SOCIETY_LIST_REFRESH_TIME;
        runOnce(rankCallback_, "society ranking");
    });
}

void SocietyData::getSlaveData(Callback callback) {
    slaveCallback_ = std::move(callback);
    if (UserData::societySlaveData) return runOnce(slaveCallback_, "society relations");
    if (slaveRequest_.isPending()) return;
    DataBridge::masterSlave([ticket = slaveRequest_.send()](const URLRequestOperation& op) {
        if (!slaveRequest_.answered(ticket)) return;
        // No sort follows, and the result is ignored because the callback runs with or without a
        // list.
        appendRows(UserData::societySlaveData, engine::jget(op.data(), "item"), readRelation);
        runOnce(slaveCallback_, "society relations");
    });
}

void SocietyData::getEventData(Callback callback) {
    eventCallback_ = std::move(callback);
    if (UserData::societyEventData) return runOnce(eventCallback_, "society events");
    if (eventRequest_.isPending()) return;
    DataBridge::societyEvent([ticket = eventRequest_.send()](const URLRequestOperation& op) {
        if (!eventRequest_.answered(ticket)) return;
        if (appendRows(UserData::societyEventData, engine::jget(op.data(), "item"), readEvent))
            sortBy(UserData::societyEventData, &Misc::compareSocietyEvent);
        runOnce(eventCallback_, "society events");
    });
}

void SocietyData::getSocietyWinList(Callback callback) {
    winCallback_ = std::move(callback);
    if (societyHistory) return runOnce(winCallback_, "society wins");
    // Creating the list before the request replaces the isPending test of the other getters: the
    // list itself stops a second request. Rows added while the answer is on its way stay, and the
    // server's rows are appended after them.
    societyHistory.emplace();
    DataBridge::get_society_history([ticket = winRequest_.send()](const URLRequestOperation& op) {
        if (!winRequest_.answered(ticket)) return;
        appendRows(societyHistory, engine::jget(op.data(), "item"), readWin);
        runOnce(winCallback_, "society wins");
    });
}

// Searches in cache order and returns the first match. The pointer shares the cached record, so a
// change made through it, such as societyFight setting isQuit, shows in the list.
std::shared_ptr<SlaveModel> SocietyData::getSlave(int userId) {
    if (!UserData::societySlaveData) return nullptr;
    for (const auto& row : *UserData::societySlaveData)
        if (row && row->user_id == userId) return row;
    return nullptr;
}

std::string SocietyData::eventSentence(const Json& event) {
    if (!event.is_object()) return "";
    const std::string code = engine::jstr(event, "event");
    const std::string name = engine::asStr(engine::jget(event, "user_name"));
    const std::string score = engine::asStr(engine::jget(event, "score"));
    const std::string societyScore = engine::asStr(engine::jget(event, "society_score"));
    // Read when the sentence is built; without settings the text quotes 0 hours.
    const std::string hours =
        std::to_string(SystemData::systemDataModel ? SystemData::systemDataModel->slave_intertime : 0);
    if (code == "join_society") return "您成功加入了江湖";
    if (code == "exit_society") return "金盆洗手，退出江湖";
    if (code == "free_slave") return "您大发慈悲，释放了奴隶" + name;
    if (code == "relieve_slave") return "恭喜您打败" + name + "，提前解除奴隶关系";
    if (code == "relieve_master") return "您被" + name + "打败，" + "您不再是" + name + "主人";
    // With user_name A, score 5, society_score 3 and 24 hours this reads
    // "挑战A成功,获得5积分，获得3分数，24小时之内A都是您的奴隶".
    if (code == "slave")
        return "挑战" + name + "成功,获得" + score + "积分，" + "获得" + societyScore + "分数，" + hours + "小时之内" + name +
               "都是您的奴隶";
    if (code == "master")
        return "您被" + name + "打败，" + hours + "小时之内您都是为" + name + "工作，" + "除非您把" + name + "打败";
    if (code == "freed_slave") return "您被" + name + "释放了";
    return "";
}

// ---- times

std::int64_t SocietyData::countRefurbishTime() {
    // With rank_time 3600 and a ranking made 600 seconds ago, 3600000 - 600000 leaves 3000000 ms.
    // After 4000 seconds the result is -400000: it is not cut off at 0, so a negative value means
    // overdue.
    const double rankTime = engine::asNum(engine::jget(leagueSettings(), "rank_time"), 0);
    const std::int64_t period = wholeMs(std::trunc(rankTime) * 1000).value_or(0);
    // A server time before the creation time, such as 0 while the clock is unknown, counts as no
    // time passed, so the result cannot exceed the full period.
    const std::int64_t elapsed = std::max<std::int64_t>(0, SystemData::serverTime - societyCreateTime);
    refurbishTime = period - elapsed;
    return refurbishTime;
}

void SocietyData::setJoinInterTime(std::int64_t nowMs) {
    const std::string& exit = UserData::userInfo.society_exittime;
    if (!hasExitTime(exit)) return;
    const auto exitMs = wholeMs(Misc::formatDate(exit));
    // Checked against the same limit as the exit time, which keeps the subtraction below far from
    // overflow.
    const auto now = wholeMs(static_cast<double>(nowMs));
    if (!exitMs || !now) {
        // An exit time that does not read holds nobody back.
        joinTime = 0;
        return;
    }
    const double hours = SystemData::systemDataModel ? SystemData::systemDataModel->society_join_intertime : 0;
    // A setting of 24 hours gives 86400000 ms; 10 hours after the exit, 50400000 ms of it remain.
    // Without settings the wait is 0, and joinTime becomes 0 or less once the exit has passed.
    const std::int64_t wait = wholeMs(hours * 3'600'000.0).value_or(0);
    joinTime = wait - (*now - *exitMs);
}

std::string SocietyData::getJoinInterTime() { return Misc::timeString(joinTime); }

// ---- requests

void SocietyData::joinSociety(Callback callback) {
    memberCallback_ = std::move(callback);
    // The content of the answer is not read; its arrival alone is the signal to call back.
    DataBridge::joinSociety([](const URLRequestOperation&) { runOnce(memberCallback_, "join the league"); });
}

void SocietyData::exitSociety(Callback callback) {
    memberCallback_ = std::move(callback);
    DataBridge::exitSociety([](const URLRequestOperation& op) {
        const Json& first = engine::jat(engine::jget(op.data(), "item"), 0);
        const std::string exit = engine::jstr(first, "time");
        if (!exit.empty()) {
            // Written first, because setJoinInterTime reads the exit time from the account and not
            // from its argument.
            UserData::userInfo.society_exittime = exit;
            // Passing the exit moment as the current time makes the elapsed part 0, so joinTime
            // becomes the full wait.
            if (const auto exitMs = wholeMs(Misc::formatDate(exit))) setJoinInterTime(*exitMs);
        }
        runOnce(memberCallback_, "leave the league");
    });
}

void SocietyData::freeSlave(const Json& params, Callback callback) {
    freeCallback_ = std::move(callback);
    // The cached relations are not changed here, so the freed row is still in societySlaveData
    // when the callback runs.
    DataBridge::freeSlave(params, [](const URLRequestOperation&) { runOnce(freeCallback_, "free a slave"); });
}

void SocietyData::societyTeam(const Pieces& pieces, Callback callback) {
    // Returns before the callback is stored, so a call that sends nothing does not displace the
    // callback of a save still under way.
    if (!societyChallenge || societyChallenge->selectTeam->length() == 0) return;
    teamCallback_ = std::move(callback);
    team = PvpTeamText::write(pieces);
    DataBridge::societyTeam(Json{{"team", team}}, [](const URLRequestOperation&) {
        // Tested again because the answer comes later and works on the team object of that moment,
        // which resetting() may have replaced.
        if (societyChallenge) {
            // Starts from empty points, so positions of the former line-up do not linger; without
            // a board they stay empty.
            auto& points = societyChallenge->teamPoint.emplace();
            if (societyChallenge->teamArr) Misc::setSocietyTeamPoint(*societyChallenge->teamArr, points);
        }
        runOnce(teamCallback_, "society team");
    });
}

void SocietyData::societyFight(Callback callback, int origin) {
    // Cleared before sending, so that a true value speaks of this fight and not of an earlier one.
    isQuit = false;
    fightCallback_ = std::move(callback);
    // The origin is copied into the handler, but pvp_id is read again when the answer arrives, so
    // it has to keep naming the same target until then.
    DataBridge::societyFight(Json{{"pvp_id", pvp_id}}, [origin](const URLRequestOperation& op) {
        const Json& answer = op.data();
        const std::string msg = engine::jstr(answer, "msg");
        if (msg == "no_join_society") {
            // The fight does not take place, so its callback is dropped unrun.
            fightCallback_ = nullptr;
            std::string name;
            bool found = false;
            if (origin == R::STATE_SOCIETYSLAVE) {
                if (const auto row = getSlave(pvp_id)) {
                    row->isQuit = true;
                    name = row->name;
                    found = true;
                }
            } else if (origin == R::STATE_SOCIETYLIST) {
                // The row belongs to the cached ranking; marking it here is what lets the list
                // show that the player has left.
                if (const auto row = Misc::getSocietyUser(pvp_id)) {
                    row->isQuit = true;
                    name = row->name;
                    found = true;
                }
            }
            // A target found in neither list, or an origin other than the two above, leaves isQuit
            // false and shows no hint.
            if (found) {
                isQuit = true;
                Misc::showHint(name + "已退出江湖");
            }
            MainData::isTimeDelayed = false;
            return;
        }
        // Tested before anything is stored, so an incomplete answer leaves the previous battle
        // data, winner and scores untouched.
        if (!PvpFightRecord::isComplete(answer)) {
            fightCallback_ = nullptr;
            if (!msg.empty()) Misc::showHint(Misc::lang(msg));
            MainData::isTimeDelayed = false;
            return;
        }
        // Copied, because the battle data is needed after this answer has been handled.
        UserData::societyBattleData = answer;
        const Json& gameover = engine::jget(answer, "gameover");
        // The winner and both scores are set before the callback runs, so it can read them.
        winner = engine::jint32(gameover, "winner");
        master_addscore = engine::jint32(engine::jget(gameover, "items"), "master_addscore");
        slave_addscore = engine::jint32(engine::jget(gameover, "items"), "slave_addscore");
        runOnce(fightCallback_, "society fight");
    });
}

// ---- resets

void SocietyData::resetting() {
    // Back to null and not merely emptied: an empty list would count as loaded, and the next
    // player's wins would not be requested.
    societyHistory.reset();
    // A fresh object rather than null, so code that reads the team without a test still finds one.
    societyChallenge = std::make_shared<ChallengModel>();
    isQuit = false;
    isSetSocietyTeam = false;
    // Answers still on their way belong to the player who signed out.
    rankRequest_.reset();
    slaveRequest_.reset();
    eventRequest_.reset();
    winRequest_.reset();
    rankCallback_ = slaveCallback_ = eventCallback_ = winCallback_ = nullptr;
    memberCallback_ = freeCallback_ = teamCallback_ = fightCallback_ = nullptr;
}

// Adds what a new sign-in leaves standing: the fight target and result, the fight flags, the times
// and the last team text.
void SocietyData::reset() {
    resetting();
    pvp_id = winner = master_addscore = slave_addscore = 0;
    checkFightStatus = isSocietyFight = false;
    joinTime = societyCreateTime = refurbishTime = 0;
    isCanRefresh = false;
    team.clear();
    listRefreshTime = 0;
}
