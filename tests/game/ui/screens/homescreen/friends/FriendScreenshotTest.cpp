// For a person to look at: the friend windows, the menu, the remark editors and the player card, in
// the game's art, saved under build/<kind>/screenshots/.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/TextArea.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "support/FriendTestEnv.h"
#include "ui/screens/homescreen/friends/AddFriend.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/friends/Friend.h"
#include "ui/screens/homescreen/friends/FriendAdd.h"
#include "ui/screens/homescreen/friends/FriendScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

// These tests save pictures and make few checks: each opens a window, answers its list request by
// hand, lets time run and then saves the screen. The assertions mostly stop a test before it reads
// a control or window that isn't there.
class FriendScreenshotTest : public testing_support::FriendTestEnv {
protected:
    // Each row shows a different case: a remark beside the name, a name alone, a name with markup
    // characters and a long Latin name. Row 13 also carries an image code that has no portrait.
    std::string friends() {
        return listBody({row(11, 2, "八戒", "Pigsy", 12, "monster", "二师兄"), row(12, 3, "沙和尚", "MonkSha", 8, "human"),
                     row(13, 4, "<b>哪吒</b>", "Nobody", 30, "god"), row(14, 5, "Erlang the Long Named", "Erlang", 45, "god")});
    }
};

}  // namespace

TEST_F(FriendScreenshotTest, FriendListMenuAndRemarkEditor) {
    openWindow(R::WINDOW_STATUS_FRIEND);
    ASSERT_EQ(answer("friend_list", friends()), 1);
    seconds(1);
    screenshot("friend_list.png");
    ASSERT_TRUE(stage().tapOn("bg_12"));
    seconds(0.5);
    screenshot("friend_menu.png");
    ASSERT_TRUE(stage().tapOn("change"));
    // The editor needs frames to come up before HomeScreen::textInput can be used as its field.
    frames(2);
    ASSERT_TRUE(HomeScreen::textInput);
    HomeScreen::textInput->playerInsert("卷帘大将");
    frames(1);
    screenshot("friend_remark.png");
}

TEST_F(FriendScreenshotTest, FriendMenuAtTheRightEdgeAndNearTheBottom) {
    openWindow(R::WINDOW_STATUS_FRIEND);
    answer("friend_list", friends());
    seconds(1);
    // At x 600 the menu opens to the left of the finger, and at y 700 it stands almost wholly
    // above it.
    stage().tap({600, 700});
    seconds(0.5);
    screenshot("friend_menu_flipped.png");
}

TEST_F(FriendScreenshotTest, AddFriendWindow) {
    openWindow(R::WINDOW_STATUS_ADDFRIEND);
    answer("friend_apply", listBody({row(21, 6, "牛魔王", "BullDemonKing", 40, "monster"), row(22, 7, "铁扇公主", "PrincessIronFan", 20, "human")}));
    seconds(1);
    HomeScreen::textInput->playerInsert("10000002");
    frames(1);
    screenshot("friend_add.png");
}

TEST_F(FriendScreenshotTest, EmptyLists) {
    openWindow(R::WINDOW_STATUS_FRIEND);
    answer("friend_list", listBody({}));
    seconds(1);
    screenshot("friend_list_empty.png");
    MainData::setWStatus(R::WINDOW_STATUS_ADDFRIEND);
    // The second window must be up and have asked for its list before there is a request to
    // answer.
    frames(2);
    answer("friend_apply", listBody({}));
    seconds(1);
    screenshot("friend_add_empty.png");
}

TEST_F(FriendScreenshotTest, FriendCardAndItsEditor) {
    openWindow(R::WINDOW_STATUS_FRIEND);
    answer("friend_list", friends());
    seconds(1);
    auto window = std::dynamic_pointer_cast<Friend>(home()->currentWindow);
    ASSERT_TRUE(window && window->list);
    // The card is opened directly, with the row's sprite name and not the bare id.
    window->list->openFriendInfo("bg_11");
    seconds(0.5);
    screenshot("friend_card.png");
    ASSERT_TRUE(stage().pressOn("change"));
    // The card already acted on the press; the release only ends the touch.
    stage().release(stage().centreOf(*stage().find("change")));
    frames(2);
    HomeScreen::textInput->playerInsert("天蓬元帅猪八戒");
    frames(1);
    screenshot("friend_card_remark.png");
}

TEST_F(FriendScreenshotTest, PlayerCard) {
    openWindow(R::WINDOW_STATUS_HOME);
    // The card is filled from this model alone, so no request has to be answered.
    auto rank = std::make_shared<SocietyRankModel>();
    rank->id = 2;
    rank->name = "八戒";
    rank->image = "Pigsy";
    rank->level = 12;
    ASSERT_TRUE(AddFriend::show(rank));
    seconds(0.5);
    screenshot("player_card.png");
}

TEST_F(FriendScreenshotTest, ComposeAndReadMail) {
    // The recipient is set before the window opens, in the order the list's mail entry uses.
    EditMail::senderName = "八戒";
    EditMail::sendId = 2;
    openWindow(R::WINDOW_STATUS_EDITMAIL);
    auto window = std::dynamic_pointer_cast<EditMail>(home()->currentWindow);
    ASSERT_TRUE(window && window->input());
    window->input()->playerInsert("二师兄，明日一起去火焰山取芭蕉扇如何？师父说要早些出发，莫要贪睡。");
    frames(1);
    screenshot("edit_mail.png");
    MainData::setWStatus(R::WINDOW_STATUS_READMAIL);
    seconds(0.5);
    screenshot("read_mail.png");
}
