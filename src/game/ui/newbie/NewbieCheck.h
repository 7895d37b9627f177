#pragma once
#include <memory>

class Hero;
#include "utils/ResetRegistry.h"

// The tutorial's triggers, which windows call at the moments a tutorial step may begin. A test that
// holds writes its step into MainData::newbieType (the last write before the dispatcher runs wins);
// the tutorial keeps no progress of its own and ends once the player's state has moved on (level
// above 1, a team set, the first mission cleared). The hooks of the later steps test nothing yet;
// callers already call them where those steps will hook in.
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
    // A hero was levelled up in the level-up window.
    static void heroEvolution(int heroId);
    // The battle result window has given its buttons their actions.
    static void levelUp();
    // An equipment piece dropped into the bag on the battle result window.
    static void takeEquip();
    // A hero has become a tombstone in battle.
    static void heroDie(const std::shared_ptr<Hero>& hero);

private:
    static bool levelOne();
    static bool firstMissionOpen();
    static bool teamEmpty();
};

inline const bool kNewbieCheckFresh = ResetRegistry::atFresh("NewbieCheck", &NewbieCheck::reset);
