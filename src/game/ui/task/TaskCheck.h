#pragma once
#include <string_view>

// The task hooks that windows and battle objects call at the moments a task rewards. Most write
// the task's code into the one pending slot of MainData (taskType, taskCode), which TaskAction
// takes out once a frame: of several hooks in one frame only the last one counts. The three
// chapter-reward hooks act at once instead.
class TaskCheck {
public:
    TaskCheck() = delete;

    // ---- through the slot
    static void battleFirst();
    // Only an activity mission's type raises anything.
    static void newbieActivity(std::string_view missionType);
    static void newbie_elite_battle();
    static void newbie_hero_battle();
    // "player_level_" followed by the level.
    static void userLevel(int level = 1);
    static void firstHeroUpgrade();
    static void newbie_hero_upgrade_max();
    static void newbieComposeHero();
    static void newbieEquip();
    static void newbieRentHero();
    static void newbieBuyHero();
    static void newbieEvolveHeroGreen();
    static void newbieEvolveHeroBlue();
    static void newbieEvolveHeroPurple();
    static void newbieEvolveHeroOrange();
    static void newbieEvolveHeroGolden();
    // The first revive the server accepted: TaskData::isFirstResume becomes true as well.
    static void newbieResumeHero();
    static void newbieRecharge();
    static void newbie_compose_equip();
    static void newbie_smeltery_elixir();
    static void newbie_society_join();
    static void newbie_challenge_new();
    static void newbie_challenge_join();
    static void newbie_society_battle();

    // ---- at once: the chapter rule of the mission type with its claimed count, then the banner of
    // its task whenever the list holds it
    static void missionNormal();
    static void missionElite();
    static void missionHero();

private:
    static void raise(std::string_view code);
};
