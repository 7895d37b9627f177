// The request road against the real test server over loopback: the curl client, polled by the
// application's frame loop, signed requests, and the faults the server can inject.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/HttpCurlClient.h"
#include "engine/Md5.h"
#include "support/LocalServer.h"
#include "support/RequestTestEnv.h"
#include "support/TestStage.h"
#include "ui/GameObject.h"
#include "utils/EventManager.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;
using testing_support::BusEvent;
using testserver::Fault;

// Checks that a live server accepts the game's signed requests, and that a failed request surfaces
// as an event instead of a callback. The fixture resets the statics, then wires server, frame loop
// and client together. A helper sends a call, runs frames until the callback fires or a listener
// records an event, and returns the callback's data if it came. Signing in stores the user id,
// token and session key in global settings for the requests that follow. The tests then check the
// recorded events and the server's own request log.
class RequestRoadServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegistry::fresh();
        LangManager::reset();
        // The text two tests expect when a refusal has no message of its own to show.
        LangManager::langugeMap["error_server"] = "服务器出错了";
        server = std::make_unique<testsupport::LocalServer>();
        // Address and signing key are read from the running server, so it has to exist before
        // these two lines.
        Config::APIUrl = server->baseUrl();
        Config::md5_key = server->defaultKey();
        stage = std::make_unique<testing_support::TestStage>();
        curl = std::make_shared<engine::HttpCurlClient>();
        HttpRequest::install(stage->app(), curl);
        // One listener records these five event types in arrival order. roundTrip relies on it: a
        // growing list is its sign that an answer went to the bus.
        for (auto type : {EventManager::TYPE_ERROR, EventManager::TYPE_WARN, EventManager::TYPE_NETWORK,
                          EventManager::TYPE_ACCOUNT_NOTICE, EventManager::TYPE_EXCHANGE_CLOSE}) {
            EventManager::addEventListener(type, [this](CommEvent& e) {
                events.push_back({std::string(e.type()), e.data()});
            });
        }
    }
    // Takes things down in the reverse order of SetUp: the client goes before the frame loop that
    // polls it, and the server it talks to goes last.
    void TearDown() override {
        ResetRegistry::fresh();
        LangManager::reset();
        curl.reset();
        stage.reset();
        server.reset();
    }

    bool runUntil(const std::function<bool()>& done) { return stage->runUntilReal(done, 5); }

    // Sends through the catalogue and waits for the answer: the callback's data, or nothing when the
    // answer went to the bus.
    std::optional<Json> roundTrip(const std::function<void(DataBridge::Callback)>& send) {
        // Stays empty when an event ends the wait, which is how callers tell a failure from an
        // answer.
        std::optional<Json> data;
        bool answered = false;
        // Counted before the send, so an event raised during the send itself also ends the wait.
        const size_t eventsBefore = events.size();
        send([&](const URLRequestOperation& op) {
            answered = true;
            // An XML answer is reduced to the name of its root element, so both formats come back
            // as Json; the version request yields "data" this way.
            data = op.isXml() ? Json(op.xml()->root().name()) : op.data();
        });
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(runUntil([&] { return answered || events.size() > eventsBefore; })) << "no answer";
        return data;
    }

    // Two steps that must run in this order: the platform login yields the user id, and the game
    // login that follows yields the token and the session key. A failed ASSERT leaves this helper
    // but does not by itself end the calling test.
    void signIn() {
        auto platform = roundTrip([](auto cb) {
            // The password is sent as its MD5 hex text, not in the clear form the server constant
            // holds.
            DataBridge::loginPass(Json{{"name", testsupport::LocalServer::kUserName},
                                       {"pwd", engine::md5Hex(testsupport::LocalServer::kPassword)}},
                                  cb);
        });
        ASSERT_TRUE(platform);
        Config::PartnerUserID = engine::jstr(*platform, "id");
        auto login = roundTrip([](auto cb) { DataBridge::login(cb); });
        ASSERT_TRUE(login);
        Config::Token = engine::jstr(*login, "token");
        MainData::md5_key = engine::jstr(*login, "sig");
        ASSERT_FALSE(Config::Token.empty());
        ASSERT_FALSE(MainData::md5_key.empty());
    }

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<testing_support::TestStage> stage;
    std::shared_ptr<engine::HttpCurlClient> curl;
    std::vector<BusEvent> events;
};

}  // namespace

// Follows one session through four requests, from an unsigned version query to a request signed
// with the session key.
TEST_F(RequestRoadServerTest, SignsInWithRequestsTheServerAccepts) {
    auto version = roundTrip([](auto cb) { DataBridge::getVertionInfo(cb); });
    ASSERT_TRUE(version);
    EXPECT_EQ(*version, "data");

    signIn();
    EXPECT_EQ(Config::PartnerUserID, std::to_string(testsupport::LocalServer::kAccountId));

    // After login the token travels and the session key signs.
    DataBridge::keepOnline();
    // The server logs a request on arrival and adds its verdict once it has read the envelope.
    ASSERT_TRUE(runUntil([&] {
        // keepOnline takes no callback, so roundTrip cannot wait for it; the server's log is
        // polled instead.
        const auto online = server->requests("online");
        return !online.empty() && !online.back().signature.empty();
    }));
    // No event was recorded, so the three earlier answers came through their callbacks.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(MainData::loadingNum, 0);
    EXPECT_FALSE(MainData::isLoading);

    const auto log = server->requests();
    // One entry each for the version query, the platform login, the game login and the online
    // request, in sending order.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].path, "xml");
    EXPECT_EQ(log[0].raw, "action=ver&format=xml&token=");
    EXPECT_EQ(log[0].signature, "unsigned");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].path, "platform");
    EXPECT_EQ(log[1].signature, "ok");
    EXPECT_EQ(log[2].action, "login");
    EXPECT_EQ(log[2].signature, "ok");
    // The token parameter is present but empty, since the game login is what hands out the token.
    EXPECT_EQ(*log[2].param("token"), "");
    EXPECT_EQ(log[3].signature, "ok");
    EXPECT_EQ(*log[3].param("token"), Config::Token);
}

TEST_F(RequestRoadServerTest, ARefusedSignatureReachesThePlayer) {
    Config::md5_key = "notthekey";
    MainData::isPlaying = true;
    // With a wrong key the answer goes to the bus, so roundTrip returns nothing and the error
    // event ends the wait.
    auto answer = roundTrip([](auto cb) {
        DataBridge::loginPass(Json{{"name", "tester"}, {"pwd", engine::md5Hex("tester123")}}, cb);
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(events, (std::vector<BusEvent>{{"error", "服务器出错了"}}));
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_FALSE(MainData::isLoading);
    // Exactly one logged request shows that the refusal is not followed by a second attempt.
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].signature, "wrong");

    // Signed with the right key but a token the server never gave: an account notice.
    Config::md5_key = server->defaultKey();
    Config::Token = "0123456789abcdef0123456789abcdef";
    // The list is compared as a whole below, so the error from the first half has to go.
    events.clear();
    EXPECT_FALSE(roundTrip([](auto cb) { DataBridge::login(cb); }));
    EXPECT_EQ(events, (std::vector<BusEvent>{{"account_notice", "no_login"}}));
}

TEST_F(RequestRoadServerTest, EveryInjectedFaultEndsInTheCallbackOrOnTheBus) {
    // The sentence is entered as its own key, so looking it up gives it back unchanged. The "busy"
    // case expects this sentence and not the server's message "busy".
    LangManager::langugeMap["服务器繁忙,请稍候重试。"] = "服务器繁忙,请稍候重试。";
    auto screen = std::make_shared<GameObject>();
    int dialogs = 0;
    HttpRequest::currentScreen = [screen] { return screen; };
    // Stands in for the real dialog and counts how often one is made.
    HttpRequest::makeLoadDialog = [&](std::function<void()>) {
        ++dialogs;
        auto d = std::make_shared<GameObject>();
        d->name = std::string(HttpRequest::kLoadDialogName);
        return d;
    };
    signIn();
    // A request the server holds ends with the client's total time-out.
    curl->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});

    // One injected fault and the single outcome it must lead to.
    struct Case {
        const char* name;
        Fault fault;
        std::optional<BusEvent> event;  // none: the callback is called
        // Set for the malformed answer, where just the start of the error text is fixed.
        bool eventTextIsPrefix = false;
    };
    // The last five cases show how a refusal picks its event: 110 gives a warning, 119 an account
    // notice, the message "exchange_close" its own event, and 1001 and 5 an error. Code 5 comes
    // without a message and falls back to the "error_server" text.
    const Case cases[] = {
        {"delay", Fault::delay("login", 250).onPath("user"), std::nullopt},
        {"drop", Fault::drop("login").onPath("user"), BusEvent{"network", "IO_ERROR"}},
        {"no_answer", Fault::noAnswer("login").onPath("user"), BusEvent{"network", "IO_ERROR"}},
        {"malformed", Fault::malformed("login").onPath("user"), BusEvent{"error", "解析json错误：{"}, true},
        {"warning", Fault::answer("login", 110, "not_enough_gold").onPath("user"), BusEvent{"warn", "not_enough_gold"}},
        {"account", Fault::answer("login", 119, "need_create_player").onPath("user"), BusEvent{"account_notice", "need_create_player"}},
        {"exchange", Fault::answer("login", 1, "exchange_close").onPath("user"), BusEvent{"exchange_close", "exchange_close"}},
        {"busy", Fault::answer("login", 1001, "busy").onPath("user"), BusEvent{"error", "服务器繁忙,请稍候重试。"}},
        {"no msg", Fault::answer("login", 5, std::nullopt).onPath("user"), BusEvent{"error", "服务器出错了"}},
    };
    for (const auto& c : cases) {
        // The previous fault is removed first, so that each case meets just its own.
        server->clearFaults();
        server->injectFault(c.fault);
        events.clear();
        dialogs = 0;
        screen->childrens.clear();
        MainData::isPlaying = true;
        auto answer = roundTrip([](auto cb) { DataBridge::login(cb); });
        // Callback data and an expected event exclude each other: a case with an event must return
        // nothing.
        EXPECT_EQ(answer.has_value(), !c.event) << c.name;
        if (c.event) {
            ASSERT_EQ(events.size(), 1u) << c.name;
            EXPECT_EQ(events[0].type, c.event->type) << c.name;
            if (c.eventTextIsPrefix) {
                EXPECT_TRUE(events[0].data.starts_with(c.event->data)) << c.name << ": " << events[0].data;
            } else {
                EXPECT_EQ(events[0].data, c.event->data) << c.name;
            }
            // Checked for failures alone: they must clear the flag that was set before the
            // request.
            EXPECT_FALSE(MainData::isPlaying) << c.name;
        }
        EXPECT_EQ(MainData::loadingNum, 0) << c.name;
        EXPECT_FALSE(MainData::isLoading) << c.name;
        // The slow ones outlast the loading delay and show the dialog once.
        if (std::string_view(c.name) == "delay" || std::string_view(c.name) == "no_answer") {
            EXPECT_EQ(dialogs, 1) << c.name;
        }
        // The log keeps growing over the cases and also holds the login made by signIn, so the
        // last entry is the one that belongs to this case.
        const auto hits = server->requests("login");
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.back().fault, testserver::faultKindName(c.fault.kind)) << c.name;
    }

    // A cut-off table on the xml path: the parser's message, ":" and the text.
    server->clearFaults();
    server->injectFault(Fault::malformed("ver").onPath("xml"));
    events.clear();
    EXPECT_FALSE(roundTrip([](auto cb) { DataBridge::getVertionInfo(cb); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "error");
    EXPECT_NE(events[0].data.find(":<"), std::string::npos) << events[0].data;
}
