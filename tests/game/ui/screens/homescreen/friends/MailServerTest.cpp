// The mailbox end to end: the whole game, headless, signed in as the test server's fixture player over
// loopback with the real request road. The poll runs on the game's fake clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/HttpRequest.h"
#include "data/EmailData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/MailModel.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/friends/MailBox.h"
#include "ui/screens/homescreen/friends/MailBoxScroll.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// The helpers look at the mailbox from two sides, the client's copy in UserData and the player's
// record in the server's world, so a test can check that both tell the same story. Server edits
// made before signIn() arrive with the first load; edits made after it reach the client through a
// later request.
class MailServerTest : public testing_support::ServerHomeEnv {
protected:
    // Null while there is no home screen, no window, or a window that is not a MailBox, so it can
    // be polled in runUntil while the switch is still going on.
    std::shared_ptr<MailBoxScroll> list() const {
        auto screen = home();
        auto box = screen ? std::dynamic_pointer_cast<MailBox>(screen->currentWindow) : nullptr;
        return box ? box->list : nullptr;
    }
    // Goes by way of the home status and gives it two frames, so that a call made while the
    // mailbox is already the status still counts as a change. A failed ASSERT ends this helper and
    // not the test that called it.
    void openMailbox() {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        h->runFrames(2);
        MainData::setWStatus(R::WINDOW_STATUS_MAILBOX);
        // Either sign will do: the rows are built, or the list already has its scrollSprite.
        // settle() then lets the rest come to a stop before a row is tapped.
        ASSERT_TRUE(runUntil([&] { return list() && (list()->built() || list()->scrollSprite); }));
        settle();
    }
    // Looks the button up by name in the current window and taps the middle of its picture, so the
    // press goes through the stage like a finger's. Without a window or a button of that name the
    // ASSERT reports the name.
    void tapButton(std::string_view name) {
        auto screen = home();
        auto button = screen && screen->currentWindow
                          ? std::dynamic_pointer_cast<UIButton>(screen->currentWindow->getChildByName(name))
                          : nullptr;
        ASSERT_TRUE(button && button->bgImage) << name;
        h->tap(testing_support::TestStage::centreOf(*button->bgImage));
        h->runFrames(2);
    }
    // The cid is the mail's id on the server, while the model's own id is the number used in the
    // row's name: mail 50 below has cid 50 and id 9, and its row is "bg_9". Null means no such
    // mail or no list at all; a caller that must tell these apart has to check emailArr too.
    static std::shared_ptr<MailModel> byCid(int cid) {
        if (UserData::emailArr)
            for (const auto& m : *UserData::emailArr)
                if (m->cid == cid) return m;
        return nullptr;
    }
    // One "u_id:code:use_count" text for each hero, sorted, so that two rosters compare equal
    // whatever order they are held in. A roster not loaded gives an empty vector.
    static std::vector<std::string> rosterIds() {
        std::vector<std::string> ids;
        if (UserData::heroDatas)
            for (const auto& h : *UserData::heroDatas) ids.push_back(h->u_id + ":" + h->code + ":" + std::to_string(h->use_count));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Builds the same text from the server's JSON. The fields and their order must match
    // rosterIds(), since the two vectors are compared as plain strings.
    std::vector<std::string> serverRosterIds() {
        std::vector<std::string> ids;
        const Json player = serverPlayer();
        for (const Json& h : engine::jlist(player, "heroes"))
            ids.push_back(engine::jstr(h, "u_id") + ":" + engine::jstr(h, "code") + ":" +
                          std::to_string(engine::jint(h, "use_count")));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Every fixture mail read, so that no badge shows at the start.
    void allRead() {
        server->editWorld([](testserver::World& w) {
            for (Json& m : (*w.player(LocalServer::kPlayerId))["mail"]) m["isread"] = 1;
        });
    }
    // Adds the mail to the server's world alone; the client knows nothing of it until a request
    // brings it. The default send time puts it at the top of the list, so a caller that wants the
    // other rows left in place passes an older one.
    void deliverLater(int cid, const std::string& type, const std::string& value, int isread = 0,
                      const std::string& sendTime = "2026-12-27 12:00:00") {
        server->editWorld([&](testserver::World& w) {
            (*w.player(LocalServer::kPlayerId))["mail"].push_back(
                Json{{"id", cid},          {"content", "新英雄到了"}, {"issystem", 1},
                     {"email_type", type}, {"title", "{golden}英雄"},  {"image", ""},
                     {"send_time", sendTime}, {"taken", 0}, {"sender_id", 0},
                     {"isread", isread},        {"value", value},           {"sender", ""},
                     {"delivered", false}});
        });
    }
};

}  // namespace

TEST_F(MailServerTest, APolledHeroMailIsTakenWithAFullRosterAndTheRosterMatchesTheServer) {
    allRead();
    // Lowered before signIn(), so that the client loads this limit. At 3 the roster has no free
    // place, which forces the capacity purchase later on.
    server->editWorld([](testserver::World& w) { (*w.player(LocalServer::kPlayerId))["user"]["hero_max"] = 3; });
    signIn();
    ASSERT_EQ(server->requests("get").size(), 1u) << "one fetch per sign-in, in the hub's chain";
    ASSERT_TRUE(UserData::emailArr);
    // The fixture has eight mails. The later numbers follow from this: the polled mail gets id 9,
    // lies at index 8 on the server and makes nine after the second sign-in.
    EXPECT_EQ(UserData::emailArr->size(), 8u);
    ASSERT_TRUE(Home::home);
    EXPECT_FALSE(Home::home->emailNew) << "all read: no badge";
    EXPECT_TRUE(server->requests("email_new").empty());
    const size_t rosterBefore = UserData::heroDatas->size();

    // The poll, 900 s after the sign-in on the game's clock.
    deliverLater(50, "hero", "SonGoku:3:2:-1,TangMonk:1:1:2,WhiteHorse:1:1:-2");
    // One second short of the 900 s, so the frames must send nothing. At 900'100 ms the time is
    // past and one request goes out.
    h->stage().clock().set(signedInAt + 899'000);
    h->runFrames(3);
    EXPECT_TRUE(server->requests("email_new").empty());
    h->stage().clock().set(signedInAt + 900'100);
    ASSERT_TRUE(runUntil([&] { return byCid(50) != nullptr; }));
    EXPECT_EQ(server->requests("email_new").size(), 1u);
    EXPECT_EQ(byCid(50)->id, 9);
    ASSERT_TRUE(Home::home);
    EXPECT_TRUE(Home::home->emailNew) << "the badge shows for the new unread mail";
    settle();

    // The hub's mail button opens the mailbox; the new mail is the first row.
    tapWhenShown(std::string(R::UI_BUTTON_EMAIL));
    // Waits for built() itself, because the next check reads the first entry of itemArr.
    ASSERT_TRUE(runUntil([&] { return list() && list()->built(); }));
    settle();
    ASSERT_EQ(list()->itemArr.front()->name(), "9");
    tapWhenShown("bg_9");
    // The tap on the row marks the mail as read. The wait also covers isTimeDelayed, the latch
    // that makes an action do nothing while another one holds it; a tap on the get button before
    // it is free could be lost.
    ASSERT_TRUE(runUntil([&] { return byCid(50)->isread == 1 && !MainData::isTimeDelayed; }));
    settle();
    const Json player = serverPlayer();
    // Index 8 is the ninth mail, the one pushed behind the eight of the fixture.
    EXPECT_EQ(engine::jint(engine::jat(engine::jget(player, "mail"), 8), "isread"), 1);

    // Two heroes for a roster of three full places: a capacity step is bought first.
    tapButton(R::UI_BTN_GET);
    // The full roster is noticed before anything is sent: the dialog comes up and no "taken"
    // request has gone out.
    ASSERT_TRUE(runUntil([&] { return dialog("showExpandDialog") != nullptr; }));
    EXPECT_TRUE(server->requests("taken").empty());
    tapDialog("showExpandDialog", "combtnExpand_");
    // There is no second tap on the get button. The purchase confirmed in the dialog has to lead
    // on to the take by itself.
    ASSERT_TRUE(runUntil([&] { return byCid(50)->taken == 1 && !MainData::isTimeDelayed; }));
    settle();
    const auto purchases = server->requests("add");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].type, "hero_max");
    ASSERT_EQ(server->requests("taken").size(), 1u);
    // The request names the mail by its server id 50, not by the row number 9.
    EXPECT_EQ(*server->requests("taken")[0].param("id"), "50");
    // One purchase raises the limit by five, from 3 to 8, which leaves room for the two new
    // heroes.
    EXPECT_EQ(UserData::userInfo.hero_max, 8);
    EXPECT_EQ(UserData::heroDatas->size(), rosterBefore + 2);
    EXPECT_EQ(rosterIds(), serverRosterIds()) << "the heroes carry the ids the server gave them";
    const auto client = rosterIds();

    // A repeat is refused by the client before the server sees it.
    h->runSeconds(2);
    tapButton(R::UI_BTN_GET);
    // A refusal has no event to wait for, so half a second passes and the count of requests must
    // still be one.
    h->runSeconds(0.5);
    EXPECT_EQ(server->requests("taken").size(), 1u);

    // Signed in again, the roster read from the server is the one the client built.
    signIn();
    EXPECT_EQ(rosterIds(), client);
    EXPECT_EQ(UserData::userInfo.hero_max, 8);
    ASSERT_TRUE(UserData::emailArr);
    EXPECT_EQ(UserData::emailArr->size(), 9u);
    ASSERT_TRUE(byCid(50));
    EXPECT_EQ(byCid(50)->taken, 1);
}

// Each mail request under a fault: a 110 refusal, a malformed body and no answer show the request
// layer's dialog, change nothing and leave the buttons free; a slow answer still lands.
TEST_F(MailServerTest, EveryMailRequestUnderEachFault) {
    // Mail 1 keeps its state, because the read step needs a mail whose isread can still turn to 1.
    server->editWorld([](testserver::World& w) {
        for (Json& m : (*w.player(LocalServer::kPlayerId))["mail"])
            if (engine::jint(m, "id") != 1) m["isread"] = 1;
    });
    signIn();
    // Both limits lie well above the 400 ms delay used at the end, so the slow answer still counts
    // as an answer, and they are short enough for the cases without any answer to end soon.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    // A new id for each firing of the poll step: three failures and one delay use 100 to 103. The
    // done check reads pending by reference and so looks for the latest one.
    int nextCid = 100;
    int pending = 0;
    const int moneyBefore = UserData::userInfo.money();
    // fire starts the request the way the player or the poll would; done reads from the client's
    // data whether the answer was applied. It has to be false after a failure and true after a
    // slow answer.
    struct Step {
        const char* action;
        std::function<void()> fire;
        std::function<bool()> done;
    };
    // The read, taken and delete steps work on mails 1, 2 and 3, so one step's success does not
    // use up the mail of another. The lambdas hold the locals above by reference and must not
    // outlive this test.
    const std::vector<Step> steps = {
        {"get",
         [&] {
             // With the flag cleared and the list dropped, opening the mailbox has to fetch again.
             EmailData::isGetEmail = false;
             UserData::emailArr.reset();
             // A fetch that fails leaves the mailbox without rows: nothing to wait for.
             MainData::setWStatus(R::WINDOW_STATUS_MAILBOX);
             h->runFrames(2);
         },
         [&] { return UserData::emailArr && !UserData::emailArr->empty(); }},
        {"email_new",
         [&] {
             pending = nextCid++;
             // Read and old: the rows the other steps tap keep their places.
             deliverLater(pending, "", "", 1, "2026-01-01 00:00:00");
             // Called directly, so the step needs no 900 s on the clock.
             EmailData::updateEmail();
         },
         [&] { return byCid(pending) != nullptr; }},
        {"read",
         [&] {
             openMailbox();
             ASSERT_TRUE(byCid(1));
             // The row's number is looked up at the moment of the tap, since it belongs to the
             // client's present list and not to the mail.
             tapWhenShown("bg_" + std::to_string(byCid(1)->id));
         },
         [&] { return byCid(1) && byCid(1)->isread == 1; }},
        {"taken",
         [&] {
             openMailbox();
             ASSERT_TRUE(byCid(2));
             tapWhenShown("bg_" + std::to_string(byCid(2)->id));
             settle();
             tapButton(R::UI_BTN_GET);
         },
         [&] { return byCid(2) && byCid(2)->taken == 1; }},
        {"delete",
         [&] {
             openMailbox();
             ASSERT_TRUE(byCid(3));
             tapWhenShown("del" + std::to_string(byCid(3)->id));
             ASSERT_TRUE(runUntil([&] { return dialog("selectDialog") != nullptr; }));
             tapDialog("selectDialog", "combtnok_");
         },
         [&] { return UserData::emailArr && !byCid(3); }},
    };
    // fault builds the failure for a given action. message is how the dialog's text must begin;
    // more text may follow it.
    struct Kind {
        const char* name;
        std::function<Fault(const std::string&)> fault;
        std::string message;
    };
    const Kind failures[] = {
        {"110", [](const std::string& a) { return Fault::answer(a, 110, "error_para"); }, LangManager::lang("error_para")},
        {"malformed", [](const std::string& a) { return Fault::malformed(a); }, "解析json错误"},
        {"no answer", [](const std::string& a) { return Fault::noAnswer(a); }, LangManager::lang(R::NETWORK)},
    };
    // The poll is a request type of its own. The other four share the type "email" and are told
    // apart by their action.
    const auto faultOn = [](Fault f, const std::string& action) {
        return action == "email_new" ? f.onType("email_new") : f.onType("email");
    };
    // The failures run before the delays because they change nothing: mails 1 to 3 serve all three
    // kinds and are still unused when the slow answers finally apply.
    for (const auto& kind : failures) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(kind.name) + " " + step.action);
            server->clearFaults();
            server->injectFault(faultOn(kind.fault(step.action == std::string("email_new") ? "" : step.action), step.action));
            step.fire();
            // The dialog alone is not enough: the latch must be free and loadingNum back at 0,
            // which shows that the failed request has let go of the buttons.
            ASSERT_TRUE(runUntil([&] {
                return dialog("confirmationDialog") && !MainData::isTimeDelayed && MainData::loadingNum == 0;
            }));
            EXPECT_TRUE(testing_support::dialogMessage(home(), "confirmationDialog").starts_with(kind.message))
                << testing_support::dialogMessage(home(), "confirmationDialog");
            EXPECT_FALSE(step.done());
            tapDialog("confirmationDialog", "combtnok_");
            // Cleared before the recovery below, so that its own fetch does not run into the same
            // fault.
            server->clearFaults();
            settle();
            MainData::setWStatus(R::WINDOW_STATUS_HOME);
            h->runFrames(2);
            // A failed fetch leaves no list until the next sign-in; the other steps need one.
            if (!UserData::emailArr) {
                // The get step is the one that drops the list. The flag is cleared here as it is
                // there, so that getMail() asks the server again.
                EmailData::isGetEmail = false;
                EmailData::getMail();
                ASSERT_TRUE(runUntil([&] { return UserData::emailArr.has_value(); }));
                settle();
            }
        }
    }
    EXPECT_EQ(UserData::userInfo.money(), moneyBefore) << "a refused take adds nothing";
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("delay ") + step.action);
        server->clearFaults();
        server->injectFault(faultOn(Fault::delay(step.action == std::string("email_new") ? "" : step.action, 400),
                                    step.action));
        step.fire();
        // Waits for the data and for loadingNum, since the latch is checked right after.
        ASSERT_TRUE(runUntil([&] { return step.done() && MainData::loadingNum == 0; }));
        settle();
        EXPECT_FALSE(MainData::isTimeDelayed);
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        h->runFrames(2);
    }
    server->clearFaults();
    // The take of mail 2 is worth 20 and is applied once, although it was tried three times before
    // under faults. The server's own count must say the same.
    EXPECT_EQ(UserData::userInfo.money(), moneyBefore + 20);
    const Json world = serverPlayer();
    EXPECT_EQ(engine::jint(engine::jget(world, "user"), "money"), moneyBefore + 20);
}
