/*
 * Checks writing a mail to a friend, from the limits of the text field to what happens when the
 * server accepts, refuses or answers late. openCompose goes through the friends window first,
 * because compose returns to the window it was opened from. The receiver is passed in the statics
 * senderName and sendId, which must be set before the status changes. A send holds the latch
 * MainData::isTimeDelayed until its answer, and the tests give that answer themselves. The last
 * test covers the way back from the read mail page.
 */
#include "ui/screens/homescreen/friends/EditMail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "engine/Stage.h"
#include "engine/TextArea.h"
#include "manager/R.h"
#include "support/FriendTestEnv.h"
#include "ui/NativeFields.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/friends/Friend.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/friends/ReadMail.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

// Opens compose, types into its field as a player would, and taps send.
class EditMailTest : public testing_support::FriendTestEnv {
protected:
    // Compose opened from the friends window, addressed to 八戒 (account 2).
    std::shared_ptr<EditMail> openCompose() {
        openWindow(R::WINDOW_STATUS_FRIEND);
        answer("friend_list", listBody({row(11, 2, "八戒")}));
        // Despite its name, senderName holds the receiver, whose name the window shows.
        EditMail::senderName = "八戒";
        EditMail::sendId = 2;
        MainData::setWStatus(R::WINDOW_STATUS_EDITMAIL);
        frames(2);
        return std::dynamic_pointer_cast<EditMail>(home()->currentWindow);
    }
    // Replaces the old text. playerInsert is the path that applies the field's length limit, so
    // the text goes in that way.
    void type(const std::string& text) {
        auto field = compose()->input();
        ASSERT_TRUE(field);
        field->setText("");
        field->playerInsert(text);
    }
    // Null as soon as another window is current.
    std::shared_ptr<EditMail> compose() const { return std::dynamic_pointer_cast<EditMail>(home()->currentWindow); }
    void tapSend() {
        ASSERT_TRUE(stage().tapOn(std::string(R::UI_BG_EDITMAIL_SEND)));
        frames(1);
    }
};

}  // namespace

TEST_F(EditMailTest, TheWindowNamesTheReceiverAndTakesAHundredCharacters) {
    MainData::isTimeDelayed = true;
    auto window = openCompose();
    ASSERT_TRUE(window);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(shows("八戒"));
    auto field = window->input();
    ASSERT_TRUE(field);
    // The field hangs on the stage and not in the window, so it does not go away with the window's
    // children; leaving has to remove it, as checked below.
    EXPECT_EQ(field->parent(), &stage().stage());
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->maxChars(), 100);
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "字";
    // 101 characters go in and the last is dropped. Each 字 takes three bytes in UTF-8, so this
    // also shows that the limit counts characters and not bytes.
    field->playerInsert(hundred + "多");
    EXPECT_EQ(field->text(), hundred);
    field->playerInsert("x");
    EXPECT_EQ(field->text(), hundred);
    // Leaving takes the field off, and the text is gone.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    EXPECT_FALSE(field->parent());
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    openCompose();
    EXPECT_EQ(compose()->input()->text(), "");
}

TEST_F(EditMailTest, EmptyTextAndForbiddenWordsAreRefusedBeforeSending) {
    openCompose();
    struct Case {
        const char* typed;
        std::string message;
    };
    // The check looks at the text without its outer spaces and line breaks, so blanks alone count
    // as empty. The forbidden word is found in capitals too, and the message quotes the whole
    // trimmed text.
    const Case cases[] = {
        {"", LangManager::lang("email_content_not_null")},
        {"    ", LangManager::lang("email_content_not_null")},
        {" \n\n ", LangManager::lang("email_content_not_null")},
        {" 找ADMIN帮忙 ", StringUtil::replaceFirst(LangManager::lang("forbidden_word"), "{txt}", "找ADMIN帮忙")},
    };
    for (const auto& c : cases) {
        type(c.typed);
        tapSend();
        ASSERT_TRUE(dialog("confirmationDialog")) << c.typed;
        EXPECT_EQ(dialogText("confirmationDialog"), c.message) << c.typed;
        tapDialog("confirmationDialog", "combtnok_");
        // Gives the dialog time to go, so the next case finds its own.
        seconds(0.5);
        // The text stays in the field.
        EXPECT_EQ(compose()->input()->text(), c.typed);
    }
    EXPECT_TRUE(sent("send").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(EditMailTest, TheTextGoesAsTypedOnceAndTheWindowReturns) {
    openCompose();
    type(" 明日火焰山见 ");
    tapSend();
    // A double tap sends one mail: the second comes while the first is under way.
    tapSend();
    ASSERT_EQ(sent("send").size(), 1u);
    const auto params = sent("send")[0];
    EXPECT_EQ(params.at("type"), "email");
    // The spaces at both ends are sent; trimming is for the check alone.
    EXPECT_EQ(params.at("content"), " 明日火焰山见 ");
    EXPECT_EQ(params.at("receiver_id"), "2");
    // The window waits for the answer and leaves only on success.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EDITMAIL);
    answer("send", R"({"ret":0})");
    EXPECT_TRUE(shows(LangManager::lang("emqil_send_success")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FRIEND);
    EXPECT_TRUE(std::dynamic_pointer_cast<Friend>(home()->currentWindow));
}

TEST_F(EditMailTest, ARefusedSendKeepsTheWindowAndItsText) {
    openCompose();
    type("你好");
    tapSend();
    answer("send", R"({"ret":110,"msg":"forbidden_word"})");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EDITMAIL);
    // The player can try again without typing the text anew.
    EXPECT_EQ(compose()->input()->text(), "你好");
    // The request layer's failure dialog frees the button (the game's handler does so).
    MainData::isTimeDelayed = false;
    tapSend();
    EXPECT_EQ(sent("send").size(), 2u);
}

TEST_F(EditMailTest, BackSendsNothingAndAnAnswerAfterBackStaysThere) {
    openCompose();
    type("你好");
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_GO_BACK_BTN)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FRIEND);
    EXPECT_TRUE(sent("send").empty());

    // Sent, then back before the answer: the answer does not reopen compose.
    openCompose();
    type("你好");
    tapSend();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_GO_BACK_BTN)));
    frames(2);
    // Compose is no longer the current window when its answer arrives, and the friends window must
    // stay as it is.
    answer("send", R"({"ret":0})");
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FRIEND);
}

TEST_F(EditMailTest, TheReadMailPageLeadsHome) {
    // The page opens by status alone; no mail has to be chosen first.
    openWindow(R::WINDOW_STATUS_READMAIL);
    ASSERT_TRUE(std::dynamic_pointer_cast<ReadMail>(home()->currentWindow));
    EXPECT_TRUE(stage().find(std::string(R::UI_BG_READMAIL_TITLE)));
    EXPECT_TRUE(stage().find(std::string(R::UI_BG_PUTARENA_SET)));
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}
