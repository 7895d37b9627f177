// The scoreboard of the mission battle screen: its counts and kill bar, the star rule of a win, the
// step info box under a press, and the fight layout's round text; screenshots of the board with its
// info box open.

#include "ui/screens/battlescreen/Scoreboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/SetpInfoBox.h"
#include "utils/LangManager.h"

namespace {

class ScoreboardTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        LangManager::init();
        setAppearRow(8);
        teamHero("TangMonk", 2, 1);
    }
    std::shared_ptr<Scoreboard> open(const std::vector<std::string>& layout) {
        useMission(layout);
        openBattleScreen();
        // 0.5 + 0.4 + 0.8 + 0.2 = 1.9 s, which lets the hero of column 2 finish its entrance
        // before a test reads the board.
        runSeconds(0.5 + 2 * 0.2 + 0.8 + 0.2);
        return battleScreen()->scoreboard();
    }
    // The box counts as shown only while it is a child of the board, so this gives null before a
    // press and after the release, though the box object itself lives on.
    std::shared_ptr<SetpInfoBox> shownBox() const {
        auto board = battleScreen()->scoreboard();
        return std::dynamic_pointer_cast<SetpInfoBox>(board->getChildByName("SetpInfoBox"));
    }
};

}  // namespace

TEST_F(ScoreboardTest, TheStarRuleOfAWin) {
    // The rows sit on the edges of the rule. The first star is lit in each row; the second needs
    // at most 3 revives, the third at most 5. The fourth allows 1.8 steps for each unit of
    // distance and the fifth 1.5: at distance 20 that is 36 and 30 steps, at distance 15 it is 27
    // and 22.5. A distance of 0 with 0 steps still earns both.
    const struct {
        int revives, steps, distance;
        const char* flags;
        int count;
    } cases[] = {
        {4, 33, 20, "1,0,1,1,0", 3}, {0, 30, 20, "1,1,1,1,1", 5}, {0, 31, 20, "1,1,1,1,0", 4},
        {0, 36, 20, "1,1,1,1,0", 4}, {0, 37, 20, "1,1,1,0,0", 3}, {6, 10, 20, "1,0,0,1,1", 3},
        {3, 0, 0, "1,1,1,1,1", 5},   {5, 27, 15, "1,0,1,1,0", 3},
    };
    for (const auto& c : cases) {
        int count = 0;
        // The flags come back as the return value and the number of lit stars through the last
        // argument, so both are checked against the row.
        EXPECT_EQ(Scoreboard::starFlags(c.revives, c.steps, c.distance, count), c.flags)
            << c.revives << " revives, " << c.steps << " steps";
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(ScoreboardTest, AWinsRecordCarriesStarsCountsAndItems) {
    auto board = open({"......", "..s...", "......"});
    // Set after the screen is open, so that opening it cannot overwrite them. Four revives lose
    // the second star, and 33 steps lie between the limits of 30 and 36, which loses the fifth but
    // keeps the fourth: three stars.
    BattleState::distance = 20;
    BattleState::resumeAmount = 4;
    BattleState::stepNum = 33;
    UserData::userInfo.id = 77;
    const engine::Json record = board->statistics();
    EXPECT_EQ(engine::jstr(record, "star"), "1,0,1,1,0");
    EXPECT_EQ(engine::jint(record, "star_count"), 3);
    EXPECT_EQ(engine::jint(record, "isover"), 1);
    EXPECT_EQ(engine::jint(record, "winner"), 77);
    EXPECT_EQ(engine::jint(record, "hero_resume"), 4);
    EXPECT_EQ(engine::jint(record, "step"), 33);
    EXPECT_TRUE(engine::jget(record, "items").is_object());
    ASSERT_TRUE(UserData::pathMissionData);
    // statistics() also leaves the record in UserData, where the result overlay later reads the
    // star count; the two must not differ.
    EXPECT_EQ(*UserData::pathMissionData, record);
}

TEST_F(ScoreboardTest, CountsShowWhatTheBattleAddsAndTheKillBarStaysInItsBounds) {
    auto board = open({"......", "..s...", ".s..s.", "......"});
    ASSERT_TRUE(board);
    EXPECT_EQ(board->stepText()->text(), "0");
    EXPECT_EQ(board->progress(), 1);
    // The bar starts at 1 per cent of its picture.
    const float full = board->bar()->texture()->width() * 100;
    // Gold the pickups add, steps the engine counts.
    BattleState::goldNum += 35;
    ++BattleState::stepNum;
    // The board is not told of the new counts: it picks them up from BattleState on its next
    // frame.
    runFrames(1);
    EXPECT_EQ(board->goldText()->text(), "35");
    EXPECT_EQ(board->stepText()->text(), "1");
    // It swells and settles.
    runSeconds(0.05);
    EXPECT_GT(board->goldText()->scaleX(), 1.0f);
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(board->goldText()->scaleX(), 1.0f);

    // One kill of three is 33.3 per cent, cut to 33. More kills than monsters stop at 100, and a
    // battle with no monsters stays at 0 instead of dividing by zero.
    const struct {
        int monsters, kills, progress;
    } cases[] = {{3, 1, 33}, {3, 3, 100}, {3, 5, 100}, {0, 2, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        BattleState::monsterCount = c.monsters;
        board->setKillNum(c.kills);
        EXPECT_EQ(board->progress(), c.progress) << c.kills << " of " << c.monsters;
        // The bar is cropped to its progress, not scaled, so its texture width is what changes;
        // one pixel is allowed for rounding.
        EXPECT_NEAR(board->bar()->texture()->width(), full * c.progress / 100, 1);
    }
    // setProgress() holds values to 0 through 100 by itself, whatever the caller computes.
    board->setProgress(-5);
    EXPECT_EQ(board->progress(), 0);
    board->setProgress(140);
    EXPECT_EQ(board->progress(), 100);
    // Flying gold ends on its text.
    const auto gold = board->getGoldPos();
    // The target is the middle of the count's field, not its left edge.
    EXPECT_NEAR(gold.x, Scoreboard::kGoldX + Scoreboard::kCountWidth / 2, 0.5);
}

TEST_F(ScoreboardTest, APressOnThePlateOrTheBarShowsTheInfoBoxOfTheBattleInProgress) {
    // An earlier battle of another mission leaves the box behind.
    open({"......", "......"});
    ASSERT_TRUE(stage().pressOn(std::string(R::UI_BATTLE_SETP)));
    runFrames(1);
    ASSERT_TRUE(shownBox());
    stage().release({40, 50});
    runFrames(1);
    EXPECT_FALSE(shownBox());
    // The box outlives the screen it was opened on, so the second battle meets it with the first
    // one's figures unless it is filled again.
    closeBattleScreen();

    open({"......", "..s...", "......", "......", "......"});
    BattleState::stepNum = 7;
    BattleState::goldNum = 120;
    BattleState::moneyNum = 3;
    // The counts have swollen and settled.
    runSeconds(0.3);
    // The other touch target this time; the plate was pressed in the first battle.
    ASSERT_TRUE(stage().pressOn(std::string(R::UI_BATTLE_TOP)));
    runFrames(1);
    auto box = shownBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x(), 130);
    EXPECT_EQ(box->y(), 100);
    // The 5 has to come from this battle's five rows, as the earlier mission had only two.
    EXPECT_EQ(box->lines()[0]->text(), LangManager::lang("battle_top_1") + "5");
    EXPECT_EQ(box->lines()[1]->text(), LangManager::lang("battle_top_2") + "7");
    EXPECT_EQ(box->lines()[2]->text(), LangManager::lang("battle_top_3") + "120");
    EXPECT_EQ(box->lines()[3]->text(), LangManager::lang("battle_top_4") + "3");
    EXPECT_EQ(box->lines()[9]->text(), LangManager::lang("battle_top_10"));
    // A moving finger keeps it; the box is one for the process.
    stage().move({300, 60});
    runFrames(1);
    EXPECT_EQ(shownBox(), box);
    ASSERT_TRUE(stage().saveScreenshot("battle_scoreboard_infobox.png"));
    stage().release({300, 60});
    runFrames(1);
    EXPECT_FALSE(shownBox());
    // The release took the box off the board but did not destroy it.
    EXPECT_EQ(SetpInfoBox::getInstance(), box);
}

TEST_F(ScoreboardTest, TheFightLayoutCountsRoundsAndNeverOpensTheBox) {
    // The constructor picks its layout by this status and reads the fight's data, so both must be
    // set before the board is made.
    MainData::gStatus = R::STATE_SCREEN_PVP;
    UserData::societyBattleData = engine::Json{{"defender_name", "对手"}, {"items", engine::Json::array()}};
    auto board = std::make_shared<Scoreboard>();
    ASSERT_TRUE(board->roundText());
    EXPECT_EQ(board->roundText()->text(), "第0/30回合");
    board->addRoundTime();
    board->addRoundTime();
    EXPECT_EQ(board->roundText()->text(), "第2/30回合");
    // Gold is still summed in a fight, but this layout has no step text, and adding gold must
    // leave the round text alone.
    board->addGold(40);
    EXPECT_EQ(board->roundText()->text(), "第2/30回合");
    EXPECT_FALSE(board->stepText());
    EXPECT_EQ(board->goldNum(), 40);
}
