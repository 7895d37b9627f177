/*
 * Puts a whole game into a chosen screen, sends it an event (a warning, an error, an account
 * notice, a network failure, the back key, a finished payment) and checks how it reacts. Results
 * are read from the current screen's dialogs, from shared state such as MainData, BattleState and
 * UserData, and from the requests recorded by the harness's HTTP object. The shared state is set
 * after the harness exists and before the event is sent, so that a later change can only come from
 * the game's reaction. Dialogs are answered by tapping buttons by name prefix. Statuses change at
 * once, while screens and closed dialogs are checked after further frames.
 */
#include "Game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/TaskModel.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Stage.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "ui/Misc.h"
#include "ui/NativeFields.h"
#include "ui/screens/login/Login.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/DebugManager.h"
#include "utils/EventManager.h"
#include "utils/LangManager.h"

using testing_support::GameHarness;
using testing_support::dialogMessage;
using testing_support::requestParams;
using testing_support::requestsFor;
using testing_support::showsText;
using testing_support::tapPrefixed;

namespace {

// Dialogs are found as children of the current screen under these names. The confirmation is
// answered with OK alone in these tests, the select dialog with OK or cancel.
constexpr const char* kConfirm = "confirmationDialog";
constexpr const char* kSelect = "selectDialog";

class GameNoticesTest : public ::testing::Test {
protected:
    // A harness whose root shows the screen of the state (a bare screen for every state but home).
    void startAt(GameHarness& h, int state) { ASSERT_TRUE(testing_support::showScreen(h, state)); }
    static std::shared_ptr<GameScreen> screen(GameHarness& h) { return h.currentScreen(); }
    static std::string lang(const char* key) { return LangManager::lang(key); }
    // Searches only the screen that is current at the moment of the call, so a hint on a screen
    // that has since been replaced would not be found.
    static bool hintShows(GameHarness& h, const std::string& text) {
        return showsText(*screen(h)->container, text);
    }
    // Everything a notice may change, as a failed request leaves it.
    static void waitingForAnAnswer() {
        // The latch and the information dialog are both raised first, because a later check that
        // they are gone would prove nothing if they had never been there.
        MainData::isTimeDelayed = true;
        Misc::addInfoDialog("loading");
    }
};

}  // namespace

// Every key gets its own harness, so a dialog or hint from one row cannot satisfy the checks of
// the next. A row expects either a confirmation or a hint.
TEST_F(GameNoticesTest, WarningsShowTheirKeysTextAndFreeTheButtons) {
    struct Case {
        const char* key;
        std::string confirmation;  // empty: a hint instead
        std::string hint;
    };
    // The last row has no entry in the language texts and is expected to appear as the key itself.
    // In the second row the placeholder of the text has become a single space between the
    // quotation marks.
    const Case cases[] = {
        {"not_register", "密码错误", ""},
        {"forbidden_word", "“ ”含有不能使用的文字", ""},
        {"slave_not_exist", "", "该奴隶已不存在"},
        {"task_is_taken", "", "该任务奖励已经领取"},
        {"error_sig", "校验失败，请重新登录", ""},
        {"no_text_for_this_key", "no_text_for_this_key", ""},
    };
    for (const auto& c : cases) {
        GameHarness h;
        startAt(h, R::STATE_SCREEN_HOME);
        // Both task values are filled beforehand so that the checks at the end of the loop can
        // tell dropped data from data that was never loaded.
        UserData::taskDatas.emplace();
        UserData::userTask = engine::Json::object();
        waitingForAnAnswer();
        EventManager::dispatchEvent(EventManager::TYPE_WARN, c.key);
        EXPECT_FALSE(MainData::isTimeDelayed) << c.key;
        EXPECT_EQ(InfoDialog::existing(), nullptr) << c.key;
        // For the hint rows the expected text is empty, so this line also proves that no
        // confirmation carries a message there.
        EXPECT_EQ(dialogMessage(screen(h), kConfirm), c.confirmation) << c.key;
        if (!c.hint.empty()) {
            EXPECT_TRUE(hintShows(h, c.hint)) << c.key;
        }
        const bool taskTaken = std::string(c.key) == "task_is_taken";
        // Only a task that was already taken empties both task values. For the other keys the two
        // sides are false, which means the data must still be there.
        EXPECT_EQ(!UserData::taskDatas, taskTaken) << c.key;
        EXPECT_EQ(!UserData::userTask, taskTaken) << c.key;
    }
}

// The placeholder is replaced by one space, and only once: "{txt} and {txt}" becomes a space
// followed by " and {txt}", which gives the two leading spaces in the expected text.
TEST_F(GameNoticesTest, ForbiddenWordFillsOnlyTheFirstPlaceholder) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_LOGIN);
    LangManager::langugeMap["forbidden_word"] = "{txt} and {txt}";
    EventManager::dispatchEvent(EventManager::TYPE_WARN, "forbidden_word");
    EXPECT_EQ(dialogMessage(screen(h), kConfirm), "  and {txt}");
}

// The placeholder in the message must survive, which separates this path from the forbidden_word
// warning: an error text is shown as it arrives, without a lookup or a replacement.
TEST_F(GameNoticesTest, AnErrorShowsItsTextUnchangedAndItsOkOnlyCloses) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    waitingForAnAnswer();
    EventManager::dispatchEvent(EventManager::TYPE_ERROR, "服务器出错了 {txt}");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(InfoDialog::existing(), nullptr);
    EXPECT_EQ(dialogMessage(screen(h), kConfirm), "服务器出错了 {txt}");
    // Keeping the screen object lets the test compare identity after OK. An equal status alone
    // would not reveal a home screen that had been rebuilt.
    const auto shown = screen(h);
    ASSERT_TRUE(tapPrefixed(h, "combtnok_"));
    h.runFrames(1);
    EXPECT_EQ(screen(h)->getChildByName(kConfirm), nullptr);
    EXPECT_EQ(screen(h), shown);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
}

// The status moves to the welcome screen as soon as the event is handled, without asking the
// player. The screen itself follows within the next two frames.
TEST_F(GameNoticesTest, ANewPlayerIsSentToTheCreatePlayerScreen) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_LOAD);
    waitingForAnAnswer();
    EventManager::dispatchEvent(EventManager::TYPE_ACCOUNT_NOTICE, "need_create_player");
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_WELCOME);
    EXPECT_EQ(InfoDialog::existing(), nullptr);
    EXPECT_EQ(screen(h)->getChildByName(kConfirm), nullptr);
    EXPECT_TRUE(h.runUntilScreen(R::STATE_SCREEN_WELCOME, 2));
}

TEST_F(GameNoticesTest, ALostSignInSignsInAgainAtItsOk) {
    for (const char* message : {"no_login", "only_inner_login", "user_forbidden"}) {
        GameHarness h;
        startAt(h, R::STATE_SCREEN_HOME);
        // A token that is not empty is needed here, since the test has to show that it survives
        // the notice and is cleared only by the tap on OK.
        Config::Token = "token-1";
        waitingForAnAnswer();
        EventManager::dispatchEvent(EventManager::TYPE_ACCOUNT_NOTICE, message);
        EXPECT_EQ(InfoDialog::existing(), nullptr) << message;
        EXPECT_EQ(dialogMessage(screen(h), kConfirm), lang(message)) << message;
        // Nothing more until the player answers.
        h.runFrames(2);
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME) << message;
        EXPECT_EQ(Config::Token, "token-1") << message;

        // The tap alone clears the token and sends exactly one logout request; both are checked
        // before another frame runs. The change to the sign-in screen is allowed up to two frames.
        ASSERT_TRUE(tapPrefixed(h, "combtnok_")) << message;
        EXPECT_EQ(Config::Token, "") << message;
        EXPECT_EQ(requestsFor(*h.http(), "logout").size(), 1u) << message;
        EXPECT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN, 2)) << message;
    }
}

// Each block has its own harness and covers one way of handling an account notice: a marked
// sign-in failure, a purchase offer, and the fallback for messages without special handling.
TEST_F(GameNoticesTest, OtherAccountNotices) {
    {
        // An unknown account: the notice, and the buttons stay as they were.
        GameHarness h;
        startAt(h, R::STATE_SCREEN_LOGIN);
        waitingForAnAnswer();
        // Reset first, because the flag is shared and might already be true; only then does the
        // check after the event show that the notice raised it.
        Login::loginLost = false;
        EventManager::dispatchEvent(EventManager::TYPE_ACCOUNT_NOTICE, "not_exist");
        EXPECT_TRUE(Login::loginLost);
        EXPECT_EQ(dialogMessage(screen(h), kConfirm), lang("not_exist"));
        EXPECT_EQ(InfoDialog::existing(), nullptr);
    }
    {
        // Too little energy offers nothing yet, and nothing stays locked.
        GameHarness h;
        startAt(h, R::STATE_SCREEN_HOME);
        waitingForAnAnswer();
        // Short of energy: the energy purchase is offered, and the latch waits for its answer.
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = "energy_max";
        // This price is looked for again in the text of the select dialog, which ties the question
        // shown to the offer stored here.
        offer->money = 20;
        UserData::shopBuyInfo.emplace({offer});
        EventManager::dispatchEvent(EventManager::TYPE_ACCOUNT_NOTICE, "not_enough_energy");
        EXPECT_TRUE(MainData::isTimeDelayed);
        EXPECT_EQ(InfoDialog::existing(), nullptr);
        EXPECT_EQ(screen(h)->getChildByName(kConfirm), nullptr);
        EXPECT_NE(dialogMessage(screen(h), kSelect).find("20"), std::string::npos);
    }
    {
        // Any other message: its text; OK also takes away an information line shown meanwhile.
        GameHarness h;
        startAt(h, R::STATE_SCREEN_HOME);
        waitingForAnAnswer();
        // The message starts with need_create_player, which has its own handling. Ending up in the
        // fallback shows that the whole message is compared and not just its beginning.
        EventManager::dispatchEvent(EventManager::TYPE_ACCOUNT_NOTICE, "need_create_player_later");
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(dialogMessage(screen(h), kConfirm), "need_create_player_later");
        // The notice has already removed the first information dialog, so this second one can only
        // be taken away by the tap on OK.
        Misc::addInfoDialog("again");
        ASSERT_TRUE(tapPrefixed(h, "combtnok_"));
        EXPECT_EQ(InfoDialog::existing(), nullptr);
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
    }
}

// The event carries no message; the text comes from the language key exchangeclose. It appears as
// a hint, so there is nothing for the player to answer.
TEST_F(GameNoticesTest, AClosedExchangeIsAHint) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    EventManager::dispatchEvent(EventManager::TYPE_EXCHANGE_CLOSE);
    EXPECT_TRUE(hintShows(h, lang("exchangeclose")));
    EXPECT_EQ(screen(h)->getChildByName(kConfirm), nullptr);
    // The hint fades away by itself.
    h.runSeconds(2);
    EXPECT_FALSE(hintShows(h, lang("exchangeclose")));
}

TEST_F(GameNoticesTest, ANetworkFailureOnTheHomeScreenOnlyTellsIt) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    h.game()->isLogin = true;
    waitingForAnAnswer();
    // The loading flag and its counter are set by hand as if two loads were running. The failure
    // has to reset both, not just count one load down.
    MainData::isLoading = true;
    MainData::loadingNum = 2;
    // A window's text field over the stage.
    NativeFields fields;
    // The field is attached to the game's container through a plain pointer. Because fields is
    // declared after the harness, it is destroyed first, while that container still exists.
    fields.add("field", h.game()->container.get(), 10, 10, 200, 30, 20, 10);
    // Without this precondition, the count of zero after the failure could also mean that no field
    // had been created.
    ASSERT_EQ(NativeFields::liveCount(), 1u);
    EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    EXPECT_TRUE(MainData::netError);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(MainData::isLoading);
    EXPECT_EQ(MainData::loadingNum, 0);
    EXPECT_EQ(InfoDialog::existing(), nullptr);
    EXPECT_EQ(dialogMessage(screen(h), kConfirm), lang("network"));
    // The battle layers see the flag for one frame.
    h.runFrames(1);
    EXPECT_FALSE(MainData::netError);

    const auto shown = screen(h);
    ASSERT_TRUE(tapPrefixed(h, "combtnok_"));
    // A restart of the sign-in would show within three frames, as the next test demonstrates.
    // Waiting that long before comparing the screen makes sure none was started from the home
    // screen.
    h.runFrames(3);
    EXPECT_EQ(screen(h), shown);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
    EXPECT_TRUE(h.game()->isLogin);
    EXPECT_EQ(screen(h)->getChildByName(kConfirm), nullptr);
}

// OK first puts the game into a state without a screen (-1) and only some frames later into the
// sign-in state. Both starting points have to take this detour, including the sign-in screen
// itself.
TEST_F(GameNoticesTest, ANetworkFailureWhileSigningInLeadsToAFreshSignInScreenTwoFramesLater) {
    for (int state : {R::STATE_SCREEN_LOAD, R::STATE_SCREEN_LOGIN}) {
        GameHarness h;
        startAt(h, state);
        Game& game = *h.game();
        game.isLogin = true;
        // Holding the old screen keeps the object alive, so it can still be asked whether it was
        // released. It also allows a comparison by identity: starting from the sign-in screen, the
        // final status equals the first one and would not show that the screen is new.
        const auto before = screen(h);
        EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
        ASSERT_TRUE(tapPrefixed(h, "combtnok_")) << state;
        EXPECT_FALSE(game.isLogin) << state;
        EXPECT_EQ(MainData::gStatus, -1) << state;
        EXPECT_EQ(game.lastState, -1) << state;
        // No screen is switched or refreshed meanwhile.
        h.runFrames(1);
        EXPECT_EQ(screen(h), before) << state;
        h.runFrames(2);
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_LOGIN) << state;
        EXPECT_EQ(game.lastState, R::STATE_SCREEN_LOGIN) << state;
        EXPECT_NE(screen(h), before) << state;
        EXPECT_TRUE(before->isReleased()) << state;
        // One child means that the old screen has left the container and that the new one was
        // added once.
        EXPECT_EQ(game.container->numChildren(), 1) << state;
    }
}

// Replacing a confirmation must replace its callback as well as its text. The dialog count of 1
// shows that the notices are not stacked, and oldOk staying false shows that the tap reached the
// new callback.
TEST_F(GameNoticesTest, ANetworkFailureTakesThePlaceOfAnOpenConfirmation) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_LOAD);
    bool oldOk = false;
    Misc::showConfirmationDialog("an earlier notice", [&] { oldOk = true; });
    ASSERT_EQ(dialogMessage(screen(h), kConfirm), "an earlier notice");
    EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
    EXPECT_EQ(dialogMessage(screen(h), kConfirm), lang("network"));
    EXPECT_EQ(BaseDialog::dilogNum, 1);
    ASSERT_TRUE(tapPrefixed(h, "combtnok_"));
    EXPECT_FALSE(oldOk);
    EXPECT_EQ(MainData::gStatus, -1);
    EXPECT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN, 3));
}

// The event alone must not repeat the command; the counter stays at 0 until the player taps OK and
// is then exactly 1. The battle status is kept, unlike on the sign-in screens.
TEST_F(GameNoticesTest, ANetworkFailureInABattleSendsThePendingCommandAgainAtOk) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_BATTLE);
    int resent = 0;
    HttpRequest::resendBattleAction = [&] { ++resent; };
    EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
    EXPECT_EQ(resent, 0);
    ASSERT_TRUE(tapPrefixed(h, "combtnok_"));
    EXPECT_EQ(resent, 1);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
}

TEST_F(GameNoticesTest, ALostBattleRecordOrResultLeavesEverythingElseAsItWas) {
    // The battle goes on (the record is dropped) or is over (the player chooses); either way the
    // latch, the information dialog and the fields of the screen stay.
    for (bool over : {false, true}) {
        GameHarness h;
        startAt(h, R::STATE_SCREEN_BATTLE);
        waitingForAnAnswer();
        NativeFields fields;
        fields.add("field", h.game()->container.get(), 10, 10, 200, 30, 20, 10);
        // This flag marks the failure as that of a battle record or result. The event consumes it
        // and skips the usual clean-up, which is why the latch, the dialog and the text field are
        // expected to remain.
        BattleState::syncRequestFailed = true;
        BattleState::hasSyncBattle = true;
        BattleState::isOver = over;
        EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
        EXPECT_FALSE(BattleState::syncRequestFailed) << over;
        // With over false the pending synchronisation is dropped and the flag becomes false. With
        // over true it stays true, because the player still has to choose.
        EXPECT_EQ(BattleState::hasSyncBattle, over) << over;
        EXPECT_TRUE(MainData::isTimeDelayed) << over;
        EXPECT_NE(InfoDialog::existing(), nullptr) << over;
        EXPECT_EQ(NativeFields::liveCount(), 1u) << over;
        EXPECT_FALSE(MainData::netError) << over;
        EXPECT_EQ(screen(h)->getChildByName(kConfirm), nullptr) << over;
        // These values are shared and the notice leaves them set on purpose, so they are put back
        // by hand before the next round or test.
        BattleState::hasSyncBattle = false;
        BattleState::isOver = false;
        MainData::isTimeDelayed = false;
        Misc::removeInfoDialog();
    }
}

TEST_F(GameNoticesTest, TheBackKeyOffersToLeaveTheGameOnEveryScreenButTheBattle) {
    for (int state : {R::STATE_SCREEN_LOGIN, R::STATE_SCREEN_LOAD, R::STATE_SCREEN_HOME, R::STATE_SCREEN_PVP,
                      R::STATE_SCREEN_WELCOME}) {
        GameHarness h;
        startAt(h, state);
        auto s = screen(h);
        // Something else already lies on the screen: the question goes above it.
        auto cover = std::make_shared<GameScreen>();
        cover->name = "cover";
        s->addChild(cover);
        h.app().onBackKey.emit();
        EXPECT_EQ(dialogMessage(s, kSelect), lang("out_game")) << state;
        const auto dialog = s->getChildByName(kSelect);
        ASSERT_TRUE(dialog) << state;
        // The last index is the topmost place. If the cover sits at index 3, for instance, the
        // dialog must be at 4 with five children in all.
        EXPECT_EQ(s->container->getChildIndex(dialog->container.get()), s->container->numChildren() - 1) << state;
        // A second press while it is shown adds nothing.
        const int dialogs = BaseDialog::dilogNum;
        h.app().onBackKey.emit();
        // Comparing the dialog count catches a second question lying over the first, which a
        // lookup by name could miss.
        EXPECT_EQ(BaseDialog::dilogNum, dialogs) << state;

        ASSERT_TRUE(tapPrefixed(h, "combtnok_")) << state;
        EXPECT_TRUE(h.app().exitRequested()) << state;
    }
}

TEST_F(GameNoticesTest, TheBackKeyInABattleOffersToLeaveIt) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_BATTLE);
    // The number is arbitrary, but it has to come back as the code parameter of battle_dismiss, so
    // the test can tell that the current mission is the one abandoned.
    UserData::currentMissionID = 1203;
    h.app().onBackKey.emit();
    EXPECT_EQ(dialogMessage(screen(h), kSelect), lang("out_battle"));
    // Cancel only closes.
    ASSERT_TRUE(tapPrefixed(h, "combtncancel_"));
    h.runFrames(1);
    EXPECT_EQ(screen(h)->getChildByName(kSelect), nullptr);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    // Cancel must leave the server uninformed. The check also makes sure that the single request
    // counted further down belongs to OK.
    EXPECT_TRUE(requestsFor(*h.http(), "battle_dismiss").empty());

    // OK abandons the battle and opens the mission levels.
    h.app().onBackKey.emit();
    ASSERT_TRUE(tapPrefixed(h, "combtnok_"));
    h.runFrames(1);
    const auto dismissed = requestsFor(*h.http(), "battle_dismiss");
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(requestParams(dismissed[0])["code"], "1203");
    EXPECT_EQ(requestParams(dismissed[0])["type"], "pve");
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    EXPECT_FALSE(h.app().exitRequested());
}

TEST_F(GameNoticesTest, TheBackKeyBeforeTheFirstScreenAndInTheWebBuild) {
    {
        GameHarness h;
        // No screen is brought up on purpose. A key press this early must neither stop the start
        // nor be kept and turned into a question once the sign-in screen appears.
        ASSERT_EQ(screen(h), nullptr);
        h.app().onBackKey.emit();
        EXPECT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN));
        EXPECT_EQ(screen(h)->getChildByName(kSelect), nullptr);
    }
    {
        GameHarness h(GameHarness::Options().set("Platform", "web"));
        startAt(h, R::STATE_SCREEN_HOME);
        h.app().onBackKey.emit();
        EXPECT_EQ(screen(h)->getChildByName(kSelect), nullptr);
    }
}

// A payment starts a chain of checks: -1 means not booked yet and leads to another check, a
// positive amount is added to the player's money, and 0 ends the chain without a further one.
TEST_F(GameNoticesTest, APaidOrderIsCheckedUntilTheServerHasBookedIt) {
    GameHarness h(GameHarness::Options().set("API", "uc").set("DEBUG", "true"));
    startAt(h, R::STATE_SCREEN_HOME);
    UserData::userInfo.setMoney(100);
    auto& http = *h.http();
    h.game()->container->dispatchEventWith("pay_success");
    h.runFrames(1);
    // Pending twice, then 30: two further checks, each 3 s after the answer before it.
    for (const char* money : {"-1", "-1"}) {
        auto checks = requestsFor(http, "check_exchange_money");
        ASSERT_FALSE(checks.empty());
        ASSERT_TRUE(checks.back().open);
        const std::size_t asked = checks.size();
        // The newest request is taken to be the open check, so no other request may be sent
        // between the check and this answer.
        http.complete(http.requests().back().id, std::string(R"({"ret":0,"money":)") + money + "}");
        h.runFrames(1);
        // The two waits enclose the delay of 3 s: after 2.9 s nothing new may have been asked, and
        // 0.2 s later exactly one more check must exist.
        h.runSeconds(2.9);
        EXPECT_EQ(requestsFor(http, "check_exchange_money").size(), asked);
        h.runSeconds(0.2);
        EXPECT_EQ(requestsFor(http, "check_exchange_money").size(), asked + 1);
    }
    EXPECT_EQ(UserData::userInfo.money(), 100);
    http.complete(http.requests().back().id, R"({"ret":0,"money":30})");
    h.runFrames(1);
    // The answer holds the amount bought and not the new balance: 100 + 30 = 130.
    EXPECT_EQ(UserData::userInfo.money(), 130);
    h.runSeconds(5);
    // Five seconds are longer than the delay, so a chain still running would have asked again. The
    // three are the first check and the two that followed the pending answers.
    EXPECT_EQ(requestsFor(http, "check_exchange_money").size(), 3u);
    const std::string console = DebugManager::console().text();
    EXPECT_NE(console.find("order_back_money:-1"), std::string::npos);
    EXPECT_EQ(console.find("order_back_money:30"), std::string::npos);

    // Any other answer ends the check, and says so.
    h.game()->container->dispatchEventWith("pay_success");
    h.runFrames(1);
    http.complete(http.requests().back().id, R"({"ret":0,"money":0})");
    h.runSeconds(5);
    // Three checks from the first payment and one from this one; an answer of 0 is not asked about
    // again.
    EXPECT_EQ(requestsFor(http, "check_exchange_money").size(), 4u);
    EXPECT_NE(DebugManager::console().text().find("order_back_money:0"), std::string::npos);
}

// The harness runs with its default options here, without the API setting of the previous test,
// and the same payment event must then send no check.
TEST_F(GameNoticesTest, TheOwnAccountsBuildChecksNoOrders) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    h.game()->container->dispatchEventWith("pay_success");
    h.runFrames(1);
    EXPECT_TRUE(requestsFor(*h.http(), "check_exchange_money").empty());
}
