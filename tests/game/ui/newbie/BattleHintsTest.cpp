// The pickup and hero-death hints of the battle: their triggers' counters, their holes, and what a
// finger put down in the hole does, on the battle harness with the tutorial dispatcher in its frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "engine/Quad.h"
#include "ui/DropConst.h"
#include "ui/screens/GameScreen.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/Drop.h"
#include "ui/newbie/ExplainBox.h"
#include "ui/newbie/HeroDie.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using testing_support::BattleTestEnv;

class BattleHintsTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The touch is cleared last, so the screen and the dispatcher both work with the same
        // touch and the next frame starts without it.
        stage().app().setFrameRoutine([this] {
            if (auto s = Game::game ? Game::game->currentScreen : nullptr) s->update();
            dispatcher.update();
            MainData::touchPhase = "";
            MainData::touch.reset();
        });
        LangManager::init();
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        // Mission 1 lies below the limit of 6 from which the hero-death hint stays away.
        UserData::maxMissionID = 1;
        BattleState::resumeMax = 3;
    }
    std::shared_ptr<NewbieBase> overlay() const {
        return std::dynamic_pointer_cast<NewbieBase>(screen()->getChildByName(NewbieBase::kName));
    }
    // Gives "" both when no overlay stands and when the overlay has no explanation box, so a test
    // for "" alone does not prove that the screen is free.
    std::string explained() const {
        auto o = overlay();
        auto box = o ? std::dynamic_pointer_cast<ExplainBox>(o->getChildByName("newbie_explainBox")) : nullptr;
        return box ? box->text : "";
    }
    // The hint the drop raises, shown by the next frame's dispatcher ("" when none).
    std::string dropHint(engine::Point at, std::string_view kind) {
        // The trigger only leaves a request; the overlay is built when the dispatcher runs in the
        // frame after it.
        NewbieCheck::drops(at, kind);
        runFrames(1);
        return explained();
    }
    void endOverlay() {
        // Without an overlay this just lets one frame pass, so it can also follow a step that
        // raised no hint.
        if (auto o = overlay()) o->die = true;
        runFrames(1);
    }

    NewbieAction dispatcher;
};

TEST_F(BattleHintsTest, EachPickupKindIsExplainedOnceAfterTheScriptedBattleWasRaised) {
    const engine::Point cell{128, 480};
    EXPECT_EQ(dropHint(cell, DropConst::HEALTH), "") << "not armed before the scripted battle";
    EXPECT_EQ(newbie::Drop::addHealthNum, 0);

    // Arms the pickup hints by hand, as NewbieCheck::battleAction does when it raises the scripted
    // battle.
    newbie::Drop::canAddToStage = true;
    // A hint dropped because another overlay stands on the screen counts nothing.
    screen()->addChild(std::make_shared<NewbieBase>());
    runFrames(1);
    NewbieCheck::drops(cell, DropConst::HEALTH);
    runFrames(1);
    EXPECT_EQ(newbie::Drop::addHealthNum, 0);
    endOverlay();

    // The health and money figures are running totals after each row, so the rows depend on their
    // order: gold leaves 1 and 0 behind, and the first money pickup makes it 1 and 1.
    const struct {
        const char* what;
        std::string_view kind;
        std::string hint;
        int health, money;
    } drops[] = {
        {"the first health pickup", DropConst::HEALTH, Misc::lang("guide_drop_bottle"), 1, 0},
        {"a second health pickup", DropConst::HEALTH, "", 1, 0},
        {"gold", DropConst::GOLD, "", 1, 0},
        {"the first money pickup", DropConst::MONEY, Misc::lang("guide_drop_money"), 1, 1},
        {"a second money pickup", DropConst::MONEY, "", 1, 1},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(dropHint(cell, d.kind), d.hint);
        EXPECT_EQ(newbie::Drop::addHealthNum, d.health);
        EXPECT_EQ(newbie::Drop::addMoneyNum, d.money);
        endOverlay();
    }
    // A new sign-in keeps the counters: a later battle raises nothing.
    ResetRegistry::relogin();
    // Armed once more, so that the silence below comes from the kept counters and not from a
    // cleared flag.
    newbie::Drop::canAddToStage = true;
    EXPECT_EQ(dropHint(cell, DropConst::HEALTH), "");
    EXPECT_EQ(dropHint(cell, DropConst::MONEY), "");
}

TEST_F(BattleHintsTest, TheDropHintHolesThePickupsCellAndAFingerThereEndsItWithoutTakingIt) {
    localEngine();
    newbie::Drop::canAddToStage = true;
    assetsLayer()->addAsset(DropConst::HEALTH, {1, 4}, 1);
    // The corner of column 1, row 4 on a view whose lowest row is -2: x = 95 + 33 = 128 and y = (9
    // - 6) * 96 = 288.
    const engine::Point at{1 * 95 + 33, (9 - (4 + 2)) * 96};
    ASSERT_EQ(dropHint(at, DropConst::HEALTH), Misc::lang("guide_drop_bottle"));
    auto o = overlay();
    ASSERT_TRUE(o->clickRect);
    // The hole takes the pickup's point as its top left corner and is one cell of 96 by 96 in
    // size.
    EXPECT_EQ(o->clickRect->x, at.x);
    EXPECT_EQ(o->clickRect->y, at.y);
    EXPECT_EQ(o->clickRect->width, 96);
    EXPECT_EQ(o->clickRect->height, 96);
    EXPECT_FLOAT_EQ(o->maskParts().front()->alpha(), 0.5f);
    auto pointer = o->getChildByName(R::NEWBIE_ARROW);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->x(), at.x);
    EXPECT_EQ(pointer->y(), at.y);
    runFrames(10);
    EXPECT_TRUE(stage().saveScreenshot("newbie/battle/drop_health.png"));

    // The command bar and the grid outside the hole wait for the player.
    EXPECT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    // A true result from tapCommand does not mean that the command arrived; the engine's flag
    // shows that the mask kept it back.
    EXPECT_FALSE(MainData::isPlaying);
    // Half a cell in from the corner, at (176, 336), is the middle of the hole.
    stage().tap({at.x + 48, at.y + 48});
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(assetsLayer()->childrens.size(), 1u) << "the pickup stays where it lies";

    // A kind the hint does not know ends it with nothing shown.
    newbie::Drop::dorpcont = "gold";
    screen()->addChild(std::make_shared<newbie::Drop>());
    runFrames(2);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(BattleHintsTest, TheFirstHeroDeathBelowMissionSixPointsAtTheTombstoneWhichOffersTheRevive) {
    auto monk = hero("TangMonk", 2, 1);
    // The press further down goes through the hole to the monk, who has to be able to take it.
    makeTouchable(*monk);
    // No call to the trigger is needed here: the frame that follows notices the fallen hero and
    // raises the hint.
    monk->isDie = true;
    runFrames(1);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(HeroDie::dieNum, 1);
    EXPECT_EQ(HeroDie::dieHero.lock(), monk);
    auto o = overlay();
    EXPECT_EQ(o->clickRect->x, monk->x());
    EXPECT_EQ(o->clickRect->y, monk->y());
    EXPECT_EQ(explained(), Misc::lang("guide_hero_die"));
    runFrames(10);
    EXPECT_TRUE(stage().saveScreenshot("newbie/battle/hero_die.png"));
    // Putting the finger down is enough, with no release: the same press ends the hint and opens
    // the revive prompt.
    stage().press({static_cast<float>(monk->x()) + 48, static_cast<float>(monk->y()) + 48});
    runFrames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(screen()->getChildByName("selectDialog")) << "the revive prompt";
    EXPECT_TRUE(Hero::hasClickSkull);
}

TEST_F(BattleHintsTest, ARefusedTombstoneTapStillEndsTheHint) {
    auto monk = hero("TangMonk", 2, 1);
    monk->isDie = true;
    runFrames(1);
    ASSERT_TRUE(overlay());
    // Set only after the hint is up, so that the battle's end refuses the revive but does not keep
    // the hint from showing.
    BattleState::isOver = true;
    stage().press({static_cast<float>(monk->x()) + 48, static_cast<float>(monk->y()) + 48});
    runFrames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(screen()->getChildByName("selectDialog"));
}

TEST_F(BattleHintsTest, TheHeroDeathHintShowsOncePerProcessAndNeverFromMissionSix) {
    auto first = std::make_shared<Hero>();
    // The limit itself is already too high: 6 raises nothing, while 5 below still does.
    UserData::maxMissionID = 6;
    NewbieCheck::heroDie(first);
    EXPECT_EQ(MainData::newbieType, 0);

    UserData::maxMissionID = 5;
    // Dropped while another overlay stands: not counted, so the next death raises it.
    screen()->addChild(std::make_shared<NewbieBase>());
    runFrames(1);
    // This request is made while the plain overlay stands, so the dispatcher drops it and the
    // counter stays at 0. Only a hint that is really shown uses up the single showing.
    NewbieCheck::heroDie(first);
    runFrames(1);
    EXPECT_EQ(HeroDie::dieNum, 0);
    endOverlay();
    NewbieCheck::heroDie(first);
    // The trigger sets just the request; the counter moves in the next frame, when the dispatcher
    // puts the hint on the screen.
    EXPECT_EQ(MainData::newbieType, R::NEWBIE_BATTLE_HERO_DIE);
    runFrames(1);
    EXPECT_EQ(HeroDie::dieNum, 1);
    endOverlay();

    ResetRegistry::relogin();
    // Cleared by hand, so that a value other than 0 afterwards could only come from the call
    // below.
    MainData::newbieType = 0;
    NewbieCheck::heroDie(std::make_shared<Hero>());
    EXPECT_EQ(MainData::newbieType, 0) << "a new sign-in keeps the count";
}

}  // namespace

namespace {

// Where the hint's panel and the guide's figure show, on the stage (the figure fills the picture's
// bottom 110 points).
std::vector<engine::Rect> shownParts(const std::shared_ptr<NewbieBase>& o) {
    // An empty list means that no explanation box stands. Otherwise the panel comes first and the
    // guide second, an order the caller relies on.
    auto box = o ? std::dynamic_pointer_cast<ExplainBox>(o->getChildByName("newbie_explainBox")) : nullptr;
    if (!box) return {};
    const auto* stage = box->panel->stage();
    auto g = box->guide->getBounds(stage);
    // Only the lowest strip of the guide's bounds counts: a picture 300 high at y 200 gives a
    // strip from 390 to 500.
    return {box->panel->getBounds(stage), {g.x, g.y + g.height - 110, g.width, 110}};
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: one
    // ending at x 96 and one starting there stand apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST_F(BattleHintsTest, TheBattleHintsPanelsStandClearOfTheCellTheyPointAt) {
    newbie::Drop::canAddToStage = true;
    const struct {
        const char* what;
        engine::Point cell;
        bool moved;
    } drops[] = {
        {"high on the grid", {128, 96}, false},
        {"just above the panel's place", {320, 480}, true},
        {"beside the guide, where a boss fell", {510, 577}, true},
        {"in the heroes' rows", {33, 768}, false},
        {"at the top row", {33, 0}, false},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        // The hint shows for the first health pickup only, so the counter goes back to 0 for each
        // row.
        newbie::Drop::addHealthNum = 0;
        ASSERT_EQ(dropHint(d.cell, DropConst::HEALTH), Misc::lang("guide_drop_bottle"));
        const engine::Rect hole{d.cell.x, d.cell.y, 96, 96};
        const auto parts = shownParts(overlay());
        ASSERT_EQ(parts.size(), 2u);
        for (const auto& part : parts) {
            EXPECT_FALSE(overlaps(part, hole)) << part.y << " to " << part.y + part.height;
            EXPECT_GE(part.y, 0);
            EXPECT_LE(part.y + part.height, 960);
        }
        // 380 + 280 - 110 = 550 is the panel's y when nothing pushed it aside. A cell from 480 to
        // 576 reaches below that line and forces a move, while one from 96 to 192 does not.
        EXPECT_EQ(parts[0].y != 380 + 280 - 110, d.moved) << "a clear hint keeps its place";
        if (d.cell.y == 577) {
            runFrames(10);
            EXPECT_TRUE(stage().saveScreenshot("newbie/battle/drop_beside_the_guide.png"));
        }
        endOverlay();
    }

    // A hero fallen halfway up the grid, where the panel's own place would cover the tombstone.
    auto monk = hero("TangMonk", 2, 3);
    monk->isDie = true;
    runFrames(1);
    ASSERT_TRUE(overlay());
    const engine::Rect tomb{static_cast<float>(monk->x()), static_cast<float>(monk->y()), 96, 96};
    const auto parts = shownParts(overlay());
    ASSERT_EQ(parts.size(), 2u);
    for (const auto& part : parts) EXPECT_FALSE(overlaps(part, tomb)) << tomb.y << " under " << part.y;
}
