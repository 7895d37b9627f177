// Mission battles played as a player plays them: the whole game, headless, signed in as the test
// server's fixture player over loopback, from the mission building through the level list and the
// pre-battle window into the battle, which is then played by the command bar and by dragging a
// hero with the finger, once to a win and once to a loss. The units fire plain sprites of their
// own (SpriteUnits.h); the mission gets a small layout so that a few steps end the battle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/ServerHomeEnv.h"
#include "support/SpriteUnits.h"
#include "support/TestStage.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/missions/WarReady.h"

namespace {

class BattlePlayServerTest : public testing_support::ServerHomeEnv {
protected:
    void TearDown() override {
        binding.reset();
        ServerHomeEnv::TearDown();
    }

    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }
    std::shared_ptr<LocalAction> engine() const { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); }

    // The newest level of the first chapter, at the top of its level list.
    static constexpr int kMission = 5;

    // Signed in, mission kMission laid out so (rows farthest first) with these monster
    // symbols firing sprites, then into its battle by the mission building, the level list and the
    // pre-battle window's start. Returns once the heroes stand and the bar takes commands.
    void playMission(const std::vector<std::string>& layout, const std::vector<std::string>& monsters) {
        binding = std::make_unique<testing_support::SpriteUnitBinding>(std::vector<std::string>{"SonGoku", "WhiteHorse"},
                                                                       monsters);
        ASSERT_NO_FATAL_FAILURE(signInWithTasks());
        bool loaded = false;
        MissionData::getMissionInfo([&loaded] { loaded = true; });
        ASSERT_TRUE(runUntil([&] { return loaded && !MainData::isLoading; }));
        ASSERT_TRUE(MissionData::missions && MissionData::missions->get(kMission));
        MissionData::missions->get(kMission)->layout = layout;
        settle();

        tapWhenShown("mission");
        tapWhenShown("bg_1");
        ASSERT_TRUE(runUntil([&] { return levelList() != nullptr && !MainData::isLoading; }));
        tapWhenShown("bg_" + std::to_string(kMission));
        ASSERT_TRUE(runUntil([&] { return shown<WarReady>() && shown<WarReady>()->list && !MainData::isLoading; }))
            << home()->lastState;
        tapWhenShown(std::string(R::UI_BG_WARREADY_INTO));
        ASSERT_TRUE(runUntil([&] { return battle() != nullptr; }));
        EXPECT_EQ(UserData::currentMissionID, kMission);
        ASSERT_TRUE(runUntil([&] { return engine() && !engine()->isPlaying() && !BattleState::heros.isEmpty(); }));
        // The heroes' column-by-column entrance, then the bar slides back into view.
        h->runSeconds(5 * 0.2 + 0.8 + 0.2);
        ASSERT_FALSE(engine()->isPlaying());
    }
    std::shared_ptr<SelectMissionLevelScroll> levelList() const {
        auto w = home() ? home()->currentWindow : nullptr;
        return w ? std::dynamic_pointer_cast<SelectMissionLevelScroll>(w->getChildByName("bg_captal")) : nullptr;
    }
    // Taps the bar's button and plays frames until the step has ended.
    bool step(std::string_view button) {
        if (!h->tapOn(std::string(button)) || !engine()->isStepRunning()) return false;
        const bool ended = runUntil([&] { return !engine()->isStepRunning(); });
        h->runSeconds(0.2);
        return ended;
    }
    // Drags the hero with the finger by whole cells (columns right, rows ahead) and lets go.
    void drag(const std::shared_ptr<Hero>& hero, int columns, int rows) {
        const engine::Point from = testing_support::TestStage::centreOf(*hero->container);
        h->stage().drag(from, {from.x + columns * 95.f, from.y - rows * 96.f});
    }
    std::shared_ptr<Hero> heroOf(const std::string& code) const {
        for (const auto& [key, hero] : BattleState::heros.index())
            if (hero->code == code) return hero;
        return nullptr;
    }

    std::unique_ptr<testing_support::SpriteUnitBinding> binding;
};

}  // namespace

TEST_F(BattlePlayServerTest, AMissionIsWonByTheBarAndADraggedHero) {
    ASSERT_NO_FATAL_FAILURE(
        playMission({"......", "......", "......", ".s....", "......", "s....s", "......", "......"}, {"s"}));
    auto goku = heroOf("SonGoku");
    ASSERT_TRUE(goku);
    const Cell start = goku->loc;

    // The finger takes SonGoku two columns to the right: the hero stands there and a step runs.
    ASSERT_NO_FATAL_FAILURE(drag(goku, 2, 0));
    ASSERT_TRUE(engine()->isStepRunning());
    EXPECT_EQ(goku->loc, (Cell{start.x + 2, start.y}));
    ASSERT_TRUE(runUntil([&] { return !engine()->isStepRunning(); }));
    h->runSeconds(0.2);

    const int killedBefore = BattleState::killNum;
    for (int i = 0; i < 40 && !BattleState::isOver; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(step(engine()->disAction ? R::UI_ACTION_HOLD : R::UI_ACTION_ADVANCE));
    }
    EXPECT_TRUE(BattleState::isOver);
    EXPECT_TRUE(BattleState::isWin);
    EXPECT_GT(BattleState::killNum, killedBefore);
    EXPECT_EQ(BattleState::killNum, BattleState::monsterCount);
    EXPECT_EQ(Hero::dieNum, 0);
    // The team went up with the first command, the dragged hero on its new column.
    ASSERT_EQ(server->requests("set_team2").size(), 1u);
    const auto sent = server->requests("set_team2")[0];
    const std::string* team = sent.param("team");
    ASSERT_TRUE(team);
    EXPECT_NE(team->find("\"code\":\"SonGoku\",\"x\":" + std::to_string(start.x + 2)), std::string::npos) << *team;
    // Over is over: the bar starts nothing more.
    EXPECT_FALSE(h->tapOn(std::string(R::UI_ACTION_HOLD)) && engine()->isStepRunning());
}

TEST_F(BattlePlayServerTest, AMissionIsLostWhenTheMonstersKillEveryHero) {
    // Three rows of fire dragons ahead of the heroes outgun the two of them.
    ASSERT_NO_FATAL_FAILURE(playMission({"......", "......", "......", "gggggg", "gggggg", "gggggg", "......"}, {"g"}));
    auto horse = heroOf("WhiteHorse");
    ASSERT_TRUE(horse);
    ASSERT_NO_FATAL_FAILURE(drag(horse, 2, 0));
    ASSERT_TRUE(runUntil([&] { return !engine()->isStepRunning(); }));
    h->runSeconds(0.2);
    for (int i = 0; i < 40 && !BattleState::isOver; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    }
    EXPECT_TRUE(BattleState::isOver);
    EXPECT_FALSE(BattleState::isWin);
    EXPECT_EQ(Hero::dieNum, static_cast<int>(BattleState::heros.size()));
    EXPECT_LT(BattleState::killNum, BattleState::monsterCount);
    // No revive prompt outlives the end, and the tombstones take no more taps.
    EXPECT_FALSE(dialog("selectDialog"));
    horse->onClickSckull();
    h->runFrames(2);
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_FALSE(Hero::hasClickSkull);
}

