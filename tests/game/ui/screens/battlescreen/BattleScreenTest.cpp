// The battle screen on the headless battle harness: what its construction resets and builds for a
// fresh battle, a resumed one and a fight, its stacking, its buttons, the result and the mission
// unlock after a win.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/GroundLayer.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/RedLine.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/heroes/RaceGrams.h"

namespace {

using engine::Json;

// Opens the battle screen on a simulated stage and checks the shared state it leaves behind. A
// test first plants teams, missions and stale values in the static state of BattleState, UserData
// and MainData, then calls openBattleScreen, because construction is what reads and resets them.
// After that it moves time on by seconds or frames, taps nodes by name, and compares the same
// statics with the recorded engine calls, sounds and node order. That order matters: a flag
// planted before opening chooses a fresh, resumed or fight battle, while one planted afterwards
// only affects the buttons and results.
class BattleScreenTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // Recording starts before any screen is opened, so the lock made during construction is
        // already in engineCalls() when a test first looks.
        recordEngine();
        setAppearRow(8);
        // A fresh battle takes its revive limit from here, so resumeMax becomes 4. A resumed one
        // takes the saved limit instead, as the resume test shows with 6.
        SystemData::systemDataModel->resume_hero = Json{{"max_count", 4}};
    }

    // The names of the screen's nodes, bottom to top.
    std::vector<std::string> stack() const {
        // The display container knows the drawing order but not the names, and childrens knows the
        // names. Each shown node is therefore matched by pointer with the container of a
        // registered child. A display node that belongs to no registered child adds nothing to the
        // list.
        std::vector<std::string> names;
        const auto& screen = *battleScreen();
        for (int i = 0; i < screen.container->numChildren(); ++i) {
            const auto* shown = screen.container->getChildAt(i).get();
            for (const auto& child : screen.childrens.values())
                if (child->container.get() == shown) names.push_back(child->name);
        }
        return names;
    }

    // Gives null both when no question is open and when the node of that name is not a
    // SelectDialog, so tests can use it to check that a tap was ignored.
    std::shared_ptr<SelectDialog> question() const {
        return std::dynamic_pointer_cast<SelectDialog>(battleScreen()->getChildByName("selectDialog"));
    }
};

// Bottom to top, for a mission with a back button. Tests edit copies by position, so a change of
// order here must be carried over to them: 2 and 3 are the pickups and the units, 7 is the action
// layer, 9 the dialogue layer and the last one the back button.
const std::vector<std::string> kMissionStack = {
    "ground",    "PatternLayer", "AssetsLayer", "characterLayer", "ParticleLayer",           "redline",
    "belowLine", "LocalAction",  "scoreboard",  "dialogLayer",    "bg_zhongzhuxiangketubiao", "tx_back",
};

}  // namespace

// Every value planted before opening differs from the one expected afterwards, so a reset that was
// skipped would show. The second half follows two heroes in columns 2 and 4 through the staggered
// entrance. Column 2 arrives at 0.5 + 0.4 + 0.8 = 1.7 s and column 4 at 0.5 + 0.8 + 0.8 = 2.1 s.
TEST_F(BattleScreenTest, AFreshBattleStartsFromTheRowBelowTheViewAndBringsTheHeroesOnStage) {
    // What the last battle left behind.
    UserData::currentGridRow = 7;
    BattleState::resumeTime = 3;
    BattleState::bossSetp = 4;
    BattleState::hasSyncBattle = true;
    BattleState::isOver = true;
    BattleState::actionCharacters.put("Old0_0", Json::object());
    UserData::pathMissionData = Json{{"star_count", 2}};
    SkillAttackManager::skills.put("Old0_0", std::make_shared<SkillAttackManager::Entry>());
    ShowUserInfo::container = engine::Sprite::create();
    int newbieCalls = 0;
    // Counts the calls, since the hook has to run once, and only after the last hero has arrived
    // and the input is released.
    BattleState::newbieBattleAction = [&] { ++newbieCalls; };
    teamHero("TangMonk", 2, 1);
    teamHero("SonGoku", 4, 2);
    useMission({"......", "..s...", "......"}, "river");

    auto screen = openBattleScreen();
    EXPECT_EQ(stack(), kMissionStack);
    EXPECT_EQ(UserData::currentGridRow, -2);
    EXPECT_EQ(BattleState::resumeTime, 0);
    EXPECT_EQ(BattleState::resumeMax, 4);
    EXPECT_EQ(BattleState::distance, 3);
    EXPECT_EQ(BattleState::bossSetp, 0);
    EXPECT_FALSE(BattleState::hasSyncBattle);
    EXPECT_FALSE(BattleState::isOver);
    EXPECT_TRUE(BattleState::actionCharacters.isEmpty());
    EXPECT_FALSE(UserData::pathMissionData);
    EXPECT_TRUE(SkillAttackManager::skills.isEmpty());
    EXPECT_EQ(ShowUserInfo::container, nullptr);
    // The links to the layers, and the effects' layer while the screen is shown.
    EXPECT_EQ(BattleState::instance.lock(), screen);
    EXPECT_EQ(BattleState::battleScreen.lock(), screen);
    EXPECT_EQ(BattleState::characerLayer.lock(), screen->characterLayer());
    EXPECT_EQ(BattleState::groundLayer.lock(), screen->groundLayer());
    EXPECT_EQ(BattleState::dialogLayer.lock(), screen->dialogLayer());
    EXPECT_EQ(BattleState::actionLayer.lock(), screen->actionLayer());
    EXPECT_EQ(ParticleHost::get(), screen->particleLayer());
    EXPECT_EQ(screen->groundLayer()->strips().front()->name(), "river_1");
    // The guide lines are hidden at the drag zone's edges; the action layer stands at the bottom.
    EXPECT_FALSE(screen->redLine()->visible());
    EXPECT_EQ(screen->redLine()->y(), 480);
    EXPECT_FALSE(screen->belowLine()->visible());
    EXPECT_EQ(screen->belowLine()->y(), 768);
    EXPECT_EQ(screen->actionLayer()->y(), 885);

    // Locked from the start; the heroes wait off the screen, named after their team cells.
    EXPECT_EQ(engineCalls(), std::vector<std::string>{"lock"});
    auto monk = BattleState::heros.get("TangMonk2_1");
    auto goku = BattleState::heros.get("SonGoku4_2");
    ASSERT_TRUE(monk && goku);
    EXPECT_EQ(monk->x(), -200);
    runSeconds(0.45);
    EXPECT_EQ(monk->x(), -200);
    // 0.5 s: the entrance from the row below the view, 0.2 s later for each column; locked until the
    // longest (column 4: 0.8 + 0.8 s) has arrived.
    runSeconds(0.1);
    // At 0.55 s the hero has jumped from the waiting place at -200 to its own column, 2 * 95 + 33
    // = 223, while its row is still the starting one.
    EXPECT_EQ(monk->x(), 2 * 95 + 33);
    EXPECT_EQ(monk->locY(), -3);
    EXPECT_EQ(engineCalls(), (std::vector<std::string>{"lock", "lock"}));
    // The clock is now at 1.75 s, between the two arrivals: the hero of column 2 has its final
    // row, the one of column 4 still reports the starting row, and the input stays locked.
    runSeconds(1.2);
    EXPECT_EQ(monk->locY(), 1);
    EXPECT_EQ(goku->locY(), -3);
    EXPECT_EQ(newbieCalls, 0);
    runSeconds(0.4);
    // Height on screen counts from the current grid row, which is -2 here: team row 2 is 4 rows
    // above it, so y = (9 - 4) * 96 = 480.
    EXPECT_EQ(goku->y(), (9 - (2 + 2)) * 96);
    EXPECT_EQ(engineCalls(), (std::vector<std::string>{"lock", "lock", "release"}));
    EXPECT_EQ(newbieCalls, 1);
}

// With isGoOnBattle set, construction keeps the grid row and moves the saved revive counters into
// the live ones. The saved copies of those two are then zeroed, so they cannot be applied a second
// time.
TEST_F(BattleScreenTest, AResumedBattleTakesOverItsSavedCountersAndStandsWhereItWasSaved) {
    UserData::currentGridRow = 3;
    BattleState::isGoOnBattle = true;
    BattleState::lastBattleHeroResume = 2;
    BattleState::lastResumeMax = 6;
    BattleState::lastBattleSetp = 12;
    BattleState::lastBattleGold = 340;
    BattleState::lastBattleMoney = 5;
    int newbieCalls = 0;
    BattleState::newbieBattleAction = [&] { ++newbieCalls; };
    teamHero("TangMonk", 1, 4);
    // The saved record differs from the team cell on purpose. The hero must take its name, health
    // and row from the record: row 5 with grid row 3 gives y = (9 - 2) * 96 = 672, where team row
    // 4 would give 768.
    BattleState::battleHeros = Json::array({Json{{"u_id", "u0"}, {"name", "TangMonk1_1"}, {"health", 70}, {"damage", 30}, {"x", 1}, {"y", 5}}});
    useMission({"......", "......"});

    auto screen = openBattleScreen();
    EXPECT_EQ(UserData::currentGridRow, 3);
    EXPECT_EQ(BattleState::resumeTime, 2);
    EXPECT_EQ(BattleState::resumeMax, 6);
    EXPECT_EQ(BattleState::lastBattleHeroResume, 0);
    EXPECT_EQ(BattleState::lastResumeMax, 0);
    // The scoreboard's counts go on from the saved ones; its revives start at 0.
    EXPECT_EQ(BattleState::stepNum, 12);
    EXPECT_EQ(BattleState::goldNum, 340);
    EXPECT_EQ(BattleState::moneyNum, 5);
    EXPECT_EQ(BattleState::resumeAmount, 0);
    EXPECT_TRUE(screen->actionLayer()->amountSetp);
    // No lock and no entrance: the hero stands on its saved cell at once.
    EXPECT_TRUE(engineCalls().empty());
    auto monk = BattleState::heros.get("TangMonk1_1");
    ASSERT_TRUE(monk);
    EXPECT_EQ(monk->health, 70);
    EXPECT_EQ(monk->damage, 30);
    EXPECT_EQ(monk->y(), (9 - (5 - 3)) * 96);
    // There is no entrance to wait for, so the release and the beginner hook come within two
    // frames instead of after the last arrival.
    runFrames(2);
    EXPECT_EQ(engineCalls(), std::vector<std::string>{"release"});
    EXPECT_EQ(newbieCalls, 1);
}

// A fight is chosen by gStatus, not by a mission. Opening the screen uses up one pvp count, 3 to
// 2, and puts the answer's gameover object into pathMissionData before any item is replayed.
TEST_F(BattleScreenTest, AFightStartsAtRowZeroAndReplaysTheAnswerHalfASecondLater) {
    MainData::gStatus = R::STATE_SCREEN_PVP;
    UserData::currentGridRow = 6;
    UserData::userInfo.pvp = 3;
    const Json items = Json::array({Json{{"action", "MF"}}});
    UserData::societyBattleData = Json{{"attacker", Json::array()}, {"defender", Json::array()}, {"items", items},
                                       {"gameover", Json{{"winner", 1}}}};

    auto screen = openBattleScreen();
    EXPECT_EQ(UserData::currentGridRow, 0);
    EXPECT_EQ(UserData::userInfo.pvp, 2);
    ASSERT_TRUE(UserData::pathMissionData);
    EXPECT_EQ(engine::jint(*UserData::pathMissionData, "winner"), 1);
    EXPECT_EQ(screen->actionLayer()->name, "BattleAction");
    // No back button in a fight.
    std::vector<std::string> expected(kMissionStack.begin(), kMissionStack.end() - 1);
    // The fight's action layer takes the same place in the stack as the mission's, so only the
    // name at position 7 changes.
    expected[7] = "BattleAction";
    EXPECT_EQ(stack(), expected);
    EXPECT_EQ(screen->backBtn(), nullptr);
    EXPECT_EQ(engineCalls(), std::vector<std::string>{"lock"});
    runSeconds(0.45);
    EXPECT_EQ(engineCalls().size(), 1u);
    runSeconds(0.1);
    EXPECT_EQ(engineCalls(), (std::vector<std::string>{"lock", "playAction"}));
    EXPECT_EQ(playedItems(), items);
}

TEST_F(BattleScreenTest, WithoutAMissionTheGroundIsTheVillage) {
    UserData::currentMission = nullptr;
    auto screen = openBattleScreen();
    EXPECT_EQ(screen->groundLayer()->strips().front()->name(), "village_1");
}

TEST_F(BattleScreenTest, RestackingMovesThePickupsAboveOrBelowTheUnitsAndKeepsTheBubblesOnTop) {
    useMission({"......"});
    auto screen = openBattleScreen();
    // An overlay on top of everything stays there.
    auto overlay = std::make_shared<GameObject>();
    overlay->name = "overlay";
    screen->addChild(overlay);

    BattleScreen::setAssetDeps(1);
    // The expected order is built by the same moves the restacking makes: pickups and units change
    // places, and the dialogue layer goes from position 9 to above the back button. The overlay is
    // not among the restacked layers, so it must still come last.
    auto above = kMissionStack;
    std::swap(above[2], above[3]);
    // The dialogue layer stays above the eleven.
    above.erase(above.begin() + 9);
    above.push_back("dialogLayer");
    above.push_back("overlay");
    EXPECT_EQ(stack(), above);
    // Going back swaps only the pickups and units. The dialogue layer does not return to its first
    // position, which is why the edited list is reused here and not kMissionStack.
    BattleScreen::setAssetDeps(0);
    std::swap(above[2], above[3]);
    EXPECT_EQ(stack(), above);
}

// The jump is written to the screen's own container, so everything in it moves together. It must
// end at exactly 0, or repeated shakes would add up to a drift.
TEST_F(BattleScreenTest, ShakingJumpsFivePointsAndBack) {
    auto screen = openBattleScreen();
    BattleState::shake();
    EXPECT_EQ(shakes(), 1);
    runFrames(2);
    EXPECT_FLOAT_EQ(screen->container->x(), 5);
    EXPECT_FLOAT_EQ(screen->container->y(), 5);
    runFrames(2);
    EXPECT_FLOAT_EQ(screen->container->x(), 0);
    EXPECT_FLOAT_EQ(screen->container->y(), 0);
}

TEST_F(BattleScreenTest, TheBackButtonAsksOnlyBetweenSteps) {
    teamHero("TangMonk", 2, 1);
    useMission({"..s..."});
    openBattleScreen();
    runSeconds(0.5 + 0.8 + 0.1);
    const struct {
        const char* name;
        bool locked;
        bool over;
    } ignored[] = {{"a step plays", true, false}, {"the battle is over", false, true}};
    for (const auto& c : ignored) {
        // Both flags are set for each case, so only one of them blocks the button at a time and
        // each is shown to be enough by itself. The tap still reaches the button; only the
        // question stays away.
        battleScreen()->actionLayer()->setIsPlaying(c.locked);
        BattleState::isOver = c.over;
        ASSERT_TRUE(tapUnit(std::string(R::UI_BUTTION_BACK))) << c.name;
        runFrames(1);
        EXPECT_EQ(question(), nullptr) << c.name;
    }
    battleScreen()->actionLayer()->setIsPlaying(false);
    BattleState::isOver = false;
    // A tap anywhere in the corner presses it.
    stage().tap({640 - 5, 75});
    runFrames(1);
    auto dialog = question();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->txt->text(), Misc::lang("out_battle"));
    ASSERT_TRUE(dialog->thirdButton);
    EXPECT_EQ(dialog->thirdButton->name.rfind("btnagainbattle_", 0), 0u);
}

TEST_F(BattleScreenTest, TheWaysOutDropTheBattleAndOpenTheirWindows) {
    const struct {
        const char* name;
        bool vit;
        // Which button of the question: 0 confirm, 2 fight again.
        int button;
        int window;
    } cases[] = {
        {"leave", false, 0, R::WINDOW_STATUS_SELECTMISSIONLEVEL},
        {"fight again", false, 2, R::WINDOW_STATUS_WARREADY},
        {"leave an evolution-item hunt", true, 0, R::WINDOW_STATUS_SELECTMISSIONLEVEL},
    };
    teamHero("TangMonk", 2, 1);
    for (const auto& c : cases) {
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        HomeScreen::isLoadEnergy = false;
        // A non-empty vitCode marks the evolution-item hunt, which has its own question text and
        // no fight-again button. It is set again on each pass because leaving clears it.
        HeroEvolution::vitCode = c.vit ? "Relics" : "";
        useMission({"..s..."});
        openBattleScreen();
        runSeconds(0.5 + 2 * 0.2 + 0.8 + 0.1);
        // These are set only once the screen is open: isGoOnBattle set earlier would open a
        // resumed battle, and hasSyncBattle is reset by construction.
        BattleState::isGoOnBattle = true;
        BattleState::hasSyncBattle = true;
        ASSERT_TRUE(tapUnit(std::string(R::UI_BUTTION_BACK))) << c.name;
        runFrames(1);
        auto dialog = question();
        ASSERT_TRUE(dialog) << c.name;
        EXPECT_EQ(dialog->txt->text(), Misc::lang(c.vit ? "is_quit_vit" : "out_battle")) << c.name;
        EXPECT_EQ(dialog->thirdButton != nullptr, !c.vit) << c.name;
        // The hunt case uses button 0, so the missing third button is never dereferenced.
        const auto& button = c.button == 0 ? dialog->leftButton : dialog->thirdButton;
        ASSERT_TRUE(tapUnit(button->name)) << c.name;
        runFrames(1);
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME) << c.name;
        EXPECT_EQ(MainData::wStatus(), c.window) << c.name;
        EXPECT_FALSE(BattleState::isGoOnBattle) << c.name;
        EXPECT_TRUE(HomeScreen::isLoadEnergy) << c.name;
        EXPECT_TRUE(HeroEvolution::vitCode.empty()) << c.name;
        if (c.window == R::WINDOW_STATUS_SELECTMISSIONLEVEL) {
            EXPECT_FALSE(BattleState::hasSyncBattle) << c.name;
        }
        EXPECT_EQ(BaseDialog::dilogNum, 0) << c.name;
    }
}

TEST_F(BattleScreenTest, TheRaceChartButtonOpensOneChartUnlessTheBattleIsOver) {
    useMission({"..s..."});
    auto screen = openBattleScreen();
    runFrames(1);
    const std::string button(R::UI_BG_ZHONGZHUXIANGKETUBIAO);
    BattleState::isOver = true;
    ASSERT_TRUE(tapUnit(button));
    EXPECT_EQ(screen->getChildByName("RaceGrams"), nullptr);
    BattleState::isOver = false;
    ASSERT_TRUE(tapUnit(button));
    auto chart = std::dynamic_pointer_cast<RaceGrams>(screen->getChildByName("RaceGrams"));
    ASSERT_TRUE(chart);
    // A second tap must find the chart already open and keep that same object, not stack another
    // on top.
    ASSERT_TRUE(tapUnit(button));
    EXPECT_EQ(screen->getChildByName("RaceGrams"), chart);
    // The button is the chart picture made small.
    EXPECT_NEAR(screen->raceInfoBtn()->container->scaleX(), 82.0 / 324.0, 1e-6);
}

TEST_F(BattleScreenTest, TheResultClearsTheSavedCountsAndPlaysItsSound) {
    const struct {
        const char* name;
        int result;
        const char* sound;
    } cases[] = {{"won", 1, "pk_win"}, {"lost", 0, "pk_fail"}};
    useMission({"..s..."}, "plain", "activity", 101);
    auto screen = openBattleScreen();
    for (const auto& c : cases) {
        // All five counters start at 3, a sum of 15, so the single check for a sum of 0 below
        // notices any one that is left over.
        BattleState::lastBattleSoul = BattleState::lastBattleGold = BattleState::lastBattleSetp = 3;
        BattleState::lastBattleMoney = BattleState::lastBattleHeroResume = 3;
        BattleState::isGoOnBattle = true;
        BattleState::isNextMission = true;
        BattleState::missionType = "mission_normal";
        const auto played = playedSounds().size();
        screen->showPVEResult(c.result);
        EXPECT_EQ(BattleState::isWin, c.result == 1) << c.name;
        EXPECT_FALSE(BattleState::isGoOnBattle) << c.name;
        EXPECT_FALSE(BattleState::isNextMission) << c.name;
        EXPECT_TRUE(BattleState::missionType.empty()) << c.name;
        EXPECT_EQ(BattleState::lastBattleSoul + BattleState::lastBattleGold + BattleState::lastBattleSetp +
                      BattleState::lastBattleMoney + BattleState::lastBattleHeroResume,
                  0)
            << c.name;
        ASSERT_EQ(playedSounds().size(), played + 1) << c.name;
        EXPECT_EQ(playedSounds().back(), c.sound) << c.name;
    }
}

TEST_F(BattleScreenTest, AWinUnlocksTheNextMissionOfItsType) {
    // Chapters of three missions each: 1-3, 4-6; mission 6 is the last of the table.
    for (int id = 1; id <= 6; ++id) useMission({"......"}, "plain", "normal", id, (id + 2) / 3);
    MissionData::missionMax = 6;
    const struct {
        const char* name;
        std::string type;
        int won;
        int progress;
        int progressAfter;
        bool nextChapter;
        const char* task;
    } cases[] = {
        {"the current normal mission, its successor in the next chapter", "normal", 3, 3, 4, true, "mission_normal"},
        {"the current normal mission, its successor in the same chapter", "normal", 2, 2, 3, false, ""},
        {"an older mission won again", "normal", 1, 3, 3, false, ""},
        {"the current elite mission", "elite", 3, 3, 4, true, "mission_elite"},
        {"the current hero mission", "hero", 3, 3, 4, true, "mission_hero"},
        {"the last mission of the table", "normal", 6, 6, 7, false, ""},
        {"an activity mission", "activity", 3, 3, 3, false, ""},
    };
    for (const auto& c : cases) {
        UserData::maxMissionID = UserData::superMaxMissionID = UserData::heroMaxMissionID = 1;
        // A reference to the one counter the mission type uses. The other two stay at 1, and
        // normalBefore has to be read after the assignment below because this may be maxMissionID
        // itself.
        int& progress = c.type == "elite" ? UserData::superMaxMissionID
                        : c.type == "hero" ? UserData::heroMaxMissionID
                                           : UserData::maxMissionID;
        progress = c.progress;
        const int normalBefore = UserData::maxMissionID;
        UserData::currentMissionType = c.type;
        UserData::currentMissionID = c.won;
        UserData::prevMission = MissionData::missions->get(c.won);
        // 9 is no chapter of this table, so it shows whether the selection was touched. It becomes
        // 2 only when the unlocked mission opens chapter 2.
        UserData::currentSelectType = 9;
        BattleState::isNextMission = false;
        BattleState::missionType.clear();

        BattleScreen::pveWinLogic();
        // The normal progress is noted as it was before the win: in the first case this is 3
        // although the counter ends at 4, and for elite or hero missions it stays 1.
        EXPECT_EQ(BattleState::unlockHeroMissionId, normalBefore) << c.name;
        EXPECT_EQ(progress, c.progressAfter) << c.name;
        EXPECT_EQ(BattleState::isNextMission, c.nextChapter) << c.name;
        EXPECT_EQ(BattleState::missionType, c.task) << c.name;
        if (c.nextChapter) {
            EXPECT_EQ(UserData::prevMission->id, c.progressAfter) << c.name;
            EXPECT_EQ(UserData::currentSelectType, 2) << c.name;
        } else {
            EXPECT_EQ(UserData::prevMission->id, c.won) << c.name;
            EXPECT_EQ(UserData::currentSelectType, 9) << c.name;
        }
    }
}

TEST_F(BattleScreenTest, LeavingTheScreenStopsWhatItScheduledAndFreesTheEffectsLayer) {
    teamHero("TangMonk", 2, 1);
    useMission({"..s..."});
    auto screen = openBattleScreen();
    const std::weak_ptr<BattleScreen> weak = screen;
    auto monk = BattleState::heros.get("TangMonk2_1");
    // The test's own reference has to go first, or the screen would outlive its closing and the
    // weak pointer could not expire. The hero is held on purpose, so its position can still be
    // read afterwards.
    screen.reset();
    closeBattleScreen();
    EXPECT_TRUE(weak.expired());
    EXPECT_NE(ParticleHost::get(), nullptr);  // the harness's own layer is back
    // The entrance never comes.
    runSeconds(1.5);
    EXPECT_EQ(monk->x(), -200);
}
