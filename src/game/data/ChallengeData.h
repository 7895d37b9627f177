#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/ChallengModel.h"
#include "dataclass/ChallengeMyModel.h"
#include "engine/Json.h"
#include "ui/character/heroes/Hero.h"
#include "utils/HashMap.h"
#include "utils/PendingRequest.h"
#include "utils/ResetRegistry.h"

// The arena's data: the player's own arenas, the arena lists by colour, one arena's attack history,
// the saved defence and attack teams of the six colours with their models, the settings of an arena
// being created, and the arena fight. Colours are the words "white" .. "golden" (R::WHITE ..).
//
// Every operation keeps the callback of its last call and calls it once, then drops it; a call
// before the answer replaces the callback still waiting. A getter whose cache is filled calls back
// at once. A getter that loads a list sends no second request while its first is on its way (the
// later callback is the one the answer calls). A refused or failed request calls nobody back and
// changes no cache: the request layer tells the player.
class ChallengeData {
public:
    ChallengeData() = delete;
    using Callback = std::function<void()>;
    using AnswerCallback = std::function<void(const engine::Json& answer)>;
    using Pieces = std::vector<std::shared_ptr<Hero>>;
    using Arenas = std::vector<std::shared_ptr<ChallengeMyModel>>;

    // ---- Team models: the defence team of the player's own arena, and the player's attack team,
    // of each colour. Sign-in again replaces them with blank ones.
    static inline std::shared_ptr<ChallengModel> challengeWhite = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> challengeGreen = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> challengeBlue = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> challengePurple = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> challengeOrange = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> challengeGolden = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> figthChallengeWhite = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> figthChallengeGreen = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> figthChallengeBlue = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> figthChallengePurple = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> figthChallengeOrange = std::make_shared<ChallengModel>();
    static inline std::shared_ptr<ChallengModel> figthChallengeGolden = std::make_shared<ChallengModel>();
    // The model of a colour word; null for any other word.
    static std::shared_ptr<ChallengModel> challengeOf(std::string_view colour);
    static std::shared_ptr<ChallengModel> fightChallengeOf(std::string_view colour);

    // The six attack models by colour, as setFigthChallenges found them.
    static inline std::optional<HashMap<std::shared_ptr<ChallengModel>>> fightChallenges;
    // The six own-arena models by colour, made once per process by setChallenges.
    static inline std::optional<HashMap<std::shared_ptr<ChallengModel>>> challenges;
    // The cached arena lists by colour (the same records as the colour's list in UserData).
    static inline std::optional<HashMap<Arenas>> challengLists;
    // The colour of the arena list shown; the list tabs set it.
    static inline std::string challengListType = "white";
    // The arena in focus, set by the rows of the arena lists.
    static inline std::shared_ptr<ChallengeMyModel> currentChalleng;
    // The colour of the own arena being created or whose defence team is being edited.
    static inline std::string levelType = "white";
    // An arena is being created (the creation form set it; a successful creation clears it).
    static inline bool isNewCreate = false;
    // The new arena's pool, fee and hours, and what its creation costs (pool plus creation fee).
    static inline int gold = 0;
    static inline int pay = 0;
    static inline int time = 0;
    static inline int createChallengeGold = 0;
    // The winner's user id of the last arena fight; the arena list reads it once and puts back 0.
    static inline int winner = 0;
    // Attack a random arena of the list's colour instead of currentChalleng.
    static inline bool isRandomChallenge = false;
    // The board of the formation window now open: piece name to piece. A board that is built or
    // shown makes its own clone map this one; null while no board was shown.
    static inline std::shared_ptr<HashMap<std::shared_ptr<Hero>>> heros;

    // ---- Own arenas and arena lists

    // UserData::myChallengeData, else challenge_my: a list answer creates the cache (when absent)
    // and appends its rows. Calls back also for an answer without a list (the cache then stays absent).
    static void getMyChallenge(Callback callback);
    // The list of challengListType, else challenge_list for it: a list answer becomes that colour's
    // list, here and in its UserData slot; an answer without one stores nothing. Calls back either way.
    static void getChallengeList(Callback callback);
    // Forgets the colour's list, so the next getChallengeList asks again.
    static void deleteListForType(std::string_view colour);
    // Creates the empty list table when it is absent.
    static void setChallengList();
    // challenge_history of currentChalleng, always sent: its eventArr is dropped, and a list answer
    // gives it the rows newest first (an unreadable date counts as the oldest). Calls back either way.
    static void getChallengeEventData(Callback callback);

    // ---- Saved teams

    // UserData::myChallengeHeros, else get_challenge: a non-empty list answer fills it from its first
    // element and decodes every colour's text into that colour's own-arena model, saving each with
    // challengeTeamOld. Calls back for every answer.
    static void getChallengeTeam(Callback callback);
    // UserData::myFightChallengeHeros, else get_fight_challenge, decoded into the attack models (no
    // saved copy). Calls back for every answer.
    static void getFightChallenge(Callback callback);
    // The model's saved copy becomes a new team holding a clone of piece k in slot k.
    static void challengeTeamOld(const std::shared_ptr<ChallengModel>& model);
    // The model's chosen team becomes a new team of clones of its saved copy, slot for slot (the
    // clones keep their cells); nothing without a model or a saved copy.
    static void recoverChallengeTeam(const std::shared_ptr<ChallengModel>& model);
    // Makes fightChallenges from the six attack models when it is absent.
    static void setFigthChallenges();
    // Makes challenges from the six own-arena models, once per process.
    static void setChallenges();
    // Replaces the own-arena model of the colour by a blank one and returns it; null (nothing
    // changed) for any other word.
    static std::shared_ptr<ChallengModel> deteleChallengeFormation(std::string_view colour);

    // ---- Requests that carry a team text of the pieces

    // challenge_new of colour levelType with pool gold, fee pay and hours time.
    static void createChallenge(const Pieces& pieces, Callback callback);
    // challenge_team of colour levelType; the callback gets the answer, which may be the soft
    // refusal {"msg": "challenge_attacked", "total": N} (the arena has been attacked; nothing changed).
    static void changeChallenge(const Pieces& pieces, AnswerCallback callback);
    // challenge_fight_team of colour challengListType: the attack team saved.
    static void setFigthChallengeTeam(const Pieces& pieces, Callback callback);
    // The arena fight against currentChalleng (or, with isRandomChallenge, a random arena of
    // challengListType). A whole fight record is kept in UserData::societyBattleData with its winner
    // in `winner`, then the callback runs. An answer that is no whole record keeps nothing: its
    // message shows as a hint, the re-entry latch is released and nobody is called back; so too when
    // there is no arena to attack.
    static void challengyFight(const Pieces& pieces, Callback callback);

    // What a new sign-in clears: blank models, the cached lists, saved teams and arena in focus.
    static void resetting();
    // Everything back to its start-up value (tests).
    static void reset();

private:
    static inline Callback myChallengeCallback_;
    static inline Callback listCallback_;
    static inline Callback eventCallback_;
    static inline Callback teamCallback_;
    static inline Callback fightTeamCallback_;
    static inline Callback createCallback_;
    static inline AnswerCallback changeCallback_;
    static inline Callback setFightTeamCallback_;
    static inline Callback fightCallback_;
    static inline PendingRequest myChallengeRequest_;
    static inline std::map<std::string, PendingRequest, std::less<>> listRequests_;
    static inline PendingRequest teamRequest_;
    static inline PendingRequest fightTeamRequest_;
    static inline bool challengesMade_ = false;
};

inline const bool kChallengeDataReset = ResetRegistry::atFresh("ChallengeData", &ChallengeData::reset);
inline const bool kChallengeDataRelogin = ResetRegistry::atRelogin("ChallengeData", &ChallengeData::resetting);
