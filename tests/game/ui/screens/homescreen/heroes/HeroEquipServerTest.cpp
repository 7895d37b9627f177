// The hero equipment window end to end: the whole game, headless, signed in as the test server's
// fixture player over loopback with the real request road. Pieces picked for two slots through the
// bag and put on, another hero dressed quickly and undressed, the same sets and bag after a new
// sign-in, and hero_equip under each of the server's faults.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using testserver::Fault;
using Codes = std::array<std::string, 6>;

class HeroEquipServerTest : public testing_support::ServerHomeEnv {
protected:
    std::shared_ptr<HeroEquip> window() const {
        auto screen = home();
        return screen ? std::dynamic_pointer_cast<HeroEquip>(screen->currentWindow) : nullptr;
    }
    // The equipment window on screen with everything loaded, showing the hero of the id (0: none).
    void waitForWindow(int heroId) {
        ASSERT_TRUE(runUntil([&] {
            auto w = window();
            return w && w->loaded() && w->isCanClick && (w->hero ? w->hero->id : 0) == heroId && !MainData::isLoading;
        })) << heroId;
        h->runSeconds(0.3);
    }
    void tap(const std::string& name) {
        ASSERT_TRUE(runUntil([&] { return h->find(name) != nullptr; })) << name;
        ASSERT_TRUE(h->tapOn(name)) << name;
        h->runFrames(2);
    }
    void tapAt(float x, float y) {
        h->stage().tap({x, y});
        h->runFrames(2);
    }
    // Through the picker, whose rows are named by the hero's id.
    void chooseHero(const std::string& tapped, int heroId) {
        tap(tapped);
        ASSERT_TRUE(runUntil([&] { return home()->lastState == R::WINDOW_STATUS_SELECTUPGRADEHERO; }));
        h->runSeconds(0.6);
        tap("bg_" + std::to_string(heroId));
        waitForWindow(heroId);
    }
    // A slot tap, then the bag's row of the entry id and its OK button.
    void pickThroughTheBag(int slot, int entryId) {
        tapAt(HeroEquip::kSlotX + HeroEquip::kSlotDx * static_cast<float>(slot) + 40, HeroEquip::headBgY + 40);
        ASSERT_TRUE(runUntil([&] { return home()->lastState == R::WINDOW_STATUS_EQUIPBAG && !MainData::isLoading; }));
        h->runSeconds(0.6);
        tap("bg_" + std::to_string(entryId));
        tap("tx_btnok");
        waitForWindow(UserData::selectUpgradeHeroId);
    }
    // Presses a button and waits for the answer of the hero_equip it sends.
    void press(const std::string& button) {
        const size_t before = server->requests("hero_equip").size();
        tap(button);
        ASSERT_TRUE(runUntil([&] { return server->requests("hero_equip").size() > before; })) << button;
        ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && MainData::loadingNum == 0; })) << button;
        // The window takes taps again only once it has shown the answer.
        ASSERT_NO_FATAL_FAILURE(waitForWindow(UserData::selectUpgradeHeroId)) << button;
    }
    static std::shared_ptr<Hero> rosterHero(int id) {
        if (!UserData::heroDatas) return nullptr;
        for (const auto& hero : *UserData::heroDatas)
            if (hero && hero->id == id) return hero;
        return nullptr;
    }
    static Codes worn(int id) {
        auto hero = rosterHero(id);
        return hero ? HeroEquip::getHeroEquipCode(*hero) : Codes{"<no hero>"};
    }
    static std::map<std::string, int> bag() {
        std::map<std::string, int> counts;
        if (UserData::userEquip)
            for (const auto& e : *UserData::userEquip)
                if (e && e->count > 0) counts[e->code] += e->count;
        return counts;
    }
    void openFromTheHub() {
        tap("equip");
        waitForWindow(0);
    }
};

TEST_F(HeroEquipServerTest, PicksThroughTheBagQuickDressAndTakeOffAgreeWithTheServerAfterANewSignIn) {
    signIn();
    openFromTheHub();
    // WhiteHorse (2) wears nothing: the weapon and the robe picked through the bag, put on together.
    chooseHero("bg_headbigwhite", 2);
    pickThroughTheBag(0, 1);  // Eyebrow
    pickThroughTheBag(4, 2);  // Leather
    EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"Eyebrow", "", "", "", "Leather", ""}));
    press("tx_puton");
    EXPECT_EQ(worn(2), (Codes{"Eyebrow", "", "", "", "Leather", ""}));
    EXPECT_EQ(bag(), (std::map<std::string, int>{{"Kam", 1}, {"Leather", 1}}));

    // SonGoku (1) wears Eyebrow and Leather: quick dress finds no spare weapon, the spare Leather and Kam.
    chooseHero("WhiteHorse", 1);
    press("tx_putonfast");
    EXPECT_EQ(worn(1), (Codes{"", "", "", "", "Leather", "Kam"}));
    EXPECT_EQ(bag(), (std::map<std::string, int>{{"Eyebrow", 1}, {"Leather", 1}}));
    press("tx_putout");
    EXPECT_EQ(worn(1), Codes{});
    EXPECT_EQ(bag(), (std::map<std::string, int>{{"Eyebrow", 1}, {"Kam", 1}, {"Leather", 2}}));

    const auto shownBag = bag();
    signIn();
    openFromTheHub();
    EXPECT_EQ(worn(1), Codes{});
    EXPECT_EQ(worn(2), (Codes{"Eyebrow", "", "", "", "Leather", ""}));
    EXPECT_EQ(bag(), shownBag);
}

TEST_F(HeroEquipServerTest, EveryFaultOfTheSaveLeavesTheLatchAndTheWindowFree) {
    signIn();
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
    openFromTheHub();
    chooseHero("bg_headbigwhite", 1);
    struct Case {
        const char* name;
        std::function<Fault()> fault;
    };
    // The delayed answer is a success, so it comes last.
    const Case faults[] = {
        {"no answer", [] { return Fault::noAnswer("hero_equip"); }},
        {"malformed", [] { return Fault::malformed("hero_equip"); }},
        {"drop", [] { return Fault::drop("hero_equip"); }},
        {"110", [] { return Fault::answer("hero_equip", 110, "error_para"); }},
        {"delay", [] { return Fault::delay("hero_equip", 300); }},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault());
        const std::string name = c.name;
        press("tx_putout");
        h->runSeconds(0.5);
        BaseDialog::clearAll();
        h->runFrames(2);
        ASSERT_TRUE(window());
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
        if (name == "delay") {
            EXPECT_EQ(worn(1), Codes{});
            continue;
        }
        // Refused: the hero keeps its set, and the same window sends again (the plan, emptied by the
        // take-off, differs from the worn set).
        EXPECT_EQ(worn(1), (Codes{"Eyebrow", "", "", "", "Leather", ""}));
        EXPECT_EQ(HeroEquip::equipCodeArr, Codes{});
        press("tx_puton");
        h->runSeconds(0.5);
        BaseDialog::clearAll();
        h->runFrames(2);
        EXPECT_EQ(worn(1), (Codes{"Eyebrow", "", "", "", "Leather", ""}));
        // The window reloads the plan from the hero on its next build.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        h->runFrames(3);
        UserData::selectUpgradeHeroId = 1;
        MainData::setWStatus(R::WINDOW_STATUS_HEROEQUIP);
        waitForWindow(1);
        EXPECT_EQ(HeroEquip::equipCodeArr, (Codes{"Eyebrow", "", "", "", "Leather", ""}));
    }
    server->clearFaults();
}

}  // namespace
