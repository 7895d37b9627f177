/*
 * Clears the player's shared state at two depths: clearForRelogin drops what belongs to the
 * signed-in account, and reset runs it first and then restores the remaining statics to their
 * start-up values. Cached lists are made absent rather than empty, because an absent list is what
 * tells loaders such as TaskData::getTaskDatas to fetch again.
 */
#include "data/UserData.h"

#include "ui/prisoner/PrisonerBase.h"

void UserData::clearForRelogin() {
    // The setter adds its argument and stops at 0, so a total of 250 ends at 0 here.
    // UserInfo::fill adds the new account's friendship on top, which needs this start.
    userInfo.setFriendship(-999999);
    isCheckBattle = false;
    selectUpgradeHeroId = 0;
    team.clearTeam();
    userMission.clear();
    greenBuddhaBeads.clear();
    blueBuddhaBeads.clear();
    purpleBuddhaBeads.clear();
    orangeBuddhaBeads.clear();
    goldenBuddhaBeads.clear();
    heroDatas.reset();
    pubDatas.reset();
    buyHeroData.reset();
    hireHeroData.reset();
    pubUnlockData.reset();
    userEquip.reset();
    userPrisonerDatas.reset();
    baseVit.reset();
    FragmentDatasArr.reset();
    equipMaterialArr.reset();
    userWarehouseDatas.reset();
    emailArr.reset();
    noticeDatas.reset();
    // The list and its claim states go together, so getTaskDatas rebuilds both.
    taskDatas.reset();
    userTask.reset();
    shopBuyInfo.reset();
    rechargeInfo.reset();
    friendData.reset();
    friendAddData.reset();
    societyRankData.reset();
    societySlaveData.reset();
    societyEventData.reset();
    myChallengeData.reset();
    myChallengeHeros.reset();
    myFightChallengeHeros.reset();
    ChallengeListDataWhite.reset();
    ChallengeListDataGreen.reset();
    ChallengeListDataBlue.reset();
    ChallengeListDataPurple.reset();
    ChallengeListDataOrange.reset();
    ChallengeListDataGolden.reset();
    myStoveData.reset();
}

void UserData::reset() {
    clearForRelogin();
    // Plain assignment bypasses the setters, so the status bar is not told of these zeros.
    userInfo = UserInfo();
    team = UserTeam();
    heroLevelTypeProperty.reset();
    missionLevel.clear();
    currentMissionType.clear();
    currentMission.reset();
    prevMission.reset();
    currentMissionID = 0;
    currentSelectType = 1;
    prevSelectType = 0;
    missionName.clear();
    maxMissionID = 1;
    superMaxMissionID = 1;
    heroMaxMissionID = 1;
    currentGridRow = 0;
    pathMissionData.reset();
    societyBattleData.reset();
    currentSelect_HeroId = 0;
    selectEquip = 0;
    currentSelectEquipType = 1;
    systemEquip.reset();
    playMusic = true;
    bgMusic = true;
    warMusic = true;
    systemTime.reset();
}
