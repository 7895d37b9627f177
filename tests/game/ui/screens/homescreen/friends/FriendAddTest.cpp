/*
 * Checks the window for adding friends: a search by id and the list of applications received. The
 * search is first checked locally by checkSearch; only an id that passes is sent, and a player
 * found leads to a dialog and then to the application. Agreeing or rejecting changes
 * UserData::friendAddData and friendData, but not before the server has accepted. A null
 * friendData means not loaded, which is different from an empty list, and several tests turn on
 * this. The latch MainData::isTimeDelayed is held while a dialog or request is under way, so each
 * ending must free it.
 */
#include "ui/screens/homescreen/friends/FriendAdd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Stage.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "support/FriendTestEnv.h"
#include "support/GameProbe.h"
#include "ui/NativeFields.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/friends/FriendAddScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

using Kind = FriendAdd::SearchCheck::Kind;

// Opens the window with a given set of applications and works its field and buttons.
class FriendAddTest : public testing_support::FriendTestEnv {
protected:
    std::shared_ptr<FriendAdd> window() const { return std::dynamic_pointer_cast<FriendAdd>(home()->currentWindow); }
    // The add-friend window with these applications answered.
    void openAdd(const std::string& body) {
        openWindow(R::WINDOW_STATUS_ADDFRIEND);
        // Opening the window must have asked for the applications exactly once.
        ASSERT_EQ(answer("friend_apply", body), 1);
        seconds(0.5);
    }
    // Deletes the old text key by key and then inserts, so the field is changed only in ways a
    // player could.
    void type(const std::string& text) {
        auto field = window()->input();
        ASSERT_TRUE(field);
        while (!field->text().empty()) field->playerBackspace();
        field->playerInsert(text);
    }
    void tapSearch() {
        ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_ADDFRIEND_SCARCH)));
        frames(1);
    }
    // A button's name is \"agree\", then 1 to agree or 2 to reject, then the record id: agree121
    // agrees to record 21 and agree222 rejects record 22.
    void tapButton(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(1);
    }
};

}  // namespace

TEST_F(FriendAddTest, TheSearchChecksTheTypedIdInOrder) {
    // checkSearch takes the lists as arguments, so its rules are tested here with no window and no
    // shared data.
    UserData::List<FriendModel> friends;
    friends.emplace();
    friends->push_back(record(5, 2, "八戒"));
    friends->push_back(record(6, kOwnId, "镜中人"));  // a record of the player's own id, to show the order
    UserData::List<FriendModel> applications;
    applications.emplace();
    applications->push_back(record(7, 3, "沙和尚"));
    struct Case {
        const char* typed;
        Kind kind;
        std::string text;
    };
    // Order of the rules: empty, then digits only, then a length of eight, then the lists. The
    // three entries with a letter, a space or a sign are all eight characters long, so it is not
    // their length that fails them. 10000002 stands for account 2, already a friend, and 10000003
    // for account 3, who has applied. Leading zeros are allowed, so 00000009 is searched.
    const Case cases[] = {
        {"", Kind::Hint, LangManager::lang("please_input_id")},
        {"12a45678", Kind::Hint, LangManager::lang("please_input_number")},
        {"1000 002", Kind::Hint, LangManager::lang("please_input_number")},
        {"-1000002", Kind::Hint, LangManager::lang("please_input_number")},
        {"1000002", Kind::Hint, LangManager::lang("user_not_exist")},     // seven digits
        {"100000020", Kind::Hint, LangManager::lang("user_not_exist")},   // nine
        {"10000002", Kind::Hint, "您已存在该ID好友!"},
        {"10000003", Kind::AlreadyApplied, "该好友已在申请列表中\n点击【同意】就可以添加！"},
        {"10000001", Kind::Hint, "您已存在该ID好友!"},  // the friend test comes before the own id
        {"10000009", Kind::Search, ""},
        {"00000009", Kind::Search, ""},
    };
    for (const auto& c : cases) {
        const auto check = FriendAdd::checkSearch(c.typed, friends, applications, kOwnId);
        EXPECT_EQ(check.kind, c.kind) << c.typed;
        EXPECT_EQ(check.text, c.text) << c.typed;
    }
    EXPECT_EQ(FriendAdd::checkSearch("10000009", friends, applications, kOwnId).displayId, 10000009);
    // Without the record of the own id: the own id is refused; absent lists count as empty.
    friends->pop_back();
    // With that record gone the friend test no longer matches, and the check of the own id is
    // reached.
    EXPECT_EQ(FriendAdd::checkSearch("10000001", friends, applications, kOwnId).text, "不能添加自已!");
    // The empty braces are lists that were never loaded. They must not be read, and account 2 is
    // then simply unknown.
    EXPECT_EQ(FriendAdd::checkSearch("10000002", {}, {}, kOwnId).kind, Kind::Search);
}

TEST_F(FriendAddTest, TheWindowShowsTheOwnIdAndAFieldThatLeavesWithIt) {
    openAdd(listBody({}));
    auto w = window();
    ASSERT_TRUE(w && w->input());
    EXPECT_TRUE(shows("10000001"));
    EXPECT_TRUE(shows(LangManager::lang("your_id")));
    EXPECT_TRUE(shows("没有好友申请"));
    EXPECT_EQ(w->input()->parent(), &stage().stage());
    // The field takes more than the eight digits of an id, so an id that is too long can be typed
    // and is refused by the check.
    EXPECT_EQ(w->input()->maxChars(), 16);
    EXPECT_EQ(w->input()->text(), "");
    // With no applications the list is not built at all; only the cue shows.
    EXPECT_FALSE(w->list->built());
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_FRIEND_FRIENDS)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FRIEND);
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    // The home screen's static pointer must be let go as well, or it would keep the field after
    // the window has gone.
    EXPECT_FALSE(HomeScreen::textInput);
}

TEST_F(FriendAddTest, ASearchThatFindsThePlayerSendsTheApplication) {
    // Loaded but empty, so that the later check can show that nothing was added.
    UserData::friendData.emplace();
    openAdd(listBody({}));
    // Refused before anything is sent.
    type("12a45678");
    tapSearch();
    EXPECT_TRUE(shows(LangManager::lang("please_input_number")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    type("");
    // Waits for the first hint to fade before the next is raised.
    seconds(1.5);
    tapSearch();
    EXPECT_TRUE(shows(LangManager::lang("please_input_id")));
    EXPECT_TRUE(sent("search_friend").empty());
    seconds(1.5);

    type("10000002");
    tapSearch();
    ASSERT_EQ(sent("search_friend").size(), 1u);
    EXPECT_EQ(sent("search_friend")[0]["user_id"], "10000002");
    // The latch is held from the tap until the answer, which is what stops the second tap.
    EXPECT_TRUE(MainData::isTimeDelayed);
    // A second tap while it is under way sends nothing.
    tapSearch();
    EXPECT_EQ(sent("search_friend").size(), 1u);
    answer("search_friend", R"({"ret":0,"item":[{"r_user_id":2}]})");
    EXPECT_FALSE(MainData::isTimeDelayed);
    ASSERT_TRUE(dialog("selectDialog"));
    EXPECT_EQ(dialogText("selectDialog"), "成功搜索到该ID玩家!\n是否发送好友申请?");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(sent("add_friend").size(), 1u);
    // The application uses the id as typed, the same one the search was sent with.
    EXPECT_EQ(sent("add_friend")[0]["user_id"], "10000002");
    answer("add_friend", R"({"ret":0})");
    EXPECT_TRUE(shows("发送成功！等待对方确认"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Nothing of the found player is kept.
    EXPECT_TRUE(UserData::friendData->empty());

    // Cancel ends the search.
    seconds(1.5);
    // The field still holds 10000002, so the tap repeats the search.
    tapSearch();
    answer("search_friend", R"({"ret":0,"item":[]})");
    tapDialog("selectDialog", "combtncancel_");
    // Still the one application from before.
    EXPECT_EQ(sent("add_friend").size(), 1u);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(FriendAddTest, ASearchForNobodyEndsWithItsHintOrQuietly) {
    openAdd(listBody({}));
    type("10000099");
    tapSearch();
    // The reply decides how the search ends: an empty object as item brings the hint, and a reply
    // with no item ends without a word. Both free the latch.
    answer("search_friend", R"({"ret":0,"item":{}})");
    EXPECT_TRUE(shows(LangManager::lang("user_not_exist")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(dialog("selectDialog"));
    seconds(1.5);
    tapSearch();
    answer("search_friend", R"({"ret":0})");
    EXPECT_FALSE(shows(LangManager::lang("user_not_exist")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(dialog("selectDialog"));
}

TEST_F(FriendAddTest, AnApplicantAlreadyWaitingIsShownNotSearched) {
    openAdd(listBody({row(21, 3, "沙和尚")}));
    type("10000003");
    tapSearch();
    ASSERT_TRUE(dialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), "该好友已在申请列表中\n点击【同意】就可以添加！");
    // The applications already loaded settle the matter, so the server is not asked.
    EXPECT_TRUE(sent("search_friend").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(FriendAddTest, AgreeingAndRejectingAnswerTheApplication) {
    UserData::friendData.emplace();
    // One friend is there already, so it can be seen that a new one goes to the end.
    UserData::friendData->push_back(record(5, 9, "老友"));
    openAdd(listBody({row(21, 2, "八戒"), row(22, 3, "沙和尚")}));
    auto l = window()->list;
    ASSERT_TRUE(l->built());
    EXPECT_EQ(l->itemArr.size(), 2u);

    // Two quick taps raise one dialog: the second finds the latch taken.
    tapButton("agree121");
    tapButton("agree222");
    ASSERT_TRUE(dialog("selectDialog"));
    EXPECT_EQ(dialogText("selectDialog"), LangManager::lang("is_agree_add"));
    // Cancelling sends nothing and gives the latch back; the next tap depends on that.
    tapDialog("selectDialog", "combtncancel_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent("set_friend").empty());

    tapButton("agree121");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(sent("set_friend").size(), 1u);
    // The application is named by its record id 21, not by the applicant's account 2. A set_type
    // of 1 agrees and 2 rejects.
    EXPECT_EQ(sent("set_friend")[0]["id"], "21");
    EXPECT_EQ(sent("set_friend")[0]["set_type"], "1");
    EXPECT_EQ(sent("set_friend")[0]["user_id"], "1");  // the player's own account id
    // A refusal changes nothing.
    answer("set_friend", R"({"ret":110,"msg":"apply_not_exist"})");
    EXPECT_EQ(UserData::friendAddData->size(), 2u);
    EXPECT_EQ(UserData::friendData->size(), 1u);
    // Cleared by hand after the refusal, so that the button works again.
    MainData::isTimeDelayed = false;

    tapButton("agree121");
    tapDialog("selectDialog", "combtnok_");
    answer("set_friend", R"({"ret":0})");
    // Gives the list time to drop the row before itemArr is counted.
    seconds(0.6);
    ASSERT_EQ(UserData::friendAddData->size(), 1u);
    EXPECT_EQ(UserData::friendAddData->at(0)->id, 22);
    // The same record joins the end of the friend list.
    ASSERT_EQ(UserData::friendData->size(), 2u);
    EXPECT_EQ(UserData::friendData->at(1)->id, 21);
    EXPECT_EQ(UserData::friendData->at(1)->name, "八戒");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(l->itemArr.size(), 1u);

    // Rejecting the last one: it leaves, nobody joins, the cue shows.
    tapButton("agree222");
    EXPECT_EQ(dialogText("selectDialog"), LangManager::lang("is_reject_add"));
    tapDialog("selectDialog", "combtnok_");
    // The two attempts to agree are recorded as well, so the rejection is the last entry.
    EXPECT_EQ(sent("set_friend").back()["set_type"], "2");
    answer("set_friend", R"({"ret":0})");
    seconds(0.6);
    EXPECT_TRUE(UserData::friendAddData->empty());
    EXPECT_EQ(UserData::friendData->size(), 2u);
    EXPECT_TRUE(shows("没有好友申请"));

    // The friends tab lists the new friend at the end.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_FRIEND_FRIENDS)));
    seconds(0.6);
    EXPECT_TRUE(stage().find("bg_21"));
    // The friend list is already in memory and up to date, so the tab does not load it again.
    EXPECT_TRUE(sent("friend_list").empty());
}

TEST_F(FriendAddTest, AnAgreedFriendWaitsForAFriendListNotLoadedYet) {
    openAdd(listBody({row(21, 2, "八戒")}));
    // The starting point of this test: the friends have not been loaded.
    ASSERT_FALSE(UserData::friendData);
    tapButton("agree121");
    tapDialog("selectDialog", "combtnok_");
    answer("set_friend", R"({"ret":0})");
    // Not a list of one: the next load brings every friend, the new one with them.
    EXPECT_FALSE(UserData::friendData);
    EXPECT_TRUE(UserData::friendAddData->empty());
    MainData::setWStatus(R::WINDOW_STATUS_FRIEND);
    frames(2);
    // The list is still null, so opening the friends window loads it, once.
    ASSERT_EQ(answer("friend_list", listBody({row(5, 9, "老友"), row(21, 2, "八戒")})), 1);
    EXPECT_EQ(UserData::friendData->size(), 2u);
}

TEST_F(FriendAddTest, RefreshLoadsBothListsAndBuildsTheListThatWasEmpty) {
    openAdd(listBody({}));
    auto l = window()->list;
    EXPECT_FALSE(l->built());
    // Gives the refresh a loaded list to throw away; the null check below shows that it did.
    UserData::friendData.emplace();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_REFURBISH)));
    frames(1);
    EXPECT_TRUE(MainData::isTimeDelayed);
    EXPECT_FALSE(UserData::friendData);
    // Ignored while it runs.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_REFURBISH)));
    frames(1);
    // The two loads run one after the other. The applications are asked for only when the friends
    // have been answered, and the latch covers both.
    EXPECT_EQ(open("friend_list"), 1u);
    EXPECT_EQ(open("friend_apply"), 0u);
    answer("friend_list", listBody({row(5, 9, "老友")}));
    EXPECT_EQ(open("friend_apply"), 1u);
    answer("friend_apply", listBody({row(23, 4, "哪吒")}));
    seconds(0.6);
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The list object is the one taken before the refresh, so it was built in place without
    // reopening the window.
    EXPECT_TRUE(l->built());
    EXPECT_EQ(l->itemArr.size(), 1u);
    EXPECT_TRUE(stage().find("agree123"));
    EXPECT_FALSE(shows("没有好友申请"));
    EXPECT_EQ(UserData::friendData->size(), 1u);

    // Once more, with nothing left: only the cue.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_REFURBISH)));
    frames(1);
    answer("friend_list", listBody({}));
    // Going from one application to none must remove the old row and bring the cue back.
    answer("friend_apply", listBody({}));
    seconds(0.6);
    EXPECT_TRUE(shows("没有好友申请"));
    EXPECT_FALSE(stage().find("agree123"));
    EXPECT_FALSE(MainData::isTimeDelayed);
}
