/*
 * Checks what a battle unit shows: its pictures and health bars, the red tint, the dodge swing,
 * the attack range and the reaction to taps. Units are set on the grid by the test environment, or
 * built by hand where a case needs a bare one, and then hit, healed, tinted or tapped. Frames are
 * run in exact numbers, because the bars, the tint and the double tap all depend on elapsed time.
 * Loops over cases clear the units after each round, and some also reset shared state such as the
 * BattleState records, so that no case sees the leftovers of another.
 */
#include "ui/character/Character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "engine/Image.h"
#include "engine/RenderSupport.h"
#include "engine/TextureAtlas.h"
#include "engine/detail/FilterCache.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/monsters/Boss.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

class CharacterDisplayTest : public testing_support::BattleTestEnv {
protected:
    // A picture on the unit's holder by name; null when none.
    static std::shared_ptr<engine::DisplayObject> picture(const Character& unit, const std::string& pictureName) {
        // A unit without a holder has no pictures, so the search gives null instead of failing.
        if (!unit.handleCenter) return nullptr;
        for (int i = 0; i < unit.handleCenter->numChildren(); ++i) {
            auto child = unit.handleCenter->getChildAt(i);
            if (child->name() == pictureName) return child;
        }
        return nullptr;
    }
    // A hero's front bar is green over a red back bar; a monster's the other way round.
    static std::shared_ptr<engine::DisplayObject> front(const Character& unit) {
        return picture(unit, unit.allegiance == R::ALLEGIANCE_FRIEND ? "HealthMeterGreen" : "HealthMeterRed");
    }
    static std::shared_ptr<engine::DisplayObject> back(const Character& unit) {
        return picture(unit, unit.allegiance == R::ALLEGIANCE_FRIEND ? "HealthMeterRed" : "HealthMeterGreen");
    }
    static std::shared_ptr<FireModel> hit(const std::shared_ptr<Character>& target, double damage) {
        // Only the target and the damage are filled in; a test that needs more, such as a dodge,
        // sets it on the returned model before the hit.
        auto m = std::make_shared<FireModel>();
        m->character = target;
        m->damage = damage;
        return m;
    }
    static void withCells(Character& unit, std::vector<Cell> cells) {
        // The cells are held as a shared constant list, so a unit is given a whole new list
        // instead of having its old one changed.
        unit.attackPos = std::make_shared<const Character::Cells>(std::move(cells));
    }
    // Frames until the tint ends, at most `limit`.
    int framesToEnd(Character& unit, int limit) {
        // Frames are counted from 1, so the result is the number of frames that were run. A tint
        // that outlasts the limit gives -1.
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (unit.trnTyp <= 0) return frame;
        }
        return -1;
    }
};

}  // namespace

TEST_F(CharacterDisplayTest, AHitCropsTheFrontBarAtOnceAndTheBackBarFollows) {
    auto snake = monster("Snake", 2, 3);
    snake->health = snake->healthMax = 600;
    snake->showHealth();
    ASSERT_TRUE(front(*snake) && back(*snake));
    EXPECT_FLOAT_EQ(front(*snake)->width(), 78);

    EXPECT_EQ(snake->takeDamage(hit(snake, 150)), 100);
    EXPECT_EQ(snake->health, 450);
    EXPECT_FLOAT_EQ(front(*snake)->width(), 58.5f) << "three quarters at once";
    EXPECT_FLOAT_EQ(front(*snake)->height(), 5);
    // The three samples fall at 0.38 s, 0.56 s and 0.76 s after the hit: before the back bar
    // starts to shrink, while it shrinks, and once it has reached the front bar's share.
    runSeconds(0.38);
    EXPECT_FLOAT_EQ(back(*snake)->scaleX(), 1) << "the old health stays visible for 400 ms";
    runSeconds(0.18);
    EXPECT_GT(back(*snake)->scaleX(), 0.75f);
    EXPECT_LT(back(*snake)->scaleX(), 1);
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(back(*snake)->scaleX(), 0.75f);
}

TEST_F(CharacterDisplayTest, SetHealthKeepsWithinZeroAndTheMaximumWithBothBarsAgreeing) {
    struct Case {
        double change;
        int health;
    };
    // The fraction is cut off after adding, not before: 550 + 20.9 gives 570, and 550 - 0.5 gives
    // 549, where cutting the change first would leave 550. The first two cases run past the ends
    // and stop at 600 and 0.
    const Case cases[] = {{1000, 600}, {-700, 0}, {20.9, 570}, {-0.5, 549}, {0, 550}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        auto pigsy = hero("Pigsy", 1, 0);
        pigsy->healthMax = 600;
        pigsy->health = 550;
        pigsy->setHealth(c.change);
        EXPECT_EQ(pigsy->health, c.health);
        // For a health of 570 the share is 0.95, so the front bar is cropped to 74.1 px while the
        // back bar is scaled to 0.95.
        const float share = c.health / 600.0f;
        EXPECT_FLOAT_EQ(front(*pigsy)->width(), 78 * share);
        EXPECT_FLOAT_EQ(back(*pigsy)->scaleX(), share);
        clearUnits();
    }
}

TEST_F(CharacterDisplayTest, AHealRightAfterAHitIsNotUndoneByTheBackBarsTrail) {
    auto snake = monster("Snake", 2, 3);
    snake->takeDamage(hit(snake, 50));
    // The hit leaves 50 of 100 and sets the back bar shrinking towards 0.5; the heal then makes it
    // 80. After a full second both bars must show 0.8, so the older shrinking may not finish on
    // top of the heal.
    snake->setHealth(30);
    runSeconds(1);
    EXPECT_FLOAT_EQ(back(*snake)->scaleX(), 0.8f);
    EXPECT_NEAR(front(*snake)->width(), 78 * 0.8f, 1e-4);
}

TEST_F(CharacterDisplayTest, UnitsWithoutBarsChangeHealthOnly) {
    // This unit never goes through create(), so it has no bars to update and setHealth must manage
    // without them.
    auto unit = std::make_shared<Monster>();
    unit->health = unit->healthMax = 100;
    unit->setHealth(-30);
    EXPECT_EQ(unit->health, 70);
}

TEST_F(CharacterDisplayTest, TheTintRisesAndFallsEverySecondFrame) {
    auto snake = monster("Snake", 2, 3);
    snake->turnRed();
    ASSERT_EQ(snake->container->filter(), snake->colorMatrixFilter);
    std::vector<int> reds;
    for (int frame = 0; frame < 16; ++frame) {
        runFrames(1);
        reds.push_back(snake->red);
    }
    // Each step adds a quarter of 255 with the fraction cut off: 63.75 gives 63, 127.5 gives 127,
    // 191.25 gives 191. The step changes on even frames, so the first frame still reads 0 and the
    // top is reached on frame 8.
    EXPECT_EQ(reds, (std::vector<int>{0, 63, 63, 127, 127, 191, 191, 255, 255, 191, 191, 127, 127, 63, 63, 0}));
    EXPECT_EQ(snake->trnTyp, -1) << "steps 1 to 4 and back in 16 frames";
    EXPECT_EQ(snake->container->filter(), nullptr);
}

TEST_F(CharacterDisplayTest, TheTintsFrameCountsWithAndWithoutHypnosis) {
    struct Case {
        const char* what;
        bool hyp;
        int clearHypAtFrame;  // 0: never
        int endsAfter;        // -1: still running after 120 frames
    };
    // A hypnotised unit climbs ten steps in 20 frames and falls again in 20. Cleared at frame 24,
    // it is on step 8 going down and reaches 0 at frame 40. Cleared at frame 14, it is on step 7
    // going up, and the tint ends four steps later, at frame 22.
    const Case cases[] = {
        {"a hit", false, 0, 16},
        {"a hypnotised unit pulses as long as it stays hypnotised", true, 0, -1},
        {"hypnosis cleared while falling ends at step 0", true, 24, 40},
        {"hypnosis cleared at the top falls from step 10", true, 20, 40},
        {"hypnosis cleared while rising past 4 runs out of range", true, 14, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto snake = monster("Snake", 2, 3);
        snake->HYP = c.hyp;
        snake->turnRed();
        int ended = -1;
        for (int frame = 1; frame <= 120 && ended < 0; ++frame) {
            runFrames(1);
            // The flag is cleared after the frame has run, so that frame still counts as
            // hypnotised and the change shows from the next one on.
            if (frame == c.clearHypAtFrame) snake->HYP = false;
            if (snake->trnTyp <= 0) ended = frame;
        }
        EXPECT_EQ(ended, c.endsAfter);
        if (c.endsAfter < 0) EXPECT_EQ(snake->container->filter(), snake->colorMatrixFilter);
        else EXPECT_EQ(snake->container->filter(), nullptr);
        clearUnits();
    }
}

TEST_F(CharacterDisplayTest, TheHypnosisPulsePeaksEvery40Frames) {
    auto snake = monster("Snake", 2, 3);
    snake->HYP = true;
    snake->turnRed();
    runFrames(20);
    EXPECT_EQ(snake->red, 255) << "step 10 of 0.1";
    runFrames(20);
    EXPECT_EQ(snake->red, 0);
    // The pulse is back at step 0 but has turned to rising again instead of ending. Two frames
    // later it is on step 1, and 0.1 * 255 = 25.5 is cut to 25.
    EXPECT_EQ(snake->trnTyp, 1);
    runFrames(2);
    EXPECT_EQ(snake->red, 25);
}

TEST_F(CharacterDisplayTest, ASecondTintWhileOneRunsIsIgnored) {
    auto snake = monster("Snake", 2, 3);
    snake->turnRed();
    runFrames(6);
    snake->turnRed();
    // The first tint lasts 16 frames, of which 6 have passed, so 10 remain. A restart would have
    // made it 16 again.
    EXPECT_EQ(framesToEnd(*snake, 30), 10);
}

TEST_F(CharacterDisplayTest, TheTintDrawsAsAnAdditiveSilhouetteThatRebuildsNoTexture) {
    auto snake = monster("Snake", 2, 3);
    snake->turnRed();
    runFrames(2);
    ASSERT_TRUE(snake->colorMatrixFilter->drawsWithSilhouette());
    // The cache is measured after the tint has begun, so whatever it needed at the start is
    // already counted.
    const size_t cached = engine::detail::FilterCache::instance().size();
    bool additive = false;
    // Two frames have passed, so these twelve end at frame 14 of the tint's 16 and the filter is
    // in use all the way through. One additive run in any of them is enough for the check on
    // blending.
    for (int frame = 0; frame < 12; ++frame) {
        runFrames(1);
        for (const auto& run : stage().app().lastBatch().runs()) additive |= run.blend == engine::BlendMode::Add;
        EXPECT_TRUE(snake->colorMatrixFilter->drawsWithSilhouette());
    }
    EXPECT_TRUE(additive);
    EXPECT_EQ(engine::detail::FilterCache::instance().size(), cached) << "a new red offset is not a new texture";
}

TEST_F(CharacterDisplayTest, ADodgeSwingsTowardTheMiddleOfTheGrid) {
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        auto snake = monster("Snake", column, 3);
        const int rest = snake->x();
        auto m = hit(snake, 0);
        m->dodge = true;
        snake->takeDamage(m);
        runFrames(3);  // a quarter of the swing
        // Columns 0 to 2 lie in the left half of the six and swing right; columns 3 to 5 swing
        // left. The swing must already exceed 25 px here, and the unit must later return to
        // exactly where it stood.
        if (column > 2) EXPECT_LT(snake->x(), rest - 25);
        else EXPECT_GT(snake->x(), rest + 25);
        runSeconds(0.2);
        EXPECT_EQ(snake->x(), rest);
        EXPECT_EQ(snake->health, 100);
        clearUnits();
    }
}

TEST_F(CharacterDisplayTest, AHealAddsTheEquipmentsRecoveryShareAndIsRecorded) {
    auto monk = hero("TangMonk", 2, 0);
    monk->healthMax = 600;
    monk->health = 300;
    monk->equipBuff->healthRecovery = 0.25;
    // A share of 0.25 turns 100 into 125, and 300 + 125 = 425 stays below the maximum of 600. The
    // floating text must show the raised amount, not the 100 that was asked for.
    monk->cureByMyself(100);
    EXPECT_EQ(monk->health, 425);
    runFrames(1);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"+125"});
    // The step reports the heal, so that a resumed battle does not bring back 300.
    const engine::Json* record = BattleState::actionCharacters.find("TangMonk2_0");
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["health"], 425);
}

TEST_F(CharacterDisplayTest, OnlyAHealOnTheMissionBattleScreenIsRecorded) {
    struct Case {
        const char* what;
        int screen;
        int health;
        bool recorded;
    };
    // The second case is on the right screen but already at 100, so the heal of 10 changes nothing
    // and must leave no record. The other two do heal, from 50, but on screens whose heals are not
    // recorded.
    const Case cases[] = {
        {"a heal in a mission battle", R::STATE_SCREEN_BATTLE, 50, true},
        {"a heal at full health changes nothing", R::STATE_SCREEN_BATTLE, 100, false},
        {"a heal in a replayed fight", R::STATE_SCREEN_PVP, 50, false},
        {"a heal outside a battle", R::STATE_SCREEN_HOME, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainData::gStatus = c.screen;
        auto monk = hero("TangMonk", 2, 0);
        monk->health = c.health;
        monk->setHealth(10);
        EXPECT_EQ(BattleState::actionCharacters.containsKey("TangMonk2_0"), c.recorded);
        // The hero bears the same name in each case, so a record left from one would be found
        // again in the next.
        BattleState::actionCharacters.clear();
        clearUnits();
    }
}

TEST_F(CharacterDisplayTest, ATapShowsTheAttackRangeAndReusesItsOverlay) {
    auto monk = hero("TangMonk", 2, 1);
    withCells(*monk, {{0, 1}, {1, 2}});
    auto snake = monster("Snake", 3, 5);
    withCells(*snake, {{0, 1}, {1, 2}});
    const auto& overlays = *patternLayer()->container;

    ASSERT_TRUE(tapUnit(monk->name));
    ASSERT_EQ(overlays.numChildren(), 1);
    const auto first = monk->attackPatternContainer;
    ASSERT_TRUE(first);
    EXPECT_EQ(overlays.getChildAt(0), first);
    EXPECT_EQ(patternTarget(), monk);
    // One square is drawn for each attack cell.
    EXPECT_EQ(first->numQuads(), 2);
    // A hero's range points up the screen: rows 1 and 2 ahead lie 96 and 192 px higher.
    auto bounds = first->getBounds(patternLayer()->container.get());
    EXPECT_FLOAT_EQ(bounds.x, static_cast<float>(monk->x()));
    EXPECT_FLOAT_EQ(bounds.y, static_cast<float>(monk->y() - 192));
    // The cells (0, 1) and (1, 2) together span two columns and two rows of 96 px, which makes a
    // box of 192 by 192.
    EXPECT_FLOAT_EQ(bounds.width, 192);
    EXPECT_FLOAT_EQ(bounds.height, 192);
    EXPECT_FALSE(first->touchable());

    // Waits long enough for the next tap to count as a first tap again, not as the second half of
    // a double tap.
    runFrames(40);
    ASSERT_TRUE(tapUnit(monk->name));
    EXPECT_EQ(monk->attackPatternContainer, first) << "built once, reused";
    EXPECT_EQ(overlays.numChildren(), 1);

    runFrames(40);
    ASSERT_TRUE(tapUnit(snake->name));
    ASSERT_EQ(overlays.numChildren(), 1) << "the hero's overlay was cleared";
    EXPECT_EQ(overlays.getChildAt(0), snake->attackPatternContainer);
    EXPECT_EQ(patternTarget(), snake);
    // An enemy's points down the screen.
    bounds = snake->attackPatternContainer->getBounds(patternLayer()->container.get());
    EXPECT_FLOAT_EQ(bounds.y, static_cast<float>(snake->y() + 96));
}

TEST_F(CharacterDisplayTest, RangeChartsForInfoWindowsAreDrawnAnewEachTime) {
    auto snake = monster("Snake", 3, 5);
    auto window = engine::Sprite::create();
    // Squares are 70 px here. The columns run from -1 to 0, so the chart is 140 px wide and starts
    // one square left of 287; the rows run from -2 to 1, so it is four squares or 280 px high.
    const std::vector<Cell> cells{{0, 1}, {-1, 1}, {0, -2}};
    snake->renderAttackRange2(cells, window, 7 + 4 * 70, 95 + 4 * 70);
    snake->renderAttackRange2(cells, window, 7 + 4 * 70, 95 + 4 * 70);
    ASSERT_EQ(window->numChildren(), 2);
    EXPECT_NE(window->getChildAt(0), window->getChildAt(1));
    // These charts are handed to the window alone; the overlay that a tap in battle shows and
    // reuses stays unset.
    EXPECT_EQ(snake->attackPatternContainer, nullptr);
    auto bounds = window->getChildAt(0)->getBounds(window.get());
    EXPECT_FLOAT_EQ(bounds.x, 287 - 70);
    EXPECT_FLOAT_EQ(bounds.y, 375 - 140) << "an enemy's cell (0, -2) is two squares up";
    EXPECT_FLOAT_EQ(bounds.width, 140);
    EXPECT_FLOAT_EQ(bounds.height, 280);
    // A hero's chart turns the other way.
    auto monk = hero("TangMonk", 2, 1);
    auto heroWindow = engine::Sprite::create();
    monk->renderAttackRange2({{0, 1}}, heroWindow, 0, 0);
    // Row 1 lies ahead of a hero, which is up the screen, so the square's top is at -70 instead of
    // 70.
    EXPECT_FLOAT_EQ(heroWindow->getChildAt(0)->getBounds(heroWindow.get()).y, -70);
}

TEST_F(CharacterDisplayTest, PicturesBadgesAndGrounds) {
    struct Case {
        const char* race;
        const char* badge;  // "" for none
    };
    const Case cases[] = {{"god", "icon_xian"}, {"human", "icon_ling"}, {"monster", "icon_yao"}, {"all", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        auto unit = std::make_shared<Monster>();
        // The code, the texture name and the race are set before create(), which builds the
        // pictures checked below.
        unit->code = unit->characterTexture = "Snake";
        unit->race = c.race;
        unit->create("Snake");
        ASSERT_TRUE(unit->background && unit->characterImg);
        EXPECT_TRUE(unit->background->visible());
        EXPECT_TRUE(unit->background->touchable());
        EXPECT_EQ(unit->background->name(), "Snake") << "a tap on the ground finds the unit";
        EXPECT_EQ(unit->handleCenter->getChildAt(0), unit->background) << "the ground lies under everything";
        // Its bottom edge 10 px above the cell's (48 px below the middle).
        EXPECT_FLOAT_EQ(unit->characterImg->y() + unit->characterImg->height(), 48 - 10);
        auto badge = picture(*unit, c.badge);
        if (*c.badge) {
            ASSERT_TRUE(badge);
            EXPECT_FLOAT_EQ(badge->x(), 16);
            EXPECT_FLOAT_EQ(badge->y(), 10);
        } else {
            EXPECT_FALSE(picture(*unit, "icon_xian") || picture(*unit, "icon_ling") || picture(*unit, "icon_yao"));
        }
    }
    // A barrier has a ground and both bars like other units, but they are hidden rather than left
    // out, so the checks look at visibility and not for null.
    auto rock = barrier("Rock", 1, 4);
    EXPECT_FALSE(rock->background->visible()) << "a barrier cannot be tapped";
    EXPECT_FALSE(picture(*rock, "icon_yao"));
    EXPECT_FALSE(front(*rock)->visible());
    EXPECT_FALSE(back(*rock)->visible());
    // A unit set on the grid has its cell added to its name, here column 1 and row 4, while one
    // that only went through create() keeps the plain name, as above.
    EXPECT_EQ(rock->name, "Rock1_4");
    EXPECT_EQ(rock->background->name(), "Rock1_4") << "renamed together";
}

TEST_F(CharacterDisplayTest, TheBarsHangBelowTheUnitBackBarFirst) {
    auto monk = hero("TangMonk", 2, 1);
    auto snake = monster("Snake", 3, 5);
    for (const auto& unit : {std::static_pointer_cast<Character>(monk), std::static_pointer_cast<Character>(snake)}) {
        auto f = front(*unit);
        auto b = back(*unit);
        ASSERT_TRUE(f && b);
        // Half of the 78 px bar lies left of the middle, which centres it under the unit.
        EXPECT_FLOAT_EQ(f->x(), -39);
        EXPECT_FLOAT_EQ(f->y(), 34);
        EXPECT_FLOAT_EQ(b->x(), -39);
        // Children with a lower index are drawn first, so the front bar covers the back bar, which
        // shows only where the front one has been cropped.
        EXPECT_LT(unit->handleCenter->getChildIndex(b.get()), unit->handleCenter->getChildIndex(f.get()));
    }
}

TEST_F(CharacterDisplayTest, ABossStandsOnTheMiddleOfItsBlockWithBigBars) {
    auto tuo = boss("TuoDaPop", 2, 12);
    EXPECT_EQ(tuo->attackPosX(), tuo->x() + 48);
    EXPECT_EQ(tuo->attackPosY(), tuo->y() + 48);
    // The 192 px ground centred on the block: 48 px right of and below the boss's own cell's middle.
    const auto ground = tuo->background->getBounds(tuo->handleCenter.get());
    // The ground's middle is at (48, 48), and 48 - 192 / 2 = -48 gives its left and top edges.
    EXPECT_FLOAT_EQ(ground.x, -48);
    EXPECT_FLOAT_EQ(ground.y, -48);
    EXPECT_FLOAT_EQ(ground.width, 192);
    EXPECT_EQ(tuo->characterImg->texture(), Assets::getAtlas(R::ATLAS_CHARACTER_BIG)->getTexture("TuoDaPop"));
    EXPECT_FLOAT_EQ(tuo->characterImg->x(), -88 + 48);
    EXPECT_FLOAT_EQ(tuo->characterImg->y(), -88 + 36);
    auto bar = picture(*tuo, "HealthMeterRed_big");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->y(), 122);
    EXPECT_FLOAT_EQ(bar->x(), 27 - 192 / 4);
    // The hit takes 25 of 100, so the front bar is cropped to three quarters, 136 * 0.75 = 102 px,
    // and keeps its height of 12.
    tuo->takeDamage(hit(tuo, 25));
    EXPECT_FLOAT_EQ(bar->width(), 136 * 0.75f);
    EXPECT_FLOAT_EQ(bar->height(), 12);
    EXPECT_FALSE(picture(*tuo, "icon_yao"));
}

TEST_F(CharacterDisplayTest, ASpiderBossIsDrawnWithoutItsSuffix) {
    auto spider = std::make_shared<Boss>();
    spider->create("SpiderRed_b");
    // The boss keeps the full name it was created with; the suffix is dropped only for the
    // picture.
    EXPECT_EQ(spider->name, "SpiderRed_b");
    ASSERT_TRUE(spider->characterImg);
    EXPECT_EQ(spider->characterImg->name(), "SpiderRed");
}

TEST_F(CharacterDisplayTest, ADoubleTapOnAMonsterOpensItsInfoExceptInAFightOrOnceTheBattleIsOver) {
    struct Case {
        const char* what;
        int screen;
        size_t opened;
    };
    const Case cases[] = {{"a mission battle", R::STATE_SCREEN_BATTLE, 1}, {"a replayed fight", R::STATE_SCREEN_PVP, 0}};
    // The list of opened windows grows over both cases, so each case compares against the size it
    // had before.
    size_t before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainData::gStatus = c.screen;
        auto snake = monster("Snake", 2, 3);
        ASSERT_TRUE(tapUnit(snake->name));
        EXPECT_EQ(patternTarget(), snake) << "the first tap shows the range";
        // Five frames are few enough for the second tap to be taken as a double tap.
        runFrames(5);
        ASSERT_TRUE(tapUnit(snake->name));
        EXPECT_EQ(monsterInfos().size() - before, c.opened);
        before = monsterInfos().size();
        clearUnits();
        runFrames(40);
    }
    ASSERT_EQ(monsterInfos().size(), 1u);
    EXPECT_EQ(monsterInfos()[0], "Snake2_3");

    // The screen is set back to the mission battle, where a double tap would open the window, so
    // only the finished battle can hold it back. The handler is called directly, without going
    // through taps.
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    BattleState::isOver = true;
    monster("Snake", 2, 3)->onDoubleClickHandler();
    EXPECT_EQ(monsterInfos().size(), 1u);
}

TEST_F(CharacterDisplayTest, ATapThroughAFloatingNumberReachesTheUnit) {
    auto snake = monster("Snake", 2, 3);
    snake->takeDamage(hit(snake, 20));
    runSeconds(0.5);  // the number has grown and risen over the middle of the cell
    const auto middle = testing_support::TestStage::centreOf(*snake->background);
    ASSERT_EQ(shownTexts().size(), 1u);
    auto number = particleLayer()->container->getChildAt(0);
    // Makes sure that the number really covers the point to be tapped; otherwise the tap would
    // reach the unit anyway and prove nothing.
    ASSERT_TRUE(number->getBounds(nullptr).contains(middle.x, middle.y));
    stage().tap(middle);
    EXPECT_EQ(patternTarget(), snake);
}
