// What the home screen takes from the loading chain's data: the recharge spot loads the shop list
// before it opens the recharge window, and the status bar's head is the team's first hero.

#include <gtest/gtest.h>

#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Base64.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"

namespace {

class HomeLoadingHooksTest : public testing_support::HomeTestEnv {
protected:
    std::string lastType() {
        std::string_view body = http().last()->body;
        const auto at = body.find("type=");
        if (at == std::string_view::npos) return "";
        const auto value = body.substr(at + 5, body.find('&', at) - at - 5);
        return engine::base64Decode(value).value_or("");
    }
    static std::shared_ptr<Hero> hero(const char* code, const char* uid) {
        auto h = HeroFactory::standardHero(code);
        h->code = code;
        h->u_id = uid;
        return h;
    }
};

}  // namespace

TEST_F(HomeLoadingHooksTest, TheRechargeSpotLoadsTheShopListFirst) {
    MainData::setWStatus(0);
    openHome();
    const size_t before = http().requests().size();
    stage().press({490, 85});
    EXPECT_EQ(MainData::wStatus(), 0);
    ASSERT_EQ(http().requests().size(), before + 1);
    EXPECT_EQ(lastType(), "shop");
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0,"item":[]})"));
    stage().release({490, 85});
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
}

TEST_F(HomeLoadingHooksTest, TheHeadIsTheFirstFilledSlotsHero) {
    UserData::team.addMember(hero("SonGoku", "1"), 2);
    UserData::team.addMember(hero("WhiteHorse", "2"), 4);
    openHome();
    const auto head = ShowUserInfo::headImage();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name(), "SonGoku");
    EXPECT_TRUE(head->parent());
    EXPECT_FLOAT_EQ(head->x() + head->width() / 2, 85);
    EXPECT_FLOAT_EQ(head->y() + head->height(), 133);

    // A changed team redraws it; an empty team leaves the bar as it is.
    UserData::team.removeMember(2);
    ShowUserInfo::drawUserHead();
    EXPECT_EQ(ShowUserInfo::headImage()->name(), "WhiteHorse");
    EXPECT_FALSE(head->parent());
    UserData::team.clearTeam();
    ShowUserInfo::drawUserHead();
    EXPECT_EQ(ShowUserInfo::headImage()->name(), "WhiteHorse");
}
