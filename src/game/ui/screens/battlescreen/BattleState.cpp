/*
 * Carries the shared battle statics through their life. The values written ahead of a resumed
 * battle are taken over when the screen is constructed, the unit tables are emptied when the
 * character layer is constructed, and reset puts both groups and the rest back. The two private
 * helpers hold the fields that reset shares with one of the starting calls, so a field added to a
 * helper is cleared at both moments. beginScreen leaves the unit maps alone and
 * beginCharacterLayer leaves the step counters alone, so a battle needs both.
 */
#include "ui/screens/battlescreen/BattleState.h"

#include "data/Config.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

void BattleState::beginScreen() {
    const bool fight = MainData::gStatus == R::STATE_SCREEN_PVP;
    resumeTime = 0;
    if (!isGoOnBattle) {
        if (fight) {
            UserData::currentGridRow = 0;
        } else {
            UserData::currentGridRow = initGridRow;
            const auto& settings = SystemData::systemDataModel;
            resumeMax = settings ? engine::jint32(settings->resume_hero, "max_count") : 0;
        }
    } else {
        // The mission data restored the bottom row with the other saved values.
        resumeTime = lastBattleHeroResume;
        resumeMax = lastResumeMax;
        // The saved values are moved, not copied, so they cannot be taken over twice. isGoOnBattle
        // stays set because the character layer reads it later to choose how it loads.
        lastBattleHeroResume = 0;
        lastResumeMax = 0;
    }
    SkillAttackManager::clear();
    SkillUnlockManager::clear();
    // In a fight or under testFX distance is not assigned and keeps its former value.
    if (!fight && !Config::testFX)
        distance = UserData::currentMission ? static_cast<int>(UserData::currentMission->layout.size()) : 0;
    UserData::pathMissionData.reset();
    clearStepRecords();
}

void BattleState::beginCharacterLayer() {
    clearUnits();
    // CharacterLayer::checkGameOver compares this with the size of heros, so it restarts together
    // with the map. A leftover 2 against a team of two would count as a loss at the first check.
    Hero::dieNum = 0;
    // A prompt the last battle closed without an answer (the battle ended) must not keep this
    // battle's tombstones shut.
    Hero::hasClickSkull = false;
}

void BattleState::reset() {
    battleScreen.reset();
    instance.reset();
    groundLayer.reset();
    patternLayer.reset();
    assetsLayer.reset();
    characerLayer.reset();
    particleLayer.reset();
    redLine.reset();
    belowLine.reset();
    actionLayer.reset();
    scoreboard.reset();
    dialogLayer.reset();
    backBtn.reset();
    raceInfoBtn.reset();
    tween.reset();

    isGoOnBattle = false;
    lastBattleSetp = 0;
    lastBattleMoney = 0;
    lastBattleGold = 0;
    lastBattleSoul = 0;
    lastBattleHeroResume = 0;
    lastResumeMax = 0;
    lastActionID = 0;
    lastBattleMonsters.clear();
    resumeMax = 0;
    resumeTime = 0;
    distance = 0;
    monsterCount = 0;
    clearStepRecords();
    actionType = std::string(R::ACTION_TYPE_NULL);
    isNextMission = false;
    missionType.clear();
    unlockHeroMissionId = 0;

    battleHeros = engine::Json::array();
    clearUnits();

    shake = nullptr;
    setAssetDeps = nullptr;
    patternContainer.reset();
    clearPattern = nullptr;
    setPatternTarget = nullptr;
    sendDonAction = nullptr;
    getGoldPos = nullptr;
    getMoneyPos = nullptr;
    showMonsterInfo = nullptr;
    newbieDrops = nullptr;
    newbieBattleAction = nullptr;
}

void BattleState::clearStepRecords() {
    bossSetp = 0;
    actionCharacters.clear();
    hasSyncBattle = false;
    syncRequestFailed = false;
    killNum = 0;
    goldNum = 0;
    moneyNum = 0;
    stepNum = 0;
    resumeAmount = 0;
    resumeGoldAmount = 0;
}

void BattleState::clearUnits() {
    heros.clear();
    monsters.clear();
    barriers.clear();
    isOver = false;
    isWin = false;
    dieMonsters.clear();
    dieBarrier.clear();
    bossDie = false;
}
