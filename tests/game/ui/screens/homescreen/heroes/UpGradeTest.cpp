// The level-up window: the default feed and its upgrade, the one-level step, every refusal, the
// evolve-first dialog, a request under way, a refused answer, leaving before the refresh; and which
// of the hero, the selection and the default-feed flag survive each switch between the level-up
// window, its two pickers and the other windows.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/heroes/UpGradeRules.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// Returned by reference so a test can both read the picked row ids and put in its own.
std::vector<int>& selection() { return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr; }

// A test adds heroes, calls open, taps by button name and then answers the upgrade request itself.
// The states between a press and its answer can therefore be checked one by one.
class UpGradeTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        testing_support::installFeedMonsters();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        // One gold for each point of experience fed: feeding 100 takes 1000 gold to 900, feeding
        // 31 takes it to 969.
        SystemData::systemDataModel->upgrade_per_gold = 1;
        SystemData::systemDataModel->exp_to_gold = 2;
        // Pairs of level_type and level cap. Type 1, white in these tests, stops at 30, type 2,
        // green, at 40 and type 6, golden, at 100.
        testing_support::installLevelCaps({{1, 30}, {2, 40}, {6, 100}});
        UserData::userInfo.setGold(1000);
        UserData::taskDatas.emplace();
        UserData::systemEquip.emplace(std::vector{std::make_shared<EquipModel>()});
        UserData::heroDatas.emplace();
        sound().add("upgrade", "/nonexistent/upgrade.ogg");
    }
    // Returns the very object that stands in the roster, so a test sees on it what the window
    // applies. One level gained turns 200 health and 40 damage into 210 and 42.
    std::shared_ptr<Hero> addHero(int id, int level, int exp, int levelType = 1, int useCount = -1) {
        auto h = std::make_shared<Hero>();
        h->id = id;
        h->code = "Erlang";
        h->cname = "二郎神";
        h->level = level;
        h->exp = exp;
        h->level_type = levelType;
        h->use_count = useCount;
        h->health = 200;
        h->damage = 40;
        h->level_up_health = 10;
        h->level_up_damage = 2;
        UserData::heroDatas->push_back(h);
        return h;
    }
    // The level-up window for that hero, its warehouse answered with these counts.
    std::shared_ptr<UpGrade> open(int heroId, const std::string& warehouse, bool defaultFeed = true,
                                  std::vector<int> picks = {}) {
        // The window shown now leaves first, with what its leaving clears.
        closeHome();
        // Hero id, selection and flag go in after closeHome and before openHome. Leaving a
        // level-up window clears all three, so set earlier they would be lost.
        selection() = std::move(picks);
        UserData::selectUpgradeHeroId = heroId;
        UpGrade::isSelectHero = defaultFeed;
        // Makes the new window ask for the warehouse again, so the counts given to this call
        // replace those of an earlier open.
        PrisonerData::isLoaderUserWarehouse = false;
        MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
        openHome();
        answerWarehouse(warehouse);
        seconds(0.1);
        return window();
    }
    // Replies to the newest warehouse request if it is still open; otherwise it just lets two
    // frames pass. The text is a JSON object of counts by code.
    void answerWarehouse(const std::string& warehouse) {
        const auto asked = requestsFor(http(), "user_warehouse");
        if (!asked.empty() && asked.back().open) {
            EXPECT_TRUE(http().complete(asked.back().id, R"({"ret":0,"item":)" + warehouse + "}"));
        }
        frames(2);
    }
    std::shared_ptr<UpGrade> window() { return std::dynamic_pointer_cast<UpGrade>(home()->currentWindow); }
    // An ASSERT in a helper ends the helper and not the test, so a button that is not found is
    // reported here and the test still runs on.
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(1);
    }
    bool shows(const std::string& text) { return testing_support::showsText(*home()->container, text); }
    std::string dialog() { return testing_support::dialogMessage(home(), "confirmationDialog"); }
    size_t upgrades() { return requestsFor(http(), "upgrade").size(); }
    std::map<std::string, std::string> lastUpgrade() { return requestParams(requestsFor(http(), "upgrade").back()); }
    // False when no upgrade was sent. It runs no frame of its own, so the caller does that before
    // looking at the result.
    bool answerUpgrade(const std::string& body) {
        const auto asked = requestsFor(http(), "upgrade");
        return !asked.empty() && http().complete(asked.back().id, body);
    }
    // Row ids can change once an upgrade has been applied, so tests look them up by code. An
    // unknown code gives -1.
    int rowId(const char* code) {
        for (const auto& r : PrisonerData::userWarehouseDataList)
            if (r->code == code) return r->id;
        return -1;
    }
    void switchTo(int state) {
        MainData::setWStatus(state);
        frames(2);
    }
};

std::string lang(const char* key) { return LangManager::lang(key); }

}  // namespace

// Level 1 ends at 61 experience and level 2 at 126, so a hero at 0 who is fed 100 lands on level
// 2. The test follows this one feed from the preview through request and answer to the delayed
// refresh.
TEST_F(UpGradeTest, AWhiteHeroTakesThePoolOf100AndIsUpgradedAtOnce) {
    auto hero = addHero(5, 1, 0);
    auto w = open(5, R"({"exp":100,"sapodilla":1})");
    ASSERT_TRUE(w && w->isClick);
    const int pool = rowId("exp");
    EXPECT_EQ(selection(), std::vector<int>{pool}) << "the pool feeds alone";
    ASSERT_EQ(w->swallowPrisonerArr.size(), 1u);
    EXPECT_TRUE(w->slotPictures[0]);
    EXPECT_FALSE(w->slotPictures[1]) << "a default feed shows what is fed";
    EXPECT_EQ(w->upgradeLevel, 2);
    EXPECT_TRUE(shows(lang("get_exp") + "100"));
    EXPECT_TRUE(shows(lang("expend_gold") + "100"));
    EXPECT_TRUE(shows("+10"));
    EXPECT_TRUE(w->isCanClickUpone);
    EXPECT_EQ(w->blinkPhase(), 1);
    seconds(0.6);
    EXPECT_EQ(w->blinkPhase(), 2);
    EXPECT_EQ(w->levelText->text(), "Lv2") << "the target level blinks over the after-feeding bar";

    tap("tx_upmax");
    ASSERT_EQ(upgrades(), 1u);
    const auto sent = lastUpgrade();
    EXPECT_EQ(sent.at("hero"), "5");
    // The feed is sent as code and amount joined by a colon. hero_level carries the level reached
    // after feeding, 2, not the current 1.
    EXPECT_EQ(sent.at("ids"), "exp:100");
    EXPECT_EQ(sent.at("exp"), "100");
    EXPECT_EQ(sent.at("hero_level"), "2");
    // The latch is taken at the send, and while it is held a further press sends nothing.
    EXPECT_TRUE(MainData::isTimeDelayed);

    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    // Applied at once: the hero, the gold, the warehouse.
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->exp, 100);
    EXPECT_EQ(hero->health, 210);
    EXPECT_EQ(hero->damage, 42);
    EXPECT_EQ(UserData::userInfo.gold(), 900);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 0);
    EXPECT_EQ(w->blinkPhase(), 0);
    EXPECT_TRUE(w->refreshPending());
    EXPECT_TRUE(MainData::isTimeDelayed) << "held until the refresh";
    const auto played = playedSounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "upgrade"), played.end());

    // Outlasts the delay before the refresh, which redraws the window, picks the next default feed
    // and lets go of the latch.
    seconds(0.7);
    EXPECT_FALSE(w->refreshPending());
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(shows(lang("update_hero_success")));
    EXPECT_TRUE(shows(lang("live") + "210"));
    EXPECT_TRUE(shows("Lv2"));
    EXPECT_TRUE(UpGrade::isSelectHero);
    // The next default feed: the sapodilla left, with new ids.
    EXPECT_EQ(selection(), std::vector<int>{rowId("sapodilla")});
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_UPGRADE);
}

// Level 1 ends at 61, so a hero at 30 needs 31 more. That leaves 80 - 31 = 49 in the pool and 1000
// - 31 = 969 gold.
TEST_F(UpGradeTest, TheOneLevelStepSendsWhatTheNextLevelNeedsOrTheWholePool) {
    auto hero = addHero(5, 1, 30);
    auto w = open(5, R"({"exp":80})");
    tap("tx_upone");
    ASSERT_EQ(upgrades(), 1u);
    EXPECT_EQ(lastUpgrade().at("ids"), "exp:31");
    EXPECT_EQ(lastUpgrade().at("exp"), "31");
    EXPECT_EQ(lastUpgrade().at("hero_level"), "2");
    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->exp, 61);
    EXPECT_EQ(hero->health, 210);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 49);
    EXPECT_EQ(UserData::userInfo.gold(), 969);
    // Without this wait the first step would still hold the latch and the second tap would send
    // nothing.
    seconds(0.7);

    // 61 + 49 does not reach level 3 (126): the whole pool, the level sent is the hero's own.
    tap("tx_upone");
    ASSERT_EQ(upgrades(), 2u);
    EXPECT_EQ(lastUpgrade().at("ids"), "exp:49");
    EXPECT_EQ(lastUpgrade().at("hero_level"), "2");
    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->exp, 110);
    EXPECT_EQ(hero->health, 210) << "no level, no gain";
    seconds(0.7);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// The one-level step takes a measured amount out of the pool, so it is not offered while units are
// in the feed. The ample gold rules out price as the reason.
TEST_F(UpGradeTest, TheOneLevelButtonIsGreyAndInertUnlessThePoolFeedsAlone) {
    addHero(5, 1, 0);
    UserData::userInfo.setGold(5000);
    auto w = open(5, R"({"sapodilla":2})");
    EXPECT_FALSE(w->isCanClickUpone);
    EXPECT_TRUE(w->uponeButton->image->filter());
    tap("tx_upone");
    EXPECT_EQ(upgrades(), 0u);
    EXPECT_FALSE(shows(lang("not_enough_upgrade")));
    // The upgrade button feeds both units.
    tap("tx_upmax");
    ASSERT_EQ(upgrades(), 1u);
    EXPECT_EQ(lastUpgrade().at("ids"), "sapodilla:2");
}

// The inert button has to stay silent before any other check is reached. Each case sets up a state
// that would bring a hint or a dialog from a live button, and expects neither.
TEST_F(UpGradeTest, TheGreyOneLevelButtonAnswersNoTapWhateverElseWouldRefuse) {
    struct Case {
        const char* what;
        int gold;
        // What turns the window into a state that another check refuses, after it was built.
        std::function<void(UpGrade&)> spoil;
    };
    const Case cases[] = {
        {"gold short", 0, [](UpGrade&) {}},
        {"no hero", 5000, [](UpGrade& w) { w.upgradeHero.reset(); }},
        {"a golden hero at its cap", 5000,
         [](UpGrade& w) {
             w.upgradeHero->level_type = 6;
             w.upgradeHero->level = 100;
         }},
        {"a white hero at its cap", 5000, [](UpGrade& w) { w.upgradeHero->level = 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::heroDatas->clear();
        addHero(5, 1, 0);
        UserData::userInfo.setGold(c.gold);
        // Two sapodillas feed, not the pool alone: the button is grey.
        auto w = open(5, R"({"sapodilla":2})");
        ASSERT_TRUE(w && w->isClick);
        ASSERT_FALSE(w->isCanClickUpone);
        // Done after the build, because a hero already at its cap would make the window build
        // differently, with no default feed.
        c.spoil(*w);
        tap("tx_upone");
        EXPECT_EQ(upgrades(), 0u);
        for (const char* hint : {"select_hero", "hero_is_levelhighest", "then_select_once_prisoner", "not_enough_gold",
                                 "not_enough_upgrade"})
            EXPECT_FALSE(shows(lang(hint))) << hint;
        EXPECT_EQ(dialog(), "");
        seconds(2);
    }
}

// The roster holds hero 5 in each case, so ids 0 and 99 both find nobody. Feeding 100 costs 100,
// so 99 gold is one short. The one-level step is refused at 99 too, although its own 61 points
// would cost 61: the price of the whole feed is what counts.
TEST_F(UpGradeTest, EveryRefusalHasItsMessage) {
    struct Case {
        const char* what;
        int heroId;
        int level;
        int levelType;
        const char* warehouse;
        int gold;
        const char* button;
        const char* hint;
    };
    const Case cases[] = {
        {"no hero", 0, 1, 1, R"({"exp":100})", 1000, "tx_upmax", "select_hero"},
        {"no hero, one level", 0, 1, 1, R"({"exp":100})", 1000, "tx_upone", "select_hero"},
        {"no hero, a slot", 0, 1, 1, R"({"exp":100})", 1000, "weaponBtn3", "select_hero"},
        {"an id no roster hero has", 99, 1, 1, R"({"exp":100})", 1000, "tx_upmax", "select_hero"},
        {"a golden hero at its cap", 5, 100, 6, R"({"exp":100})", 1000, "tx_upmax", "hero_is_levelhighest"},
        {"a golden hero at its cap, feed", 5, 100, 6, R"({"exp":100})", 1000, "tx_selectexp", "hero_is_levelhighest"},
        {"nothing to feed", 5, 1, 1, R"({"exp":0})", 1000, "tx_upmax", "then_select_once_prisoner"},
        {"nothing to feed, one level", 5, 1, 1, R"({"exp":0})", 1000, "tx_upone", "then_select_once_prisoner"},
        {"gold short", 5, 1, 1, R"({"exp":100})", 99, "tx_upmax", "not_enough_gold"},
        {"gold short, one level", 5, 1, 1, R"({"exp":100})", 99, "tx_upone", "not_enough_gold"},
    };
    for (const Case& c : cases) {
        UserData::heroDatas->clear();
        addHero(5, c.level, 0, c.levelType);
        UserData::userInfo.setGold(c.gold);
        const size_t before = upgrades();
        open(c.heroId, c.warehouse);
        tap(c.button);
        EXPECT_TRUE(shows(lang(c.hint))) << c.what;
        EXPECT_EQ(upgrades(), before) << c.what;
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade) << c.what;
        // Lets the hint go. Neighbouring cases expect the same text, and one left on screen would
        // let the next case pass without a hint of its own.
        seconds(2);
    }
}

// A hero below golden can still evolve, so its cap brings a dialog, while a golden hero at 100
// gets a plain hint.
TEST_F(UpGradeTest, AHeroAtTheCapBelowGoldenIsToldToEvolveFirst) {
    addHero(5, 30, 3000, 1);
    auto w = open(5, R"({"exp":100})");
    EXPECT_FALSE(w->heroLevelIsUpgrade);
    EXPECT_TRUE(selection().empty()) << "no default feed";
    EXPECT_FALSE(w->slotPictures[0]);
    for (const char* button : {"tx_upmax", "tx_upone", "tx_selectexp", "weaponBtn0"}) {
        tap(button);
        const std::string message = dialog();
        // substr counts bytes: a Chinese character takes three in UTF-8, so nine bytes are three
        // such characters. Just the start of the text is looked for in the message.
        EXPECT_NE(message.find(lang("hero_upuntil_full").substr(0, 9)), std::string::npos) << button << message;
        EXPECT_NE(message.find("\n"), std::string::npos) << button;
        EXPECT_EQ(upgrades(), 0u);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
        stage().tapOn("combtnok_confirmationDialog");
        frames(2);
    }
}

// First the latch is already held and a valid press sends nothing. Then three requests do go out
// and come back as two refusals and a text that is not JSON.
TEST_F(UpGradeTest, ARequestUnderWayOrRefusedChangesNothing) {
    auto hero = addHero(5, 1, 0);
    auto w = open(5, R"({"exp":100})");
    MainData::isTimeDelayed = true;
    tap("tx_upmax");
    EXPECT_EQ(upgrades(), 0u) << "the checks pass and nothing is sent";
    MainData::isTimeDelayed = false;

    for (const char* body : {R"({"ret":110,"msg":"not_enough_gold"})", R"({"ret":2,"msg":"error_para"})", "garbage"}) {
        tap("tx_upmax");
        ASSERT_TRUE(answerUpgrade(body)) << body;
        frames(2);
        EXPECT_EQ(hero->level, 1) << body;
        EXPECT_EQ(hero->exp, 0);
        EXPECT_EQ(UserData::userInfo.gold(), 1000);
        EXPECT_EQ(UserData::userWarehouseDatas->exp, 100);
        EXPECT_EQ(selection().size(), 1u) << "the selection stays";
        EXPECT_FALSE(w->refreshPending());
        // (The root's failure handlers, which free the latch, are not wired here: the test over
        // loopback sees them.)
        MainData::isTimeDelayed = false;
    }
}

// Covers both orders. If the answer came first, leaving must free the latch, since the refresh
// that would have done it is dropped with the window. If leaving came first, the request keeps the
// latch until its late answer arrives.
TEST_F(UpGradeTest, LeavingBeforeTheRefreshKeepsTheUpgradeAndReleasesTheLatch) {
    auto hero = addHero(5, 1, 0);
    open(5, R"({"exp":100})");
    tap("tx_upmax");
    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    switchTo(R::WINDOW_STATUS_HOME);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 0);
    EXPECT_EQ(UserData::userInfo.gold(), 900);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    seconds(1);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // An answer that comes after the window left is applied too.
    hero->level = 1;
    hero->exp = 0;
    open(5, R"({"exp":100})");
    tap("tx_upmax");
    switchTo(R::WINDOW_STATUS_HOME);
    EXPECT_TRUE(MainData::isTimeDelayed);
    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 0);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// One chain of switches, each step starting from what the last one left. The three values are
// statics, so a choice not cleared on the way out would turn up again at the next visit.
TEST_F(UpGradeTest, TheHeroTheSelectionAndTheFlagSurviveOnlyThePickers) {
    addHero(5, 1, 0);
    addHero(6, 3, 200);
    auto w = open(5, R"({"exp":100,"sapodilla":2})");
    const int pool = rowId("exp");

    // To the feed picker: all three kept, the next build hand-picked.
    tap("tx_selectexp");
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 5);
    EXPECT_EQ(selection(), std::vector<int>{pool});
    // False tells the rebuilt window that the list was picked by hand, so it is taken as it
    // stands.
    EXPECT_FALSE(UpGrade::isSelectHero);
    // Back from it: the same hero, the selection as a hand-picked feed.
    switchTo(R::WINDOW_STATUS_UpGrade);
    seconds(0.1);
    ASSERT_TRUE(window() && window()->isClick);
    EXPECT_EQ(window()->upgradeHero->id, 5);
    EXPECT_EQ(selection(), std::vector<int>{pool});

    // To the hero picker: the hero kept, the selection emptied, the next build a default feed.
    tap("selectHeroBtn");
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTUPGRADEHERO);
    EXPECT_EQ(SelectUpgradeHero::whichWindow, SelectUpgradeHero::kForUpGrade);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 5);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(UpGrade::isSelectHero);
    // The picker left for the evolution window keeps the hero.
    switchTo(R::WINDOW_STATUS_HEROEVOLUTION);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 5);
    EXPECT_TRUE(UpGrade::isSelectHero);
    // Back to the level-up window, then to an unrelated window: all three cleared.
    switchTo(R::WINDOW_STATUS_UpGrade);
    seconds(0.1);
    selection() = {1};
    switchTo(R::WINDOW_STATUS_HOME);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(UpGrade::isSelectHero);

    // The picker left for an unrelated window clears them as well.
    UserData::selectUpgradeHeroId = 6;
    UpGrade::isSelectHero = true;
    selection() = {1};
    switchTo(R::WINDOW_STATUS_SELECTUPGRADEHERO);
    switchTo(R::WINDOW_STATUS_SHOP);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(UpGrade::isSelectHero);

    // The level-up window left for the evolution window forgets its hero.
    open(5, R"({"exp":100})");
    tap("tx_jinhua");
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
}

// Back goes by the window shown just before. After the detour through the feed picker that is the
// picker and no longer the pre-battle window, so back leads home.
TEST_F(UpGradeTest, BackOpensThePreBattleWindowOnlyWhenItCameFromThere) {
    // A bare window stands in for the pre-battle window, whose loading is not under test here.
    WindowRegistry::set(R::WINDOW_STATUS_WARREADY, [] {
        return std::make_shared<UnbuiltWindow>(R::WINDOW_STATUS_WARREADY, "WarReady");
    });
    addHero(5, 1, 0);
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
    frames(1);
    open(5, R"({"exp":100})");
    EXPECT_EQ(MainData::wLastStatus, R::WINDOW_STATUS_WARREADY);
    tap("tx_back");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_WARREADY);

    open(5, R"({"exp":100})");
    tap("tx_selectexp");
    frames(2);
    switchTo(R::WINDOW_STATUS_UpGrade);
    seconds(0.1);
    tap("tx_back");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}

// The task hangs on level 30, the cap of type 1, and not on the hero's own cap of 40.
TEST_F(UpGradeTest, AGreenHeroReachingTheWhiteCapRaisesTheUpgradeMaxTask) {
    auto hero = addHero(5, 29, 0, 2);
    // threshold gives the experience at which a level ends: the value for 28 is where level 29
    // starts, and the gap up to the value for 29 is just enough to reach 30.
    hero->exp = UpGradeRules::threshold(*hero, 28);
    const int need = UpGradeRules::threshold(*hero, 29) - hero->exp;
    UserData::userInfo.setGold(100000);
    open(5, R"({"exp":)" + std::to_string(need) + "}");
    tap("tx_upmax");
    ASSERT_EQ(lastUpgrade().at("hero_level"), "30");
    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level, 30);
    EXPECT_EQ(hero->isEvolution, 0) << "its own cap is 40";
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_HERO_UPGRADE_MAX);
    seconds(0.7);
    // The refresh raises its own task and writes over the earlier one.
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_UPGRADE);
}

// The pool holds far more than the hero can take, so the amount sent, and later removed from the
// pool, is the cap's experience minus what the hero has.
TEST_F(UpGradeTest, AWhiteHeroFedToItsCapMustEvolveAndThePickerRefusesIt) {
    auto hero = addHero(5, 29, 0, 1);
    hero->exp = UpGradeRules::threshold(*hero, 28);
    UserData::userInfo.setGold(100000);
    open(5, R"({"exp":100000})");
    tap("tx_upmax");
    // Worked out before the answer, while hero->exp still has its old value. Afterwards it equals
    // the cap, so the pool check below starts again from threshold 28.
    const int cap = UpGradeRules::capExp(*hero);
    ASSERT_EQ(lastUpgrade().at("ids"), "exp:" + std::to_string(cap - hero->exp)) << "the pool is trimmed";
    ASSERT_TRUE(answerUpgrade(R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(hero->level, 30);
    EXPECT_EQ(hero->exp, cap);
    EXPECT_EQ(hero->isEvolution, 1);
    EXPECT_EQ(UserData::userWarehouseDatas->exp, 100000 - (cap - UpGradeRules::threshold(*hero, 28)));
    seconds(0.7);
    EXPECT_TRUE(selection().empty()) << "nothing more to feed";
    tap("tx_upmax");
    EXPECT_NE(dialog().find("\n"), std::string::npos) << "the evolve-first dialog";
}

// Stands for a selection that outlived its rows: the id is dropped while the window builds, the
// cost reads 0 and no request goes out.
TEST_F(UpGradeTest, PicksThatNoLongerNameARowFeedNothing) {
    addHero(5, 1, 0);
    auto w = open(5, R"({"exp":100})", false, {42});
    ASSERT_TRUE(w && w->isClick);
    EXPECT_TRUE(w->swallowPrisonerArr.empty());
    EXPECT_TRUE(w->isCanClickUpone) << "an empty fed list leaves the button as it was";
    tap("tx_upone");
    EXPECT_TRUE(shows(lang("not_enough_upgrade")));
    tap("tx_upmax");
    EXPECT_EQ(upgrades(), 0u);
    EXPECT_TRUE(shows(lang("expend_gold") + "0"));
}
