#pragma once
#include <memory>

class Hero;

// The tutorial's triggers, which windows call at the moments a tutorial step may begin. Until the
// tutorial steps are written they test nothing and start nothing; callers already call them where
// the steps will hook in.
class NewbieCheck {
public:
    NewbieCheck() = delete;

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
};
