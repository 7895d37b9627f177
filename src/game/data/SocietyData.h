#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataclass/ChallengModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyHistoryModel.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "utils/PendingRequest.h"
#include "utils/ResetRegistry.h"

// The society league: the client's copy of the ranking, the player's relations with masters and
// slaves, the event log and the player's recent wins, the player's society team, the rejoin wait,
// the ranking's refresh time, the target of the next fight and the flags by which the battle
// screen, the society windows and the stove windows learn what fight took place. It sends every
// society request.
//
// The ranking, relations and events are cached in UserData (societyRankData, societySlaveData,
// societyEventData), the wins here; null means not loaded. A getter answers from its cache, else
// sends one request, appends the answer's rows to the cache and calls back; it sends no second
// request while the first is on its way (the later callback is the one the answer calls). An answer
// whose list is missing or no list leaves the cache as it was and still calls back. A refused or
// failed request calls nobody back: the request layer tells the player. Each operation keeps the
// callback of its last call (joinSociety and exitSociety share one) and calls it once.
class SocietyData {
public:
    SocietyData() = delete;
    using Callback = std::function<void()>;
    using Pieces = std::vector<std::shared_ptr<Hero>>;

    // The player's society team; decoded once per sign-in from UserInfo::society_team by the ranking window.
    static inline std::shared_ptr<ChallengModel> societyChallenge = std::make_shared<ChallengModel>();
    // The user id of the next fight's target, written by the windows that open the fight window.
    static inline int pvp_id = 0;
    // From the last society fight answer: the winner's user id, the score the winner gains and the
    // score change of the loser.
    static inline int winner = 0;
    static inline int master_addscore = 0;
    static inline int slave_addscore = 0;
    // The kind of the last PvP fight started: true society, false arena.
    static inline bool checkFightStatus = false;
    // A PvP fight was won and its outcome is not yet applied to the cached lists.
    static inline bool isSocietyFight = false;
    // The last fight request was answered that the target has left the league.
    static inline bool isQuit = false;
    // Milliseconds the player still waits before joining again (0 or less: none).
    static inline std::int64_t joinTime = 0;
    // Server time (ms) at which the cached ranking was made, and the time left until it may be
    // fetched anew.
    static inline std::int64_t societyCreateTime = 0;
    static inline std::int64_t refurbishTime = 0;
    // The ranking window may fetch the ranking anew.
    static inline bool isCanRefresh = false;
    // The last society team text sent.
    static inline std::string team;
    // The wins: as the server sent them, then those the ranking window adds.
    static inline std::optional<std::vector<std::shared_ptr<SocietyHistoryModel>>> societyHistory;
    // Set to SOCIETY_LIST_REFRESH_TIME after every ranking answer; no rule reads it.
    static inline int listRefreshTime = 0;
    // Never set true; a new sign-in puts it back to false.
    static inline bool isSetSocietyTeam = false;

    // ---- Lists

    // The ranking (society_rank): rows ordered by `ordering`, unranked players last. The answer's
    // time makes societyCreateTime and refurbishTime.
    static void getSocietyRank(Callback callback = nullptr);
    // The relations (master_slave), as the server sent them.
    static void getSlaveData(Callback callback);
    // The event log (society_event), newest first; each row with its sentence.
    static void getEventData(Callback callback = nullptr);
    // The wins (get_society_history). The list exists (empty) from the call on, so a later call
    // answers from it at once, also while the request is on its way or after it failed.
    static void getSocietyWinList(Callback callback = nullptr);

    // The relation whose master is that user; null when there is none (or no list).
    static std::shared_ptr<SlaveModel> getSlave(int userId);
    // The log's sentence of one event object ({event, user_name, score, society_score}); "" for an
    // event it does not know. The hours quoted are the league's slave_intertime as it is now.
    static std::string eventSentence(const engine::Json& event);

    // ---- Times

    // refurbishTime = rank_time (whole seconds of the league settings) in ms less the server time
    // passed since the ranking was made (never counted below 0); returned.
    static std::int64_t countRefurbishTime();
    // With an exit time on the account: joinTime = join_intertime hours less the time since the
    // exit, counted to `nowMs`. Without one, joinTime keeps its value.
    static void setJoinInterTime(std::int64_t nowMs);
    // joinTime as hours:minutes:seconds.
    static std::string getJoinInterTime();

    // ---- Requests

    static void joinSociety(Callback callback);
    // On the answer, the exit time of its first row becomes the account's society_exittime and the
    // whole wait starts (an answer without a row keeps both as they were); then the callback.
    static void exitSociety(Callback callback);
    // free_slave with the relation record's `id`.
    static void freeSlave(const engine::Json& params, Callback callback);
    // Saves the society team (the pieces' team text) unless the team has no member chosen, in which
    // case nothing is sent and nobody is called back. On the answer the positions of
    // societyChallenge's board are recorded anew and become the pieces' reset cells.
    static void societyTeam(const Pieces& pieces, Callback callback);
    // The society fight against pvp_id. `origin` is the window the fight window was opened from:
    // for the answer "no_join_society" (the target has left) the target's row is looked up among
    // the relations (STATE_SOCIETYSLAVE) or the ranking (STATE_SOCIETYLIST) and, when found, marked
    // with a hint of the name and "已退出江湖". A whole fight record is kept in
    // UserData::societyBattleData with its winner and scores, then the callback runs. Any other
    // answer keeps nothing and calls nobody back: its message shows as a hint, and the re-entry
    // latch is released.
    static void societyFight(Callback callback, int origin = R::STATE_SOCIETYLIST);

    // What a new sign-in clears: the wins, the team, isQuit and isSetSocietyTeam.
    static void resetting();
    // Everything back to its start-up value (tests).
    static void reset();

private:
    static inline Callback rankCallback_;
    static inline Callback slaveCallback_;
    static inline Callback eventCallback_;
    static inline Callback winCallback_;
    static inline Callback memberCallback_;
    static inline Callback freeCallback_;
    static inline Callback teamCallback_;
    static inline Callback fightCallback_;
    static inline PendingRequest rankRequest_;
    static inline PendingRequest slaveRequest_;
    static inline PendingRequest eventRequest_;
    static inline PendingRequest winRequest_;
};

inline const bool kSocietyDataReset = ResetRegistry::atFresh("SocietyData", &SocietyData::reset);
inline const bool kSocietyDataRelogin = ResetRegistry::atRelogin("SocietyData", &SocietyData::resetting);
