// The hero picker (its heroes and their order per caller, the refusal of a hero that must evolve,
// quick successive picks, the back button per caller) and the feed picker (its marks, the cap and
// the dimming, OK dropping stale ids, cancel and back).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptive.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHeroScroll.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestsFor;

// Returned by reference to the picker's static vector, so a test can seed the picks before opening
// and read back what OK, cancel or back left there.
std::vector<int>& selection() { return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr; }

// Drives both pickers through the real home screen. The state lives in static data such as
// UserData, PrisonerData and MainData, so each opening helper closes the home screen, sets that
// state and then opens it again; data set after the opening may come too late for the window being
// built.
class HeroGrowthPickersTest : public testing_support::HomeTestEnv {
protected:
    // The base SetUp runs first, and the tables and player data are then laid over the environment
    // it prepares.
    void SetUp() override {
        HomeTestEnv::SetUp();
        testing_support::installFeedMonsters();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->exp_to_gold = 2;
        // Pairs of level_type and level cap. A level_type 1 hero at level 30 and a level_type 6
        // hero at level 100 are therefore exactly at their caps, which the evolution tests depend
        // on.
        testing_support::installLevelCaps({{1, 30}, {2, 40}, {3, 50}, {6, 100}});
        // An empty but present roster. That differs from the reset optional that one test uses for
        // a roster not there at all, and addHero needs it present.
        UserData::heroDatas.emplace();
        // What the level-up window loads, there already: a pick that returns to it asks for nothing.
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        // Marks the warehouse as already loaded. openFeed sets this back to false because it wants
        // the request.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::taskDatas.emplace();
        UserData::systemEquip.emplace(std::vector{std::make_shared<EquipModel>()});
        // And what the evolution window loads.
        UserData::baseVit.emplace();
        UserData::shopBuyInfo.emplace();
        VitData::isgetGreen = VitData::isgetBlue = VitData::isgetPurple = VitData::isgetOrange =
            VitData::isgetGolden = true;
    }
    // A useCount of -1 makes an owned hero, while a count such as 3 makes a rented one.
    // isEvolution is stored as given and not worked out from the level, so a caller that wants a
    // hero ready to evolve must pass a level at the cap and the flag together.
    std::shared_ptr<Hero> addHero(int id, int level, int levelType, int useCount = -1, int inTeam = 0,
                                  int isEvolution = 0) {
        auto h = std::make_shared<Hero>();
        h->id = id;
        h->code = "Erlang";
        h->cname = "二郎神";
        h->level = level;
        h->level_type = levelType;
        h->use_count = useCount;
        h->hasSelect = inTeam;
        h->isEvolution = isEvolution;
        UserData::heroDatas->push_back(h);
        return h;
    }
    // The picker opened from that window state for that caller.
    std::shared_ptr<SelectUpgradeHero> openPicker(int from, int which) {
        closeHome();
        // The caller's state comes first and the picker's second, the same sequence as a player
        // coming from that window.
        MainData::setWStatus(from);
        MainData::setWStatus(R::WINDOW_STATUS_SELECTUPGRADEHERO);
        // Set before the home screen opens, because the order of the list depends on the caller.
        SelectUpgradeHero::whichWindow = which;
        openHome();
        // The rows slide in.
        seconds(1);
        // The cast gives null when another window is current, so a test that uses the result has
        // to check it first.
        return std::dynamic_pointer_cast<SelectUpgradeHero>(home()->currentWindow);
    }
    // Reads the list's own array and not the rows on the stage, so the order can be compared even
    // for rows out of view.
    std::vector<int> listedIds(const SelectUpgradeHero& w) {
        std::vector<int> ids;
        for (const auto& h : w.list->upgradeHeroArr) ids.push_back(h->id);
        return ids;
    }
    // A failed ASSERT leaves only this helper, and the test carries on. The single frame lets the
    // tap be handled but is too short for a change of window, so tests wait 0.3 s before they
    // check the window state.
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(1);
    }
    bool shows(const std::string& text) { return testing_support::showsText(*home()->container, text); }

    // The feed picker with the shared selection it is opened with.
    std::shared_ptr<SelectSwallowCaptiveScroll> openFeed(const std::string& warehouse, std::vector<int> picks) {
        closeHome();
        selection() = std::move(picks);
        // With the flag down the window asks for the warehouse, and the test can answer with the
        // contents it wants.
        PrisonerData::isLoaderUserWarehouse = false;
        MainData::setWStatus(R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE);
        openHome();
        const auto asked = requestsFor(http(), "user_warehouse");
        // Only the latest request counts, and only while it is still open; an earlier opening may
        // have left answered ones in the log.
        if (!asked.empty() && asked.back().open) {
            // The warehouse text goes in as a raw JSON object, so {"exp":50} becomes
            // {"ret":0,"item":{"exp":50}}.
            EXPECT_TRUE(http().complete(asked.back().id, R"({"ret":0,"item":)" + warehouse + "}"));
        }
        seconds(1);
        auto w = std::dynamic_pointer_cast<SelectSwallowCaptive>(home()->currentWindow);
        return w ? w->list : nullptr;
    }
    // A tap on the row's background: by the finger for the rows in view, else as the list takes it.
    void tapRow(int id) {
        // Looked up at the time of the tap, so it is the list of the window now open and not one
        // kept from an earlier opening.
        auto l = feed();
        ASSERT_TRUE(l);
        std::shared_ptr<engine::DisplayObject> bg;
        // Rows are named by their id and their backgrounds bg_ plus the id; unit 4 is row "4"
        // holding "bg_4".
        for (const auto& r : l->itemArr)
            if (r->name() == std::to_string(id)) bg = r->getChildByName("bg_" + std::to_string(id));
        ASSERT_TRUE(bg) << id;
        const auto at = testing_support::TestStage::centreOf(*bg);
        // From y 740 on the list is called directly. That skips the hit test but still runs the
        // list's own handling of the pick.
        if (at.y < 740) stage().tap(at);
        else l->tapRow(bg, id);
        frames(1);
    }
    // Null unless the feed picker is the current window. ticked and dimmed use the result
    // unchecked, so they need the picker open.
    std::shared_ptr<SelectSwallowCaptiveScroll> feed() {
        auto w = std::dynamic_pointer_cast<SelectSwallowCaptive>(home()->currentWindow);
        return w ? w->list : nullptr;
    }
    // The tick is a child of the row that is shown or hidden. An id without a row also gives
    // false, the same as a row without a tick.
    bool ticked(int id) {
        for (const auto& r : feed()->itemArr)
            if (r->name() == std::to_string(id)) return r->getChildByName(R::ITEM_BTNNAME)->visible();
        return false;
    }
    // Asks the row's background, which carries the dimming. As with ticked, an unknown id gives
    // false.
    bool dimmed(int id) {
        for (const auto& r : feed()->itemArr)
            if (r->name() == std::to_string(id))
                return CharacterBaseListItem::isDimmed(*r->getChildByName("bg_" + std::to_string(id)));
        return false;
    }
    // The home screen's bottom buttons, which give way while the feed bar is open.
    bool bottomMenu() { return HomeScreen::addHomeScreenBtnSprite->visible(); }
};

// Expected texts come from the same language table as the screen, so the checks hold no wording of
// their own.
std::string lang(const char* key) { return LangManager::lang(key); }

}  // namespace

TEST_F(HeroGrowthPickersTest, OnlyOwnedHeroesAreListedInTheOrderOfTheCaller) {
    addHero(1, 10, 1);
    addHero(2, 20, 2, -1, 1);             // in the team
    addHero(3, 30, 1, -1, 0, 1);          // at its cap, ready to evolve
    addHero(4, 5, 3, 3);                  // rented
    addHero(5, 12, 3);
    // For level-up, hero 2 leads as a team member, then hero 5 with level_type 3. Heroes 3 and 1
    // share level_type 1, so level 30 goes before level 10.
    auto w = openPicker(R::WINDOW_STATUS_UpGrade, SelectUpgradeHero::kForUpGrade);
    ASSERT_TRUE(w && w->list);
    EXPECT_EQ(listedIds(*w), (std::vector<int>{2, 5, 3, 1})) << "team first, then quality and level";
    EXPECT_TRUE(stage().find("bg_5"));
    EXPECT_FALSE(stage().find("bg_4")) << "rented heroes never";
    EXPECT_TRUE(shows(lang("hero_evolution_can")));

    // The same roster for evolution: hero 3 has the flag and leads, and the rest follow by levels
    // 20, 12 and 10. Team membership and level_type no longer decide, or hero 5 could not come
    // after hero 2 by level alone.
    w = openPicker(R::WINDOW_STATUS_HEROEVOLUTION, SelectUpgradeHero::kForEvolution);
    EXPECT_EQ(listedIds(*w), (std::vector<int>{3, 2, 5, 1})) << "ready to evolve first, then by level";
    EXPECT_FALSE(shows(lang("hero_evolution_enough")));
}

TEST_F(HeroGrowthPickersTest, EmptyListsAndTheEvolutionHint) {
    auto w = openPicker(R::WINDOW_STATUS_UpGrade, SelectUpgradeHero::kForUpGrade);
    EXPECT_TRUE(shows(lang("not__hero")));
    // One rented hero makes the roster non-empty while the list stays empty, which separates the
    // two messages.
    addHero(4, 5, 3, 3);
    w = openPicker(R::WINDOW_STATUS_HEROEVOLUTION, SelectUpgradeHero::kForEvolution);
    EXPECT_TRUE(w->list->upgradeHeroArr.empty());
    EXPECT_FALSE(shows(lang("not__hero"))) << "only rented heroes: no word";
    EXPECT_TRUE(shows(lang("hero_evolution_enough")));
    seconds(2);
    // A golden hero at its cap counts as a hero at its cap.
    addHero(6, 100, 6);
    // The hero's evolution flag is 0, so the missing hint cannot come from that flag; its level
    // 100 equals the cap for level_type 6.
    openPicker(R::WINDOW_STATUS_HEROEVOLUTION, SelectUpgradeHero::kForEvolution);
    EXPECT_FALSE(shows(lang("hero_evolution_enough")));
}

TEST_F(HeroGrowthPickersTest, WithNoHeroAtAllTheEvolutionPickerShowsTheEmptyListTextAlone) {
    // The first pass has a present but empty roster, the second an unset optional. The window must
    // build its list in both and show the same text.
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "an empty roster" : "no roster");
        if (!loaded) UserData::heroDatas.reset();
        auto w = openPicker(R::WINDOW_STATUS_HEROEVOLUTION, SelectUpgradeHero::kForEvolution);
        ASSERT_TRUE(w && w->list);
        EXPECT_TRUE(shows(lang("not__hero")));
        EXPECT_FALSE(shows(lang("hero_evolution_enough")));
        seconds(2);
    }
}

TEST_F(HeroGrowthPickersTest, APickReturnsToTheCallerAndAHeroThatMustEvolveIsRefusedForLevelUp) {
    addHero(1, 10, 1);
    addHero(3, 30, 1, -1, 0, 1);
    openPicker(R::WINDOW_STATUS_UpGrade, SelectUpgradeHero::kForUpGrade);
    // The refusal still stores id 3. Only the message and the unchanged window tell it apart from
    // an accepted pick.
    tap("bg_3");
    EXPECT_TRUE(shows(lang("hero_need_evolution")));
    EXPECT_EQ(UserData::selectUpgradeHeroId, 3) << "kept for the back button";
    // As long as the wait after an accepted pick, so a return wrongly started would have shown by
    // now.
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTUPGRADEHERO) << "the player stays";
    tap("bg_1");
    EXPECT_EQ(UserData::selectUpgradeHeroId, 1);
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);

    // The evolution window may have the hero that must evolve.
    openPicker(R::WINDOW_STATUS_HEROEVOLUTION, SelectUpgradeHero::kForEvolution);
    tap("bg_3");
    seconds(0.3);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEVOLUTION);
}

TEST_F(HeroGrowthPickersTest, TwoQuickPicksPickOnlyTheFirst) {
    addHero(1, 10, 1);
    addHero(2, 12, 1);
    auto w = openPicker(R::WINDOW_STATUS_HEROEQUIP, SelectUpgradeHero::kForEquip);
    tap("bg_1");
    // One frame after the first tap the picker is still up, so this tap does reach it. The id is
    // checked now and again after the return, as a late overwrite would show only then.
    tap("bg_2");
    EXPECT_EQ(UserData::selectUpgradeHeroId, 1);
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 1);
}

TEST_F(HeroGrowthPickersTest, TheBackButtonForgetsTheHeroOnlyForTheEquipmentWindow) {
    addHero(1, 10, 1);
    // heroAfter is the hero id expected after the back button; 0 means forgotten.
    struct Case {
        int which;
        int from;
        int target;
        int heroAfter;
    };
    const Case cases[] = {
        {SelectUpgradeHero::kForUpGrade, R::WINDOW_STATUS_UpGrade, R::WINDOW_STATUS_UpGrade, 1},
        {SelectUpgradeHero::kForEvolution, R::WINDOW_STATUS_HEROEVOLUTION, R::WINDOW_STATUS_HEROEVOLUTION, 1},
        {SelectUpgradeHero::kForEquip, R::WINDOW_STATUS_HEROEQUIP, R::WINDOW_STATUS_HEROEQUIP, 0},
    };
    for (const Case& c : cases) {
        openPicker(c.from, c.which);
        // Both values are set once the picker is open, so any change seen afterwards comes from
        // the back button.
        UserData::selectUpgradeHeroId = 1;
        selection() = {1};
        tap("tx_back");
        seconds(0.3);
        EXPECT_EQ(MainData::wStatus(), c.target) << c.which;
        EXPECT_EQ(UserData::selectUpgradeHeroId, c.heroAfter) << c.which;
        // The feed picks share the hero's fate: emptied when the hero is forgotten, kept when it
        // is kept.
        EXPECT_EQ(selection().empty(), c.heroAfter == 0) << c.which;
    }
}

TEST_F(HeroGrowthPickersTest, TheFeedPickerMarksTheSelectionItOpensWith) {
    // Four rows come of this: one for the exp, two for sapodilla and one for phoenix1. Ids count
    // from 1.
    auto l = openFeed(R"({"exp":50,"sapodilla":2,"phoenix1":1})", {1});
    ASSERT_TRUE(l && l->isBuilt);
    ASSERT_EQ(PrisonerData::userWarehouseDataList.size(), 4u) << "phoenix units are listed";
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(2));
    EXPECT_TRUE(l->barOpen());
    EXPECT_FALSE(bottomMenu());

    // Without picks the bar starts closed and the bottom menu shows; the first tick swaps the two.
    l = openFeed(R"({"exp":50,"sapodilla":2,"phoenix1":1})", {});
    EXPECT_FALSE(l->barOpen());
    EXPECT_TRUE(bottomMenu());
    tapRow(4);
    EXPECT_TRUE(l->barOpen());
    EXPECT_TRUE(ticked(4));
    EXPECT_FALSE(bottomMenu());
}

TEST_F(HeroGrowthPickersTest, SixPicksDimTheRestAndASeventhIsRefused) {
    // Eight rows, one for the exp and seven for sapodilla, so two are left over once six are
    // picked.
    auto l = openFeed(R"({"exp":50,"sapodilla":7})", {});
    for (int id : {1, 2, 3, 4, 5}) tapRow(id);
    EXPECT_FALSE(dimmed(7));
    // The sixth pick reaches the cap: rows 7 and 8 dim, while row 6 stays bright because it is
    // itself picked and can be taken back.
    tapRow(6);
    EXPECT_TRUE(dimmed(7));
    EXPECT_TRUE(dimmed(8));
    EXPECT_FALSE(dimmed(6));
    tapRow(7);
    EXPECT_FALSE(ticked(7));
    EXPECT_EQ(l->selectNum(), 6);
    tapRow(3);
    EXPECT_FALSE(dimmed(7)) << "five picks: the rest come back";
    tapRow(7);
    // OK stores the picks in their order.
    tap("tx_btnok");
    // Unpicking 3 closed the gap in 1 to 6, and 7, picked last, went to the end.
    EXPECT_EQ(selection(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
}

TEST_F(HeroGrowthPickersTest, OkDropsIdsThatNoRowHasAndUnpickingAllEmptiesTheSelection) {
    // Only rows 1 and 2 exist, so 9 stands for a pick whose unit is gone. It is dropped at OK, and
    // 2 stays ahead of 1 because it was picked earlier.
    auto l = openFeed(R"({"exp":50,"sapodilla":1})", {2, 9});
    EXPECT_TRUE(ticked(2));
    tapRow(1);
    tap("tx_btnok");
    EXPECT_EQ(selection(), (std::vector<int>{2, 1}));
    // A second OK does nothing.
    l->recordSelects = {1};
    l->selectEnter();
    EXPECT_EQ(selection(), (std::vector<int>{2, 1}));
    seconds(0.3);

    openFeed(R"({"exp":50,"sapodilla":1})", {1});
    tapRow(1);
    EXPECT_TRUE(feed()->barOpen()) << "the bar stays while nothing is picked";
    tap("tx_btnok");
    EXPECT_TRUE(selection().empty());
}

TEST_F(HeroGrowthPickersTest, CancelAndBackLeaveTheSelectionAsItWas) {
    for (const char* button : {"tx_btncancel", "tx_back"}) {
        auto l = openFeed(R"({"exp":50,"sapodilla":3})", {1, 3});
        // Unpicking 3 and adding 2 and 4 makes the list's own picks differ from the shared
        // selection, which OK alone may overwrite.
        tapRow(3);
        tapRow(2);
        tapRow(4);
        tap(button);
        EXPECT_EQ(selection(), (std::vector<int>{1, 3})) << button;
        // isEnter shows that the list has already taken a button and is on its way out.
        EXPECT_TRUE(l->isEnter) << button;
        seconds(0.3);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade) << button;
    }
    // An empty warehouse: the word, and back returns unchanged.
    openFeed(R"({"exp":0})", {});
    EXPECT_TRUE(shows(lang("not_prisoner")));
    tap("tx_back");
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
    EXPECT_TRUE(selection().empty());
}

TEST_F(HeroGrowthPickersTest, TheFeedPickerReopensOnThePageItWasLeftAt) {
    auto l = openFeed(R"({"exp":50,"sapodilla":30})", {});
    // 31 units must fill at least two pages, or page index 1 would not exist.
    ASSERT_GE(l->pageCount, 2);
    l->setCurrentPanel(1);
    // Set by hand next to the page itself, so the check after closeHome shows that closing keeps
    // the value.
    SelectSwallowCaptiveScroll::keepCurrentPanel = 1;
    closeHome();
    EXPECT_EQ(SelectSwallowCaptiveScroll::keepCurrentPanel, 1);
    l = openFeed(R"({"exp":50,"sapodilla":30})", {});
    EXPECT_EQ(l->currentPage, 1);
    // A warehouse with fewer pages now opens on its last page.
    l = openFeed(R"({"exp":50})", {});
    // One row makes one page, so the kept index 1 is cut back to 0.
    EXPECT_EQ(l->currentPage, 0);
}

TEST_F(HeroGrowthPickersTest, APortraitTapOpensTheHeroCardAndTheListWaitsForIt) {
    addHero(1, 10, 1);
    addHero(2, 12, 1);
    openPicker(R::WINDOW_STATUS_UpGrade, SelectUpgradeHero::kForUpGrade);
    // The portrait is a separate target inside the row: it sets the hero to look at and leaves the
    // picked hero at 0.
    tap("head2");
    EXPECT_EQ(UserData::currentSelect_HeroId, 2);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    // The hero card opens over the list for that hero, with three pages, and the list waits.
    auto card = std::dynamic_pointer_cast<ShowHeroInfo>(home()->getChildByName(ShowHeroInfo::kName));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->character->id, 2);
    EXPECT_EQ(card->panelNum, 3);
    EXPECT_TRUE(MainData::isPause);
    // The row is still there to tap, but the pick is ignored while isPause is set, so neither the
    // id nor the window changes.
    tap("bg_1");
    seconds(0.3);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTUPGRADEHERO);
    // Closed by its button: the list answers again.
    tap(std::string(ShowInfoBase::kCloseName));
    // Gives the card time to close and lift the pause before the row is tapped again.
    frames(30);
    EXPECT_FALSE(MainData::isPause);
    tap("bg_1");
    seconds(0.3);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 1);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_UpGrade);
    EXPECT_FALSE(MainData::isPause);
}
