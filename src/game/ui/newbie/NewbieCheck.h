#pragma once
#include <memory>
#include <string_view>

#include "engine/Geometry.h"
#include "utils/ResetRegistry.h"

class Hero;

// The tutorial's triggers, which windows call at the moments a tutorial step may begin. A test that
// holds writes its step into MainData::newbieType (the last write before the dispatcher runs wins);
// the tutorial keeps no progress of its own and ends once the player's state has moved on (level
// above 1, a team set, the first mission cleared, a hero above level 1); counters on the step classes
// limit the battle hints and the scripted battle to one showing.
class NewbieCheck {
public:
    NewbieCheck() = delete;

    // The hero team window was laid out since the last scripted battle was raised.
    static inline bool isSelectTeam = false;
    static void reset() { isSelectTeam = false; }

    // The hub was built, or its start chain has ended with a login offer pending: raises step 1 for a
    // player of level 1 with an empty team and answers true; else answers false and writes nothing.
    static bool missionEnter();
    // A chapter list has finished loading (drawn or not).
    static void missionCapter();
    // A level list has been drawn.
    static void missionSelect();
    // The hero team window has built its list.
    static void selectTeam();
    // The pre-battle window has drawn its hero row.
    static void creatTeam();
    // The heroes have come on stage at the start of a battle: the scripted first battle of mission 1,
    // after a visit of the hero team window, never in a fight or a resumed battle. Arms the pickup hints.
    static void battleAction();
    // A killed enemy left a health or money pickup at that drawn point: the first of each kind once
    // the scripted battle has been raised in this process.
    static void drops(engine::Point point, std::string_view kind);
    // A hero was levelled up in the level-up window.
    static void heroEvolution(int heroId);
    // The battle result window has given its buttons their actions.
    static void levelUp();
    // An equipment piece dropped into the bag on the battle result window.
    static void takeEquip();
    // A hero has become a tombstone in battle: the first death of the process below mission 6.
    static void heroDie(const std::shared_ptr<Hero>& hero);

    // The bag holds at most one kind of piece and no hero of the roster wears anything.
    static bool isEmptyEquip();
    // No hero of the roster is above level 1.
    static bool isfirstUpgrade();
    // The hero is the only one of the roster at the quality-1 level cap.
    static bool isFirstEvolution(int heroId);

private:
    static bool levelOne();
    static bool firstMissionOpen();
    static bool teamEmpty();
    static bool rosterLoaded();
};

inline const bool kNewbieCheckFresh = ResetRegistry::atFresh("NewbieCheck", &NewbieCheck::reset);
