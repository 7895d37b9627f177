/*
 * Checks the card opened from a ranking row, which offers a message, a friend request and a
 * delete. What each action does depends on whether the ranked player is the player himself, a
 * friend or a stranger, judged against UserData::friendData. The tests show a card, tap one of its
 * areas, and look at the hint, the dialog or the requests recorded by the environment, which they
 * answer by hand. The latch MainData::isTimeDelayed blocks the actions while it is set, so the
 * tests also check that every path frees it.
 */
#include "ui/screens/homescreen/friends/AddFriend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/SocietyRankModel.h"
#include "manager/R.h"
#include "support/FriendTestEnv.h"
#include "ui/ParticleBox.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

// Starts each test with one friend in the list and the home window open.
class AddFriendTest : public testing_support::FriendTestEnv {
protected:
    void SetUp() override {
        FriendTestEnv::SetUp();
        // The ranking loaded the friend list first: one friend, the account 2.
        UserData::friendData.emplace();
        // The record id 31 and the account id 2 differ, so a test can see which one is used: a
        // delete sends 31, while mail is addressed to 2.
        UserData::friendData->push_back(record(31, 2, "八戒"));
        openWindow(R::WINDOW_STATUS_HOME);
    }
    // Builds the ranking row and opens its card. The default image has a portrait, and the level
    // of 12 is what the card's level text is checked against.
    std::shared_ptr<AddFriend> show(int accountId, const std::string& name, const std::string& image = "Pigsy") {
        auto rank = std::make_shared<SocietyRankModel>();
        rank->id = accountId;
        rank->name = name;
        rank->image = image;
        rank->level = 12;
        auto card = AddFriend::show(rank);
        frames(1);
        return card;
    }
    // Looks the card up by name each time, so it gives null once the card has been closed.
    std::shared_ptr<AddFriend> card() const {
        return std::dynamic_pointer_cast<AddFriend>(home()->getChildByName(std::string(AddFriend::kName)));
    }
    void tapArea(std::string_view area) {
        ASSERT_TRUE(stage().tapOn(std::string(area))) << area;
        frames(1);
    }
    // The hint shows, then fades away, and the latch is free.
    void expectHint(const std::string& text) {
        // The wait lets the hint disappear, so that a later check for the same text cannot be met
        // by the old one.
        EXPECT_TRUE(shows(text)) << text;
        EXPECT_FALSE(MainData::isTimeDelayed) << text;
        seconds(1.5);
    }
};

}  // namespace

TEST_F(AddFriendTest, TheCardShowsTheRankedPlayerOneAtATime) {
    // Set beforehand to show that opening the card clears the latch.
    MainData::isTimeDelayed = true;
    ASSERT_TRUE(show(2, "八戒"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    for (const char* text : {"添加好友", "八戒", "等级：12", "发送信息", "删除好友"}) EXPECT_TRUE(shows(text)) << text;
    EXPECT_TRUE(stage().find(std::string(R::BG_MAIN)));
    bool framed = false;
    for (const auto& c : card()->container->children())
        if (auto box = std::dynamic_pointer_cast<ParticleBox>(c)) framed = box->quality() == 1 && box->boxType() == ParticleBox::TYPE_BIG;
    EXPECT_TRUE(framed);
    // Child names are unique: a second card is refused while one shows.
    EXPECT_FALSE(AddFriend::show(std::make_shared<SocietyRankModel>()));
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_TE_EMAILCLOSE)));
    frames(2);
    EXPECT_FALSE(card());
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);

    // No hero code: no portrait.
    ASSERT_TRUE(show(5, "无名", "Nobody"));
    for (const auto& c : card()->container->children()) EXPECT_FALSE(std::dynamic_pointer_cast<ParticleBox>(c));
}

TEST_F(AddFriendTest, OnTheOwnRowEveryActionRefuses) {
    ASSERT_TRUE(show(kOwnId, "测试玩家"));
    tapArea(AddFriend::kSendMessage);
    expectHint("不能发送给自已!");
    tapArea(AddFriend::kDelete);
    expectHint("不能删除自已!");
    tapArea(AddFriend::kApply);
    expectHint("不能添加自已!");
    // The refusals are made on the spot, without asking the server.
    for (const char* a : {"add_friend", "del_friend", "search_friend"}) EXPECT_TRUE(sent(a).empty()) << a;
    EXPECT_TRUE(card());
}

TEST_F(AddFriendTest, AStrangerCanOnlyBeAskedAndOnceACard) {
    ASSERT_TRUE(show(7, "牛魔王"));
    // Account 7 is not in the friend list, so a message and a delete end with the same hint.
    tapArea(AddFriend::kSendMessage);
    expectHint("牛魔王还不是您的好友");
    tapArea(AddFriend::kDelete);
    expectHint("牛魔王还不是您的好友");

    tapArea(AddFriend::kApply);
    ASSERT_EQ(sent("add_friend").size(), 1u);
    // The request carries the long id that players see, 10000000 + 7, not the account id.
    EXPECT_EQ(sent("add_friend")[0]["user_id"], "10000007");
    // A refusal leaves the card as it was.
    answer("add_friend", R"({"ret":110,"msg":"friend_apply_exist"})");
    EXPECT_FALSE(card()->sent());
    // Cleared by hand so that the next tap is not ignored.
    MainData::isTimeDelayed = false;
    tapArea(AddFriend::kApply);
    answer("add_friend", R"({"ret":0})");
    EXPECT_TRUE(card()->sent());
    expectHint("发送成功！等待对方确认");
    // Again on the same card: the hint only.
    tapArea(AddFriend::kApply);
    expectHint("发送成功！等待对方确认");
    // One refused and one accepted request. The third tap adds none, because the card remembers
    // that its request went through.
    EXPECT_EQ(sent("add_friend").size(), 2u);
    // No search, and the applications received are not read.
    EXPECT_TRUE(sent("search_friend").empty());

    // A card opened anew may ask again.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_TE_EMAILCLOSE)));
    frames(2);
    ASSERT_TRUE(show(7, "牛魔王"));
    tapArea(AddFriend::kApply);
    // That memory belongs to the card and not to the player, so a new card sends again and the
    // total becomes 3.
    EXPECT_EQ(sent("add_friend").size(), 3u);
}

TEST_F(AddFriendTest, AFriendGetsMailAndCanBeDeleted) {
    ASSERT_TRUE(show(2, "八戒"));
    tapArea(AddFriend::kApply);
    expectHint("您已存在该ID好友!");

    tapArea(AddFriend::kDelete);
    ASSERT_TRUE(dialog("selectDialog"));
    EXPECT_EQ(dialogText("selectDialog"), LangManager::lang("is_delete_friend"));
    // Cancelling must free the latch, or the second tap on delete would do nothing.
    tapDialog("selectDialog", "combtncancel_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    tapArea(AddFriend::kDelete);
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(sent("del_friend").size(), 1u);
    EXPECT_EQ(sent("del_friend")[0]["id"], "31");
    answer("del_friend", R"({"ret":0})");
    // The friend leaves the list only with the server's answer, and the card then judges the same
    // player to be a stranger.
    EXPECT_TRUE(UserData::friendData->empty());
    expectHint("删除成功");
    // The card stays; the second delete finds a stranger.
    ASSERT_TRUE(card());
    tapArea(AddFriend::kDelete);
    expectHint("八戒还不是您的好友");
}

TEST_F(AddFriendTest, SendMessageClosesTheCardAndComposeReturnsToTheWindowBeneath) {
    // A window other than home, so that the return at the end cannot be mistaken for a plain
    // return home.
    MainData::setWStatus(R::WINDOW_STATUS_HELP);  // the window the card was opened over
    frames(2);
    ASSERT_TRUE(show(2, "八戒"));
    tapArea(AddFriend::kSendMessage);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EDITMAIL);
    // The receiver reaches the compose window through these statics, the name for display and the
    // account id for sending.
    EXPECT_EQ(EditMail::senderName, "八戒");
    EXPECT_EQ(EditMail::sendId, 2);
    frames(2);
    EXPECT_FALSE(card());
    ASSERT_TRUE(std::dynamic_pointer_cast<EditMail>(home()->currentWindow));
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_GO_BACK_BTN)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
}

TEST_F(AddFriendTest, ActionsWaitForTheLatch) {
    ASSERT_TRUE(show(7, "牛魔王"));
    // Set after the card is shown, because opening it would clear the latch.
    MainData::isTimeDelayed = true;
    for (auto area : {AddFriend::kSendMessage, AddFriend::kApply, AddFriend::kDelete}) tapArea(area);
    for (const char* a : {"add_friend", "del_friend", "search_friend"}) EXPECT_TRUE(sent(a).empty()) << a;
    EXPECT_FALSE(shows("牛魔王还不是您的好友"));
    EXPECT_FALSE(dialog("selectDialog"));
}
