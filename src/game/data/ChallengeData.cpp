/*
 * Loads and keeps the player's arena data, and sends the requests that carry a team. A cached
 * getter stores its callback, answers from the cache if it can, joins a request already on its
 * way, and otherwise sends one; the answer fills the cache and then runs the stored callback.
 * State is static and there is one callback per kind of request, so a later call replaces the
 * callback of an earlier one. The colour is the key throughout, choosing the model, the list and
 * the pending mark. Tickets let resetting turn away late answers.
 */
#include "data/ChallengeData.h"

#include <algorithm>
#include <cmath>

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeHeroModel.h"
#include "dataclass/PvpFightRecord.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/PvpTeamText.h"

namespace {

using engine::Json;

// Each colour here needs a slot in both ownSlot and attackSlot: decodeTeams and resetting
// dereference the result without a null test.
constexpr std::string_view kColours[] = {R::WHITE, R::GREEN, R::BLUE, R::PURPLE, R::ORANGE, R::GOLDEN};

// Runs a stored callback once: it is forgotten before it runs, so it may store a new one.
void runOnce(ChallengeData::Callback& stored, const char* where) {
    auto call = std::move(stored);
    // A moved-from std::function may still hold something, so it is emptied explicitly. Doing so
    // after the call would wipe out a callback stored during it.
    stored = nullptr;
    engine::safeCall(where, call);
}

// Gives the address of the static pointer rather than the model, so callers can put a new model in
// its place. An unknown colour gives null.
std::shared_ptr<ChallengModel>* ownSlot(std::string_view colour) {
    if (colour == R::WHITE) return &ChallengeData::challengeWhite;
    if (colour == R::GREEN) return &ChallengeData::challengeGreen;
    if (colour == R::BLUE) return &ChallengeData::challengeBlue;
    if (colour == R::PURPLE) return &ChallengeData::challengePurple;
    if (colour == R::ORANGE) return &ChallengeData::challengeOrange;
    if (colour == R::GOLDEN) return &ChallengeData::challengeGolden;
    return nullptr;
}

// Has the same signature as ownSlot, so decodeTeams can be handed either one to choose between
// defence and attack teams.
std::shared_ptr<ChallengModel>* attackSlot(std::string_view colour) {
    if (colour == R::WHITE) return &ChallengeData::figthChallengeWhite;
    if (colour == R::GREEN) return &ChallengeData::figthChallengeGreen;
    if (colour == R::BLUE) return &ChallengeData::figthChallengeBlue;
    if (colour == R::PURPLE) return &ChallengeData::figthChallengePurple;
    if (colour == R::ORANGE) return &ChallengeData::figthChallengeOrange;
    if (colour == R::GOLDEN) return &ChallengeData::figthChallengeGolden;
    return nullptr;
}

// The second home of an arena list, beside challengLists. Its callers test for null, so an unknown
// colour is simply passed over.
UserData::List<ChallengeMyModel>* listSlot(std::string_view colour) {
    if (colour == R::WHITE) return &UserData::ChallengeListDataWhite;
    if (colour == R::GREEN) return &UserData::ChallengeListDataGreen;
    if (colour == R::BLUE) return &UserData::ChallengeListDataBlue;
    if (colour == R::PURPLE) return &UserData::ChallengeListDataPurple;
    if (colour == R::ORANGE) return &UserData::ChallengeListDataOrange;
    if (colour == R::GOLDEN) return &UserData::ChallengeListDataGolden;
    return nullptr;
}

// Keeps empty parts: "3,,5" gives "3", "" and "5", and an empty text gives one empty part, never
// an empty list.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// A row that is no object gives null, which readArenas leaves out.
std::shared_ptr<ChallengeMyModel> readArena(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto a = std::make_shared<ChallengeMyModel>();
    a->lose = engine::jint32(row, "lose");
    a->pay = engine::jint32(row, "pay");
    a->status = engine::jint32(row, "status");
    a->id = engine::jint32(row, "id");
    a->total = engine::jint32(row, "total");
    a->user_id = engine::jint32(row, "user_id");
    a->time = engine::jint32(row, "time");
    a->gold = engine::jint32(row, "gold");
    a->score = engine::jint32(row, "score");
    a->image = engine::jstr(row, "image");
    a->winner = engine::jstr(row, "winner");
    a->created = engine::jstr(row, "created");
    a->level_type = engine::jstr(row, "level_type");
    // Winners are split only when the text starts with a comma: ",3,7" gives "3" and "7". Skipping
    // that first comma avoids an empty leading entry.
    if (!a->winner.empty() && a->winner.front() == ',') a->winnerArr = split(std::string_view(a->winner).substr(1), ',');
    // The title depends on level_type, so that field must be read first.
    a->title = Misc::getTitleName(engine::jstr(row, "title"), a->level_type);
    a->createTime = Misc::formatDate(a->created);
    return a;
}

// Keeps the server's order. The result may be shorter than the answer, so positions in it need not
// match the rows.
ChallengeData::Arenas readArenas(const Json& rows) {
    ChallengeData::Arenas arenas;
    for (const Json& row : rows)
        if (auto a = readArena(row)) arenas.push_back(std::move(a));
    return arenas;
}

std::shared_ptr<ChallengeEventModel> readAttack(const Json& row) {
    if (!row.is_object()) return nullptr;
    auto e = std::make_shared<ChallengeEventModel>();
    e->created = engine::jstr(row, "created");
    e->eventTime = Misc::formatDate(e->created);
    e->name = engine::jstr(row, "name");
    e->id = engine::jint32(row, "id");
    e->user_id = engine::jint32(row, "user_id");
    e->challenge_id = engine::jint32(row, "challenge_id");
    e->gold = engine::jint32(row, "gold");
    e->result = engine::jint32(row, "result");
    e->status = engine::jint32(row, "status");
    return e;
}

// Newest first; a time that is not a number counts as the oldest, and equal times keep their order.
bool newerAttack(const std::shared_ptr<ChallengeEventModel>& a, const std::shared_ptr<ChallengeEventModel>& b) {
    // Comparing with NaN is false both ways, which would make it equal to every time and break the
    // ordering the sort relies on. With this test the times 5, NaN, 9 sort to 9, 5, NaN.
    const bool aNaN = std::isnan(a->eventTime), bNaN = std::isnan(b->eventTime);
    if (aNaN || bNaN) return !aNaN && bNaN;
    return a->eventTime > b->eventTime;
}

std::shared_ptr<ChallengeHeroModel> readTeams(const Json& texts) {
    auto m = std::make_shared<ChallengeHeroModel>();
    m->white = engine::jstr(texts, R::WHITE);
    m->green = engine::jstr(texts, R::GREEN);
    m->blue = engine::jstr(texts, R::BLUE);
    m->purple = engine::jstr(texts, R::PURPLE);
    m->orange = engine::jstr(texts, R::ORANGE);
    m->golden = engine::jstr(texts, R::GOLDEN);
    return m;
}

// Decodes the saved texts of a get_challenge or get_fight_challenge answer into the models of `slot`;
// gives the texts, or null for an answer without a non-empty list.
std::shared_ptr<ChallengeHeroModel> decodeTeams(const Json& answer,
                                                std::shared_ptr<ChallengModel>* (*slot)(std::string_view),
                                                bool keepCopy) {
    const Json& item = engine::jget(answer, "item");
    // Only the first entry is used, since it holds the texts of all the colours.
    if (!item.is_array() || item.empty()) return nullptr;
    auto texts = readTeams(item[0]);
    for (std::string_view colour : kColours) {
        const std::string& text = *texts->of(colour);
        // A colour without a saved text keeps its model as it was.
        if (text.empty()) continue;
        const auto model = *slot(colour);
        Misc::getChallengeTeam(model, text);
        // Must follow the decoding: the copy is taken from the team just filled in.
        if (keepCopy) ChallengeData::challengeTeamOld(model);
    }
    // Given even when every text is empty, so callers can cache "no saved teams" and need not ask
    // again.
    return texts;
}

}  // namespace

std::shared_ptr<ChallengModel> ChallengeData::challengeOf(std::string_view colour) {
    auto* slot = ownSlot(colour);
    return slot ? *slot : nullptr;
}

std::shared_ptr<ChallengModel> ChallengeData::fightChallengeOf(std::string_view colour) {
    auto* slot = attackSlot(colour);
    return slot ? *slot : nullptr;
}

// ---- own arenas and arena lists

void ChallengeData::getMyChallenge(Callback callback) {
    // Stored before the tests, so a call made while the request is out takes over its answer: only
    // the callback stored last runs.
    myChallengeCallback_ = std::move(callback);
    // With the data at hand the callback runs before this call returns.
    if (UserData::myChallengeData) return runOnce(myChallengeCallback_, "my arenas");
    if (myChallengeRequest_.isPending()) return;
    DataBridge::challengeMy([ticket = myChallengeRequest_.send()](const URLRequestOperation& op) {
        // After resetting, the ticket of an earlier request no longer counts, so its answer
        // neither fills the list nor uses up a newer callback.
        if (!myChallengeRequest_.answered(ticket)) return;
        const Json& item = engine::jget(op.data(), "item");
        if (item.is_array()) {
            // Appends to a list that came into being while the request was out. An empty array
            // still creates the list and so counts as loaded; an answer without an array leaves it
            // unset, and the next call asks again.
            if (!UserData::myChallengeData) UserData::myChallengeData.emplace();
            for (auto& arena : readArenas(item)) UserData::myChallengeData->push_back(std::move(arena));
        }
        runOnce(myChallengeCallback_, "my arenas");
    });
}

void ChallengeData::getChallengeList(Callback callback) {
    listCallback_ = std::move(callback);
    // A copy, because the player may switch to another colour before the answer comes; the arenas
    // must be filed under the colour that was asked for.
    const std::string colour = challengListType;
    if (!challengLists) challengLists.emplace();
    if (challengLists->containsKey(colour)) return runOnce(listCallback_, "arena list");
    // One mark per colour, so green can be requested while the answer for white is still out.
    PendingRequest& pending = listRequests_[colour];
    if (pending.isPending()) return;
    DataBridge::challengeList(Json{{"pvp_type", colour}}, [colour, ticket = pending.send()](const URLRequestOperation& op) {
        if (!listRequests_[colour].answered(ticket)) return;
        const Json& item = engine::jget(op.data(), "item");
        if (item.is_array()) {
            Arenas arenas = readArenas(item);
            if (!challengLists) challengLists.emplace();
            challengLists->put(colour, arenas);
            // The move comes after put, which still needs the full list. A colour without a slot
            // in UserData is kept in the table alone.
            if (auto* slot = listSlot(colour)) *slot = std::move(arenas);
        }
        runOnce(listCallback_, "arena list");
    });
}

// Clears both homes of the list. Removing the table entry is what makes the next getChallengeList
// for this colour ask the server again.
void ChallengeData::deleteListForType(std::string_view colour) {
    if (auto* slot = listSlot(colour)) slot->reset();
    if (challengLists) challengLists->remove(std::string(colour));
}

// Makes sure the table exists without dropping lists already loaded.
void ChallengeData::setChallengList() {
    if (!challengLists) challengLists.emplace();
}

// Asks the server on every call, with no cache and no pending mark.
void ChallengeData::getChallengeEventData(Callback callback) {
    eventCallback_ = std::move(callback);
    // Held by the completion, so the history goes to the arena it was asked for even if another
    // has been selected since.
    const auto arena = currentChalleng;
    if (!arena) return runOnce(eventCallback_, "arena history");
    DataBridge::challengeHistory(Json{{"id", arena->id}}, [arena](const URLRequestOperation& op) {
        // Dropped first, so an answer without an array leaves the history unset, which differs
        // from an empty one.
        arena->eventArr.reset();
        const Json& item = engine::jget(op.data(), "item");
        if (item.is_array()) {
            auto& attacks = arena->eventArr.emplace();
            for (const Json& row : item)
                if (auto e = readAttack(row)) attacks.push_back(std::move(e));
            // A plain sort could shuffle attacks with equal times; the stable one keeps them in
            // the server's order.
            std::stable_sort(attacks.begin(), attacks.end(), newerAttack);
        }
        runOnce(eventCallback_, "arena history");
    });
}

// ---- saved teams

void ChallengeData::getChallengeTeam(Callback callback) {
    teamCallback_ = std::move(callback);
    // The texts serve as the mark that the models are filled: as long as they are set, no request
    // goes out and the models stay as they are.
    if (UserData::myChallengeHeros) return runOnce(teamCallback_, "defence teams");
    if (teamRequest_.isPending()) return;
    DataBridge::getChallengeTeam([ticket = teamRequest_.send()](const URLRequestOperation& op) {
        if (!teamRequest_.answered(ticket)) return;
        // Defence teams also get the copy that recoverChallengeTeam goes back to. If the answer
        // has no texts the cache stays empty, but the callback still runs.
        if (auto texts = decodeTeams(op.data(), &ownSlot, true)) UserData::myChallengeHeros = std::move(texts);
        runOnce(teamCallback_, "defence teams");
    });
}

// Works as getChallengeTeam does, but fills the attack models and makes no copy to go back to.
void ChallengeData::getFightChallenge(Callback callback) {
    fightTeamCallback_ = std::move(callback);
    if (UserData::myFightChallengeHeros) return runOnce(fightTeamCallback_, "attack teams");
    if (fightTeamRequest_.isPending()) return;
    DataBridge::getFightChallenge([ticket = fightTeamRequest_.send()](const URLRequestOperation& op) {
        if (!fightTeamRequest_.answered(ticket)) return;
        if (auto texts = decodeTeams(op.data(), &attackSlot, false)) UserData::myFightChallengeHeros = std::move(texts);
        runOnce(fightTeamCallback_, "attack teams");
    });
}

// Saves the team as clones, so later changes to the pieces do not reach the copy. A model without
// a team gets an empty copy.
void ChallengeData::challengeTeamOld(const std::shared_ptr<ChallengModel>& model) {
    if (!model) return;
    auto copy = std::make_shared<UserTeam>();
    if (model->teamArr) {
        int slot = 0;
        for (const auto& piece : *model->teamArr) {
            if (piece) copy->addMember(piece->clone(), slot);
            // Empty places count too, so members keep their positions: A, null, B go to slots 0
            // and 2.
            ++slot;
        }
    }
    model->tempSelectTeam = std::move(copy);
}

// Puts the saved team into selectTeam and leaves teamArr alone. It clones again, so the saved copy
// stays untouched and can be recovered more than once.
void ChallengeData::recoverChallengeTeam(const std::shared_ptr<ChallengModel>& model) {
    if (!model || !model->tempSelectTeam) return;
    auto team = std::make_shared<UserTeam>();
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot)
        if (const auto hero = model->tempSelectTeam->getMember(slot)) team->addMember(hero->clone(), slot);
    model->selectTeam = std::move(team);
}

// The table holds the models of the moment it is built. Because resetting replaces those models,
// it also drops this table, and the next call builds it anew.
void ChallengeData::setFigthChallenges() {
    if (fightChallenges) return;
    auto& table = fightChallenges.emplace();
    for (std::string_view colour : kColours) table.put(colour, fightChallengeOf(colour));
}

void ChallengeData::setChallenges() {
    // The flag decides, not the table: once made, the table is not built again until reset lowers
    // the flag.
    if (challengesMade_) return;
    challengesMade_ = true;
    auto& table = challenges.emplace();
    for (std::string_view colour : kColours) table.put(colour, challengeOf(colour));
}

// Replaces the model instead of emptying it, so code holding the old pointer keeps the old team
// and must take the returned one. An unknown colour changes nothing.
std::shared_ptr<ChallengModel> ChallengeData::deteleChallengeFormation(std::string_view colour) {
    auto* slot = ownSlot(colour);
    if (!slot) return nullptr;
    *slot = std::make_shared<ChallengModel>();
    return *slot;
}

// ---- requests that carry a team

void ChallengeData::createChallenge(const Pieces& pieces, Callback callback) {
    // Sends on every call. The colour, gold, pay and time are read from the static fields right
    // now, so the caller must set them beforehand.
    createCallback_ = std::move(callback);
    DataBridge::createChallenge(Json{{"team", PvpTeamText::write(pieces)},
                                     {"pvp_type", levelType},
                                     {"gold", gold},
                                     {"pay", pay},
                                     {"time", time}},
                                [](const URLRequestOperation&) { runOnce(createCallback_, "arena creation"); });
}

void ChallengeData::changeChallenge(const Pieces& pieces, AnswerCallback callback) {
    changeCallback_ = std::move(callback);
    DataBridge::changeChallengeTeam(Json{{"team", PvpTeamText::write(pieces)}, {"pvp_type", levelType}},
                                    [](const URLRequestOperation& op) {
                                        // The same forget-then-run order as runOnce, written out
                                        // because this callback takes the answer. It gets a
                                        // reference into the operation and must copy what it
                                        // keeps.
                                        auto call = std::move(changeCallback_);
                                        changeCallback_ = nullptr;
                                        engine::safeCall("defence team", call, op.data());
                                    });
}

// Saves the attack team under the colour of the list being browsed, whereas the defence requests
// use levelType.
void ChallengeData::setFigthChallengeTeam(const Pieces& pieces, Callback callback) {
    setFightTeamCallback_ = std::move(callback);
    DataBridge::challengeFightTeam(Json{{"team", PvpTeamText::write(pieces)}, {"pvp_type", challengListType}},
                                   [](const URLRequestOperation&) { runOnce(setFightTeamCallback_, "attack team"); });
}

void ChallengeData::challengyFight(const Pieces& pieces, Callback callback) {
    fightCallback_ = std::move(callback);
    Json params;
    // A random fight wins over a selected arena: both ids go as 0, and the browsed list's colour
    // sets the level.
    if (isRandomChallenge) {
        params = Json{{"battle_id", 0}, {"pvp_id", 0}, {"level_type", challengListType}};
    } else if (currentChalleng) {
        params = Json{{"battle_id", currentChalleng->id},
                      {"pvp_id", currentChalleng->user_id},
                      {"level_type", currentChalleng->level_type}};
    } else {
        // With no opponent nothing is sent, so the callback is dropped without running and the
        // delay flag is lowered here, as no answer will come to do it.
        fightCallback_ = nullptr;
        MainData::isTimeDelayed = false;
        return;
    }
    params["team"] = PvpTeamText::write(pieces);
    DataBridge::challengeFight(params, [](const URLRequestOperation& op) {
        const Json& answer = op.data();
        // An answer can succeed and still lack a full fight record. The callback is then dropped,
        // and the player sees the server's message if there is one.
        if (!PvpFightRecord::isComplete(answer)) {
            fightCallback_ = nullptr;
            const std::string msg = engine::jstr(answer, "msg");
            if (!msg.empty()) Misc::showHint(Misc::lang(msg));
            MainData::isTimeDelayed = false;
            return;
        }
        // Stored before the callback runs: it takes no arguments, so it has to find the record and
        // the winner here.
        UserData::societyBattleData = answer;
        winner = engine::jint32(engine::jget(answer, "gameover"), "winner");
        runOnce(fightCallback_, "arena fight");
    });
}

// ---- resets

void ChallengeData::resetting() {
    // New models rather than emptied ones, so whoever still holds an old pointer does not see the
    // next player's teams.
    for (std::string_view colour : kColours) {
        *ownSlot(colour) = std::make_shared<ChallengModel>();
        *attackSlot(colour) = std::make_shared<ChallengModel>();
    }
    fightChallenges.reset();
    challengLists.reset();
    currentChalleng.reset();
    challengListType = std::string(R::WHITE);
    heros.reset();
    // Answers still on their way belong to the player who signed out.
    myChallengeRequest_.reset();
    for (auto& [colour, pending] : listRequests_) pending.reset();
    teamRequest_.reset();
    fightTeamRequest_.reset();
    // History, creation, team-saving and fight requests carry no ticket, so forgetting their
    // callbacks is what keeps a late answer from running the old ones.
    myChallengeCallback_ = listCallback_ = eventCallback_ = teamCallback_ = fightTeamCallback_ = nullptr;
    createCallback_ = setFightTeamCallback_ = fightCallback_ = nullptr;
    changeCallback_ = nullptr;
}

// Goes further than resetting, which leaves the challenges table, the settings for a new arena,
// the last winner and the random flag in place.
void ChallengeData::reset() {
    resetting();
    challenges.reset();
    // Must go down together with the table, or setChallenges would take it as made and never fill
    // it again.
    challengesMade_ = false;
    levelType = std::string(R::WHITE);
    isNewCreate = false;
    gold = pay = time = createChallengeGold = 0;
    winner = 0;
    isRandomChallenge = false;
}
