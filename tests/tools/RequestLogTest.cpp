// The server's request log: bounded however many requests come, and safe to print line by line.

#include "testserver/RequestLog.h"

#include <gtest/gtest.h>

using testserver::LoggedRequest;
using testserver::RequestLog;

namespace {

// Fills a log with made-up requests and checks which entries stay, what they weigh and how they
// print. Limits apply both to the number of entries and to their bytes, and the oldest go first
// whenever an add or an update exceeds one. Entries are followed by their sequence number, which
// keeps counting when old ones are dropped.
LoggedRequest request(std::string action, size_t bodyBytes = 0) {
    LoggedRequest e;
    e.method = "POST";
    e.path = "user";
    e.action = std::move(action);
    e.raw.assign(bodyBytes, 'a');
    // The body size goes in twice, once in raw and once as a parameter, so an entry weighs at
    // least double the bodyBytes given.
    e.params = {{"action", e.action}, {"pad", std::string(bodyBytes, 'b')}};
    return e;
}

// Adds up the log's own measure of each entry, so the sum can be held against maxBytes.
size_t heldBytes(const RequestLog& log) {
    size_t n = 0;
    for (const LoggedRequest& e : log.entries()) n += e.bytes();
    return n;
}

}  // namespace

TEST(RequestLog, DropsTheOldestBeyondItsLimits) {
    struct Case {
        const char* what;
        RequestLog::Limits limits;
        int requests;
        size_t bodyBytes;
        size_t kept;  // the newest ones
    };
    // With 1000 body bytes an entry weighs over 2000: two fit into 5000, a third would pass 6000.
    // Under a bound of 500 not even one fits, yet the newest stays.
    const Case cases[] = {
        {"within both", {10, 1 << 20}, 5, 100, 5},
        {"too many", {3, 1 << 20}, 8, 100, 3},
        {"too large", {100, 5000}, 8, 1000, 2},
        {"one entry larger than the bound is still kept", {100, 500}, 3, 1000, 1},
    };
    for (const Case& c : cases) {
        RequestLog log(c.limits);
        int last = 0;
        for (int i = 0; i < c.requests; ++i) last = log.add(request("a" + std::to_string(i), c.bodyBytes));
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), c.kept) << c.what;
        EXPECT_EQ(entries.back().seq, last) << c.what;
        EXPECT_EQ(entries.back().action, "a" + std::to_string(c.requests - 1)) << c.what;
        // Sequence numbers of the kept entries have no gap: after 8 requests with 3 kept, the last
        // is 8 and the first is 8 - 3 + 1 = 6.
        EXPECT_EQ(entries.front().seq, last - static_cast<int>(c.kept) + 1) << c.what;
        // A lone entry may exceed the bound, so the sum is checked only when more are kept.
        if (c.kept > 1) {
            EXPECT_LE(heldBytes(log), c.limits.maxBytes) << c.what;
        }
    }
}

TEST(RequestLog, DefaultBoundHoldsLargeBodiesInCheck) {
    RequestLog log;
    // Each entry weighs over 2 MiB, so 40 of them come to more than 80 MiB.
    for (int i = 0; i < 40; ++i) log.add(request("big", 1 << 20));
    EXPECT_LE(heldBytes(log), RequestLog::Limits{}.maxBytes);
    EXPECT_LT(log.entries().size(), 40u);

    for (int i = 0; i < 20'000; ++i) log.add(request("small"));
    EXPECT_EQ(log.entries().size(), RequestLog::Limits{}.maxEntries);
    // 40 large and 20000 small requests were added, and dropped ones keep their numbers.
    EXPECT_EQ(log.entries().back().seq, 20'040);

    // An update that makes an entry larger counts too, and a cleared log starts afresh.
    RequestLog small({10, 3000});
    const int first = small.add(request("first", 100));
    small.add(request("second", 100));
    // The second entry grows to over 2800 + 100 bytes. With the 200 or more of the first that
    // passes 3000, so the update itself has to drop the first.
    small.update(small.entries().back().seq, [](LoggedRequest& e) { e.raw.assign(2800, 'x'); });
    ASSERT_EQ(small.entries().size(), 1u);
    EXPECT_NE(small.entries()[0].seq, first);
    small.clear();
    // These two weigh a little over 2000 and 400, which fits into 3000 only if the byte count went
    // back to zero.
    small.add(request("third", 1000));
    small.add(request("fourth", 200));
    EXPECT_EQ(small.entries().size(), 2u);  // the cleared entries no longer count against it
}

TEST(RequestLog, LinesEscapeWhatTheClientSent) {
    struct Case {
        std::string action, type, line;
    };
    // Control characters come out as visible escapes, so a line break in an action cannot start a
    // second log line. The backslash is doubled, which keeps a typed "\n" apart from an escaped
    // line break.
    const Case cases[] = {
        {"login", "", "POST /user login -> 0"},
        {"login", "pve", "POST /user login type=pve -> 0"},
        {"online\ntestserver: GET /user forged -> 0", "", R"(POST /user online\ntestserver: GET /user forged -> 0 -> 0)"},
        {"a\r\tb", "x\x1b[2J\x7f", R"(POST /user a\r\tb type=x\x1b[2J\x7f -> 0)"},
        {"back\\slash", "", R"(POST /user back\\slash -> 0)"},
        {"名字", "", "POST /user 名字 -> 0"},  // text beyond ASCII stands as it is
    };
    for (const Case& c : cases) {
        LoggedRequest e = request(c.action);
        e.type = c.type;
        e.ret = 0;
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.line().find_first_of("\r\n"), std::string::npos);
    }
    // Without a result the line ends in "-"; a fault takes that place, and for the path "xml"
    // without a fault it is "xml".
    LoggedRequest unanswered = request("online");
    EXPECT_EQ(unanswered.line(), "POST /user online -> -");
    unanswered.fault = "malformed";
    EXPECT_EQ(unanswered.line(), "POST /user online -> malformed");
    unanswered.path = "xml";
    unanswered.fault = "";
    EXPECT_EQ(unanswered.line(), "POST /xml online -> xml");
}
