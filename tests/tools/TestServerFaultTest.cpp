// Every injected fault as a plain HTTP client sees it.

#include "RawClient.h"
#include "engine/HttpCurlClient.h"
#include "engine/Md5.h"
#include "engine/Xml.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace servertest;
using testserver::Fault;
using testsupport::LocalServer;

namespace {

// Injects a fault into a local server, sends a request and compares what the client receives with
// what the server logged. keepOnline() is the usual probe: it needs no login and answers ret 0
// when no fault applies. A fault stays in force until its hits are used up or it is cleared, and a
// later matching one takes precedence, which several tests use to replace a fault without
// clearing. Client calls block, so a request that the server holds is sent from a second thread.
// The last two tests drive the same faults over the HTTP control calls and through the game's own
// client.
Answer keepOnline(RawClient& client, const LocalServer& server) {
    return client.getSigned("user", common("online"), server.defaultKey());
}

}  // namespace

TEST(TestServerFault, DelayAnswersNormallyAfterTheWait) {
    LocalServer server;
    RawClient client(server.port());
    server.injectFault(Fault::delay("online", 300));
    const auto start = std::chrono::steady_clock::now();
    const Answer a = keepOnline(client, server);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(a.ret(), 0) << a.body;
    // Only the lower bound is checked, as a busy machine may take longer. The steady clock keeps
    // changes of the system time out of the measurement.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_EQ(server.requests().back().fault, "delay");
    EXPECT_EQ(server.requests().back().signature, "ok");  // still checked after the wait
}

TEST(TestServerFault, DropHangsUpWithoutAnAnswer) {
    LocalServer server;
    RawClient client(server.port());
    server.injectFault(Fault::drop("online"));
    EXPECT_FALSE(keepOnline(client, server).received);
    EXPECT_EQ(server.requests().back().fault, "drop");
    EXPECT_FALSE(server.requests().back().ret);
    // The fault has no hit limit, so without this the next request would be dropped too.
    server.clearFaults();
    EXPECT_EQ(keepOnline(client, server).ret(), 0);  // the same client connects again
}

TEST(TestServerFault, DropAfterHandlesTheRequestThenHangsUp) {
    LocalServer server;
    RawClient client(server.port());
    // One hit only: the second registration has to get its real answer.
    server.injectFault(Fault::dropAfter("register").hits(1));
    const auto accounts = [&] { return engine::jlist(server.world(), "accounts").size(); };
    const size_t before = accounts();
    const auto registration = [&] {
        return client.postSigned("platform",
                                 with(common("register"), {{"name", "lostanswer"}, {"pwd", engine::md5Hex("secret1")},
                                                           {"email", "lost@example.com"}, {"time", "1"}}),
                                 server.defaultKey());
    };
    EXPECT_FALSE(registration().received);
    // The account was made all the same: a second try finds the name taken.
    EXPECT_EQ(accounts(), before + 1);
    // The log has ret 0 although the client received nothing, which is what sets this fault apart
    // from a plain drop, where no ret is logged.
    const auto log = server.requests("register");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].fault, "drop_after");
    EXPECT_EQ(log[0].ret, 0);
    EXPECT_EQ(log[0].signature, "ok");
    EXPECT_EQ(registration().ret(), 110);
    EXPECT_EQ(accounts(), before + 1);
}

TEST(TestServerFault, NoAnswerHoldsTheRequestUntilCleared) {
    LocalServer server;
    server.injectFault(Fault::noAnswer("online"));
    // Here the client's own 300 ms limit ends the wait, not the server, which goes on holding the
    // request.
    RawClient impatient(server.port(), std::chrono::milliseconds(300));
    EXPECT_FALSE(keepOnline(impatient, server).received);

    // A patient client waits until the fault is cleared, and is then hung up on.
    RawClient patient(server.port());
    // std::launch::async is needed: a deferred call would not start before get(), and the loop
    // below would wait forever. That loop waits for the second log entry, the first being the
    // impatient client's, so the fault is cleared only after this request has arrived.
    auto pending = std::async(std::launch::async, [&] { return keepOnline(patient, server); });
    while (server.requests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Still pending after 100 ms, so the hang-up below is caused by clearing the fault.
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    server.clearFaults();
    EXPECT_FALSE(pending.get().received);

    RawClient next(server.port());
    EXPECT_EQ(keepOnline(next, server).ret(), 0);
}

TEST(TestServerFault, StopReleasesHeldRequests) {
    // Held by pointer so that the server can be destroyed in the middle of the test while the
    // client is still waiting on it.
    auto server = std::make_unique<LocalServer>();
    // An empty action matches any request, even the unsigned one sent below.
    server->injectFault(Fault::noAnswer(""));
    RawClient client(server->port());
    auto pending = std::async(std::launch::async, [&] { return client.get("user", "anything"); });
    while (server->requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server = nullptr;  // stopping must not wait for the held request
    EXPECT_FALSE(pending.get().received);
}

TEST(TestServerFault, MalformedAnswersAreNotJsonOrXml) {
    LocalServer server;
    RawClient client(server.port());
    server.injectFault(Fault::malformed("online"));
    Answer a = keepOnline(client, server);
    EXPECT_TRUE(a.received);
    EXPECT_EQ(a.status, 200);
    EXPECT_FALSE(a.body.empty());
    EXPECT_FALSE(engine::parseJson(a.body));

    // The fault for "online" does not match this action, so the XML request needs one of its own.
    server.injectFault(Fault::malformed("ver"));
    a = client.get("xml", "action=ver&format=xml&token=");
    EXPECT_NE(a.body.find('<'), std::string::npos);  // looks like XML, so the game parses it as XML
    EXPECT_FALSE(engine::XmlDocument::parse(a.body).ok());

    // The first fault for "online" is still in force; this one wins because it was injected later.
    server.injectFault(Fault::malformed("online", "not json at all"));
    EXPECT_EQ(keepOnline(client, server).body, "not json at all");
}

TEST(TestServerFault, AnswerGivesTheRetAndMsg) {
    LocalServer server;
    RawClient client(server.port());
    server.injectFault(Fault::answer("online", 110, "forbidden_word"));
    Answer a = keepOnline(client, server);
    EXPECT_EQ(a.ret(), 110);
    EXPECT_EQ(a.msg(), "forbidden_word");

    // Without a value for msg the answer has no such field at all, rather than an empty one.
    server.injectFault(Fault::answer("online", 1001, std::nullopt));
    a = keepOnline(client, server);
    EXPECT_EQ(a.ret(), 1001);
    EXPECT_FALSE(engine::jhas(a.json, "msg")) << a.body;
    EXPECT_EQ(server.requests().back().ret, 1001);
}

TEST(TestServerFault, MatchesByPathActionAndTypeAndCountsHits) {
    LocalServer server;
    RawClient client(server.port());
    const std::string key = server.defaultKey();
    // The login on the other path does not match and uses up no hit. The platform logins then
    // count 1 and 2, and the third gets through.
    server.injectFault(Fault::answer("login", 1001, "busy").onPath("platform").hits(2));

    // The game's own login on the "user" path is not hit.
    Answer a = client.getSigned("user", with(common("login"), {{"partner_id", "2"}, {"partner_user_id", "10001"}}), key);
    EXPECT_EQ(a.ret(), 0) << a.body;

    const auto platformLogin = [&] {
        return client.postSigned("platform",
                                 with(common("login"), {{"name", "tester"}, {"pwd", "x"}, {"time", "1"}}), key);
    };
    EXPECT_EQ(platformLogin().ret(), 1001);
    EXPECT_EQ(platformLogin().ret(), 1001);
    EXPECT_EQ(platformLogin().msg(), "not_register");  // two hits used up: the real answer
    // A fault whose hits are used up is removed from the list, not just skipped.
    EXPECT_TRUE(server.server().faults().empty());

    // The latest matching fault wins over an earlier, broader one.
    server.injectFault(Fault::drop(""));
    server.injectFault(Fault::answer("online", 114, "later"));
    EXPECT_EQ(keepOnline(client, server).msg(), "later");
    EXPECT_FALSE(client.getSigned("user", common("logout"), key).received);

    // The drop for every action would otherwise hit the keep-online request below, which has no
    // type and so must pass the new fault.
    server.clearFaults();
    server.injectFault(Fault::answer("", 1, "closed").onType("param"));
    a = client.getSigned("system", {{"format", "json"}, {"token", ""}, {"type", "param"}}, key);
    EXPECT_EQ(a.ret(), 1);
    EXPECT_EQ(keepOnline(client, server).ret(), 0);
}

TEST(TestServerFault, ControlInterfaceOverHttp) {
    LocalServer server;
    httplib::Client control("127.0.0.1", server.port());
    RawClient client(server.port());

    // The same fault as Fault::answer() makes, given as JSON. It names no hit count, so it lasts
    // until the clear call.
    auto r = control.Post("/__control/fault", R"({"action":"online","kind":"answer","ret":119,"msg":"user_forbidden"})",
                          "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(keepOnline(client, server).msg(), "user_forbidden");

    r = control.Get("/__control/faults");
    ASSERT_TRUE(r);
    auto faults = engine::parseJson(r->body);
    ASSERT_TRUE(faults);
    EXPECT_EQ(engine::jstr(engine::jat(engine::jget(*faults, "faults"), 0), "kind"), "answer");

    r = control.Post("/__control/faults/clear", "", "application/json");
    EXPECT_EQ(keepOnline(client, server).ret(), 0);

    r = control.Get("/__control/log");
    ASSERT_TRUE(r);
    auto log = engine::parseJson(r->body);
    ASSERT_TRUE(log);
    const engine::Json& requests = engine::jget(*log, "requests");
    // Only the two keep-online requests are counted: the control calls made in between do not
    // enter the log. The first entry carries the fault, the second came after the clearing.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(engine::jstr(requests[1], "action"), "online");
    EXPECT_EQ(engine::jstr(requests[1]["params"], "format"), "json");
    EXPECT_EQ(engine::jstr(requests[0], "fault"), "answer");

    // Refusals: an unknown kind, a fixture named by a path, an unknown call.
    for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
             {"/__control/fault", R"({"action":"online","kind":"explode"})"},
             {"/__control/fault", R"({"action":"online","kind":"delay"})"},
             {"/__control/fault", "not json"},
             {"/__control/reset", R"({"fixture":"../fixtures/default"})"},
             {"/__control/save", ""},  // no state file given
             {"/__control/nothing", ""}}) {
        // A refusal needs both an error status and a JSON body with ret 1. The delay case is of a
        // known kind but gives no time to wait.
        r = control.Post(path, body, "application/json");
        ASSERT_TRUE(r) << path;
        EXPECT_GE(r->status, 400) << path << " " << body;
        EXPECT_EQ(engine::jint(*engine::parseJson(r->body), "ret"), 1) << r->body;
    }

    // Reset: the world from the fixture, the log and the faults empty.
    control.Post("/__control/fault", R"({"action":"","kind":"drop"})", "application/json");
    // The drop injected just before matches every action, yet this call is answered, so faults do
    // not touch the control interface. The keep-online request below succeeds only if the reset
    // removed that drop.
    r = control.Post("/__control/reset", "", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    // Has to be read before the next keep-online request, which adds an entry.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(keepOnline(client, server).ret(), 0);

    r = control.Get("/__control/world");
    ASSERT_TRUE(r);
    auto world = engine::parseJson(r->body);
    ASSERT_TRUE(world);
    EXPECT_EQ(engine::jget(*world, "world")["accounts"].size(), 2u);
}

// The game's own HTTP client sees a hang-up and a held request as I/O errors, a delay as an answer.
TEST(TestServerFault, TheGamesHttpClientSeesIoErrors) {
    LocalServer server;
    engine::HttpCurlClient http;
    // The short limit of 400 ms lets the held request fail well within the 10 s that run() waits.
    http.setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(400)});
    const std::string url = server.baseUrl() + "user";
    const std::string query = testserver::signedBody(common("online"), server.defaultKey());
    // get() only begins the request; the loop drives it with poll() until the callback has filled
    // `got`. When nothing comes within 10 s the result stays empty, which the ASSERT after each
    // run catches.
    auto run = [&] {
        std::optional<engine::HttpResult> got;
        http.get(url, query, [&](const engine::HttpResult& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    };
    server.injectFault(Fault::drop("online").hits(1));
    auto r = run();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, engine::HttpOutcome::IoError) << r->error;

    server.injectFault(Fault::noAnswer("online"));
    r = run();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, engine::HttpOutcome::IoError) << r->error;
    // This fault has no hit limit, so it is cleared before the next one is tried.
    server.clearFaults();

    // A delay of 100 ms stays below the 400 ms limit, so the answer arrives complete and
    // unchanged.
    server.injectFault(Fault::delay("online", 100).hits(1));
    r = run();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, engine::HttpOutcome::Complete) << r->error;
    EXPECT_EQ(r->body, R"({"ret":0})");
}
