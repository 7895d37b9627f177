/*
 * Checks the strengthening window from its first layout to the handling of the server's answer,
 * which the tests supply by hand. open() sets the bag, the selection and prevEquipCode, then
 * switches home to the window, which takes its choice from them. A try runs in a fixed order:
 * make() taps the button and confirms the question, answer() delivers the reply, acknowledge()
 * closes the result. MainData::isTimeDelayed is the latch that blocks a second try meanwhile, so
 * it is checked along the way. Bag, gold and selection are static and outlive the window.
 */
#include "ui/screens/homescreen/equipment/EquipJoin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "support/EquipWindowTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using testing_support::Held;

std::vector<int>& selection() {
    return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
}

class EquipJoinTest : public testing_support::EquipWindowTestEnv {
protected:
    EquipJoinTest() : EquipWindowTestEnv("enhance_equip") {}
    void SetUp() override {
        EquipWindowTestEnv::SetUp();
        MainData::isPlaying = false;
        // Twice the dearest try here, 500000, so no test is refused for want of gold.
        UserData::userInfo.setGold(1'000'000);
        // The paths need not exist: the tests count the names played and never listen to them.
        for (auto name : {R::MP3_COMPOSE_FAIL, R::MP3_COMPOSE_SUCCESS})
            sound().add(std::string(name), "/nonexistent/" + std::string(name) + ".ogg");
    }
    int plays(std::string_view name) const {
        // Held in a local so that begin and end belong to one list, even if each call builds a new
        // one.
        const auto all = playedSounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }

    // The window as the bag's return builds it: the bag, the selection and the code the copy pick
    // was opened for (none after a main pick).
    std::shared_ptr<EquipJoin> open(std::vector<Held> bag, std::vector<int> picked,
                                    std::optional<std::string> prev = std::nullopt) {
        closeHome();
        testing_support::setBag(bag);
        selection() = std::move(picked);
        EquipJoin::prevEquipCode = std::move(prev);
        // Reads selection() because picked has been moved from by now. No choice gives 0,
        // otherwise the main piece's id.
        UserData::selectUpgradeHeroId = selection().empty() ? 0 : selection().front();
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(R::WINDOW_STATUS_EQUIPJOIN);
        frames(2);
        return std::dynamic_pointer_cast<EquipJoin>(home()->currentWindow);
    }
    void tap(const std::string& name) {
        // A failed ASSERT leaves only this helper; the test itself goes on to its next check.
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(1);
    }
    // Takes a language key and looks for its translated text, so a reworded hint does not break
    // the tests.
    bool showsHint(std::string_view key) { return testing_support::showsText(stage().stage(), LangManager::lang(key)); }
    std::string dialog(const std::string& kind) { return testing_support::dialogMessage(home(), kind); }
    // The make button, its question answered OK.
    void make() {
        tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
        confirm();
    }
    // The result dialog's OK.
    void acknowledge() {
        auto done = dialogOf("confirmationDialog");
        ASSERT_TRUE(done);
        // The dialog is answered through its callback, run before close(). The two frames after it
        // let the window settle before the latch and the selection are read.
        if (done->doOk) done->doOk();
        done->close();
        frames(2);
    }
};

// The product is cut, not rounded, and stops at 100: 4 x 0.3 x 100 is 120 and gives 100. No
// copies, or no chance, give 0.
TEST(EquipJoinRate, CopiesTimesPTimes100CutAndCapped) {
    struct Case {
        int copies;
        double p;
        int rate;
    };
    const Case cases[] = {
        {5, 0.18, 89},  // 5 x 0.18 x 100 is just under 90 in doubles
        {3, 0.18, 54}, {5, 0.25, 100}, {4, 0.3, 100}, {1, 0.3, 30}, {0, 0.5, 0}, {2, 0.1, 20}, {1, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(EquipJoin::successRate(c.copies, c.p), c.rate) << c.copies << " x " << c.p;
}

// With no previous code the window fills the choice itself: the pieces held less the main one, at
// most five. Four Pestles give 3 copies, 3 x 18 = 54% and 3 x 100000 gold; six and ten both give
// 5. The count shown includes the main piece, so 3 copies read X4.
TEST_F(EquipJoinTest, AFreshMainPickTakesEverySparePieceUpToFive) {
    struct Case {
        int held;
        int copies;
        std::string count;
        std::uint32_t colour;
        std::string rate;
        std::string cost;
    };
    const Case cases[] = {
        {4, 3, "X4", R::FONT_COLOR_RED, "54%", "300000"},
        {10, 5, "X6", R::FONT_COLOR_YELLOWGREEN, "89%", "500000"},
        {6, 5, "X6", R::FONT_COLOR_YELLOWGREEN, "89%", "500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // Leather stands first in the bag, so a window that took the first entry instead of the
        // one with id 8 would show the wrong piece.
        auto window = open({{3, "Leather", 2}, {8, "Pestle", c.held}}, {8});
        ASSERT_TRUE(window);
        EXPECT_EQ(window->copies, c.copies);
        // The selection grows along with the copies: the main piece's id stays in front, so it is
        // one longer.
        EXPECT_EQ(static_cast<int>(selection().size()), c.copies + 1);
        EXPECT_EQ(window->copyPictures.size(), static_cast<size_t>(c.copies));
        EXPECT_EQ(window->countText->text(), c.count);
        EXPECT_EQ(window->countText->colour(), c.colour);
        EXPECT_EQ(window->rateText->text(), c.rate);
        EXPECT_EQ(window->costText->text(), c.cost);
        EXPECT_EQ(window->nameText->text(), "降魔杵");
        EXPECT_EQ(EquipJoin::equipCode, "Pestle");
        ASSERT_TRUE(window->mainPicture);
        EXPECT_EQ(window->mainPicture->name(), "Pestle_l");
        ASSERT_TRUE(window->targetPicture);
        // The target is the piece a success would make: a Pestle becomes a Bar.
        EXPECT_EQ(window->targetPicture->name(), "Bar_l");
        EXPECT_FALSE(window->prompt);
    }
    // 0.25 a copy: five copies are sure.
    auto window = open({{7, "Sword", 6}}, {7});
    // 5 x 0.25 x 100 is 125, capped. The cost depends on the kind as well: a Sword's copy is 200
    // gold, a Pestle's 100000.
    EXPECT_EQ(window->rateText->text(), "100%");
    EXPECT_EQ(window->costText->text(), "1000");
}

// A previous code equal to the chosen piece's marks a return from the copy pick, so the window
// must not top the choice up, though seven more Pestles are held. The copy numbers may have gaps,
// as 2 and 5 do.
TEST_F(EquipJoinTest, TheCopyPicksChoiceIsKeptAsItCame) {
    auto window = open({{8, "Pestle", 10}}, {8, 2, 5}, "Pestle");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->copies, 2);
    EXPECT_EQ(selection(), (std::vector<int>{8, 2, 5}));
    EXPECT_EQ(window->countText->text(), "X3");
}

TEST_F(EquipJoinTest, NothingChosenBlinksThePrompt) {
    // An id that is not in the bag counts as no choice, the same as an empty list.
    for (const std::vector<int>& picked : {std::vector<int>{}, std::vector<int>{99}}) {
        auto window = open({{8, "Pestle", 3}}, picked);
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->prompt);
        EXPECT_FALSE(window->nameText);
        EXPECT_FALSE(window->rateText);
        EXPECT_FALSE(window->mainPicture);
        const float first = window->prompt->alpha();
        seconds(0.5);
        // Asks only for a change, so the blink may be retimed, as long as half a second does not
        // bring it back to the same alpha.
        EXPECT_NE(window->prompt->alpha(), first);
    }
}

TEST_F(EquipJoinTest, TheMainBoxSendsToTheBagOnlyWithSomethingToStrengthen) {
    auto window = open({}, {});
    tap(std::string(R::UI_BG_BIGEQUIPBOX));
    EXPECT_TRUE(showsHint("not_equip"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPJOIN);

    // Single pieces, purple and above, treasures: nothing to strengthen.
    open({{1, "Sword", 1}, {2, "Bar", 3}, {3, "Cymbals", 3}}, {});
    tap(std::string(R::UI_BG_BIGEQUIPBOX));
    EXPECT_TRUE(testing_support::showsText(stage().stage(), "没有符合强化条件的装备!"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPJOIN);

    // Two of a kind are the least that will do: a main piece and one copy. The previous code is
    // set here so that its clearing can be seen; if it stayed, a fresh pick of a Sword would pass
    // for a copy pick and get no copies.
    open({{1, "Sword", 2}}, {}, "Sword");
    tap(std::string(R::UI_BG_BIGEQUIPBOX));
    EXPECT_EQ(UserData::selectUpgradeHeroId, -1);
    EXPECT_FALSE(EquipJoin::prevEquipCode);
    EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_EQUIPBAG);
}

// A slot refuses for three reasons, each set up alone: no main piece, a piece of the highest
// quality, no spare. Different slots are tapped, since they all act alike.
TEST_F(EquipJoinTest, TheCopySlotsSendToTheBagForAnItemWithSpares) {
    open({{8, "Pestle", 3}}, {});
    tap("weaponBtn3");
    EXPECT_TRUE(showsHint("please_select_equip"));

    // Two spare Bars are held, so only the quality can be the reason.
    open({{2, "Bar", 3}}, {2});
    tap("weaponBtn1");
    EXPECT_EQ(dialog("confirmationDialog"), LangManager::lang("is_equip_highest"));
    dialogOf("confirmationDialog")->close();

    open({{8, "Pestle", 1}}, {8});
    tap("weaponBtn5");
    EXPECT_TRUE(showsHint("equip_have_one"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPJOIN);

    open({{8, "Pestle", 4}}, {8});
    tap("weaponBtn2");
    // The code and the -2 go to the bag together: -2 asks it for copies, and the code later tells
    // this window to keep the choice that comes back.
    EXPECT_EQ(EquipJoin::prevEquipCode, "Pestle");
    EXPECT_EQ(UserData::selectUpgradeHeroId, -2);
    EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_EQUIPBAG);
    EXPECT_EQ(selection(), (std::vector<int>{8, 1, 2, 3}));  // the bag preselects the copies
}

TEST_F(EquipJoinTest, TheMakeButtonRefusesWithoutAWholeChoiceAndFreesTheLatch) {
    struct Case {
        std::vector<Held> bag;
        std::vector<int> picked;
        std::optional<std::string> prev;
        std::string key;
    };
    // The last two rows need their previous code. Without it the window would add the two spare
    // Pestles to {8}, and the tap would bring the question instead of less_than_two. The Bar row
    // has a copy chosen, so its quality alone refuses it.
    const Case cases[] = {
        {{{8, "Pestle", 3}}, {}, std::nullopt, "please_select_equip"},
        {{{8, "Pestle", 3}}, {42}, std::nullopt, "please_select_equip"},
        {{{2, "Bar", 3}}, {2, 1}, std::string("Bar"), "is_equip_highest"},
        {{{8, "Pestle", 3}}, {8}, std::string("Pestle"), "less_than_two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A static that open() does not reset; cleared so that no row starts with the piece of the
        // row before.
        EquipJoin::equipCode.clear();
        open(c.bag, c.picked, c.prev);
        tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
        EXPECT_TRUE(showsHint(c.key));
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_FALSE(dialogOf("selectDialog"));
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(EquipJoinTest, TheQuestionNamesTheCostAndItsCancelFreesTheLatch) {
    auto window = open({{8, "Pestle", 6}}, {8});
    tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
    // Five copies at 100000 each. The text is put together from the same language entries the
    // window uses.
    EXPECT_EQ(dialog("selectDialog"),
              StringUtil::replace(LangManager::lang("pay_gold"), "{cost}", "500000") + "\n" + LangManager::lang("isjoin"));
    EXPECT_TRUE(MainData::isTimeDelayed);
    // A second tap while the question is up does nothing.
    tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
    auto ask = dialogOf("selectDialog");
    ASSERT_TRUE(ask && ask->doCancel);
    ask->doCancel();
    ask->close();
    frames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent().empty());
    // The main piece and its five copies: a cancel costs nothing and the choice can be tried again
    // as it is.
    EXPECT_EQ(selection().size(), 6u);
}

TEST_F(EquipJoinTest, AFailureLosesTheCopiesAndKeepsTheMainPiece) {
    auto window = open({{8, "Pestle", 6}}, {8, 1, 2, 3}, "Pestle");
    make();
    ASSERT_EQ(sent().size(), 1u);
    const auto params = testing_support::requestParams(sent()[0]);
    EXPECT_EQ(params.at("code"), "Pestle");
    // The count sent includes the main piece, 1 + 3, while gold is charged for the three copies
    // only.
    EXPECT_EQ(params.at("count"), "4");
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The latch holds the button while the request is under way.
    tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
    EXPECT_FALSE(dialogOf("selectDialog"));
    EXPECT_EQ(sent().size(), 1u);

    // An id of "0" means the try failed. The count is what is left of the kind, 6 - 3 = 3, not
    // what was lost.
    answer(R"({"ret":0,"id":"0","code":"Pestle","count":3})");
    EXPECT_EQ(testing_support::heldCount("Pestle"), 3);
    EXPECT_EQ(UserData::userInfo.gold(), 1'000'000 - 300'000);
    EXPECT_EQ(plays(R::MP3_COMPOSE_FAIL), 1);
    EXPECT_EQ(plays(R::MP3_COMPOSE_SUCCESS), 0);
    EXPECT_TRUE(window->copyPictures.empty());
    // The parent shows that the target's picture is still attached and not merely held by the
    // pointer.
    EXPECT_TRUE(window->targetPicture && window->targetPicture->parent());
    EXPECT_EQ(dialog("confirmationDialog"), LangManager::lang("join_lose"));
    // A verdict does not free the latch; the OK of its dialog does, and it also cuts the selection
    // down to the main piece.
    EXPECT_TRUE(MainData::isTimeDelayed);
    acknowledge();
    EXPECT_EQ(selection(), (std::vector<int>{8}));
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The texts stay as they were; another try needs new copies.
    EXPECT_EQ(window->rateText->text(), "54%");
    tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
    EXPECT_TRUE(showsHint("less_than_two"));
}

TEST_F(EquipJoinTest, ASuccessMakesTheNextQuality) {
    auto window = open({{2, "Bar", 1}, {8, "Pestle", 4}}, {8});
    make();
    // Any other id means success. The count is the new total of the made kind, 1 + 1 = 2, and the
    // main piece is spent with its three copies, so the Pestles go from 4 to 0.
    answer(R"({"ret":0,"id":"17","code":"Bar","count":2})");
    EXPECT_EQ(testing_support::heldCount("Pestle"), 0);
    EXPECT_EQ(testing_support::heldCount("Bar"), 2);  // held already: no entry added
    EXPECT_EQ(UserData::userEquip->size(), 2u);
    EXPECT_EQ(UserData::userInfo.gold(), 1'000'000 - 300'000);
    EXPECT_EQ(plays(R::MP3_COMPOSE_SUCCESS), 1);
    EXPECT_EQ(plays(R::MP3_COMPOSE_FAIL), 0);
    ASSERT_TRUE(window->targetPicture);
    EXPECT_EQ(window->targetPicture->name(), "Bar_l");
    EXPECT_TRUE(window->copyPictures.empty());
    EXPECT_EQ(dialog("confirmationDialog"), StringUtil::replace(LangManager::lang("join_success"), "{cName}", "如意金箍棒"));
    acknowledge();
    EXPECT_EQ(selection(), (std::vector<int>{8}));
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Every piece used up: the entry stays at 0, the main pick no longer offers it, a copy slot refuses.
    EXPECT_EQ(UserData::userEquip->at(1)->count, 0);
    tap("weaponBtn1");
    EXPECT_TRUE(showsHint("equip_have_one"));
    tap(std::string(R::UI_BG_BIGEQUIPBOX));
    EXPECT_TRUE(testing_support::showsText(stage().stage(), "没有符合强化条件的装备!"));
}

TEST_F(EquipJoinTest, AnObtainedKindNotHeldJoinsTheBagWithTheNextId) {
    // The highest id stands first on purpose: one more than the last entry's id would be 9, not
    // 13.
    auto window = open({{12, "Leather", 1}, {8, "Pestle", 3}}, {8});
    make();
    answer(R"({"ret":0,"id":"500","code":"Bar","count":1})");
    ASSERT_EQ(UserData::userEquip->size(), 3u);
    const auto& made = UserData::userEquip->back();
    EXPECT_EQ(made->code, "Bar");
    EXPECT_EQ(made->id, 13);  // one above the highest id held, not the server's
    EXPECT_EQ(made->count, 1);
    // The answer brings only an id, a code and a count, so the price, level, type and name come
    // from the client's own data on the Bar.
    EXPECT_EQ(made->sale, 100);
    EXPECT_EQ(made->level_type, 4);
    EXPECT_EQ(made->equip_type, 1);
    EXPECT_EQ(made->cname, "如意金箍棒");
    EXPECT_EQ(testing_support::heldCount("Pestle"), 0);
}

TEST_F(EquipJoinTest, AnAnswerWithoutAVerdictChangesNothingAndFetchesTheBagAgain) {
    // First no id at all, then an id without a code: a ret of 0 alone is not enough to settle a
    // try.
    for (const char* body : {R"({"ret":0})", R"({"ret":0,"id":"5"})"}) {
        SCOPED_TRACE(body);
        open({{8, "Pestle", 3}}, {8});
        const int gold = UserData::userInfo.gold();
        make();
        answer(body);
        EXPECT_EQ(UserData::userInfo.gold(), gold);
        // Unset, not empty: an unset list means the bag is not loaded, whereas an empty one would
        // mean that nothing is held.
        EXPECT_FALSE(UserData::userEquip);
        EXPECT_EQ(dialog("confirmationDialog"), LangManager::lang("illegal_data"));
        // Free while the dialog is still up, unlike after a verdict, where the dialog's OK frees
        // it.
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(selection(), (std::vector<int>{8}));
        dialogOf("confirmationDialog")->close();
    }
}

TEST_F(EquipJoinTest, AnAnswerAfterTheWindowWasLeftStillReachesTheBagAndGold) {
    open({{8, "Pestle", 3}}, {8});
    make();
    // Leaves while the request is under way, so the answer has to be booked without its window: 3
    // - 2 = 1 Pestle and two copies' gold.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    answer(R"({"ret":0,"id":"0","code":"Pestle","count":1})");
    EXPECT_EQ(testing_support::heldCount("Pestle"), 1);
    EXPECT_EQ(UserData::userInfo.gold(), 1'000'000 - 200'000);
    // No result dialog is there to be acknowledged, so handling the answer must free the latch
    // itself.
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(EquipJoinTest, OnlyATripIntoOneOfTheBagsPicksKeepsTheChoice) {
    open({{8, "Pestle", 3}}, {8});
    tap(std::string(R::UI_BG_HEROEQUIP_BAG));
    frames(2);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);

    // Opened afresh because the first trip has emptied the selection.
    open({{8, "Pestle", 3}}, {8});
    tap("tx_back");
    frames(2);
    EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_HOME);
    EXPECT_TRUE(selection().empty());
}

}  // namespace
