// For a person to look at: each use of the equipment bag's list and the strengthening window with a
// choice, saved as build/<kind>/screenshots/equip/<name>.png.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/equipment/EquipBag.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/equipment/EquipJoin.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"

namespace {

// Returns a reference to the static array itself, so assigning to selection() sets the choice that
// the windows opened afterwards work from.
std::vector<int>& selection() {
    return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
}

// Each test fills the bag and the static selectors first, then calls show(), and saves a picture
// once the window has settled. Correct looks are left to the viewer; the assertions only make sure
// that the intended mode is on screen.
class EquipWindowsScreenshotTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        testing_support::installEquipTable();
        auto& info = UserData::userInfo;
        info.name = "齐天小圣";
        info.setLevel(12);
        info.setGold(25800);
        info.setMoney(320);
        info.backpack_max = 50;
    }
    // Home is opened in its plain status first, so the wanted window is entered by a status change
    // on a standing home screen. The 1.5 s let it settle before a picture is taken.
    void show(int state) {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(state);
        seconds(1.5);
    }
    // Null when the current window is not the equipment bag.
    std::shared_ptr<EquipBagScroll> list() {
        auto bag = std::dynamic_pointer_cast<EquipBag>(home()->currentWindow);
        return bag ? bag->list : nullptr;
    }
    // A failed assertion here ends only this helper, not the test that called it.
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        seconds(0.3);
    }
};

}  // namespace

TEST_F(EquipWindowsScreenshotTest, TheSlotPickOfABlueHero) {
    auto window = std::make_shared<HeroEquip>();
    window->hero = std::make_shared<Hero>();
    window->hero->level_type = 3;
    HeroEquip::_this = window;
    testing_support::setBag({{2, "PurpleXia", 1}, {7, "Sword", 2}, {11, "Stick", 1}});
    UserData::selectEquip = -1;
    // The selector differs by mode in these tests: a hero's id, here 5, for the slot pick, -2 for
    // the copy pick and -1 for the main pick.
    UserData::selectUpgradeHeroId = 5;
    UserData::currentSelectEquipType = 1;
    HeroEquip::selectEquipCode = "Pestle";
    show(R::WINDOW_STATUS_EQUIPBAG);
    // Fatal on purpose: in another mode the test stops before saving a misleading picture.
    ASSERT_EQ(list()->mode, EquipBagScroll::Mode::SlotPick);
    screenshot("equip/bag_slot_pick.png");
}

TEST_F(EquipWindowsScreenshotTest, TheCopyPickAtFive) {
    testing_support::setBag({{7, "Sword", 7}});
    EquipJoin::equipCode = "Sword";
    UserData::selectUpgradeHeroId = -2;
    // The bag entry's id, 7, comes first, then four chosen copies; the tap on bg_1 below adds the
    // fifth, which reaches the cap.
    selection() = {7, 3, 4, 5, 6};
    show(R::WINDOW_STATUS_EQUIPBAG);
    ASSERT_EQ(list()->mode, EquipBagScroll::Mode::CopyPick);
    tap("bg_1");
    ASSERT_TRUE(list()->atCap());
    screenshot("equip/bag_copy_pick.png");
}

TEST_F(EquipWindowsScreenshotTest, TheMainPick) {
    testing_support::setBag({{4, "Pestle", 2}, {7, "Sword", 3}, {8, "Bar", 2}, {9, "Leather", 4}, {11, "Cymbals", 2}});
    UserData::selectUpgradeHeroId = -1;
    show(R::WINDOW_STATUS_EQUIPBAG);
    ASSERT_EQ(list()->mode, EquipBagScroll::Mode::MainPick);
    screenshot("equip/bag_main_pick.png");
}

// No selector is set here, so the sale is the mode the bag opens in from the fixture's own state.
TEST_F(EquipWindowsScreenshotTest, TheSaleWithItsBar) {
    testing_support::setBag({{4, "Bar", 3}, {7, "Sword", 1}, {9, "Kam", 2}});
    show(R::WINDOW_STATUS_EQUIPBAG);
    ASSERT_EQ(list()->mode, EquipBagScroll::Mode::Sale);
    tap("bg_1");
    tap("bg_4");
    tap("bg_2");
    screenshot("equip/bag_sale.png");
    tap(std::string(R::UI_COMMON_SALE));
    // Gives the question time to come up over the list before the second picture.
    seconds(1);
    screenshot("equip/bag_sale_question.png");
}

TEST_F(EquipWindowsScreenshotTest, TheStrengtheningWindowWithAChoice) {
    testing_support::setBag({{8, "Pestle", 10}});
    selection() = {8};
    show(R::WINDOW_STATUS_EQUIPJOIN);
    screenshot("equip/join_chosen.png");
    closeHome();  // leaving clears the choice; the copy pick's return brings a new one
    // Entry 8 again, now followed by two copies, 1 and 2. It has to be set after closeHome(),
    // which would otherwise clear it.
    selection() = {8, 1, 2};
    EquipJoin::prevEquipCode = "Pestle";
    show(R::WINDOW_STATUS_EQUIPJOIN);
    screenshot("equip/join_two_copies.png");
}
