/*
 * Drives the race window on a headless home screen over a fake HTTP client, so a test decides when
 * a request is answered and with what. The fixture prepares a player and an offer, the window is
 * opened through the global window status, and taps and dialog answers move the change forward.
 * Results are read from UserData, from the recorded change_race requests and from
 * MainData::isTimeDelayed, the latch that blocks a second change while one is under way. That
 * state is global, so each case sets race and money before it opens the window.
 */
#include "ui/screens/homescreen/heroes/ChangeRace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/homescreen/AccountChangeOffer.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Juggler.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

class ChangeRaceTest : public testing_support::HomeTestEnv {
protected:
    // Race, money and offer are in place before the home screen opens, so the screen is built from
    // them. With 150 against a price of 100, one change is affordable and leaves 50.
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::userInfo.race = "human";
        UserData::userInfo.setMoney(150);
        testing_support::offerAccountChange(100);
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
    }
    // Goes through the home status first, because the table tests call this while the window of
    // the previous case is still open and need a new one that reads the race just set. Each status
    // gets a frame to take effect. The result is null if another window is current, so callers
    // that use it assert it first.
    std::shared_ptr<ChangeRace> openWindow() {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        frames(1);
        MainData::setWStatus(R::STATE_CHANGERACE);
        frames(1);
        return std::dynamic_pointer_cast<ChangeRace>(home()->currentWindow);
    }
    void tapChange() {
        ASSERT_TRUE(stage().tapOn(std::string(R::UI_TX_CHANGERACE)));
        frames(1);
    }
    // Gives the recorded requests as they stand at the call; the table test takes a count
    // beforehand and compares against it rather than against a fixed number.
    std::vector<engine::HttpFakeClient::Request> changes() { return testing_support::requestsFor(http(), "change_race"); }
    // The box the mark stands on: 0 human, 1 monster, 2 god; -1 for none.
    static int markedBox(const ChangeRace& window) {
        if (!window.selectIcon) return -1;
        // The order is the numbering the tests expect, so it must stay in step with the box column
        // of their table.
        const std::vector<std::string> zones{"human", "monster", "god"};
        for (int i = 0; i < 3; ++i) {
            auto zone = window.getChildByName(zones[static_cast<size_t>(i)]);
            if (!zone) continue;
            // The zone's bounds are taken in the window container's coordinates, the same space in
            // which the mark's position is compared.
            const auto box = zone->container->getBounds(window.container.get());
            // The mark's centre decides, so a mark that overhangs the edge of its box still
            // counts: at x 100 with width 40 the tested point is 120.
            const float cx = window.selectIcon->x() + window.selectIcon->width() / 2;
            const float cy = window.selectIcon->y() + window.selectIcon->height() / 2;
            if (cx >= box.x && cx <= box.x + box.width && cy >= box.y && cy <= box.y + box.height) return i;
        }
        return -1;
    }
};

}  // namespace

// The two codes outside the three, "beastkind" and "", take the god's name. The human key is
// spelled "humam_race" in the language table, and a lookup under another spelling would not match
// it.
TEST(ChangeRaceNames, ARaceIsNamedByItsOwnKey) {
    EXPECT_EQ(ChangeRace::getCName("human"), LangManager::lang("humam_race"));
    EXPECT_EQ(ChangeRace::getCName("monster"), LangManager::lang("monster_race"));
    EXPECT_EQ(ChangeRace::getCName("god"), LangManager::lang("god_race"));
    EXPECT_EQ(ChangeRace::getCName("beastkind"), LangManager::lang("god_race"));
    EXPECT_EQ(ChangeRace::getCName(""), LangManager::lang("god_race"));
}

TEST_F(ChangeRaceTest, TheMarkStandsOnThePlayersRace) {
    struct Case {
        const char* race;
        int box;
    };
    // An unknown or empty race puts the mark on the god box, while changeRacName keeps the raw
    // value. The two are therefore checked separately.
    const Case cases[] = {{"human", 0}, {"monster", 1}, {"god", 2}, {"beastkind", 2}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        UserData::userInfo.race = c.race;
        auto window = openWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->changeRacName, c.race);
        EXPECT_EQ(markedBox(*window), c.box);
        ASSERT_TRUE(window->buyInfo);
        EXPECT_EQ(window->priceText()->text(), "100");
        for (const char* zone : {"human", "monster", "god"}) {
            auto spot = window->getChildByName(zone);
            ASSERT_TRUE(spot) << zone;
            // Each zone is measured in window coordinates, so scaling between the zone and the
            // window would show up as a different width.
            EXPECT_FLOAT_EQ(spot->container->getBounds(window->container.get()).width, ChangeRace::clickRange);
        }
    }
    // A tap on a box only moves the mark.
    UserData::userInfo.race = "human";
    // A new window starts from "human" again, so both moves of the mark below come from the taps.
    // The player's race and the request list must stay untouched by them.
    auto window = openWindow();
    ASSERT_TRUE(stage().tapOn("god"));
    frames(1);
    EXPECT_EQ(window->changeRacName, "god");
    EXPECT_EQ(markedBox(*window), 2);
    ASSERT_TRUE(stage().tapOn("monster"));
    frames(1);
    EXPECT_EQ(markedBox(*window), 1);
    EXPECT_EQ(UserData::userInfo.race, "human");
    EXPECT_TRUE(changes().empty());
}

TEST_F(ChangeRaceTest, TheChangeRunsItsChecksInOrder) {
    struct Case {
        const char* name;
        const char* race;  // the player's
        int money;
        const char* pick;  // the zone tapped before the change button; "" for none
        const char* hint;  // the "current_race" hint's race name, or "" for the question
        bool answerYes;    // OK on the question (else cancel)
        bool poor;         // the pay dialog follows the question's OK
        const char* sent;  // the race asked for, "" for no request
    };
    // The rows follow the order of the checks: same race first, then the question, then the money.
    // The price is 100, so 99 leads to the pay dialog and 100 is just enough and leaves 0.
    // "beastkind" with no pick counts as the current race and is named as god, yet picking human
    // from it is a real change.
    const Case cases[] = {
        {"the same race", "human", 150, "", "humam_race", false, false, ""},
        {"the same race picked again", "monster", 150, "monster", "monster_race", false, false, ""},
        {"a race outside the three", "beastkind", 150, "", "god_race", false, false, ""},
        {"cancelled", "human", 150, "god", "", false, false, ""},
        {"too little money", "human", 99, "monster", "", true, true, ""},
        {"enough money", "human", 150, "monster", "", true, false, "monster"},
        {"from outside the three", "beastkind", 100, "human", "", true, false, "human"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::userInfo.race = c.race;
        UserData::userInfo.setMoney(c.money);
        // Earlier rows may already have sent requests, so this row is judged by what it adds.
        const size_t before = changes().size();
        auto window = openWindow();
        ASSERT_TRUE(window);
        // Tests the first character: an empty string stands for no tap, and the window keeps the
        // race it opened with.
        if (*c.pick) {
            ASSERT_TRUE(stage().tapOn(c.pick));
            frames(1);
        }
        tapChange();
        if (*c.hint) {
            const std::string text =
                StringUtil::replaceFirst(LangManager::lang("current_race"), "{race}", LangManager::lang(c.hint));
            EXPECT_TRUE(shows(text)) << text;
            EXPECT_FALSE(dialog("selectDialog"));
            EXPECT_FALSE(MainData::isTimeDelayed);
            // Lets time pass before the next row, so that a hint still on screen is not taken for
            // that row's own.
            seconds(2);
            continue;
        }
        ASSERT_TRUE(dialog("selectDialog"));
        EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"),
                  "需要花费100灵石\n" + LangManager::lang("ischange_race"));
        // The latch is taken when the question opens, well before any request is sent, which is
        // why the second tap below does nothing.
        EXPECT_TRUE(MainData::isTimeDelayed);
        // The button does nothing while the question is open.
        tapChange();
        tapDialog("selectDialog", c.answerYes ? "combtnok_" : "combtncancel_");
        if (!c.answerYes) {
            EXPECT_FALSE(MainData::isTimeDelayed);
            EXPECT_EQ(changes().size(), before);
            continue;
        }
        if (c.poor) {
            // The balance is checked after the OK on the question, so a player who is short sees
            // the price first and then the pay dialog, and nothing is sent.
            ASSERT_TRUE(dialog("showPayMoneyDialog"));
            EXPECT_EQ(testing_support::dialogMessage(home(), "showPayMoneyDialog"), LangManager::lang("not_enough_money"));
            EXPECT_EQ(changes().size(), before);
            EXPECT_TRUE(MainData::isTimeDelayed);
            // Cancel frees the button; pay opens the recharge window, free too.
            tapDialog("showPayMoneyDialog", "combtncancel_");
            EXPECT_FALSE(MainData::isTimeDelayed);
            // This tap opens the question again only because cancelling the pay dialog freed the
            // latch; the picked race is still in place.
            tapChange();
            tapDialog("selectDialog", "combtnok_");
            tapDialog("showPayMoneyDialog", "combtnPayMoney_");
            frames(1);
            EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
            EXPECT_FALSE(MainData::isTimeDelayed);
            EXPECT_EQ(changes().size(), before);
            continue;
        }
        const auto sent = changes();
        // Exactly one new request also proves that the extra tap on the button during the question
        // had no effect.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(testing_support::requestParams(sent.back())["race"], c.sent);
        EXPECT_TRUE(MainData::isTimeDelayed);
        // The answer carries a race "x" that nobody asked for. The checks below expect the picked
        // race in the message and in UserData, so the client must go by its own pick and not by
        // this field.
        ASSERT_TRUE(http().complete(sent.back().id, R"({"ret":0,"race":"x"})"));
        frames(1);
        ASSERT_TRUE(dialog("confirmationDialog"));
        EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog"),
                  "种族已由" + ChangeRace::getCName(c.race) + "更换为" + ChangeRace::getCName(c.sent) + "!");
        // Nothing changes before the player's OK.
        EXPECT_EQ(UserData::userInfo.race, c.race);
        EXPECT_EQ(UserData::userInfo.money(), c.money);
        EXPECT_TRUE(MainData::isTimeDelayed);
        tapDialog("confirmationDialog", "combtnok_");
        EXPECT_EQ(UserData::userInfo.race, c.sent);
        // Rows that get here end at 150 - 100 = 50 or 100 - 100 = 0, and the money text in the
        // header must follow at once.
        EXPECT_EQ(UserData::userInfo.money(), c.money - 100);
        ASSERT_TRUE(ShowUserInfo::userMoneyText);
        EXPECT_EQ(ShowUserInfo::userMoneyText->text(), std::to_string(c.money - 100));
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
}

// The player leaves while the request is still pending. The success message must still open over
// the home screen, and its OK must apply the race, take the price (150 - 100 = 50) and free the
// latch without the window being current.
TEST_F(ChangeRaceTest, AnAnswerAfterTheWindowHasGoneStillChangesTheRace) {
    auto window = openWindow();
    ASSERT_TRUE(stage().tapOn("god"));
    frames(1);
    tapChange();
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(changes().size(), 1u);
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    ASSERT_TRUE(http().complete(changes()[0].id, R"({"ret":0})"));
    frames(1);
    tapDialog("confirmationDialog", "combtnok_");
    EXPECT_EQ(UserData::userInfo.race, "god");
    EXPECT_EQ(UserData::userInfo.money(), 50);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChangeRaceTest, WithoutTheOfferThePriceIsEmptyAndTheButtonInert) {
    // -1 withdraws the offer the fixture made, and this has to happen before the window opens and
    // reads it. The player has 150, so lack of money cannot be the reason the button stays inert.
    testing_support::offerAccountChange(-1);
    auto window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->buyInfo);
    EXPECT_EQ(window->priceText()->text(), "");
    ASSERT_TRUE(stage().tapOn("monster"));
    frames(1);
    tapChange();
    frames(2);
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_FALSE(dialog("showPayMoneyDialog"));
    EXPECT_TRUE(changes().empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChangeRaceTest, BackLeadsToTheShopAndTheWindowIsReleased) {
    // Counted before the window opens, so the same count after leaving means the window left no
    // animation or timer behind in the juggler.
    const size_t juggled = stage().juggler().size();
    std::weak_ptr<ChangeRace> weak;
    {
        MainData::isTimeDelayed = true;
        auto window = openWindow();
        ASSERT_TRUE(window);
        // The test's own strong pointer ends with this block. Were it still alive at the check
        // below, the weak pointer would lock even after the home screen had let the window go.
        weak = window;
        // Opened with the latch set by the window before: it is freed.
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SHOP);
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(stage().juggler().size(), juggled);
}

TEST_F(ChangeRaceTest, AScreenshotOfTheWindow) {
    UserData::userInfo.race = "monster";
    openWindow();
    seconds(0.5);
    screenshot("window_change_race.png");
}
