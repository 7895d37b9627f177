/*
 * Pins down how the JSON helpers read loosely typed server data. One parsed sample holds numbers,
 * numeric texts, flags, null, lists and objects, and most tests read it through the typed getters,
 * which convert where they can and return the caller's default otherwise. Further tests cover text
 * conversion, iteration order, parse errors and number formatting.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Returns a null Json if the sample fails to parse, so the tests then fail on their values instead
// of dereferencing an empty optional.
Json answer() {
    auto j = parseJson(R"({"ret":"0","gold":"1200","money":35.9,"name":"孙悟空","level":12,
        "flag":true,"none":null,"big":"12345678901234567","neg":"-7.8","bad":"12abc","empty":"",
        "item":[{"id":3},{"id":"4"}],"map":{"b":1,"a":2},"half":0.25,"ratio":"1e3"})");
    return j ? *j : Json();
}

}  // namespace

TEST(Json, NumbersAndTextsReadEitherWay) {
    const Json a = answer();
    struct Case { const char* key; std::int64_t i; double n; const char* s; };
    // The integer reading drops the fraction toward zero: 35.9 gives 35 and "-7.8" gives -7, not
    // -8. The "big" value lies above 2^53, where doubles are 2 apart, so reading it as an integer
    // through a double would end in 568 instead of 567.
    const Case cases[] = {
        {"ret", 0, 0, "0"},          {"gold", 1200, 1200, "1200"},       {"money", 35, 35.9, "35.9"},
        {"level", 12, 12, "12"},     {"flag", 1, 1, "true"},             {"neg", -7, -7.8, "-7.8"},
        {"big", 12345678901234567, 12345678901234567.0, "12345678901234567"},
        {"half", 0, 0.25, "0.25"},   {"ratio", 1000, 1000, "1e3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jint(a, c.key), c.i) << c.key;
        EXPECT_DOUBLE_EQ(jnum(a, c.key), c.n) << c.key;
        EXPECT_EQ(jstr(a, c.key), c.s) << c.key;
    }
}

TEST(Json, MissingNullAndWrongKindsReadAsDefault) {
    const Json a = answer();
    // "12abc" is here because a numeric prefix is not enough: the whole text must be a number, or
    // the default is returned.
    for (const char* key : {"missing", "none", "bad", "empty", "item", "map", "name"}) {
        EXPECT_EQ(jint(a, key, -1), -1) << key;
        EXPECT_EQ(jnum(a, key, 2.5), 2.5) << key;
    }
    EXPECT_EQ(jstr(a, "missing", "d"), "d");
    EXPECT_EQ(jstr(a, "none"), "");
    EXPECT_EQ(jstr(a, "item", "x"), "x");
    EXPECT_FALSE(jbool(a, "missing"));
    EXPECT_TRUE(jbool(a, "flag"));
    EXPECT_TRUE(jbool(a, "gold"));
    // "ret" holds the text "0", which reads as false although the text is not empty; "1200" above
    // reads as true.
    EXPECT_FALSE(jbool(a, "ret"));

    // Reading through something that is not an object never throws.
    const Json notObject = Json::array({1, 2});
    EXPECT_EQ(jint(notObject, "x", 5), 5);
    // A missing key yields a value that can itself be read, so chained lookups need no check at
    // each level.
    EXPECT_EQ(jint(jget(jget(a, "missing"), "deeper"), "x", 6), 6);
    EXPECT_TRUE(jlist(a, "missing").empty());
    EXPECT_TRUE(jat(jlist(a, "item"), 9).is_null());
}

TEST(Json, PresenceAndTextMarkers) {
    const Json a = answer();
    // A key holding null is present for jhas but not set for jset; a missing key is neither. The
    // texts below keep the same two cases apart.
    EXPECT_TRUE(jhas(a, "none"));
    EXPECT_FALSE(jset(a, "none"));
    EXPECT_FALSE(jhas(a, "missing"));
    EXPECT_EQ(jtext(a, "none"), "null");
    EXPECT_EQ(jtext(a, "missing"), "undefined");
    EXPECT_EQ(asText(jget(a, "missing")), "undefined");
    EXPECT_EQ(asText(jat(jlist(a, "item"), 7)), "undefined");
    EXPECT_EQ(jtext(a, "name"), "孙悟空");
    EXPECT_EQ(jtext(a, "money"), "35.9");
    EXPECT_EQ(jtext(a, "flag"), "true");
    // Inside a list null becomes empty text, hence the two commas in a row, while a null read on
    // its own gives "null".
    EXPECT_EQ(asText(Json::array({1, "a", nullptr, 2.5})), "1,a,,2.5");
    EXPECT_EQ(jtext(a, "map"), R"({"b":1,"a":2})");
}

TEST(Json, ListsAndObjectsIterateInOrder) {
    const Json a = answer();
    std::vector<std::int64_t> ids;
    for (const Json& row : jlist(a, "item")) ids.push_back(jint(row, "id"));
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 4}));

    std::vector<std::int64_t> values;
    for (const Json& v : jlist(a, "map")) values.push_back(asInt(v));
    EXPECT_EQ(values, (std::vector<std::int64_t>{1, 2}));  // insertion order, not key order

    Json built = Json::object();
    built["z"] = 1;
    built["a"] = "x";
    EXPECT_EQ(toJsonText(built), R"({"z":1,"a":"x"})");
}

TEST(Json, ParseFailureGivesMessage) {
    std::string error;
    EXPECT_FALSE(parseJson("{\"ret\":", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(parseJson(""));
    EXPECT_FALSE(parseJson("<xml/>"));
    EXPECT_TRUE(parseJson(" [1,2] "));
}

TEST(Json, NumberTextIsShortestRoundTrip) {
    // 0.25 * 100 is exactly 25 and prints without a fraction, and negative zero loses its sign.
    // The last two rows sit on either side of the switch to exponent form: 0.000001 stays decimal,
    // 1e-7 does not.
    const std::pair<double, const char*> cases[] = {
        {25, "25"},         {0.25 * 100, "25"},  {0.1 + 0.2, "0.30000000000000004"}, {-3.5, "-3.5"},
        {0, "0"},           {-0.0, "0"},         {1e21, "1e+21"},  {123456789012, "123456789012"},
        {1e-7, "1e-7"},     {0.000001, "0.000001"},
    };
    for (const auto& [v, s] : cases) EXPECT_EQ(numberText(v), s) << s;
}
