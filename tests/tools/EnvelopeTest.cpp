#include "testserver/Envelope.h"

#include "engine/Md5.h"

#include <gtest/gtest.h>

using testserver::Params;

TEST(Envelope, SplitsOnAmpersandAndFirstEqualsWithoutDecoding) {
    struct Case {
        const char* raw;
        Params expected;
    };
    const Case cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"name=Pj4+Pz8/", {{"name", "Pj4+Pz8/"}}},                 // "+" and "/" stay
        {"t=YQ==&u=YWI=", {{"t", "YQ=="}, {"u", "YWI="}}},         // "=" inside a value stays
        {"token=&sig=x", {{"token", ""}, {"sig", "x"}}},           // empty value
        {"a=%2B+b", {{"a", "%2B+b"}}},                             // no percent or "+" decoding
        {"flag&x=1", {{"flag", ""}, {"x", "1"}}},                  // a name alone
        {"&&a=1&", {{"a", "1"}}},                                  // empty pieces skipped
        {"", {}},
        {"=v", {{"", "v"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(testserver::splitParams(c.raw), c.expected) << c.raw;
}

TEST(Envelope, FindsRepeatedNames) {
    EXPECT_FALSE(testserver::repeatedName({{"a", "1"}, {"b", "1"}}));
    EXPECT_EQ(testserver::repeatedName({{"a", "1"}, {"b", "1"}, {"a", "2"}}), "a");
}

// The sign-in request before any token is known, worked out by hand: the six names in byte order,
// each with its Base64 value, "sig" left out of the signed text and put in its sorted place in the body.
TEST(Envelope, SignsTheLoginRequestAsWorkedOutByHand) {
    const Params plain = {{"format", "json"},        {"token", ""},          {"action", "login"},
                          {"partner_id", "2"},       {"partner_user_id", ""}, {"time", "1700000000000"}};
    const std::string text =
        "action=bG9naW4=&format=anNvbg==&partner_id=Mg==&partner_user_id=&time=MTcwMDAwMDAwMDAwMA==&token=";
    const std::string sig = "d9763b516b8f7281d15247021eb7dc23";  // md5(md5("quendaltest") + text)
    EXPECT_EQ(engine::md5Hex(engine::md5Hex("quendaltest") + text), sig);

    const std::string body = testserver::signedBody(plain, "quendaltest");
    EXPECT_EQ(body,
              "action=bG9naW4=&format=anNvbg==&partner_id=Mg==&partner_user_id=&sig=" + sig +
                  "&time=MTcwMDAwMDAwMDAwMA==&token=");
    const Params sent = testserver::splitParams(body);
    EXPECT_EQ(testserver::signedText(sent), text);
    EXPECT_EQ(testserver::requestSignature(sent, "quendaltest"), sig);
    // Another key (the one handed out at login) gives another signature for the same values.
    EXPECT_EQ(testserver::requestSignature(sent, "sessionkey"), "ae80b2760d328d926fa044da5c910ddb");
}

TEST(Envelope, SortsNamesByByteOrder) {
    // Upper case before "_", "_" before lower case, a name before a longer one it begins.
    const Params sent = {{"ab", "3"}, {"a_b", "2"}, {"aB", "1"}, {"a", "0"}, {"sig", "ignored"}};
    EXPECT_EQ(testserver::signedText(sent), "a=0&aB=1&a_b=2&ab=3");
    EXPECT_EQ(testserver::plainBody({{"token", ""}, {"format", "xml"}, {"action", "ver"}}),
              "action=ver&format=xml&token=");
}
