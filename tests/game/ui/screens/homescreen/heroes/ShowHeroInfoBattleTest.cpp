// The hero card on the battle harness: what a hero's double tap on the grid opens.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/CharacterBaseData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/CharacterBuff.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"

namespace {

class ShowHeroInfoBattleTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The character and hero tables are filled here, on top of the battle setup and before a
        // case builds its hero.
        CharacterBaseData::initCharacter();
        HeroData::setPubData();
    }
    // The hero starts wounded, at 60 of 100, so the page has to show both numbers.
    std::shared_ptr<Hero> cardHero(int column, int row) {
        auto unit = std::make_shared<Hero>();
        unit->code = "SonGoku";
        unit->characterTexture = "SonGoku";
        unit->race = "god";
        unit->buff = std::make_shared<CharacterBuff>();
        unit->health = 60;
        unit->healthMax = 100;
        unit->damage = unit->damageTotal = 40;
        unit->create(unit->code);
        return place(unit, column, row);
    }
    // The two taps follow each other with no frames run between them. The frames afterwards let
    // the card open and its first page draw.
    void doubleTap(const std::string& name) {
        ASSERT_TRUE(tapUnit(name));
        ASSERT_TRUE(tapUnit(name));
        runFrames(3);
    }
    // Looks the card up on the screen each time, so a closed card gives null and not an old
    // pointer.
    std::shared_ptr<ShowHeroInfo> shownCard() const {
        return std::dynamic_pointer_cast<ShowHeroInfo>(screen()->getChildByName("ShowHeroInfo"));
    }
};

}  // namespace

TEST_F(ShowHeroInfoBattleTest, ADoubleTapOnAHeroOpensItsCardWithItsHealthNow) {
    auto goku = cardHero(2, 0);
    doubleTap(goku->name);
    auto card = shownCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->panelNum, 3);
    EXPECT_EQ(card->character, goku);
    ASSERT_TRUE(card->attributePage && card->attributePage->isDrawn());
    EXPECT_EQ(card->attributePage->valueText(1), "60/100");

    // The card takes the touches: the grid beneath sees none of them.
    BattleState::clearPattern();
    stage().tap(testing_support::TestStage::centreOf(*goku->container));
    runFrames(40);
    EXPECT_EQ(patternLayer()->container->numChildren(), 0);
    // One card at a time; closing it changes nothing of the hero.
    EXPECT_FALSE(ShowHeroInfo::showBattleHero(goku, 10));
    ASSERT_TRUE(stage().tapOn("tx_close"));
    runFrames(2);
    EXPECT_FALSE(shownCard());
    EXPECT_EQ(goku->health, 60);
    EXPECT_EQ(goku->healthMax, 100);
    EXPECT_FALSE(MainData::isPause);
}

// The battle's end, a replay and a missing hero each refuse the card. The end is tried both by
// tapping and by the direct call.
TEST_F(ShowHeroInfoBattleTest, NoCardOnceTheBattleIsOverOrOnAReplay) {
    auto goku = cardHero(2, 0);
    BattleState::isOver = true;
    doubleTap(goku->name);
    EXPECT_FALSE(shownCard());
    EXPECT_FALSE(ShowHeroInfo::showBattleHero(goku, 60));

    BattleState::isOver = false;
    MainData::gStatus = R::STATE_SCREEN_PVP;
    EXPECT_FALSE(ShowHeroInfo::showBattleHero(goku, 60));
    EXPECT_FALSE(shownCard());
    // The normal state is put back first, so the null hero alone is the reason for the next
    // refusal.
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    EXPECT_FALSE(ShowHeroInfo::showBattleHero(nullptr, 60));

    // The health given is the one shown, whatever the unit holds.
    auto card = ShowHeroInfo::showBattleHero(goku, 45);
    ASSERT_TRUE(card);
    runFrames(3);
    EXPECT_EQ(card->attributePage->valueText(1), "45/100");
    EXPECT_EQ(goku->health, 60);
}
