// Friends and compose end to end: the whole game, headless, signed in as the test server's fixture
// player over loopback with the real request road; the other player answers through a client of its
// own.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/CredentialStore.h"
#include "engine/HttpClient.h"
#include "engine/Md5.h"
#include "engine/TextArea.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "tools/RawClient.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/friends/Friend.h"
#include "ui/screens/homescreen/friends/FriendAdd.h"
#include "ui/screens/homescreen/friends/FriendScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// The second player's account id in the test world. Players added later get 3 and 4, and the
// display id typed into the search is 10000000 plus the account id, so player 2 is found as
// 10000002.
constexpr int kOtherId = 2;
// The sign-in name of that player, used by the second client to open a session of its own.
constexpr const char* kOtherPartner = "20002";

class FriendServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        // The base set-up has to run first, because it provides the server whose world is edited
        // here. The second player thus exists before any test signs in.
        server->editWorld([](testserver::World& w) { w.addPlayer("2", kOtherPartner, "八戒", "monster"); });
    }

    // Replaces what the field holds. A missing field fails the test but ends only this helper, so
    // the caller goes on.
    void typeInto(const std::shared_ptr<engine::TextInput>& field, const std::string& text) {
        ASSERT_TRUE(field);
        while (!field->text().empty()) field->playerBackspace();
        field->playerInsert(text);
    }
};

}  // namespace

// Follows one friendship through both accounts. Each stage is checked on the screen or in
// UserData, and also in the requests the server logged or in the world it keeps.
TEST_F(FriendServerTest, SearchApplyAgreeRefreshAndComposeOverLoopback) {
    signIn();
    // The bottom bar's friend button: no friends yet.
    tapWhenShown(std::string(R::UI_BUTTON_FREIND));
    ASSERT_TRUE(runUntil([&] { return shown<Friend>() && testing_support::showsText(h->stage().stage(), "没有好友"); }));
    // The tabs answer once the list's loading has ended.
    settle();
    // A tab pressed while the list is still being laid out, or while a slow answer is awaited, is not
    // taken; the player waits for the screen to be still and presses again.
    for (int tries = 0; tries < 10 && !shown<FriendAdd>(); ++tries) {
        settle();
        tapWhenShown(std::string(R::UI_BUTTION_FRIEND_ADD));
        h->runSeconds(1);
    }
    ASSERT_TRUE(runUntil([&] { return shown<FriendAdd>() != nullptr; }));
    settle();

    // Search by the other player's display id, then apply.
    typeInto(shown<FriendAdd>()->input(), "10000002");
    tapWhenShown(std::string(R::UI_BG_ADDFRIEND_SCARCH));
    // A player who is found is offered in a dialog; the application itself is sent only when OK is
    // tapped.
    ASSERT_TRUE(runUntil([&] { return dialog("selectDialog") != nullptr; }));
    tapDialog("selectDialog", "combtnok_");
    ASSERT_TRUE(runUntil([&] { return testing_support::showsText(h->stage().stage(), "发送成功！等待对方确认"); }));
    EXPECT_FALSE(MainData::isTimeDelayed);
    ASSERT_EQ(server->requests("add_friend").size(), 1u);
    EXPECT_EQ(*server->requests("add_friend")[0].param("user_id"), "10000002");
    // The application is stored with the player who is asked, not with the one who applies.
    ASSERT_EQ(engine::jget(serverPlayer(kOtherId), "friend_apply").size(), 1u);

    // The other account, on a client of its own, agrees.
    servertest::RawClient other(server->port());
    const auto session = servertest::signInPlayer(other, server->defaultKey(), kOtherPartner);
    ASSERT_EQ(session.answer.ret(), 0) << session.answer.body;
    const auto applications =
        other.getSigned("user", servertest::common("friend_apply", session.token), session.key);
    // The server chose the relation id, so it is read from the other player's applications. The
    // same id agrees to the request here and later names the row in the game's list.
    const std::string relation = std::to_string(engine::jint(engine::jat(engine::jget(applications.json, "item"), 0), "r_id"));
    const auto agreed = other.getSigned(
        "user", servertest::with(servertest::common("set_friend", session.token), {{"id", relation}, {"set_type", "1"}}),
        session.key);
    ASSERT_EQ(agreed.ret(), 0) << agreed.body;

    // Refresh loads both lists anew; the friends tab shows the new friend.
    tapWhenShown(std::string(R::UI_REFURBISH));
    // Both lists must have arrived and the latch must be down. Waiting for one list alone could
    // let the test go on while the other is still loading.
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && UserData::friendData && UserData::friendAddData; }));
    ASSERT_EQ(UserData::friendData->size(), 1u);
    EXPECT_EQ(UserData::friendData->at(0)->user_id, kOtherId);
    EXPECT_EQ(UserData::friendData->at(0)->name, "八戒");
    tapWhenShown(std::string(R::UI_BUTTION_FRIEND_FRIENDS));
    ASSERT_TRUE(runUntil([&] { return shown<Friend>() != nullptr; }));
    tapWhenShown("bg_" + relation);
    tapWhenShown(std::string(FriendScroll::kSendMail));
    ASSERT_TRUE(runUntil([&] { return shown<EditMail>() != nullptr; }));
    h->runFrames(2);
    auto field = shown<EditMail>()->input();
    ASSERT_TRUE(field);
    // The blanks at both ends are deliberate: mail text has to reach the server unchanged, unlike
    // a remark typed in the list's editor.
    field->playerInsert(" 二师兄，取经去 ");
    tapWhenShown(std::string(R::UI_BG_EDITMAIL_SEND));
    // The compose window gives way to the friends list after the send, which serves as the sign
    // that it went through.
    ASSERT_TRUE(runUntil([&] { return shown<Friend>() != nullptr; }));

    // What the server received and did.
    const auto mails = server->requests("send");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].type, "email");
    EXPECT_EQ(*mails[0].param("content"), " 二师兄，取经去 ");
    EXPECT_EQ(*mails[0].param("receiver_id"), std::to_string(kOtherId));
    const Json box = engine::jget(serverPlayer(kOtherId), "mail");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(engine::jstr(box[0], "content"), " 二师兄，取经去 ");
    EXPECT_EQ(engine::jint(box[0], "sender_id"), LocalServer::kPlayerId);

    // A new sign-in loads the same friend again.
    signIn();
    // The sign-in has emptied the client's list, so the friend found below can only come from the
    // server.
    EXPECT_FALSE(UserData::friendData);
    switchTo(R::WINDOW_STATUS_FRIEND);
    ASSERT_TRUE(runUntil([&] { return UserData::friendData && h->stage().find("bg_" + relation); }));
    ASSERT_EQ(UserData::friendData->size(), 1u);
    EXPECT_EQ(std::to_string(UserData::friendData->at(0)->id), relation);
    EXPECT_EQ(UserData::friendData->at(0)->user_id, kOtherId);
}

// Each friend request and the mail under a fault: a 110 refusal, a malformed body and no answer show
// the request layer's dialog, change nothing and leave the buttons free; a slow answer still lands.
TEST_F(FriendServerTest, EveryRequestUnderEachFault) {
    server->editWorld([](testserver::World& w) {
        Json& third = w.addPlayer("2", "20003", "沙和尚", "human");
        Json& fourth = w.addPlayer("2", "20004", "哪吒", "god");
        (void)fourth;
        // Friends with 2 (relation 500); 3 has applied (501).
        Json* me = w.player(LocalServer::kPlayerId);
        // A friendship is stored with both players under one relation id, so 500 is written on
        // each side.
        Json* two = w.player(kOtherId);
        (*me)["friends"] = Json::array({Json{{"id", 500}, {"user_id", kOtherId}, {"remark", ""}, {"created", ""}}});
        (*two)["friends"] = Json::array({Json{{"id", 500}, {"user_id", LocalServer::kPlayerId}, {"remark", ""}, {"created", ""}}});
        (*me)["friend_apply"] = Json::array({Json{{"id", 501}, {"user_id", engine::jint(third["user"], "id")}, {"created", ""}}});
        // Moves the id counter past 500 and 501, so relations made during the test can't collide
        // with the ones written by hand.
        w.doc()["counters"]["friend"] = 600;
    });
    signIn();
    // A request the server holds ends with the client's time-out.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});

    // One request with the way to set it off and the test for its effect. The effect must be
    // absent before the step runs, because the fault rounds check that it is still absent
    // afterwards.
    struct Step {
        const char* action;
        std::function<void()> fire;
        std::function<bool()> done;  // what a success leaves
    };
    auto typeAndSearch = [&](const char* id) {
        // An earlier successful search leaves its dialog open, and that has to be closed before
        // the window can be used again.
        if (dialog("selectDialog")) tapDialog("selectDialog", "combtncancel_");
        switchTo(R::WINDOW_STATUS_ADDFRIEND);
        settle();
        typeInto(shown<FriendAdd>()->input(), id);
        tapWhenShown(std::string(R::UI_BG_ADDFRIEND_SCARCH));
    };
    // The order matters in the slow round, where the steps succeed and change the world: the
    // remark needs row 500, so the delete comes last. The lambdas refer to locals of this test,
    // which outlive them.
    const std::vector<Step> steps = {
        {"friend_list",
         [&] {
             // Without this the list from an earlier step would make the step count as done, even
             // if its request failed.
             UserData::friendData.reset();
             switchTo(R::WINDOW_STATUS_FRIEND);
         },
         [&] { return UserData::friendData && h->stage().find("bg_500"); }},
        {"friend_apply",
         [&] {
             UserData::friendAddData.reset();
             switchTo(R::WINDOW_STATUS_ADDFRIEND);
         },
         [&] { return UserData::friendAddData && h->stage().find("agree1501"); }},
        {"search_friend", [&] { typeAndSearch("10000004"); }, [&] { return dialog("selectDialog") != nullptr; }},
        {"add_friend",
         [&] {
             typeAndSearch("10000004");
             // The search has to succeed before the add request can be sent, so this step depends
             // on two requests and only the second carries the fault.
             ASSERT_TRUE(runUntil([&] { return dialog("selectDialog") != nullptr; }));
             tapDialog("selectDialog", "combtnok_");
         },
         [&] { return engine::jget(serverPlayer(4), "friend_apply").size() == 1; }},
        {"remark_friend",
         [&] {
             switchTo(R::WINDOW_STATUS_FRIEND);
             tapWhenShown("bg_500");
             tapWhenShown(std::string(FriendScroll::kChange));
             typeInto(HomeScreen::textInput, "呆子");
             tapWhenShown(std::string(R::UI_BG_SELECTEQUIP_ENTER));
         },
         [&] { return UserData::friendData && !UserData::friendData->empty() && UserData::friendData->at(0)->remark == "呆子"; }},
        {"send",
         [&] {
             switchTo(R::WINDOW_STATUS_FRIEND);
             // Sets the recipient directly instead of going through the menu, so the step doesn't
             // depend on a row being drawn.
             EditMail::senderName = "八戒";
             EditMail::sendId = kOtherId;
             MainData::setWStatus(R::WINDOW_STATUS_EDITMAIL);
             // The window appears only after the frames have run; its input field is used straight
             // afterwards.
             h->runFrames(2);
             shown<EditMail>()->input()->playerInsert("你好");
             tapWhenShown(std::string(R::UI_BG_EDITMAIL_SEND));
         },
         [&] { return engine::jget(serverPlayer(kOtherId), "mail").size() == 1; }},
        {"set_friend",
         [&] {
             switchTo(R::WINDOW_STATUS_ADDFRIEND);
             // The button's name ends in the application's id, 501.
             tapWhenShown("agree1501");
             tapDialog("selectDialog", "combtnok_");
         },
         [&] { return UserData::friendAddData && UserData::friendAddData->empty(); }},
        {"del_friend",
         [&] {
             // The effect is tested with the list present as well as the friend absent, so a list
             // that is merely unloaded doesn't pass for a deletion.
             switchTo(R::WINDOW_STATUS_FRIEND);
             tapWhenShown("bg_500");
             tapWhenShown(std::string(FriendScroll::kDelete));
             tapDialog("selectDialog", "combtnok_");
         },
         [&] { return UserData::friendData && Misc::getFriend(500) == nullptr; }},
    };
    // One way to fail, built for a given action, with the text the player must then see.
    struct Kind {
        const char* name;
        std::function<Fault(const std::string&)> fault;
        std::string message;  // how the dialog's text begins
    };
    const Kind failures[] = {
        {"110", [](const std::string& a) { return Fault::answer(a, 110, "error_para"); }, LangManager::lang("error_para")},
        {"malformed", [](const std::string& a) { return Fault::malformed(a); }, "解析json错误"},
        {"no answer", [](const std::string& a) { return Fault::noAnswer(a); }, LangManager::lang(R::NETWORK)},
    };
    // Eight steps under three failures give 24 rounds. They can share one world because a failed
    // request changes nothing there, which is also why they run before the slow round.
    for (const auto& kind : failures) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(kind.name) + " " + step.action);
            // Only the step's own action is faulty; the other requests it makes on the way are
            // answered normally.
            server->clearFaults();
            server->injectFault(kind.fault(step.action));
            step.fire();
            // The dialog alone is not enough: the latch must be down and no loading left, which
            // shows that the buttons are usable again after the failure.
            ASSERT_TRUE(runUntil([&] {
                return dialog("confirmationDialog") && !MainData::isTimeDelayed && MainData::loadingNum == 0;
            }));
            EXPECT_TRUE(testing_support::dialogMessage(home(), "confirmationDialog").starts_with(kind.message))
                << testing_support::dialogMessage(home(), "confirmationDialog");
            EXPECT_FALSE(step.done());
            // Closed before the next round, or the old dialog would satisfy that round's wait at
            // once.
            tapDialog("confirmationDialog", "combtnok_");
            server->clearFaults();
            settle();
        }
    }
    // Slow answers: each still lands, and the buttons are free afterwards.
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("delay ") + step.action);
        server->clearFaults();
        server->injectFault(Fault::delay(step.action, 400));
        step.fire();
        // Waits for the effect and for the end of loading, since the effect can show while the
        // request layer is still busy.
        ASSERT_TRUE(runUntil([&] { return step.done() && MainData::loadingNum == 0; }));
        settle();
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    server->clearFaults();
    // The world agrees with what the client shows.
    EXPECT_EQ(engine::jget(serverPlayer(LocalServer::kPlayerId), "friend_apply").size(), 0u);
    // One friendship at the start, plus 501 agreed, minus 500 deleted, leaves one.
    EXPECT_EQ(engine::jget(serverPlayer(LocalServer::kPlayerId), "friends").size(), 1u);  // 3 agreed, 2 deleted
}
