// The arena creation form: the free colours and the preselection, the pool's ladder both ways, the
// fee and hour bounds, the creation cost, the two gold tests and what the confirmed form saves.

#include <gtest/gtest.h>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"
#include "support/ArenaTestEnv.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/arena/ChallengeSet.h"
#include "utils/StringUtil.h"

namespace {

// Opens the creation form on prepared arenas and gold, works it by taps or by calling its step
// methods directly, and reads its fields, its texts and the filters on its buttons. The form holds
// pool, fee and hours itself while they change; OK writes the cost to ChallengeData and asks a
// question, and a yes the player can pay for saves the rest, raises isNewCreate and opens the
// formation. Arenas have to be set before form(), which settles the greyed colours and the first
// choice on opening.
class ChallengeSetTest : public testing_support::ArenaTestEnv {
protected:
    std::shared_ptr<ChallengeSet> form() { return open<ChallengeSet>(R::STATE_CHALLENGESET); }
    // A glow marks the chosen colour, a colour matrix one that cannot be taken. The container
    // holds a single filter, so a button never shows both; a missing button gives false.
    static bool glows(const std::shared_ptr<UIButton>& b) {
        return b && std::dynamic_pointer_cast<engine::GlowFilter>(b->container->filter()) != nullptr;
    }
    static bool greyed(const std::shared_ptr<UIButton>& b) {
        return b && std::dynamic_pointer_cast<engine::ColorMatrixFilter>(b->container->filter()) != nullptr;
    }
    // Rebuilds the hint as the player reads it, with the number put into the language text, so
    // that shows() can look for the finished wording.
    std::string hint(std::string_view key, std::string_view placeholder, int value) {
        return StringUtil::replace(LangManager::lang(key), placeholder, std::to_string(value));
    }
};

TEST_F(ChallengeSetTest, WithNoArenaWhiteIsChosenAndTheDefaultsShow) {
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->currentLevelType, "white");
    EXPECT_TRUE(glows(f->colourButton("white")));
    for (auto colour : {"green", "blue", "purple", "orange", "golden"}) {
        EXPECT_FALSE(glows(f->colourButton(colour))) << colour;
        EXPECT_FALSE(greyed(f->colourButton(colour))) << colour;
    }
    EXPECT_EQ(f->titleText()->text(), "测试玩家【白色】");
    // The pool is shown in units of 10000, so 100000 reads 10.
    EXPECT_EQ(f->goldText()->text(), "10");
    EXPECT_EQ(f->payText()->text(), "20%");
    EXPECT_EQ(f->timeText()->text(), "24");
    EXPECT_EQ(f->costText()->text(), "10000金币");  // 100000 x 0.1
}

TEST_F(ChallengeSetTest, LiveArenasGreyTheirColoursAndExpiredOnesDoNot) {
    myArenas({arena(1, "white"), arena(2, "green"), arena(3, "blue", 30, 24)});  // blue ran out 6 h ago
    auto f = form();
    EXPECT_TRUE(greyed(f->colourButton("white")));
    EXPECT_TRUE(greyed(f->colourButton("green")));
    EXPECT_FALSE(greyed(f->colourButton("blue")));
    // White and green are taken, so the choice falls on blue, whose expired record no longer
    // counts.
    EXPECT_EQ(f->currentLevelType, "blue");
    EXPECT_TRUE(glows(f->colourButton("blue")));

    // A live colour answers with a hint and leaves the choice where it was.
    tap(std::string(R::UI_BTN_WHITECOLOUR));
    EXPECT_TRUE(showsKey("challenge_create_onec"));
    EXPECT_EQ(f->currentLevelType, "blue");

    // Another free colour takes the glow and the title.
    tap(std::string(R::UI_BTN_ORANGECOLOUR));
    EXPECT_EQ(f->currentLevelType, "orange");
    EXPECT_TRUE(glows(f->colourButton("orange")));
    EXPECT_FALSE(glows(f->colourButton("blue")));
    EXPECT_EQ(f->titleText()->text(), "测试玩家【橙色】");
}

TEST_F(ChallengeSetTest, WithEveryColourLiveNothingIsChosenAndNextDoesNothing) {
    myArenas({arena(1, "white"), arena(2, "green"), arena(3, "blue"), arena(4, "purple"), arena(5, "orange"),
              arena(6, "golden")});
    auto f = form();
    // No choice means an empty currentLevelType, and then there is no title either.
    EXPECT_FALSE(f->currentLevelType);
    EXPECT_FALSE(f->titleText());
    EXPECT_TRUE(greyed(f->nextButton()));
    tap(std::string(R::UI_SET_FORMATION));
    EXPECT_FALSE(dialogOf("selectDialog"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESET);
}

TEST_F(ChallengeSetTest, ThePoolClimbsAndFallsByTheRungsOfItsLadder) {
    auto f = form();
    // Each press by its hot spot, as the player makes it.
    auto press = [&](std::string_view spot) { tap(std::string(spot)); };
    // Nine steps of 100000 lead from 100000 to 1000000, where the step up becomes 500000.
    for (int i = 0; i < 9; ++i) press(ChallengeSet::kPlusGold);
    EXPECT_EQ(f->gold, 1000000);
    EXPECT_EQ(f->goldText()->text(), "100");
    press(ChallengeSet::kPlusGold);
    EXPECT_EQ(f->gold, 1500000);
    press(ChallengeSet::kMinusGold);
    EXPECT_EQ(f->gold, 1000000);
    // Down from 1000000 the step is 100000 again, although the press before it took 500000.
    press(ChallengeSet::kMinusGold);
    EXPECT_EQ(f->gold, 900000);
    EXPECT_EQ(f->costText()->text(), "90000金币");

    // Start, direction and result. 5000000 comes up twice with the same gold and goldStep, yet it
    // rises by 1000000 and falls by 500000: on a rung the direction decides which step counts.
    const struct {
        int from;
        bool plus;
        int to;
    } steps[] = {{5000000, true, 6000000}, {6000000, false, 5000000}, {5000000, false, 4500000},
                 {4500000, true, 5000000}, {200000, false, 100000}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        // Places the form on the amount without pressing its way there. The step is looked up for
        // one gold less, so 5000000 uses 4999999 and gets the step of the stretch below the rung.
        f->gold = s.from;
        f->goldStep = ChallengeSet::setGoldStep(s.from - 1);
        if (s.plus) f->plusGold();
        else f->minusGold();
        EXPECT_EQ(f->gold, s.to);
    }
}

TEST_F(ChallengeSetTest, TheLowestPoolAndTooLittleGoldAreRefused) {
    auto f = form();
    // Before any change the step is 50000: a minus on the start is refused.
    f->minusGold();
    EXPECT_EQ(f->gold, 100000);
    EXPECT_TRUE(shows(hint("challenge_gold_limit", "{gold}", 10)));

    // One short of twice the starting pool of 100000.
    UserData::userInfo.setGold(199999);
    f->plusGold();
    EXPECT_EQ(f->gold, 100000);
    EXPECT_TRUE(shows("您没有足够金币"));

    // Exactly twice the lowest pool raises it, and OK then finds the cost unpaid.
    UserData::userInfo.setGold(200000);
    f->plusGold();
    EXPECT_EQ(f->gold, 200000);
    tap(std::string(R::UI_SET_FORMATION));
    // The cost is written when OK is pressed, before the question is answered: 200000 plus a
    // tenth.
    EXPECT_EQ(ChallengeData::createChallengeGold, 220000);
    EXPECT_NE(testing_support::dialogMessage(home(), "selectDialog").find("220000"), std::string::npos);
    // The player agrees, but 200000 does not cover 220000, so the form stays and no new arena
    // begins.
    answerQuestion();
    EXPECT_TRUE(showsKey("not_enough_gold"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESET);
    EXPECT_FALSE(ChallengeData::isNewCreate);
}

TEST_F(ChallengeSetTest, FeeAndHoursStopAtTheirBounds) {
    auto f = form();
    // Each case starts where the one before ended, so their order matters, and the last press of
    // each is one too many. The fee goes from 20 to 30 in two steps of 5, then down to 10 in four;
    // the hours go from 24 to 72 in 48 steps of 1, then down to 12 in 60.
    const struct {
        void (ChallengeSet::*step)();
        int presses;
        int ChallengeSet::*field;
        int last;
        const char* key;
        int bound;
    } cases[] = {
        {&ChallengeSet::plusPay, 3, &ChallengeSet::pay, 30, "not_go_beyond_ratio", 30},
        {&ChallengeSet::minusPay, 5, &ChallengeSet::pay, 10, "not_less_than_ratio", 10},
        {&ChallengeSet::plusTime, 49, &ChallengeSet::time, 72, "not_go_beyond_hour", 72},
        {&ChallengeSet::minusTime, 61, &ChallengeSet::time, 12, "not_less_than_hour", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (int i = 0; i < c.presses; ++i) ((*f).*c.step)();
        EXPECT_EQ((*f).*c.field, c.last);
        frames(1);
        EXPECT_TRUE(shows(hint(c.key, "{value}", c.bound)));
        seconds(2);  // the hint fades
    }
    EXPECT_EQ(f->costText()->text(), "10000金币");  // neither changes the cost
}

TEST_F(ChallengeSetTest, TheConfirmedFormSavesItsValuesAndOpensTheNewArenaFormation) {
    auto f = form();
    tap(std::string(R::UI_BTN_PURPLECOLOUR));
    // 100000 + 9 * 100000 gives 1000000; the fee then goes from 20 to 25 and the hours from 24 to
    // 23.
    for (int i = 0; i < 9; ++i) f->plusGold();
    f->plusPay();
    f->minusTime();
    tap(std::string(R::UI_SET_FORMATION));
    // Cancel keeps the form and writes nothing.
    answerQuestion(false);
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESET);
    EXPECT_FALSE(ChallengeData::isNewCreate);

    tap(std::string(R::UI_SET_FORMATION));
    answerQuestion();
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESETFORMATION);
    EXPECT_TRUE(ChallengeData::isNewCreate);
    EXPECT_EQ(ChallengeData::levelType, "purple");
    EXPECT_EQ(ChallengeData::gold, 1000000);
    EXPECT_EQ(ChallengeData::pay, 250000);  // 25 % of the pool, as an amount
    EXPECT_EQ(ChallengeData::time, 23);
    EXPECT_EQ(ChallengeData::createChallengeGold, 1100000);
}

TEST_F(ChallengeSetTest, TheFormationTabSavesNothing) {
    ChallengeData::levelType = "golden";
    form();
    tap(std::string(R::UI_BTN_BLUECOLOUR));
    // The tab leads to the same window as a confirmed form, so the state alone cannot tell the two
    // apart; the flag and the unset pool do.
    tap(std::string(R::PAGE_CHALLENGFORMATION));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESETFORMATION);
    EXPECT_FALSE(ChallengeData::isNewCreate);
    EXPECT_EQ(ChallengeData::gold, 0);
}

TEST_F(ChallengeSetTest, Screenshot) {
    // One live arena puts a greyed colour beside the glowing choice in the picture.
    myArenas({arena(1, "white")});
    form();
    seconds(0.5);
    screenshot("arena_create_form.png");
}

}  // namespace
