#include "ui/screens/HeroAttack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FireModel.h"
#include "dataclass/MissionModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/FXTest.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/ParticleLayer.h"

namespace {

class HeroAttackTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        CharacterBaseData::initCharacter();
        HeroData::setPubData();
        Config::testFX = true;
        MainData::gStatus = R::STATE_SCREEN_TESTFX;
        screen = FXTest::create();
        game().currentScreen = screen;
        stage().stage().addChild(screen->container);
        frames(1);
        test = screen->test;
    }
    void TearDown() override {
        game().currentScreen.reset();
        stage().stage().removeChild(screen->container, false);
        screen->dispose();
        screen.reset();
        test.reset();
        HomeTestEnv::TearDown();
    }
    void press(const std::string& caption) {
        ASSERT_TRUE(stage().tapOn(caption)) << caption;
        frames(2);
    }
    // The units on the node tree besides the target and the ground.
    std::vector<std::string> shooters() const {
        std::vector<std::string> names;
        for (const auto& key : test->childrens.keys()) {
            const std::string n = key.text();
            if (n != "battaleScreen" && n != "SonGoku") names.push_back(n);
        }
        return names;
    }
    std::string code(int index) const { return test->characters[static_cast<size_t>(index)].code; }

    std::shared_ptr<FXTest> screen;
    std::shared_ptr<HeroAttack> test;
};

TEST_F(HeroAttackTest, TheScreenOpensWithTheGroundTheTargetThePlaceholdersAndNoShooter) {
    ASSERT_TRUE(test);
    EXPECT_EQ(test->name, "HeroAttack");
    EXPECT_TRUE(std::dynamic_pointer_cast<BattleScreen>(test->getChildByName("battaleScreen")));
    ASSERT_TRUE(test->rock);
    EXPECT_EQ(test->getChildByName("SonGoku"), test->rock);
    EXPECT_EQ(test->rock->locX(), 3);
    EXPECT_EQ(test->rock->locY(), 5);
    ASSERT_EQ(test->attackModel.size(), 1u);
    EXPECT_EQ(test->attackModel[0]->character, test->rock);
    EXPECT_EQ(test->attackModel[0]->damage, -1);
    EXPECT_EQ(test->attackModel[0]->die, 0);
    EXPECT_EQ(UserData::currentMission->map, "village");
    EXPECT_EQ(UserData::currentMission->title, "测试用");
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_EQ(test->cname->text(), "cccccccccc");
    EXPECT_EQ(test->ename->text(), "ffffffffffffff");
    EXPECT_FALSE(test->character);
    EXPECT_FALSE(test->hasLoop);
    EXPECT_EQ(test->len, 40);
    for (const auto& caption : HeroAttack::captions()) EXPECT_TRUE(stage().find(caption)) << caption;
}

TEST_F(HeroAttackTest, PreviousAndNextAtBothEnds) {
    // Previous before any unit does nothing; next shows the second class.
    press("上一个");
    EXPECT_FALSE(test->character);
    EXPECT_EQ(test->startIndex, 0);
    press("下一个");
    ASSERT_TRUE(test->character);
    EXPECT_EQ(test->character->code, code(1));
    EXPECT_EQ(test->ename->text(), code(1));
    seconds(0.6);
    EXPECT_EQ(test->fired, (std::vector<std::string>{code(1)}));
    screenshot("fx_test.png");

    // Previous on the first class: the index falls to -1, counts as not built and the first class
    // comes back a second later.
    press("上一个");
    EXPECT_EQ(test->character->code, code(0));
    press("上一个");
    EXPECT_EQ(test->startIndex, 0);
    seconds(0.9);
    EXPECT_TRUE(shooters().empty());
    seconds(0.2);
    ASSERT_TRUE(test->character);
    EXPECT_EQ(test->character->code, code(0));
    EXPECT_EQ(shooters(), (std::vector<std::string>{test->character->name}));

    // Next on the last class: nothing is shown; a second later the index has passed the end and the
    // grid holds only the target.
    test->startIndex = test->len - 2;
    press("下一个");
    EXPECT_EQ(test->character->code, code(test->len - 1));
    press("下一个");
    EXPECT_EQ(test->startIndex, test->len + 1);
    seconds(1.2);
    EXPECT_EQ(test->startIndex, test->len + 1);
    EXPECT_TRUE(shooters().empty());
    EXPECT_TRUE(test->getChildByName("SonGoku"));
}

TEST_F(HeroAttackTest, AttackAgainReplaysTheShotOfTheUnitOnScreenAndTheTargetsOwnClassShootsUnseen) {
    press("下一个");
    const std::string shown = test->character->name;
    press("再攻击");
    seconds(0.6);
    EXPECT_EQ(test->fired, (std::vector<std::string>{code(1), code(1)}));
    EXPECT_EQ(shooters(), (std::vector<std::string>{shown}));
    // The target's own class: placed and shooting, but not on the tree.
    for (int i = 0; i < test->len; ++i)
        if (code(i) == "SonGoku") test->startIndex = i;
    press("再攻击");
    seconds(0.6);
    EXPECT_EQ(test->fired.back(), "SonGoku");
    EXPECT_EQ(test->character->locX(), 3);
    EXPECT_EQ(test->character->locY(), 1);
    EXPECT_NE(test->getChildByName("SonGoku"), test->character);
}

TEST_F(HeroAttackTest, EveryHeroClassWithASpriteLaunchesItAtTheTargetAndStartsItsKind) {
    auto ground = std::dynamic_pointer_cast<BattleScreen>(test->getChildByName("battaleScreen"));
    ASSERT_TRUE(ground && ground->particleLayer());
    int launched = 0;
    for (int i = 0; i < test->len; ++i) {
        test->startIndex = i;
        test->show();
        auto unit = test->character;
        ASSERT_TRUE(unit) << code(i);
        seconds(0.55);
        bool sprite = false;
        for (const auto& [key, child] : ground->particleLayer()->childrens.index())
            if (child && child->name.rfind(unit->name + "_pro", 0) == 0) sprite = true;
        if (unit->plainSprite) {
            EXPECT_TRUE(sprite) << code(i);
        }
        if (sprite) ++launched;
        // The shot's records are the unit's own: its kind reads them.
        EXPECT_EQ(unit->fireObject, test->attackModel) << code(i);
        seconds(unit->getShootDuration() + 1);
        test->character->die = true;
        frames(1);
    }
    EXPECT_GT(launched, 0);
}

TEST_F(HeroAttackTest, TheAutomaticRunShowsEveryMonsterClassInTurnAndEnds) {
    // Fresh: the run starts with the list's first class.
    test->characters = HeroAttack::monsterClasses();
    test->len = static_cast<int>(test->characters.size());
    press("自动");
    EXPECT_TRUE(test->hasLoop);
    ASSERT_TRUE(test->character);
    EXPECT_EQ(test->character->code, code(0));
    // Each class stays its own shot time, the shot's delay and a second, then the end of the list.
    double run = 3;
    for (const auto& cls : test->characters) run += cls.make()->getShootDuration() + 1.5;
    seconds(run);
    std::vector<std::string> all;
    for (int i = 0; i < test->len; ++i) all.push_back(code(i));
    EXPECT_EQ(test->fired, all);
    EXPECT_TRUE(shooters().empty());
    // One step met the end of the list and the next one ended the run.
    EXPECT_EQ(test->startIndex, test->len + 2);
}

TEST_F(HeroAttackTest, ARunStartedAfterAUnitBeginsWithTheSecondClassAndNextEndsIt) {
    press("怪物");
    EXPECT_EQ(test->len, 7);
    EXPECT_EQ(test->character->code, code(0));
    press("自动");
    EXPECT_EQ(test->character->code, code(1));
    press("下一个");
    EXPECT_FALSE(test->hasLoop);
    EXPECT_EQ(test->character->code, code(2));
    // The step already planned finds the run ended and does nothing.
    seconds(3);
    EXPECT_EQ(test->character->code, code(2));
}

}  // namespace
