/*
 * Checks which tutorial step each NewbieCheck hook raises for a given level, highest mission and
 * team size. Each table row is written into process-wide state, the hooks run one after another,
 * and the number left in MainData::newbieType is compared with the row. Because that state
 * outlives a test, it is reset before each row and again at the end.
 */
#include "ui/newbie/NewbieCheck.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/BatttleEnter.h"
#include "utils/ResetRegistry.h"

namespace {

struct PlayerState {
    const char* what;
    int level;
    int maxMission;
    int teamSize;
    int battleEnterShown;
    // The step each hook raises (0: none).
    int enter, chapter, select, team, create;
};

void setUp(const PlayerState& s) {
    ResetRegistry::fresh();
    UserData::userInfo.setLevel(s.level);
    UserData::maxMissionID = s.maxMission;
    for (int slot = 0; slot < s.teamSize; ++slot) {
        auto hero = std::make_shared<Hero>();
        hero->u_id = std::to_string(slot + 1);
        UserData::team.addMember(hero, slot);
    }
    BatttleEnter::amount = s.battleEnterShown;
}

// Zeroes the step first, so a hook that raises nothing reads as 0 and not as the step left by the
// hook before it.
int after(void (*hook)()) {
    MainData::newbieType = 0;
    hook();
    return MainData::newbieType;
}

TEST(NewbieCheck, TheTriggersFollowThePlayersState) {
    const PlayerState table[] = {
        {"a new player", 1, 1, 0, 0, R::NEWBIE_MISSION_ENTRYWAY, R::NEWBIE_MISSION_CHAPTER, R::NEWBIE_MISSION_SELECT,
         R::NEWBIE_HERO_SELECT, R::NEWBIE_TEAM},
        {"a team set, the battle step not shown", 1, 1, 2, 0, 0, 0, 0, 0, R::NEWBIE_BATTLE_CONFIRM},
        {"a team set, the battle step shown", 1, 1, 2, 1, 0, 0, 0, 0, 0},
        {"the first mission cleared, no team", 1, 2, 0, 0, R::NEWBIE_MISSION_ENTRYWAY, 0, 0, 0, 0},
        {"level 2, no team", 2, 1, 0, 0, 0, 0, 0, 0, 0},
        {"level 2, a team", 2, 1, 1, 0, 0, 0, 0, 0, 0},
        {"no mission open yet", 1, 0, 0, 0, R::NEWBIE_MISSION_ENTRYWAY, 0, 0, 0, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        setUp(row);
        MainData::newbieType = 0;
        // Called directly instead of through after(), because the return value counts too: true
        // exactly when a step is raised.
        EXPECT_EQ(NewbieCheck::missionEnter(), row.enter != 0);
        EXPECT_EQ(MainData::newbieType, row.enter);
        EXPECT_EQ(after(&NewbieCheck::missionCapter), row.chapter);
        EXPECT_EQ(after(&NewbieCheck::missionSelect), row.select);
        // Lowered for each row, so the check below shows that this call raised it, even in rows
        // where selectTeam raises no step.
        NewbieCheck::isSelectTeam = false;
        EXPECT_EQ(after(&NewbieCheck::selectTeam), row.team);
        EXPECT_TRUE(NewbieCheck::isSelectTeam) << "every layout of the team window counts";
        EXPECT_EQ(after(&NewbieCheck::creatTeam), row.create);
    }
    ResetRegistry::fresh();
}

TEST(NewbieCheck, TheLastHookOfAFrameWins) {
    // The five step numbers stay 0 because setUp doesn't read them.
    setUp({"a new player", 1, 1, 0, 0, 0, 0, 0, 0, 0});
    MainData::newbieType = 0;
    // A new player gets a step from both hooks, and nothing is zeroed in between, so the second
    // overwrites the first.
    NewbieCheck::missionCapter();
    NewbieCheck::missionSelect();
    EXPECT_EQ(MainData::newbieType, R::NEWBIE_MISSION_SELECT);
    ResetRegistry::fresh();
}

TEST(NewbieCheck, ANewSignInClearsTheSkipAndTheBattleStepsCount) {
    NewbieBase::outoGuide = true;
    BatttleEnter::amount = 3;
    NewbieCheck::isSelectTeam = true;
    ResetRegistry::relogin();
    EXPECT_FALSE(NewbieBase::outoGuide);
    EXPECT_EQ(BatttleEnter::amount, 0);
    EXPECT_TRUE(NewbieCheck::isSelectTeam) << "kept for the life of the process";
    ResetRegistry::fresh();
}

}  // namespace
