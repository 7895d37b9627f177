/*
 * Puts fixed player data, one shop offer and the version table into the game's static data, then
 * walks the home screen through five window states and saves a picture of each. SetUp has to fill
 * the data before openHome, as the windows are opened afterwards. The checks cover only the state
 * reached; how the pictures look is left to the viewer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/TextInput.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

class MoreWindowsScreenshotTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        auto& info = UserData::userInfo;
        info.name = "齐天小圣";
        info.setLevel(12);
        info.setGold(25800);
        info.setMoney(320);
        info.setEnergy(57);
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = "change_race";
        offer->money = 100;
        UserData::shopBuyInfo.emplace();
        UserData::shopBuyInfo->push_back(offer);
        SystemData::version = Misc::analyseVersions(DataAssets::xml("version.xml"));
    }
    // A failed ASSERT_EQ returns from this helper alone, so that window gets no picture while the
    // test goes on to the next.
    void shoot(int state, const std::string& file) {
        MainData::setWStatus(state);
        seconds(1.5);
        ASSERT_EQ(home()->lastState, state);
        screenshot(file);
    }
};

}  // namespace

// For a person to look at: build/<kind>/screenshots/window_*.png.
TEST_F(MoreWindowsScreenshotTest, TheFiveWindowsOfTheMoreMenuAndTheShop) {
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    seconds(1);
    UserData::bgMusic = false;
    shoot(R::WINDOW_STATUS_SYSTEMSET, "window_systemset.png");
    shoot(R::STATE_NETNOTICE, "window_notice.png");
    shoot(R::STATE_GAMESTRATEGY, "window_strategy.png");
    shoot(R::WINDOW_STATUS_DEVELOPERLOGO, "window_about.png");
    // Entered ahead of shoot so that the input field exists and holds text when the picture is
    // taken.
    MainData::setWStatus(R::STATE_CHANGENICKNAME);
    seconds(1);
    if (auto field = HomeScreen::textInput) field->playerInsert("悟空_2");
    shoot(R::STATE_CHANGENICKNAME, "window_rename.png");
}
