// PvP answers and texts: every request of the arena and society managers gets the fuzzed text as
// its answer through the real request layer, and the text is also read as a fight record and as a
// saved team decoded against a small roster.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnsweredWorld.h"
#include "data/ChallengeData.h"
#include "data/FurnaceData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/FriendModel.h"
#include "dataclass/PvpFightRecord.h"
#include "engine/Json.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "utils/PvpTeamText.h"
#include "utils/ResetRegistry.h"

namespace {

// Each scenario needs something to work on: the arena and society callers read their current picks
// from shared static data, so these must be in place before a request starts.
struct World : AnsweredWorld {
    // Besides a clean state, a small roster and the arena's and society's current picks of it.
    void fresh() {
        AnsweredWorld::fresh();
        // emplace makes a new empty list in place of whatever heroDatas held, so heroes never pile
        // up from one scenario to the next.
        auto& roster = UserData::heroDatas.emplace();
        // The codes come out as H1, H2 and H12, so one code is also the beginning of another when
        // the text is matched against the roster.
        for (int id : {1, 2, 12}) {
            auto h = std::make_shared<Hero>();
            h->id = id;
            h->code = "H" + std::to_string(id);
            roster.push_back(h);
        }
        ChallengeData::currentChalleng = std::make_shared<ChallengeMyModel>();
        SocietyData::societyChallenge->selectTeam->addMember(roster[0], 0);
        // The societyTeam scenario dereferences teamArr without a check, so it has to hold a list
        // by then.
        SocietyData::societyChallenge->teamArr = roster;
    }
};

// Built once, on the first call. An entry only starts its request; the answer comes later from
// answerAll, so the callbacks here run after the entry has returned.
const std::vector<std::function<void()>>& scenarios() {
    static const std::vector<std::function<void()>> list = {
        [] { ChallengeData::getMyChallenge([] {}); },
        [] { ChallengeData::getChallengeList([] {}); },
        [] { ChallengeData::getChallengeEventData([] {}); },
        [] { ChallengeData::getChallengeTeam([] {}); },
        [] { ChallengeData::getFightChallenge([] {}); },
        [] { ChallengeData::changeChallenge({}, [](const engine::Json&) {}); },
        [] { ChallengeData::challengyFight({}, [] {}); },
        [] { SocietyData::getSocietyRank([] {}); },
        [] { SocietyData::getSlaveData([] {}); },
        [] { SocietyData::getEventData([] {}); },
        [] { SocietyData::getSocietyWinList([] {}); },
        [] { SocietyData::exitSociety([] {}); },
        [] { SocietyData::societyTeam(*SocietyData::societyChallenge->teamArr, [] {}); },
        [] { SocietyData::societyFight([] {}, R::STATE_SOCIETYSLAVE); },
        // The stoves read are timed at once, as the slider does.
        [] {
            FurnaceData::getMyStove([] {
                if (!UserData::myStoveData) return;
                for (const auto& stove : *UserData::myStoveData) {
                    // The two calls below take no stove argument, so the stove to be timed is made
                    // the current one first.
                    FurnaceData::currentStove = stove;
                    FurnaceData::getNeedSmeltTime();
                    FurnaceData::getProgressTenths();
                }
            });
        },
        [] { FurnaceData::getFriendStove({{"user_id", 2}}, std::make_shared<FriendModel>(), [] {}); },
        [] {
            // A blank stove is made for this request, so that it does not depend on an earlier
            // scenario having read one.
            FurnaceData::currentStove = std::make_shared<MyStoveModel>();
            FurnaceData::addFire([] {});
        },
        [] {
            FurnaceData::currentStove = std::make_shared<MyStoveModel>();
            FurnaceData::getElixir([] {});
        },
        [] {
            FurnaceData::currentStove = std::make_shared<MyStoveModel>();
            FurnaceData::getEvent({{"smeltery_id", 1}}, [] {});
        },
    };
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const auto& start : scenarios()) {
        // Every scenario starts from the same state, so a failing input does not depend on what
        // the scenarios before it left behind.
        world.fresh();
        start();
        world.answerAll(body, 4);
    }
    world.fresh();
    // The check passed in accepts every name, so no record is turned away on that account and the
    // reader gets further into the text.
    if (auto parsed = engine::parseJson(body)) PvpFightRecord::read(*parsed, [](std::string_view) { return true; });
    PvpTeamText::read(body);
    Misc::getChallengeTeam(std::make_shared<ChallengModel>(), body);
    if (auto parsed = engine::parseJson(body)) {
        FurnaceData::currentStove = FurnaceData::setStove(*parsed);
        FurnaceData::getNeedSmeltTime();
        FurnaceData::getProgressTenths();
    }
    ResetRegistry::fresh();
    return 0;
}
