// The server checks the envelope exactly as the game's request layer forms it.

#include "RawClient.h"
#include "engine/Base64.h"
#include "support/LocalServer.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace servertest;
using testserver::Params;
using testsupport::LocalServer;

namespace {

// Sends signed requests to a test server and checks both the answer and what the server logged
// about it. The tests start servers of their own, so neither log nor world carries over from one
// to the next. Before login a request is signed with the default key and an empty token; signIn()
// trades these for a session, whose token and key only work together. The later tests look at the
// form of the parameters, the routing by path, action, type and method, and the order of the log.
struct SignedIn {
    std::string token;
    std::string key;
};

// The `sig` of a login answer is the session key for later requests, not a signature of that
// answer. A failed login is only recorded here, since ASSERT cannot be used in a function that
// returns a value, so the test goes on and the caller has to check the strings.
SignedIn signIn(RawClient& client, const LocalServer& server, const std::string& partnerUserId = "10001") {
    const Answer a = client.getSigned(
        "user", with(common("login"), {{"partner_id", "2"}, {"partner_user_id", partnerUserId}, {"time", "1"}}),
        server.defaultKey());
    EXPECT_EQ(a.ret(), 0) << a.body;
    return {engine::jstr(a.json, "token"), engine::jstr(a.json, "sig")};
}

}  // namespace

TEST(TestServerEnvelope, AcceptsTheDefaultKeyBeforeLogin) {
    LocalServer server;
    RawClient client(server.port());
    EXPECT_EQ(server.defaultKey(), "quendaltest");
    const Answer a = client.getSigned("user", common("online"), server.defaultKey());
    EXPECT_EQ(a.ret(), 0) << a.body;
    const auto log = server.requests("online");
    // The size is asserted before log[0] is read, and the parameter below before it is
    // dereferenced, so a failure ends the test rather than reading nothing.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].signature, "ok");
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "user");
    ASSERT_TRUE(log[0].param("format"));
    EXPECT_EQ(*log[0].param("format"), "json");  // decoded
}

TEST(TestServerEnvelope, RefusesMissingOrWrongSignatures) {
    LocalServer server;
    RawClient client(server.port());
    // The valid body that the altered ones are made from. It is accepted in another order at the
    // end, so the refusals come from the alterations alone.
    const std::string good = testserver::signedBody(common("online"), server.defaultKey());

    struct Case {
        const char* what;
        std::string body;
        const char* logged;
    };
    std::string tampered = good;
    // Only the value changes and the old `sig` stays. If the encoded action were not in the body,
    // replace() would throw std::out_of_range, so an unaltered body cannot slip through as the
    // tampered case.
    tampered.replace(tampered.find("b25saW5l"), 8, "b2ZmbGluZQ==");  // action "offline" after signing
    std::string upperCase = good;
    // Starts behind the four characters of "sig=" and stops at the next '&', so nothing but the
    // digest changes case. The cast to unsigned char is needed because toupper() is undefined for
    // negative values.
    for (size_t i = upperCase.find("sig=") + 4; i < upperCase.size() && upperCase[i] != '&'; ++i)
        upperCase[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upperCase[i])));
    // The client gets the same refusal for all four; only the log tells a missing signature from a
    // wrong one.
    const Case cases[] = {
        {"no sig", "action=b25saW5l&format=anNvbg==&token=", "missing"},
        {"other key", testserver::signedBody(common("online"), "someotherkey"), "wrong"},
        {"value changed after signing", tampered, "wrong"},
        {"upper-case digest", upperCase, "wrong"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the single entry read below belongs to this request.
        server.clearLog();
        const Answer a = client.get("user", c.body);
        EXPECT_EQ(a.ret(), testserver::ret::kRefused) << c.what << ": " << a.body;
        EXPECT_EQ(a.msg(), "error_sig") << c.what;
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].signature, c.logged) << c.what;
    }
    // The order of the pairs in the body is not part of the signature.
    const Params sent = testserver::splitParams(good);
    std::string reversed;
    // Joins the pairs from last to first, with '&' only between them: a=1&b=2 becomes b=2&a=1. The
    // `sig` pair moves along with the others.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) reversed += (reversed.empty() ? "" : "&") + it->first + "=" + it->second;
    EXPECT_EQ(client.get("user", reversed).ret(), 0);
}

TEST(TestServerEnvelope, SwitchesToTheSessionKeyAfterLogin) {
    LocalServer server;
    RawClient client(server.port());
    const SignedIn s = signIn(client, server);
    ASSERT_FALSE(s.token.empty());
    ASSERT_FALSE(s.key.empty());
    // The two keys must differ, or the refusals below could not show which one the server checked
    // against.
    EXPECT_NE(s.key, server.defaultKey());

    EXPECT_EQ(client.getSigned("user", common("online", s.token), s.key).ret(), 0);

    // With the token, the default key no longer signs.
    Answer a = client.getSigned("user", common("online", s.token), server.defaultKey());
    EXPECT_EQ(a.ret(), testserver::ret::kRefused);
    EXPECT_EQ(a.msg(), "error_sig");
    // Without a token the session key does not sign either.
    a = client.getSigned("user", common("online"), s.key);
    EXPECT_EQ(a.msg(), "error_sig");
    // A token the server never gave: the player must sign in again.
    a = client.getSigned("user", common("online", "feedfeedfeedfeedfeedfeedfeedfeed"), s.key);
    // This is another ret than for a bad signature: an unknown token has no session key to check
    // against, and the log says so too.
    EXPECT_EQ(a.ret(), testserver::ret::kAccountNotice);
    EXPECT_EQ(a.msg(), "no_login");
    EXPECT_EQ(server.requests().back().signature, "unknown_token");

    // A second login gives a new session; the first one still signs.
    const SignedIn again = signIn(client, server);
    EXPECT_NE(again.token, s.token);
    EXPECT_NE(again.key, s.key);
    EXPECT_EQ(client.getSigned("user", common("online", s.token), s.key).ret(), 0);
    EXPECT_EQ(client.getSigned("user", common("online", again.token), again.key).ret(), 0);
}

TEST(TestServerEnvelope, KeepsPlusSlashAndEqualsOfBase64Values) {
    LocalServer server;
    RawClient client(server.port());
    const std::string name = ">>>???名";
    ASSERT_NE(engine::base64Encode(name).find('+'), std::string::npos);
    ASSERT_NE(engine::base64Encode(name).find('/'), std::string::npos);
    const Answer a = client.postSigned(
        "platform", with(common("register"), {{"name", name}, {"pwd", "0123456789abcdef0123456789abcdef"},
                                              {"email", "x@y.zz"}, {"time", "5"}}),
        server.defaultKey());
    ASSERT_EQ(a.ret(), 0) << a.body;
    const auto log = server.requests("register");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(*log[0].param("name"), name);
    EXPECT_EQ(log[0].method, "POST");
    // `raw` holds the request as it was sent, still encoded, while param() gives the decoded
    // value.
    EXPECT_NE(log[0].raw.find(engine::base64Encode(name)), std::string::npos);
    bool found = false;
    // editWorld() is used only to look here. The account pointer is compared inside the callback
    // and never leaves it.
    server.editWorld([&](testserver::World& w) { found = w.accountByName(name) != nullptr; });
    EXPECT_TRUE(found);
}

TEST(TestServerEnvelope, RefusesMalformedParameters) {
    LocalServer server;
    RawClient client(server.port());
    const std::string key = server.defaultKey();
    const std::string good = testserver::signedBody(common("online"), key);
    struct Case {
        const char* what;
        std::string body;
    };
    // The first body has no `sig` at all and still must answer error_para, not error_sig, so the
    // parameters are checked before the signature. The three cases about format and token are
    // correctly signed, which leaves the parameter itself as the only reason to refuse.
    const Case cases[] = {
        {"value not Base64", "action=b25saW5l&format=anNvbg==&token=&x=abc"},
        {"percent-encoded value", testserver::signedBody(common("online"), key) + "&n=YQ%3D%3D"},
        {"repeated name", good + "&token="},
        {"no format", testserver::signedBody({{"token", ""}, {"action", "online"}}, key)},
        {"no token", testserver::signedBody({{"format", "json"}, {"action", "online"}}, key)},
        {"format not json", testserver::signedBody({{"format", "xml"}, {"token", ""}, {"action", "online"}}, key)},
        {"empty name", good + "&=YQ=="},
    };
    for (const Case& c : cases) {
        const Answer a = client.get("user", c.body);
        EXPECT_EQ(a.ret(), testserver::ret::kRefused) << c.what << ": " << a.body;
        EXPECT_EQ(a.msg(), "error_para") << c.what;
    }
}

TEST(TestServerEnvelope, RefusesUnknownActionsAndTheWrongMethod) {
    LocalServer server;
    RawClient client(server.port());
    const std::string key = server.defaultKey();
    // The signature is good, so the refusal comes from the routing. The next request shows that a
    // known action is not found under another path.
    Answer a = client.getSigned("user", common("no_such_action"), key);
    EXPECT_EQ(a.msg(), "unknown_action");
    a = client.getSigned("nopath", common("online"), key);
    EXPECT_EQ(a.msg(), "unknown_action");
    // The own-account sign-in goes by POST only; keep-online by GET only.
    a = client.getSigned("platform", with(common("login"), {{"name", "tester"}, {"pwd", ""}, {"time", "1"}}), key);
    EXPECT_EQ(a.msg(), "method_error");
    a = client.postSigned("user", common("online"), key);
    EXPECT_EQ(a.msg(), "method_error");
}

TEST(TestServerEnvelope, HandlersAddedToOneServerAndPlayerOnlyAccess) {
    testserver::TestServer server;
    using testserver::Access;
    using testserver::Method;
    // The three strings are path, action and type. The handler dereferences player() without a
    // check and relies on Access::Player to turn away a request without a signed-in player first.
    server.handlers().add({"user", "whoami", ""}, Method::Get, Access::Player, [](testserver::HandlerContext& c) {
        return testserver::Reply::ok(engine::Json{{"id", testserver::playerId(*c.player())},
                                                  {"hero", c.request.str("hero")}});
    });
    server.handlers().add({"system", "", "param"}, Method::Get, Access::Open,
                          [](testserver::HandlerContext&) { return testserver::Reply::ok({{"by", "type"}}); });
    ASSERT_TRUE(server.start());
    RawClient client(server.port());

    // The default key is right for an empty token, so it is the access rule that refuses here.
    Answer a = client.getSigned("user", common("whoami"), server.defaultKey());
    EXPECT_EQ(a.ret(), testserver::ret::kAccountNotice);
    EXPECT_EQ(a.msg(), "no_login");

    a = client.getSigned("user", with(common("login"), {{"partner_id", "2"}, {"partner_user_id", "10001"}}),
                         server.defaultKey());
    const std::string token = engine::jstr(a.json, "token"), key = engine::jstr(a.json, "sig");
    a = client.getSigned("user", with(common("whoami", token), {{"hero", "7"}}), key);
    EXPECT_EQ(a.ret(), 0) << a.body;
    EXPECT_EQ(engine::jint(a.json, "id"), 1);
    EXPECT_EQ(engine::jstr(a.json, "hero"), "7");

    // Routed by `type` when the request has no `action`.
    a = client.getSigned("system", {{"format", "json"}, {"token", ""}, {"type", "param"}}, server.defaultKey());
    EXPECT_EQ(engine::jstr(a.json, "by"), "type") << a.body;

    // Another server does not see the first one's extra handlers.
    testserver::TestServer other;
    // The second server is never started: its own handlers are already there once it is
    // constructed.
    EXPECT_TRUE(server.handlers().find("user", "whoami", ""));
    EXPECT_FALSE(other.handlers().find("user", "whoami", ""));
    EXPECT_TRUE(other.handlers().find("user", "login", ""));
}

TEST(TestServerEnvelope, LogsDecodedRequestsInArrivalOrder) {
    LocalServer server;
    RawClient client(server.port());
    client.getSigned("user", common("online"), server.defaultKey());
    client.get("xml", "action=ver&format=xml&token=");
    client.get("user", "action=%%%");
    const auto log = server.requests();
    // Refused and undecodable requests are logged as well, so all three are here.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_LT(log[0].seq, log[1].seq);
    EXPECT_EQ(log[0].action, "online");
    EXPECT_EQ(log[0].ret, 0);
    EXPECT_EQ(log[1].path, "xml");
    EXPECT_EQ(log[1].signature, "unsigned");
    EXPECT_FALSE(log[1].ret);  // an XML answer has no ret
    EXPECT_EQ(*log[2].param("action"), "%%%");  // kept as sent when it cannot be decoded
    EXPECT_EQ(log[2].ret, testserver::ret::kRefused);
    server.clearLog();
    EXPECT_TRUE(server.requests().empty());
}
