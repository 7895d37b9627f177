/*
 * Pins down how the player's values are stored, both one by one through the setters and together
 * from a sign-in answer. Friendship is a running total with a floor of zero, while the other
 * setters tested replace the value. fill() takes loosely typed JSON, converts each member to its
 * field's type and passes friendship through the same adding rule.
 */
#include "data/UserInfo.h"

#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "ui/screens/homescreen/ShowUserInfo.h"

TEST(UserInfoTest, FriendshipIsAddedAndNeverGoesBelowZero) {
    UserInfo info;
    const int steps[] = {50, -30, -100};
    // 50, then 50 - 30 = 20, then 20 - 100 = -80, which stops at 0.
    const int totals[] = {50, 20, 0};
    for (int i = 0; i < 3; ++i) {
        info.setFriendship(steps[i]);
        EXPECT_EQ(info.friendship(), totals[i]) << "after " << steps[i];
    }
    info.setFriendship(7);
    // Thanks to the floor, one large negative step clears any total smaller than it.
    info.setFriendship(-999999);  // the re-sign-in reset
    EXPECT_EQ(info.friendship(), 0);
}

TEST(UserInfoTest, SettersStoreValuesUnclampedWithOrWithoutTheStatusBar) {
    for (bool barBuilt : {false, true}) {
        // The status bar's container is static and may be null; the setters must work in both
        // cases.
        ShowUserInfo::container = barBuilt ? std::make_shared<engine::Sprite>() : nullptr;
        UserInfo info;
        // Unlike friendship, money may go below zero.
        info.setMoney(-5);
        info.setGold(12345);
        info.setEnergy(250);
        info.setLevel(3);
        info.setCurrentExp(420);
        EXPECT_EQ(info.money(), -5);
        EXPECT_EQ(info.gold(), 12345);
        EXPECT_EQ(info.energy(), 250);
        EXPECT_EQ(info.level(), 3);
        EXPECT_EQ(info.currentExp(), 420);
    }
    // Static, so it would stay around for later tests.
    ShowUserInfo::container.reset();
}

TEST(UserInfoTest, SignInAnswerFillsEveryFieldWithItsConversion) {
    // Numbers come as numbers or as text, with a fraction, null and an empty text among them, to
    // exercise the conversions.
    const auto answer = engine::parseJson(R"({
        "token": "t", "sig": "s", "team": "[]",
        "id": 7, "name": "测试玩家", "race": "god", "level": "12", "exp": 130.7, "money": "-3",
        "energy": 100, "eneygy_max": 120, "leadership": 20, "hero_max": 30, "prisoner_max": 50,
        "friend_max": 20, "equip_max": 21, "slave_max": 3, "furnace_max": 1, "friendship": "40",
        "pvp": 5, "buy_energy_count": 2, "buy_energy_date": 20240101, "society_exittime": null,
        "society_jointime": "", "society_pre_rank": 4, "society_rank": "9", "society_score": 77,
        "society_team": "[{\"id\":1}]"
    })");
    ASSERT_TRUE(answer);
    UserInfo info;
    info.setFriendship(5);
    info.fill(*answer);
    EXPECT_EQ(info.id, 7);
    EXPECT_EQ(info.name, "测试玩家");
    EXPECT_EQ(info.race, "god");
    EXPECT_EQ(info.level(), 12);
    // The fraction of 130.7 is cut off, not rounded.
    EXPECT_EQ(info.currentExp(), 130);
    EXPECT_EQ(info.gold(), 0);  // missing
    EXPECT_EQ(info.money(), -3);
    EXPECT_EQ(info.energy(), 100);
    EXPECT_EQ(info.eneygy_max, 120);
    EXPECT_EQ(info.backpack_max, 21);
    EXPECT_EQ(info.furnace_max, 1);
    EXPECT_EQ(info.friendship(), 45);  // added to what was there
    EXPECT_EQ(info.buy_energy_count, 2);
    EXPECT_EQ(info.buy_energy_date, "20240101");
    // In these text fields null turns into the word "null" and a missing member into "undefined";
    // an empty text stays empty.
    EXPECT_EQ(info.society_exittime, "null");
    EXPECT_EQ(info.society_jointime, "");
    EXPECT_EQ(info.society_rank, 9);
    EXPECT_EQ(info.society_team, "[{\"id\":1}]");
    EXPECT_EQ(info.login_lottery, "undefined");

    // Filled over the first answer, so level must fall from 12 to 0 when its text is no number. A
    // null name becomes empty, unlike login_lottery, and gold beyond the int range stops at the
    // largest int.
    const auto odd = engine::parseJson(R"({"level": "x", "name": null, "login_lottery": null, "gold": 99999999999})");
    info.fill(*odd);
    EXPECT_EQ(info.level(), 0);
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.login_lottery, "null");
    EXPECT_EQ(info.gold(), 2147483647);
}
