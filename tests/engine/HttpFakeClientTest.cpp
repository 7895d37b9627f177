/*
 * Checks a fake HTTP client that stores requests and hands out answers when told to. A request
 * gets its answer from complete, fail or the responder, and its callback runs later, inside poll,
 * in the order the answers were given. The tests collect callback output in vectors, so both
 * delivery and order can be compared.
 */
#include "engine/HttpFakeClient.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(HttpFakeClient, RecordsRequestsAndDeliversInAnswerOrder) {
    HttpFakeClient http;
    std::vector<std::string> order;
    const HttpId a = http.get("http://h/user", "action=a", [&](const HttpResult& r) { order.push_back("a:" + r.body); });
    const HttpId b = http.post("http://h/user", "action=b", [&](const HttpResult& r) { order.push_back("b:" + r.body); });
    ASSERT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(http.requests()[0].url, "http://h/user?action=a");
    EXPECT_EQ(http.requests()[0].body, "action=a");
    EXPECT_EQ(http.requests()[1].method, HttpMethod::Post);
    EXPECT_EQ(http.requests()[1].url, "http://h/user");

    // The later request is answered first, so the expected order b, a can come from answer order
    // but not from request order.
    EXPECT_TRUE(http.complete(b, "B"));
    EXPECT_TRUE(http.complete(a, "A"));
    EXPECT_FALSE(http.complete(a, "again"));  // one answer per request
    EXPECT_TRUE(order.empty());               // nothing before poll
    http.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"b:B", "a:A"}));
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpFakeClient, FailuresCancelAndResponder) {
    HttpFakeClient http;
    http.setResponder([](const HttpFakeClient::Request& req) -> std::optional<HttpResult> {
        if (req.body == "auto") return HttpFakeClient::answer("{\"ret\":0}");
        return std::nullopt;
    });
    std::vector<HttpOutcome> outcomes;
    auto record = [&](const HttpResult& r) { outcomes.push_back(r.outcome); };
    const HttpId io = http.get("u", "x", record);
    const HttpId gone = http.get("u", "y", record);
    http.get("u", "auto", record);
    EXPECT_TRUE(http.fail(io, HttpOutcome::IoError, "Connection refused"));
    EXPECT_TRUE(http.cancel(gone));
    EXPECT_FALSE(http.complete(gone, "late"));
    http.poll();
    // The responder answered the third request inside get, before fail was called, so Complete
    // comes ahead of IoError; the cancelled request adds nothing.
    EXPECT_EQ(outcomes, (std::vector<HttpOutcome>{HttpOutcome::Complete, HttpOutcome::IoError}));
    EXPECT_EQ(HttpFakeClient::answer("", 404).outcome, HttpOutcome::IoError);
}
