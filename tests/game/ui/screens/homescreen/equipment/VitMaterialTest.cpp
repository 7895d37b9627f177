/*
 * Checks the window that lists the player's materials, from a single row up to paging, item cards
 * and leaving by a tab. The tests fill the shared tables in UserData and VitData through open,
 * which then changes the window status and returns the window that this brings up. Taps go through
 * the stage, and an opened item card is found by its name under home. Taps are ignored while
 * MainData::isTimeDelayed is set, so a test that sets this latch must clear it again.
 */
#include "ui/screens/homescreen/equipment/VitMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/ItemInfoDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/equipment/VitMaterialScroll.h"
#include "ui/screens/homescreen/drawItem/VitMaterialListItem.h"
#include "utils/LangManager.h"

namespace {

// The display name is the code with 名 added, so a check can tell the name shown from the code.
std::shared_ptr<BuddhaBeads> bead(const std::string& code, int count) {
    auto b = std::make_shared<BuddhaBeads>();
    b->code = code;
    b->cname = code + "名";
    b->count = count;
    return b;
}

// Opens the window over a chosen set of items and looks after the item card.
class VitMaterialTest : public testing_support::HomeTestEnv {
protected:
    // The tables are filled before the status changes, because the window reads them as it is
    // built. The same items serve as the base data and as the player's holdings.
    std::shared_ptr<VitMaterial> open(const std::vector<std::shared_ptr<BuddhaBeads>>& items) {
        UserData::baseVit.emplace(items);
        VitData::baseVitDatas.emplace();
        for (const auto& b : items) VitData::baseVitDatas->put(b->code, b);
        VitData::userVit.emplace(items);
        // A test may call open twice; the home screen is made the first time and reused after
        // that.
        if (!home()) {
            MainData::setWStatus(R::WINDOW_STATUS_HOME);
            openHome();
        }
        MainData::setWStatus(R::STATE_VITMATERIAL);
        seconds(1);
        // Null if some other window is current, which the callers' ASSERT_TRUE would catch.
        return std::dynamic_pointer_cast<VitMaterial>(home()->currentWindow);
    }
    bool cardOpen() { return home()->getChildByName("ShowEquipInfoDialog") != nullptr; }
    void closeCard() {
        // Does nothing when no card is open. The card is closed directly, so the tests do not
        // depend on its close button.
        if (auto d = std::dynamic_pointer_cast<ItemInfoDialog>(home()->getChildByName("ShowEquipInfoDialog"))) d->close();
        frames(2);
    }
};

}  // namespace

TEST_F(VitMaterialTest, TheRowShowsCountAndNameWithThePictureFromItsAtlas) {
    struct Case {
        std::string code;
        std::string_view atlas;
    };
    // The atlas goes by the whole code: elixir_of_life comes from the hero atlas although two
    // other elixirs come from the equipment atlas.
    const Case cases[] = {{"gold_elixir", R::ATLAS_EQUIP}, {"green_elixir", R::ATLAS_EQUIP},
                          {"Relics", R::ATLAS_HERO},       {"elixir_of_life", R::ATLAS_HERO}};
    for (const Case& c : cases) EXPECT_EQ(VitMaterialListItem::atlasOf(c.code), c.atlas) << c.code;

    VitMaterialListItem row;
    // std::any gives back only the exact type put in, so the item must go in as the shared pointer
    // that bead returns.
    row.drawSelf({"1", std::any(bead("green_elixir", 0))});
    EXPECT_EQ(row.countText()->text(), "0");  // a held count of 0 still shows
    EXPECT_EQ(row.nameField()->text(), "green_elixir名");
    // Background and picture both carry the item's code as their name, so a touch on either leads
    // to the same item.
    EXPECT_EQ(row.background()->name(), "green_elixir");
    EXPECT_TRUE(row.background()->touchable());
    EXPECT_EQ(row.picture()->name(), "green_elixir");
    EXPECT_TRUE(row.picture()->touchable());
}

TEST_F(VitMaterialTest, NoItemsShowTheCue) {
    auto window = open({});
    ASSERT_TRUE(window && window->list);
    EXPECT_TRUE(testing_support::showsText(stage().stage(), LangManager::lang("not_vit_material")));
}

// 25 items make two pages of 20 and 5, and the window always opens on the first.
TEST_F(VitMaterialTest, ManyItemsOpenOnTheFirstPage) {
    std::vector<std::shared_ptr<BuddhaBeads>> items;
    for (int i = 0; i < 25; ++i) items.push_back(bead("Relics", i));
    auto window = open(items);
    ASSERT_TRUE(window && window->list);
    EXPECT_EQ(window->list->pageCount, 2);
    EXPECT_EQ(window->list->currentPage, 0);
    frames(30);
    screenshot("vit_material_page.png");
    // Turns to the second page before leaving; otherwise the last check would pass even if the
    // page were remembered.
    window->list->currentPage = 1;
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    window = open(items);
    EXPECT_EQ(window->list->currentPage, 0);
}

// The picture and the background of a row open the same card; a tap between rows opens nothing, nor
// does any tap while the latch is set.
TEST_F(VitMaterialTest, PictureAndBackgroundOpenTheItemsCard) {
    open({bead("green_elixir", 2), bead("Relics", 1)});
    const auto picture = stage().find("green_elixir");
    ASSERT_TRUE(picture);
    stage().tap(testing_support::TestStage::centreOf(*picture));
    frames(2);
    EXPECT_TRUE(cardOpen());
    closeCard();
    // The first row starts at 235 and is 124 high, so 295 is inside it. The later tap at 363 is 4
    // below its edge at 359, in the gap.
    stage().tap({500, 235 + 60});  // the row's background, right of the picture
    frames(2);
    EXPECT_TRUE(cardOpen());
    closeCard();
    stage().tap({320, 235 + 124 + 4});  // between the rows
    frames(2);
    EXPECT_FALSE(cardOpen());
    MainData::isTimeDelayed = true;
    // The same point opened a card above, so only the latch can be what stops it now.
    stage().tap(testing_support::TestStage::centreOf(*picture));
    frames(2);
    EXPECT_FALSE(cardOpen());
    MainData::isTimeDelayed = false;
}

TEST_F(VitMaterialTest, TheTabsLeaveWithTheListsAnimation) {
    open({bead("Relics", 1)});
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_CAPTIVECAMP_TITLE)));
    // Two frames are too short for the list's leaving animation, so the status has not changed
    // yet; the 0.3 seconds further on are enough.
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_VITMATERIAL);  // 120 ms later
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SALECAPTIVE);
}
