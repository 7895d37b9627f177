/*
 * Checks the window that shows the client version and the developer logo, opened in a running home
 * screen through its window state. The version text comes from SystemData::version when a record
 * is there and from the embedded version otherwise, so each test sets or clears that shared record
 * before opening the window.
 */
#include "ui/screens/homescreen/DeveloperLogo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "dataclass/VersionsModel.h"
#include "engine/Image.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

class DeveloperLogoTest : public testing_support::HomeTestEnv {
protected:
    // The frame lets the home screen switch to the window; the result is null if another kind is
    // current.
    std::shared_ptr<DeveloperLogo> openAbout() {
        MainData::setWStatus(R::WINDOW_STATUS_DEVELOPERLOGO);
        if (!home()) openHome();
        frames(1);
        return std::dynamic_pointer_cast<DeveloperLogo>(home()->currentWindow);
    }
};

}  // namespace

TEST_F(DeveloperLogoTest, TheLineShowsTheClientVersionOfTheVersionCheck) {
    const std::string label = LangManager::lang("vertion_num");
    // If lang handed the key back, the later comparisons would still match, with the key on both
    // sides, so a real text is required first.
    ASSERT_NE(label, "vertion_num");
    // Read at sign-in from the embedded version file.
    SystemData::version = Misc::analyseVersions(DataAssets::xml("version.xml"));
    auto window = openAbout();
    ASSERT_TRUE(window);
    EXPECT_TRUE(testing_support::showsText(*window->container, label + "0.9.3.6"));

    // Whatever that check read is what shows.
    SystemData::version = std::make_shared<VersionsModel>();
    SystemData::version->client = "1.2.3";
    // Leaving for the help window closes this one, so the next openAbout builds a new window that
    // reads the changed record.
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    frames(1);
    window = openAbout();
    EXPECT_TRUE(testing_support::showsText(*window->container, label + "1.2.3"));
}

TEST_F(DeveloperLogoTest, WithoutAVersionCheckTheEmbeddedVersionShows) {
    // A store build signs in through its store: no version record is read.
    SystemData::version.reset();
    auto window = openAbout();
    ASSERT_TRUE(window);
    EXPECT_TRUE(testing_support::showsText(*window->container, LangManager::lang("vertion_num") + "0.9.3.6"));
    // Falling back to the embedded version must not create a record as a side effect.
    EXPECT_FALSE(SystemData::version);
}

TEST_F(DeveloperLogoTest, TheLogoIsCentredAndBackLeadsToTheMenu) {
    auto window = openAbout();
    ASSERT_TRUE(window);
    auto logo = stage().find(std::string(R::MENU_DEVELOPER_LOGO));
    ASSERT_TRUE(logo);
    const auto b = logo->getBounds(nullptr);
    // The logo's middle must lie within half a unit of x = 320, and below y = 480.
    EXPECT_NEAR(b.x + b.width / 2, 320, 0.5);
    EXPECT_GT(b.y + b.height / 2, 480);
    EXPECT_TRUE(stage().find(std::string(R::MENU_DEVELOPER_TITLE)));

    // The logo and the panel take no taps.
    stage().tap({320, b.y + b.height / 2});
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_DEVELOPERLOGO);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    // At once: the old window takes no more taps.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    seconds(0.2);
}
