/*
 * Drives the friends list through taps and canned answers, from the placing of its pop-up menu to
 * the deletes, remarks, mail and friend card reached from it. A test opens the window and answers
 * its friend_list request, after which rows can be tapped by the name "bg_" plus the relation id.
 * Menu and card entries send requests that stay pending until the test answers them, so the state
 * can be checked before and after the answer. The outcome is read from UserData::friendData, the
 * drawn rows and the count of live native fields. The kept page and offset are statics that
 * outlive the list.
 */
#include "ui/screens/homescreen/friends/FriendScroll.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "support/FriendTestEnv.h"
#include "support/GameProbe.h"
#include "ui/NativeFields.h"
#include "ui/ParticleBox.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/friends/Friend.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/friends/ShowFriendInfo.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

class FriendScrollTest : public testing_support::FriendTestEnv {
protected:
    std::shared_ptr<Friend> window() const { return std::dynamic_pointer_cast<Friend>(home()->currentWindow); }
    // Looked up anew at each call, and null unless the friends window is the current one. Tests
    // that keep the result in a local hold that one list, even after the window changes.
    std::shared_ptr<FriendScroll> list() const {
        auto w = window();
        return w ? w->list : nullptr;
    }
    // The friends window with these rows answered.
    void openFriends(const std::string& body) {
        // The window must open first, since opening it is what sends the request. Exactly one must
        // be answered, so a list that was already loaded fails here.
        openWindow(R::WINDOW_STATUS_FRIEND);
        ASSERT_EQ(answer("friend_list", body), 1);
        seconds(0.5);
    }
    std::string three() {
        return listBody({row(11, 2, "八戒", "Pigsy", 12, "monster", "二师兄"), row(12, 3, "沙和尚", "MonkSha", 8, "human"),
                     row(13, 4, "哪吒", "Nobody", 30, "god")});
    }
    void tapRow(int id) {
        ASSERT_TRUE(stage().tapOn("bg_" + std::to_string(id)));
        // Longer than the menu's 0.2 s growth, so a menu opened by this tap has its full size when
        // the caller looks.
        seconds(0.3);
    }
    void tapEntry(std::string_view name) {
        ASSERT_TRUE(stage().tapOn(std::string(name))) << name;
        frames(1);
    }
    void type(const std::string& text) {
        // Takes whichever field is active in HomeScreen::textInput, empties it and inserts the
        // text as a player would, so the field's length limit applies.
        auto field = HomeScreen::textInput;
        ASSERT_TRUE(field);
        while (!field->text().empty()) field->playerBackspace();
        field->playerInsert(text);
    }
    std::string rowName(int id) {
        // The row sprite is named by the bare id, while its tap target is "bg_" plus the id. An
        // absent row gives an empty string, which no test expects as a name.
        auto l = list();
        for (const auto& r : l->itemArr)
            if (r->name() == std::to_string(id))
                if (auto f = std::dynamic_pointer_cast<engine::TextField>(r->getChildByName("heroName"))) return f->text();
        return "";
    }
    // The top of the hint box that shows the text; -1 when none does.
    float hintTop(const std::string& text) {
        // The text must match exactly. The height is that of the field's parent, which is the hint
        // box, and not of the field itself.
        for (const auto& f : stage().findAll(""))
            if (auto field = std::dynamic_pointer_cast<engine::TextField>(f); field && field->text() == text)
                return field->parent() ? field->parent()->y() : -1;
        return -1;
    }
};

}  // namespace

// The anchor is the point of the menu that lies under the finger, so the menu's top is the touch's
// y minus the anchor's y. A touch at 470 has anchor 160 and puts the top at 310.
TEST(FriendMenu, TheAnchorFollowsTheTouchsHeightAndFlipsAtTheRightEdge) {
    const float h = FriendScroll::kMenuHeight;
    struct Case {
        float y, anchorY;
    };
    // Neighbouring cases sit on both sides of each limit: 660, 580, 500, 434 and 334. The limit
    // itself belongs to the lower band, so 661 gives h - 10 but 660 gives h - 130.
    const Case cases[] = {
        {661, h - 10}, {900, h - 10}, {660, h - 130}, {581, h - 130}, {580, 260}, {501, 260},
        {500, 160},    {435, 160},    {434, 100},     {335, 100},     {334, 0},   {229, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FriendScroll::menuAnchor({100, c.y}).y, c.anchorY) << c.y;
        EXPECT_EQ(FriendScroll::menuAnchor({100, c.y}).x, 0) << c.y;
    }
    // Beyond the stage width minus the menu's width the menu opens to the left of the finger.
    EXPECT_EQ(FriendScroll::menuAnchor({390, 300}).x, 0);
    // An anchor of the full width puts the menu's right edge at the finger; 390 is the last x that
    // opens to the right.
    EXPECT_EQ(FriendScroll::menuAnchor({391, 300}).x, FriendScroll::kMenuWidth);
}

TEST_F(FriendScrollTest, WithoutFriendsOnlyTheCueShows) {
    // An empty item array and an answer without one must both end in the same empty window.
    for (const char* body : {R"({"ret":0,"item":[]})", R"({"ret":0})"}) {
        SCOPED_TRACE(body);
        // Forgets the list of the previous pass, so that opening the window asks for it again and
        // openFriends finds its one request.
        UserData::friendData.reset();
        openFriends(body);
        EXPECT_TRUE(shows("没有好友"));
        ASSERT_TRUE(list());
        EXPECT_FALSE(list()->built());
        // The list joins the window under this name only once it is built, which needs at least
        // one friend.
        EXPECT_FALSE(window()->getChildByName("btn_infobox"));
        stage().tap({300, 300});
        frames(2);
        EXPECT_FALSE(list()->menu());
        // Leaves the window, so that the next pass opens a new one instead of staying in this one.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        frames(2);
    }
}

TEST_F(FriendScrollTest, RowsShowTheRemarkOrTheNameThePortraitAndTheLevel) {
    // The rows cover a remark with a hero code, no remark with an unknown code, and raw JSON that
    // leaves fields out and has markup in the name.
    openFriends(listBody({row(11, 2, "八戒", "Pigsy", 12, "monster", "二师兄"), row(12, 3, "沙和尚", "Nobody", 8, "human"),
                      R"({"r_id":13,"r_name":"<i>哪吒</i>","r_level":3,"r_user_id":4})"}));
    ASSERT_TRUE(list()->built());
    EXPECT_EQ(window()->getChildByName("btn_infobox"), list());
    ASSERT_EQ(list()->itemArr.size(), 3u);
    EXPECT_EQ(rowName(11), "二师兄");
    EXPECT_EQ(rowName(12), "沙和尚");
    // No remark in the row ("undefined"): the name, shown as typed, never as markup.
    EXPECT_EQ(UserData::friendData->at(2)->remark, "undefined");
    // The field's text is markup source, so the escaped brackets are what make the name appear as
    // typed.
    EXPECT_EQ(rowName(13), "&lt;i&gt;哪吒&lt;/i&gt;");
    EXPECT_TRUE(shows(LangManager::lang("friend_level") + "12"));
    // A hero code draws the portrait in a white frame with the level on its plate; another code none.
    auto frameOf = [](const engine::Sprite& r) -> std::shared_ptr<ParticleBox> {
        for (const auto& c : r.children())
            if (auto box = std::dynamic_pointer_cast<ParticleBox>(c)) return box;
        return nullptr;
    };
    const auto frame = frameOf(*list()->itemArr[0]);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->quality(), 1);
    // The frame must let touches through, or a tap on the portrait would not reach the row.
    EXPECT_FALSE(frame->touchable());
    EXPECT_TRUE(testing_support::showsText(*list()->itemArr[0], "12"));
    EXPECT_FALSE(frameOf(*list()->itemArr[1]));
    EXPECT_FALSE(testing_support::showsText(*list()->itemArr[1], "8"));
}

TEST_F(FriendScrollTest, TapsOpenTheMenuBesideTheFingerAndCloseIt) {
    openFriends(three());
    auto l = list();
    tapRow(12);
    ASSERT_TRUE(l->menu());
    EXPECT_EQ(l->menuFriend()->id, 12);
    // It grows to its full size in 0.2 s.
    EXPECT_FLOAT_EQ(l->menu()->scaleX(), 1);
    EXPECT_FLOAT_EQ(l->menu()->alpha(), 1);
    for (const char* entry : {"sendMail", "fight", "change", "del"}) EXPECT_TRUE(stage().find(entry)) << entry;

    // A tap on another row closes this menu and opens that friend's.
    const auto before = l->menu();
    tapRow(11);
    ASSERT_TRUE(l->menu());
    EXPECT_NE(l->menu(), before);
    // Without a parent the old menu is off the stage, although this test still holds it.
    EXPECT_FALSE(before->parent());
    EXPECT_EQ(l->menuFriend()->id, 11);

    // The challenge entry only closes it.
    tapEntry("fight");
    EXPECT_FALSE(l->menu());
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FRIEND);
    EXPECT_FALSE(dialog("selectDialog"));

    // A drag closes it.
    tapRow(13);
    ASSERT_TRUE(l->menu());
    // Row 12 is the start of the drag while row 13's menu is open. The menu must go during the 40
    // pixel move, before the finger is lifted.
    const auto from = stage().centreOf(*stage().find("bg_12"));
    stage().press(from);
    stage().move({from.x, from.y + 40});
    EXPECT_FALSE(l->menu());
    stage().release({from.x, from.y + 40});
    // Time for a late tap to show itself: letting go after a drag must not count as a tap that
    // opens row 12's menu.
    seconds(0.5);
    EXPECT_FALSE(l->menu());

    // A row whose friend has left the list opens nothing.
    UserData::friendData->erase(UserData::friendData->begin());
    tapRow(11);
    EXPECT_FALSE(l->menu());
    // While the latch is held no menu opens.
    MainData::isTimeDelayed = true;
    tapRow(12);
    EXPECT_FALSE(l->menu());
}

TEST_F(FriendScrollTest, TheMenuStandsOnTheTouchPoint) {
    // Four rows, so that the touch at y 700 still lands on one.
    openFriends(listBody({row(11, 2, "甲"), row(12, 3, "乙"), row(13, 4, "丙"), row(14, 5, "丁")}));
    auto l = list();
    struct Case {
        engine::Point touch;
        float left, top;
    };
    const float w = FriendScroll::kMenuWidth, h = FriendScroll::kMenuHeight;
    // The expected corners follow from the anchors: y 300 has anchor 0, y 470 has 160, and y 700
    // has h - 10, which leaves the menu's bottom edge 10 below the finger. At x 500 the anchor is
    // the full width.
    const Case cases[] = {
        {{100, 300}, 100, 300},           // below the touch
        {{100, 470}, 100, 470 - 160},     //
        {{500, 700}, 500 - w, 700 - (h - 10)},  // near the bottom right: above and to the left
    };
    for (const auto& c : cases) {
        // Taps a bare point and not a named row, because the position within the row is what is
        // tested.
        stage().tap(c.touch);
        seconds(0.3);
        ASSERT_TRUE(l->menu()) << c.touch.y;
        // Bounds in stage coordinates, read after the growth has ended; a menu still scaling would
        // give a smaller box.
        const auto b = l->menu()->getBounds(nullptr);
        EXPECT_NEAR(b.x, c.left, 0.5) << c.touch.y;
        EXPECT_NEAR(b.y, c.top, 0.5) << c.touch.y;
        // Inside the list's area.
        EXPECT_GE(b.y, l->maskY);
        EXPECT_LE(b.y + b.height, l->maskY + l->maskHeight);
        // This entry closes the menu and does nothing else, so the next touch starts without one.
        tapEntry("fight");
    }
}

TEST_F(FriendScrollTest, DeleteAsksAndRemovesTheFriendOnSuccessOnly) {
    openFriends(listBody({row(11, 2, "八戒"), row(12, 3, "沙和尚")}));
    auto l = list();
    tapRow(11);
    tapEntry("del");
    ASSERT_TRUE(dialog("selectDialog"));
    EXPECT_EQ(dialogText("selectDialog"), LangManager::lang("is_delete_friend"));
    tapDialog("selectDialog", "combtncancel_");
    // The request belongs to the dialog's OK button; choosing the entry and cancelling sends
    // nothing.
    EXPECT_TRUE(sent("del_friend").empty());

    // The menu stayed open behind the cancelled dialog, so the entry can be tapped again without
    // tapping the row.
    tapEntry("del");
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(sent("del_friend").size(), 1u);
    // The relation id identifies the friend here, not the account id, which is 2 for this row.
    EXPECT_EQ(sent("del_friend")[0]["id"], "11");
    // Refused: the friend stays.
    answer("del_friend", R"({"ret":110,"msg":"friend_not_exist"})");
    // The friend leaves the list only on an answer with ret 0, so a refusal needs nothing to be
    // put back.
    EXPECT_EQ(UserData::friendData->size(), 2u);

    tapEntry("del");
    tapDialog("selectDialog", "combtnok_");
    answer("del_friend", R"({"ret":0})");
    seconds(0.6);
    ASSERT_EQ(UserData::friendData->size(), 1u);
    EXPECT_EQ(UserData::friendData->at(0)->id, 12);
    EXPECT_FALSE(l->menu());
    EXPECT_EQ(l->itemArr.size(), 1u);
    EXPECT_FALSE(stage().find("bg_11"));

    // The last one: the cue.
    tapRow(12);
    tapEntry("del");
    tapDialog("selectDialog", "combtnok_");
    answer("del_friend", R"({"ret":0})");
    seconds(0.3);
    EXPECT_TRUE(UserData::friendData->empty());
    EXPECT_TRUE(shows("没有好友"));
    EXPECT_FALSE(stage().find("bg_12"));
}

TEST_F(FriendScrollTest, TheRemarkEditorChecksTheTrimmedText) {
    openFriends(three());
    auto l = list();
    tapRow(12);
    tapEntry("change");
    ASSERT_TRUE(l->isRemark());
    EXPECT_FALSE(l->menu());
    auto field = l->remarkInput();
    ASSERT_TRUE(field);
    // The field hangs on the stage itself and not inside the editor. Removing the editor therefore
    // doesn't take it away, which is why its parent is checked separately after closing.
    EXPECT_EQ(field->parent(), &stage().stage());
    EXPECT_EQ(field->maxChars(), 8);
    EXPECT_TRUE(home()->getChildByName(std::string(FriendScroll::kEditorName)));
    EXPECT_TRUE(shows("请输入好友备注："));
    // The dimmer takes the taps: the rows beneath open nothing.
    stage().tap({300, 300});
    frames(1);
    EXPECT_FALSE(l->menu());

    struct Case {
        const char* typed;
        std::string hint;
        const char* left;  // the field afterwards
    };
    // The trimmed text is checked, so three blanks count as empty and get that hint, not the one
    // about spaces. A blank inside, as in "a b", survives trimming and is refused for itself.
    const Case refusals[] = {
        {"a b", LangManager::lang("name_is_not_have_space"), "a b"},
        {"   ", "备注不能为空", ""},
        {"", "备注不能为空", ""},
    };
    for (const auto& c : refusals) {
        type(c.typed);
        ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_SELECTEQUIP_ENTER)));
        frames(1);
        EXPECT_EQ(hintTop(c.hint), FriendScroll::kHintY) << c.typed;
        // The refused "a b" stays to be corrected, while a text of blanks is cleared away.
        EXPECT_EQ(field->text(), c.left) << c.typed;
        EXPECT_TRUE(l->isRemark()) << c.typed;
        // The last two cases expect the same hint, so the earlier one must be gone before the next
        // is looked for.
        seconds(2);
    }
    EXPECT_TRUE(sent("remark_friend").empty());

    // Eight characters at most.
    type("一二三四五六七八九");
    // Nine characters were typed and the ninth is dropped by the field, so the editor never gets a
    // text that is too long.
    EXPECT_EQ(field->text(), "一二三四五六七八");

    // Blanks around are cut before it is sent; a refusal leaves the editor open.
    type("  卷帘 ");
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_SELECTEQUIP_ENTER)));
    frames(1);
    ASSERT_EQ(sent("remark_friend").size(), 1u);
    EXPECT_EQ(sent("remark_friend")[0]["name"], "卷帘");
    EXPECT_EQ(sent("remark_friend")[0]["id"], "12");
    answer("remark_friend", R"({"ret":110,"msg":"forbidden_word"})");
    EXPECT_TRUE(l->isRemark());
    // The row keeps its old label until the server has agreed.
    EXPECT_EQ(rowName(12), "沙和尚");

    // The field still holds the text after the refusal, so OK sends it again without retyping.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_SELECTEQUIP_ENTER)));
    frames(1);
    answer("remark_friend", R"({"ret":0})");
    EXPECT_FALSE(l->isRemark());
    EXPECT_FALSE(field->parent());
    EXPECT_FALSE(home()->getChildByName(std::string(FriendScroll::kEditorName)));
    // Index 1 is the friend with id 12, the second row answered; both the data and the drawn row
    // must change.
    EXPECT_EQ(UserData::friendData->at(1)->remark, "卷帘");
    EXPECT_EQ(rowName(12), "卷帘");
    EXPECT_TRUE(shows("更改成功!"));
    // Counts the native fields still alive. Anything above zero would mean the closed editor left
    // its field behind.
    EXPECT_EQ(NativeFields::liveCount(), 0u);

    // Cancel closes it, and the rows answer taps again.
    tapRow(11);
    tapEntry("change");
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BTN_CANCEL)));
    frames(1);
    EXPECT_FALSE(l->isRemark());
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    tapRow(13);
    EXPECT_TRUE(l->menu());
}

TEST_F(FriendScrollTest, SendMailHandsTheFriendToTheComposeWindowAndBackComesHere) {
    openFriends(three());
    tapRow(11);
    tapEntry("sendMail");
    // The status changes at once, but the window is swapped in a later frame, hence the frames
    // before the compose window is looked up.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EDITMAIL);
    // The player's name, not the remark, and the account id.
    EXPECT_EQ(EditMail::senderName, "八戒");
    EXPECT_EQ(EditMail::sendId, 2);
    frames(2);
    auto compose = std::dynamic_pointer_cast<EditMail>(home()->currentWindow);
    ASSERT_TRUE(compose);
    EXPECT_TRUE(shows("八戒"));
    // Back must return to the friends list, from which the compose window was opened.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_GO_BACK_BTN)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FRIEND);
    EXPECT_TRUE(window());
}

TEST_F(FriendScrollTest, LeavingKeepsThePageAndOffsetAndClosesTheEditor) {
    std::vector<std::string> rows;
    // Relation ids run from 101 to 125 and account ids from 201 to 225, enough rows for a second
    // page; row 124 is on it.
    for (int i = 1; i <= 25; ++i) rows.push_back(row(100 + i, 200 + i, "友" + std::to_string(i)));
    openFriends(listBody(rows));
    auto l = list();
    EXPECT_EQ(l->pageCount, 2);
    // To page 2 by a swipe, then scrolled a little.
    stage().press({500, 400});
    // The finger moves 200 pixels to the left in steps of 20, as a real swipe would, because a
    // single jump would not resemble one.
    for (int x = 480; x >= 300; x -= 20) stage().move({static_cast<float>(x), 400});
    stage().release({300, 400});
    seconds(1);
    // Pages count from 0, so 1 is the second page.
    ASSERT_EQ(l->currentPage, 1);
    // Small steps: no flick, so the list stays where the finger left it.
    stage().press({300, 600});
    for (int y = 597; y >= 540; y -= 3) stage().move({300, static_cast<float>(y)});
    stage().release({300, 540});
    seconds(1);
    const double offset = l->offset();
    // Moving the list upwards makes its offset negative.
    EXPECT_LT(offset, 0);

    tapRow(124);
    tapEntry("change");
    ASSERT_EQ(NativeFields::liveCount(), 1u);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BTN_CANCEL)));
    frames(1);
    // Opening the editor again after a cancel checks that leaving cleans up the second one as
    // well.
    tapRow(124);
    tapEntry("change");
    // Leaving with the editor open takes it away, its field too.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    EXPECT_FALSE(home()->getChildByName(std::string(FriendScroll::kEditorName)));
    // The page and offset are stored in statics on leaving, since the list that held them goes
    // with its window.
    EXPECT_EQ(FriendScroll::keepCurrentPanel, 1);
    EXPECT_DOUBLE_EQ(FriendScroll::keepPrevY, offset);
    EXPECT_FALSE(MainData::isPause);

    // A new sign-in keeps them.
    ResetRegistry::relogin();
    openFriends(listBody(rows));
    EXPECT_EQ(list()->currentPage, 1);
    EXPECT_DOUBLE_EQ(list()->offset(), offset);
}

TEST_F(FriendScrollTest, TheFriendCardDeletesAndChangesTheRemark) {
    openFriends(three());
    auto l = list();
    int before = 0;
    l->openFriendInfo("bg_99");  // not a friend: nothing
    EXPECT_FALSE(home()->getChildByName(std::string(ShowFriendInfo::kName)));
    EXPECT_FALSE(MainData::isPause);

    l->openFriendInfo("bg_11");
    seconds(0.2);
    auto card = std::dynamic_pointer_cast<ShowFriendInfo>(home()->getChildByName(std::string(ShowFriendInfo::kName)));
    ASSERT_TRUE(card);
    // The flag is up for as long as the card is shown and must come down with it, or the rows
    // beneath would stay dead.
    EXPECT_TRUE(MainData::isPause);
    ASSERT_TRUE(card->nameText());
    EXPECT_EQ(card->nameText()->text(), "二师兄");
    // The list beneath takes no touches meanwhile.
    before = static_cast<int>(l->itemArr.size());

    // The card acts when the finger goes down.
    auto press = [&](const char* name) {
        const auto target = stage().find(name);
        ASSERT_TRUE(target) << name;
        const auto at = stage().centreOf(*target);
        stage().press(at);
        stage().release(at);
        frames(1);
    };
    press("change");
    ASSERT_TRUE(card->isRemark());
    auto field = card->remarkInput();
    ASSERT_TRUE(field);
    // The card allows 12 characters where the list's own editor allows 8.
    EXPECT_EQ(field->maxChars(), 12);
    press("okBg");
    EXPECT_TRUE(shows("备注不能为空"));
    EXPECT_TRUE(sent("remark_friend").empty());
    field->playerInsert("一二三四五六七八九十甲乙丙");
    // Thirteen characters went in and the last was dropped.
    EXPECT_EQ(field->text(), "一二三四五六七八九十甲乙");
    while (!field->text().empty()) field->playerBackspace();
    // Sent as typed: not trimmed, blanks inside allowed.
    field->playerInsert(" 天 蓬 ");
    press("okBg");
    ASSERT_EQ(sent("remark_friend").size(), 1u);
    EXPECT_EQ(sent("remark_friend")[0]["name"], " 天 蓬 ");
    answer("remark_friend", R"({"ret":0})");
    EXPECT_FALSE(card->isRemark());
    EXPECT_EQ(UserData::friendData->at(0)->remark, " 天 蓬 ");
    EXPECT_EQ(card->nameText()->text(), " 天 蓬 ");
    // The card reports success in a dialog that has to be confirmed, whereas the list's editor
    // shows a passing hint.
    ASSERT_TRUE(dialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), "更改成功!");
    tapDialog("confirmationDialog", "combtnok_");
    seconds(0.2);
    // The list was drawn again with the new remark.
    EXPECT_EQ(rowName(11), " 天 蓬 ");

    press("change");
    press("cancelBg");
    EXPECT_FALSE(card->isRemark());
    // Cancelling must remove the field as well as the editor.
    EXPECT_EQ(NativeFields::liveCount(), 0u);

    press("del");
    ASSERT_TRUE(dialog("selectDialog"));
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(sent("del_friend").size(), 1u);
    EXPECT_EQ(sent("del_friend")[0]["id"], "11");
    answer("del_friend", R"({"ret":0})");
    frames(2);
    // Once the delete has succeeded the card closes by itself, because the friend it shows is
    // gone.
    EXPECT_FALSE(home()->getChildByName(std::string(ShowFriendInfo::kName)));
    EXPECT_FALSE(MainData::isPause);
    EXPECT_EQ(UserData::friendData->size(), 2u);
    seconds(0.2);
    EXPECT_EQ(static_cast<int>(l->itemArr.size()), before - 1);
    EXPECT_FALSE(stage().find("bg_11"));
}

TEST_F(FriendScrollTest, TheFriendCardsCloseButtonEndsIt) {
    openFriends(three());
    list()->openFriendInfo("bg_13");
    seconds(0.2);
    auto card = std::dynamic_pointer_cast<ShowFriendInfo>(home()->getChildByName(std::string(ShowFriendInfo::kName)));
    ASSERT_TRUE(card);
    // No remark: the name.
    EXPECT_EQ(card->nameText()->text(), "哪吒");
    // The remark editor is opened first so that the close button has a live field to take away
    // with the card.
    ASSERT_TRUE(stage().pressOn("change"));
    stage().release(stage().centreOf(*stage().find("change")));
    frames(1);
    ASSERT_EQ(NativeFields::liveCount(), 1u);
    ASSERT_TRUE(stage().tapOn(std::string(ShowInfoBase::kCloseName)));
    frames(2);
    EXPECT_FALSE(home()->getChildByName(std::string(ShowFriendInfo::kName)));
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    EXPECT_FALSE(MainData::isPause);
    // With the card gone and the pause lifted, the rows must take taps again.
    tapRow(12);
    EXPECT_TRUE(list()->menu());
}
