/*
 * Tests renaming the player on two levels: the name rules through direct calls to
 * ChangeNickName::checkName and nameLength, then the window inside a running home screen. A window
 * test puts offers and money in UserData, sets the window state, lets a frame build the window,
 * types into the shared HomeScreen::textInput, taps the change button and answers the dialog.
 * Requests stop in a fake HTTP client until the test completes them by hand, so the state before
 * and after the answer can be checked apart. MainData::isTimeDelayed is the latch that blocks
 * further taps; the tests check that each way out of the window's dialogs, hints and requests
 * frees it.
 */
#include "ui/screens/homescreen/ChangeNickName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountChangeOffer.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/NativeFields.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "utils/LangManager.h"

namespace {

// Unlike the other refusals, which are keys looked up through LangManager::lang, this one is the
// sentence itself, so the same constant serves as the expected refusal and as the hint text on
// screen.
constexpr const char* kLengthKey = "必须是2-7个汉字或4-14个字母/符号";

// An empty name would also fail the length rule, so the rows with "" and blanks show that
// emptiness is tested before length. Most other rows break a single rule.
TEST(ChangeNickNameRules, ANameIsCheckedInTheRulesOrder) {
    struct Case {
        const char* typed;
        const char* refusal;  // "" passes
    };
    // An ideograph weighs 2 and a plain letter 1, with 4 to 14 allowed. The rows with é and the
    // emoji weigh 3+1=4 and 3+2=5, so both get past the length rule and their refusal must come
    // from the characters.
    const Case cases[] = {
        {"ab", kLengthKey},                         // 2
        {"  ab  ", kLengthKey},                     // trimmed first
        {"\tab\n", kLengthKey},
        {"abcd", ""},                               // 4
        {"abcdefghijklmn", ""},                     // 14
        {"abcdefghijklmno", kLengthKey},            // 15, although the field takes 16
        {"悟空", ""},                               // 2 ideographs: 4
        {"齐天大圣孙悟空", ""},                     // 7: 14
        {"齐天大圣美猴王孙", kLengthKey},           // 8: 16
        {"ab cd", "name_is_not_have_space"},
        {"ab-cd", "input_limit"},
        {"ab_cd", ""},
        {"悟空，", "input_limit"},                  // the full-width comma counts 2, then is refused
        {"悟，", "input_limit"},                    // long enough (4) but refused by the characters
        {"Ab12", ""},
        {"abc\xC3\xA9", "input_limit"},             // é: one code point of 2 bytes, counts 1
        {"abc\xF0\x9F\x98\x80", "input_limit"},     // an emoji counts 2 and is refused
        {"", "nickname_not_enough"},
        {"   ", "nickname_not_enough"},
        {"测试玩家", "nick_name_not_change"},
        {" 测试玩家 ", "nick_name_not_change"},
    };
    // Money of 500 against a price of 100 keeps the money test out of the way, so whatever refusal
    // comes back is due to the name alone.
    for (const auto& c : cases) {
        const auto check = ChangeNickName::checkName(c.typed, "测试玩家", 500, 100);
        EXPECT_EQ(check.refusal, c.refusal) << '"' << c.typed << '"';
        EXPECT_FALSE(check.tooPoor) << c.typed;
    }
    // The result carries the trimmed name, which is the form that goes to the server; the text in
    // the field keeps its blanks.
    EXPECT_EQ(ChangeNickName::checkName("  悟空 ", "x", 0, 0).name, "悟空");
    // The character refusal stays up for 2300 ms against 1000 ms for the length one. Window tests
    // that wait for a hint to go must outlast the longer time.
    EXPECT_EQ(ChangeNickName::checkName("ab-cd", "x", 0, 0).hintMs, 2300);
    EXPECT_EQ(ChangeNickName::checkName("ab", "x", 0, 0).hintMs, 1000);
    // Blank input alone asks for the field to be cleared; a name refused for another reason stays
    // there for the player to correct.
    EXPECT_TRUE(ChangeNickName::checkName(" ", "x", 0, 0).emptiesInput);
    EXPECT_FALSE(ChangeNickName::checkName("ab", "x", 0, 0).emptiesInput);
}

// U+00E9 weighs 1 and U+0100 weighs 2, so the weight changes between these two code points.
// Counting bytes would give 2 for the first, 6 for the two ideographs and 4 for the emoji, and
// each of those expectations would fail.
TEST(ChangeNickNameRules, TheLengthCountsCodePointsNeverBytes) {
    EXPECT_EQ(ChangeNickName::nameLength("abcd"), 4);
    EXPECT_EQ(ChangeNickName::nameLength("\xC3\xA9"), 1);            // U+00E9
    EXPECT_EQ(ChangeNickName::nameLength("\xC4\x80"), 2);            // U+0100
    EXPECT_EQ(ChangeNickName::nameLength("悟空"), 4);
    EXPECT_EQ(ChangeNickName::nameLength("\xF0\x9F\x98\x80"), 2);    // one code point of 4 bytes
    EXPECT_EQ(ChangeNickName::nameLength("，"), 2);
}

// Being too poor is reported apart from refusal because the window reacts differently: a refusal
// gives a hint, too little money opens the pay dialog. 99 against 100 fails, while exactly 100
// passes.
TEST(ChangeNickNameRules, TheMoneyIsTestedLastAgainstThePrice) {
    const auto poor = ChangeNickName::checkName("悟空", "测试玩家", 99, 100);
    EXPECT_TRUE(poor.refusal.empty());
    EXPECT_TRUE(poor.tooPoor);
    EXPECT_FALSE(poor.passes());
    EXPECT_TRUE(ChangeNickName::checkName("悟空", "测试玩家", 100, 100).passes());
    // A form error comes first, however poor the player.
    EXPECT_EQ(ChangeNickName::checkName("ab", "测试玩家", 0, 100).refusal, kLengthKey);
}

class ChangeNickNameTest : public testing_support::HomeTestEnv {
protected:
    // With 150 money and a price of 100, one rename is affordable and leaves 50, the amount the
    // success tests look for. Gold is far above the price, so the tests that lower money alone
    // also show that gold does not pay for a rename.
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::userInfo.name = "测试玩家";
        UserData::userInfo.setMoney(150);
        UserData::userInfo.setGold(99999);
        // Each call replaces the whole offer list, so a test that wants no rename offer calls it
        // again with a negative price before opening the window.
        testing_support::offerAccountChange(100);
    }
    // The state is set first, so a home screen built here starts with the rename window, while one
    // already running switches to it during the frame. The result is null when another kind of
    // window is current.
    std::shared_ptr<ChangeNickName> openRename() {
        MainData::setWStatus(R::STATE_CHANGENICKNAME);
        if (!home()) openHome();
        frames(1);
        return std::dynamic_pointer_cast<ChangeNickName>(home()->currentWindow);
    }
    // Text is removed and entered as player input, and the old text goes first because some tests
    // type twice into one window. A failed ASSERT here leaves this helper but not the calling
    // test.
    void type(const std::string& text) {
        auto field = HomeScreen::textInput;
        ASSERT_TRUE(field);
        while (!field->text().empty()) field->playerBackspace();
        field->playerInsert(text);
    }
    // A successful tap does not mean a rename was started: it also succeeds without an offer and
    // while an answer is pending, so callers must check the dialogs or the requests as well.
    void tapChange() { ASSERT_TRUE(stage().tapOn(std::string(R::UI_CHANGE_NICKNAME))); }
    // The top of the hint box that shows the text; -1 when none does.
    float hintTop(const std::string& text) {
        // The text must match exactly. The y is taken from the parent, the hint's box, because the
        // field's own y is relative to that box.
        for (const auto& f : stage().findAll(""))
            if (auto field = std::dynamic_pointer_cast<engine::TextField>(f); field && field->text() == text)
                return field->parent() ? field->parent()->y() : -1;
        return -1;
    }
    // Returned by value, so a list taken before an answer does not grow; call it again to count
    // later requests.
    std::vector<engine::HttpFakeClient::Request> renames() { return testing_support::requestsFor(http(), "change_name"); }
};

}  // namespace

TEST_F(ChangeNickNameTest, TheWindowShowsThePriceAndAFieldOverTheStage) {
    auto window = openRename();
    ASSERT_TRUE(window);
    EXPECT_FALSE(MainData::isTimeDelayed);
    ASSERT_TRUE(window->input());
    EXPECT_EQ(HomeScreen::textInput, window->input());
    // The field hangs on the stage itself and not in the window's container, so hiding the window
    // would not hide it. That is why its visibility and its removal are tested separately.
    EXPECT_EQ(window->input()->parent(), &stage().stage());
    EXPECT_EQ(window->input()->maxChars(), 16);
    EXPECT_EQ(window->input()->text(), "");
    EXPECT_TRUE(shows("100"));
    EXPECT_TRUE(stage().find(std::string(R::CONSUME_MONEY)));
    EXPECT_TRUE(stage().find(std::string(R::UI_NICKNAME)));

    // The home screen hides the field while the level panel is up.
    stage().press({100, 40});
    EXPECT_FALSE(window->input()->visible());
    stage().release({100, 40});
    EXPECT_TRUE(window->input()->visible());

    // Leaving takes it off and forgets it.
    const auto field = window->input();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    // At once: the old window takes no more taps.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SHOP);
    seconds(0.2);
    EXPECT_FALSE(field->parent());
    EXPECT_FALSE(HomeScreen::textInput);
    EXPECT_EQ(NativeFields::liveCount(), 0u);
}

// The name is valid and the money suffices, so the missing offer is the one thing that can stop
// the tap. The latch must stay free too, or the window would be stuck with no dialog to release
// it.
TEST_F(ChangeNickNameTest, WithoutTheRenameOfferTheButtonDoesNothing) {
    testing_support::offerAccountChange(-1);
    auto window = openRename();
    ASSERT_TRUE(window);
    EXPECT_FALSE(shows("100"));
    type("悟空");
    tapChange();
    frames(2);
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_FALSE(dialog("showPayMoneyDialog"));
    EXPECT_TRUE(renames().empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChangeNickNameTest, AFormErrorHintsAndFreesTheButton) {
    struct Case {
        const char* typed;
        std::string hint;
        const char* left;  // the field afterwards
    };
    const Case cases[] = {
        {"  ", LangManager::lang("nickname_not_enough"), ""},
        {"ab cd", LangManager::lang("name_is_not_have_space"), "ab cd"},
        {"ab", kLengthKey, "ab"},
        {"ab-cd", LangManager::lang("input_limit"), "ab-cd"},
        {"测试玩家", LangManager::lang("nick_name_not_change"), "测试玩家"},
    };
    for (const auto& c : cases) {
        openRename();
        type(c.typed);
        tapChange();
        EXPECT_TRUE(shows(c.hint)) << c.typed;
        EXPECT_FLOAT_EQ(hintTop(c.hint), 339) << c.typed;
        EXPECT_EQ(HomeScreen::textInput->text(), c.left) << c.typed;
        EXPECT_FALSE(MainData::isTimeDelayed) << c.typed;
        EXPECT_FALSE(dialog("selectDialog")) << c.typed;
        // Three seconds outlast the 2300 ms hint, so the next round cannot find an old one. Going
        // home then closes the window, and openRename starts the next case with a new one.
        seconds(3);
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        frames(1);
    }
    EXPECT_TRUE(renames().empty());
}

// The field lies above everything drawn: it steps aside while a dialog or hint of the window is up
// and comes back when that goes, whichever way.
TEST_F(ChangeNickNameTest, TheFieldStepsAsideWhileADialogOrHintIsUp) {
    auto window = openRename();
    ASSERT_TRUE(window);
    const auto field = [&] { return window->input(); };

    // A refusal's hint (the longest one, of the characters).
    type("ab-cd");
    tapChange();
    ASSERT_TRUE(shows(LangManager::lang("input_limit")));
    EXPECT_FALSE(field()->visible());
    // The hint lasts 2300 ms: the first check at 1.5 s falls within it, the second at 3 s after
    // it.
    seconds(1.5);
    EXPECT_FALSE(field()->visible()) << "the hint is still up";
    seconds(1.5);
    EXPECT_FALSE(shows(LangManager::lang("input_limit")));
    EXPECT_TRUE(field()->visible());

    // The pay dialog before any question, cancelled.
    UserData::userInfo.setMoney(99);
    type("悟空");
    tapChange();
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    EXPECT_FALSE(field()->visible());
    tapDialog("showPayMoneyDialog", "combtncancel_");
    EXPECT_TRUE(field()->visible());

    // The question, cancelled.
    UserData::userInfo.setMoney(150);
    tapChange();
    ASSERT_TRUE(dialog("selectDialog"));
    EXPECT_FALSE(field()->visible());
    tapDialog("selectDialog", "combtncancel_");
    EXPECT_TRUE(field()->visible());

    // The question answered yes with the money spent meanwhile: the pay dialog follows it, cancelled.
    tapChange();
    // The first money test has already passed with 150. Lowering it to 50 while the question is
    // open makes the test after the yes fail, so one dialog follows straight on another and the
    // field must stay hidden across the change.
    UserData::userInfo.setMoney(50);
    tapDialog("selectDialog", "combtnok_");
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    EXPECT_FALSE(field()->visible());
    tapDialog("showPayMoneyDialog", "combtncancel_");
    EXPECT_TRUE(field()->visible());

    // The question answered yes: the field is back while the answer is awaited, aside while the
    // success hint shows, and back after it.
    UserData::userInfo.setMoney(150);
    tapChange();
    tapDialog("selectDialog", "combtnok_");
    // No dialog or hint is up while the request is pending, so the field is visible although the
    // latch is still set.
    EXPECT_TRUE(field()->visible());
    const auto sent = renames();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(http().complete(sent[0].id, R"({"ret":0,"name":"悟空"})"));
    frames(1);
    ASSERT_TRUE(shows(LangManager::lang("change_nickname_success")));
    EXPECT_FALSE(field()->visible());
    seconds(2);
    EXPECT_TRUE(field()->visible());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChangeNickNameTest, TooLittleMoneyOffersTheShopBeforeAnyConfirmation) {
    UserData::userInfo.setMoney(99);
    openRename();
    type("悟空");
    tapChange();
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    EXPECT_EQ(testing_support::dialogMessage(home(), "showPayMoneyDialog"), LangManager::lang("not_enough_money"));
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_TRUE(MainData::isTimeDelayed);
    // Cancel: the button works again.
    tapDialog("showPayMoneyDialog", "combtncancel_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The second tap shows that cancelling really freed the button, beyond the latch reading
    // false.
    tapChange();
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    // Recharge: the shop, with the button free.
    tapDialog("showPayMoneyDialog", "combtnPayMoney_");
    // Recharging passes through STATE_RECHARGE, which another test sees one frame after the tap;
    // after 0.2 s the status has moved on to the shop.
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SHOP);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(renames().empty());
}

TEST_F(ChangeNickNameTest, TheConfirmationNamesThePriceAndItsCancelSendsNothing) {
    openRename();
    type(" 悟空 ");
    tapChange();
    ASSERT_TRUE(dialog("selectDialog"));
    EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"),
              "需要花费100灵石\n" + LangManager::lang("is_change_nickname"));
    // A second tap while the question is open does nothing.
    EXPECT_TRUE(MainData::isTimeDelayed);
    tapDialog("selectDialog", "combtncancel_");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(renames().empty());
    // The blanks are still there after the cancel: trimming works on the checked name and leaves
    // the typed text alone.
    EXPECT_EQ(HomeScreen::textInput->text(), " 悟空 ");
}

TEST_F(ChangeNickNameTest, MoneySpentMeanwhileIsTestedAgainAfterTheConfirmation) {
    openRename();
    type("悟空");
    tapChange();
    ASSERT_TRUE(dialog("selectDialog"));
    UserData::userInfo.setMoney(50);
    tapDialog("selectDialog", "combtnok_");
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    EXPECT_TRUE(renames().empty());
    tapDialog("showPayMoneyDialog", "combtnPayMoney_");
    frames(1);
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChangeNickNameTest, TheServersYesRenamesThePlayerEverywhere) {
    // The titles start with empty brackets and must end up with the colour that belongs to
    // level_type, "white" giving 白色. So the whole title has to be rebuilt; swapping the old name
    // for the new one would not pass.
    UserData::myChallengeData.emplace();
    for (const char* colour : {"white", "golden", "purple"}) {
        auto arena = std::make_shared<ChallengeMyModel>();
        arena->level_type = colour;
        arena->title = std::string("测试玩家【") + "】";
        UserData::myChallengeData->push_back(arena);
    }
    // Home is opened without the rename window first, so the player's name and money texts are
    // already on screen and must be updated in place.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    frames(1);
    auto window = openRename();
    type("齐天大圣");
    tapChange();
    tapDialog("selectDialog", "combtnok_");
    const auto sent = renames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testing_support::requestParams(sent[0])["name"], "齐天大圣");
    EXPECT_EQ(window->pendingName(), "齐天大圣");
    EXPECT_TRUE(MainData::isTimeDelayed);
    // Nothing changes before the answer.
    EXPECT_EQ(UserData::userInfo.name, "测试玩家");
    // A tap while the answer is pending must not send a second request, which could charge the
    // player twice.
    tapChange();
    EXPECT_EQ(renames().size(), 1u);

    ASSERT_TRUE(http().complete(sent[0].id, R"({"ret":0,"name":"齐天大圣"})"));
    frames(1);
    EXPECT_EQ(UserData::userInfo.name, "齐天大圣");
    // The answer carries no money, so the client takes off the price itself: 150 - 100 = 50.
    EXPECT_EQ(UserData::userInfo.money(), 50);
    ASSERT_TRUE(ShowUserInfo::nameText);
    EXPECT_EQ(ShowUserInfo::nameText->text(), "齐天大圣");
    EXPECT_EQ(ShowUserInfo::userMoneyText->text(), "50");
    const std::vector<std::string> titles{"齐天大圣【白色】", "齐天大圣【金色】", "齐天大圣【紫色】"};
    for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ((*UserData::myChallengeData)[i]->title, titles[i]);
    EXPECT_EQ(HomeScreen::textInput->text(), "");
    EXPECT_EQ(window->pendingName(), "");
    EXPECT_FLOAT_EQ(hintTop(LangManager::lang("change_nickname_success")), 338);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// The answer has to be handled without the window that asked for it. Name, money and latch must
// still change, and the absent arena list must be skipped, since myChallengeData holds no value
// here.
TEST_F(ChangeNickNameTest, AnAnswerAfterTheWindowHasGoneStillRenames) {
    openRename();
    type("悟空");
    tapChange();
    tapDialog("selectDialog", "combtnok_");
    ASSERT_EQ(renames().size(), 1u);
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(1);
    // The arenas are not loaded: no title to change.
    ASSERT_FALSE(UserData::myChallengeData);
    ASSERT_TRUE(http().complete(renames()[0].id, R"({"ret":0,"name":"悟空"})"));
    frames(1);
    EXPECT_EQ(UserData::userInfo.name, "悟空");
    EXPECT_EQ(UserData::userInfo.money(), 50);
    EXPECT_FALSE(MainData::isTimeDelayed);
}
