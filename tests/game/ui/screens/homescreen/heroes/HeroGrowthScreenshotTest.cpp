// For a person to look at: the hero picker, the level-up window with a feed, and the feed picker,
// saved as build/<kind>/screenshots/growth/<name>.png.

#include <gtest/gtest.h>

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
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"

namespace {

using testing_support::requestsFor;

// Prepares one fixed player and roster so that pictures from different runs can be compared. Each
// test sets its static picks first, then calls show and saves the picture.
class HeroGrowthScreenshotTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        testing_support::installFeedMonsters();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->upgrade_per_gold = 1;
        SystemData::systemDataModel->exp_to_gold = 2;
        testing_support::installLevelCaps({{1, 30}, {2, 40}, {3, 50}, {4, 60}, {5, 80}, {6, 100}}, 1.2);
        auto& info = UserData::userInfo;
        info.name = "齐天小圣";
        info.setLevel(12);
        info.setGold(25800);
        info.setMoney(320);
        UserData::taskDatas.emplace();
        UserData::systemEquip.emplace(std::vector{std::make_shared<EquipModel>()});
        UserData::heroDatas.emplace();
        // Four heroes with different level_type or standing: hero 5 is in the team, and hero 8 is
        // level_type 1 at its cap of 30 with the evolution flag set.
        addHero(5, "Erlang", "二郎神", 3, 150, 1, 1);
        addHero(6, "Gnome", "土地公", 12, 900, 2, 0);
        addHero(7, "BlackBearsFine", "黑熊精", 20, 3000, 3, 0);
        addHero(8, "TuoDaPop", "托塔天王", 30, 3393, 1, 0, 1);
    }
    void addHero(int id, const char* code, const char* name, int level, int exp, int levelType, int inTeam,
                 int isEvolution = 0) {
        auto h = std::make_shared<Hero>();
        h->id = id;
        h->code = code;
        h->cname = name;
        h->level = level;
        h->exp = exp;
        h->level_type = levelType;
        // A use count of -1 makes each of them owned; rented heroes would not be listed by the
        // picker.
        h->use_count = -1;
        h->hasSelect = inTeam;
        h->isEvolution = isEvolution;
        // Health and damage grow with the level so that the rows differ: level 3 gives 240 and 39,
        // level 20 gives 580 and 90.
        h->health = 180 + 20 * level;
        h->damage = 30 + 3 * level;
        h->level_up_health = 12;
        h->level_up_damage = 3;
        UserData::heroDatas->push_back(h);
    }
    // Opens the home screen first and then switches to the window under test, unlike a start
    // directly in that window. Statics such as whichWindow must be set before the call.
    void show(int state, const std::string& warehouse) {
        PrisonerData::isLoaderUserWarehouse = false;
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(state);
        // The switch takes effect in the frame loop, so the warehouse request can be looked for
        // only after some frames.
        frames(2);
        const auto asked = requestsFor(http(), "user_warehouse");
        // A window that asks for no warehouse leaves nothing open here, and the answer is skipped.
        if (!asked.empty() && asked.back().open) {
            EXPECT_TRUE(http().complete(asked.back().id, R"({"ret":0,"item":)" + warehouse + "}"));
        }
        // Long enough for rows and windows to finish sliding in before the picture.
        seconds(1.5);
    }
};

// Seven units for the feed: one for the exp, then two, three and one of the named kinds.
constexpr const char* kWarehouse = R"({"exp":80,"sapodilla":2,"peento1":3,"phoenix1":1})";

}  // namespace

TEST_F(HeroGrowthScreenshotTest, TheHeroPicker) {
    SelectUpgradeHero::whichWindow = SelectUpgradeHero::kForUpGrade;
    show(R::WINDOW_STATUS_SELECTUPGRADEHERO, kWarehouse);
    screenshot("growth/hero_picker.png");
}

TEST_F(HeroGrowthScreenshotTest, TheLevelUpWindowWithAHandPickedFeed) {
    // Hero 5 is at level 3, far below its cap of 30, so the feed has room to raise it.
    UserData::selectUpgradeHeroId = 5;
    UpGrade::isSelectHero = false;
    // Unit 5 counts as picked by hand because it is in the selection before the window opens.
    SelectSwallowCaptiveScroll::selectSwallowPrisonerArr = {5};
    show(R::WINDOW_STATUS_UpGrade, kWarehouse);
    auto w = std::dynamic_pointer_cast<UpGrade>(home()->currentWindow);
    // isClick tells that the window is ready; the timing of the pictures below counts from then.
    ASSERT_TRUE(w && w->isClick);
    // The blink cycle (2 s) began as the window was ready: the target level over the bar after
    // feeding at its second phase's end, the current level over the current bar at its fourth's.
    seconds(1.45);
    screenshot("growth/level_up_feed_after.png");
    // Half of the 2 s cycle later, which moves from the second phase to the fourth.
    seconds(1.0);
    screenshot("growth/level_up_feed.png");
}

TEST_F(HeroGrowthScreenshotTest, TheLevelUpWindowWithoutAHero) {
    show(R::WINDOW_STATUS_UpGrade, kWarehouse);
    screenshot("growth/level_up_empty.png");
}

TEST_F(HeroGrowthScreenshotTest, TheFeedPickerWithTwoPicks) {
    // Two of the seven units, so the picture has ticked and unticked rows together.
    SelectSwallowCaptiveScroll::selectSwallowPrisonerArr = {1, 4};
    show(R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE, kWarehouse);
    screenshot("growth/feed_picker.png");
}
