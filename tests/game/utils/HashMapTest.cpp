/*
 * Exercises the map's contract: put and remove return the previous value, a null value deletes the
 * entry, and a null key is refused on writing but merely absent on reading. Keys are compared by
 * text form, or by identity for shared objects, and are listed in insertion order. The last cases
 * cover changes made during a walk and the sharing of stored pointers.
 */
#include "utils/HashMap.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HashMap, PutReplacesAndCounts) {
    HashMap<int> m;
    // With no earlier entry, put returns the value type's default, here 0; the second put returns
    // the 1 it replaces.
    EXPECT_EQ(m.put("a", 1), 0);
    EXPECT_EQ(m.put("a", 1), 1);
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m.remove("missing"), 0);
    EXPECT_EQ(m.size(), 1);
}

TEST(HashMap, NullValueRemovesAndNullKeyIsRefused) {
    HashMap<std::shared_ptr<int>> m;
    EXPECT_EQ(m.put("k", nullptr), nullptr);
    EXPECT_EQ(m.size(), 0);
    auto v = std::make_shared<int>(5);
    m.put("k", v);
    // Storing null acts as a removal, so it returns the value that was held.
    EXPECT_EQ(m.put("k", nullptr), v);
    EXPECT_TRUE(m.isEmpty());

    m.put("x", v);
    try {
        m.put(nullptr, v);
        FAIL() << "a null key was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "cannot put a value with undefined or null key!");
    }
    EXPECT_THROW(m.put(std::shared_ptr<int>(), v), std::invalid_argument);
    // Both refused puts must leave the map as it was, with "x" alone.
    EXPECT_EQ(m.size(), 1);
}

TEST(HashMap, FalsyValuesAreRealEntries) {
    HashMap<int> ints;
    ints.put("zero", 0);
    HashMap<bool> bools;
    bools.put("no", false);
    HashMap<std::string> texts;
    texts.put("empty", "");
    EXPECT_TRUE(ints.containsKey("zero"));
    EXPECT_TRUE(bools.containsKey("no"));
    EXPECT_TRUE(texts.containsKey("empty"));
    // find returns a pointer, so a stored 0 can be told from a missing key; a plain value of 0
    // could mean either.
    ASSERT_NE(ints.find("zero"), nullptr);
    EXPECT_EQ(*ints.find("zero"), 0);
}

TEST(HashMap, KeysByTextFormOrIdentity) {
    HashMap<std::string> m;
    m.put(7, "seven");
    EXPECT_EQ(m.get("7"), "seven");
    m.put(7.5, "a");
    m.put("7.50", "b");
    // 7.5 becomes the text "7.5", and "7.50" is not normalised to match it, so with 7 there are
    // three entries.
    EXPECT_EQ(m.size(), 3);
    // The two objects hold equal numbers but are separate, so o2 must not find o1's entry.
    auto o1 = std::make_shared<int>(1), o2 = std::make_shared<int>(1);
    m.put(o1, "object");
    EXPECT_EQ(m.get(o1), "object");
    EXPECT_FALSE(m.containsKey(o2));
}

TEST(HashMap, ConcatLetsThisMapWin) {
    HashMap<int> a, b;
    a.put("a", 1);
    a.put("b", 2);
    b.put("b", 3);
    b.put("c", 4);
    auto c = a.concat(b);
    EXPECT_EQ(c.size(), 3);
    EXPECT_EQ(c.get("a"), 1);
    EXPECT_EQ(c.get("b"), 2);
    EXPECT_EQ(c.get("c"), 4);
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(b.get("b"), 3);
}

TEST(HashMap, ToStringAndOrder) {
    HashMap<int> m;
    m.put("k", 5);
    EXPECT_EQ(m.toString(), "HashMap Content:\nk -> 5\n");
    m.clear();
    EXPECT_TRUE(m.keys().empty());
    EXPECT_TRUE(m.values().empty());
    for (const char* k : {"c", "a", "b"}) m.put(k, 1);
    auto keys = m.keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].text(), "c");
    EXPECT_EQ(keys[2].text(), "b");
}

TEST(HashMap, RemovingWhileWalkingASnapshot) {
    HashMap<int> m;
    for (int i = 0; i < 10; ++i) m.put(i, i);
    // keys() returns a separate list, so removing entries cannot disturb the loop.
    for (const auto& k : m.keys()) m.remove(k);
    EXPECT_EQ(m.size(), 0);
}

TEST(HashMap, NumbersMeetTheirTextForm) {
    // Keys made from numbers print as a script runtime prints them, so ids stored as numbers are
    // found by their texts.
    struct Case {
        HashKey number;
        const char* text;
    };
    // The last value is 2^53 + 1, which a double cannot hold, so integer keys must be printed
    // without passing through floating point.
    const Case cases[] = {{7, "7"},          {1000000, "1000000"},
                          {3000001, "3000001"}, {-40, "-40"},
                          {7.5, "7.5"},      {0.1, "0.1"},
                          {1e21, "1e+21"},   {2.0, "2"},
                          {9007199254740993LL, "9007199254740993"}};
    for (const auto& c : cases) {
        HashMap<int> m;
        m.put(c.number, 1);
        EXPECT_TRUE(m.containsKey(c.text)) << c.text << " vs " << c.number.text();
    }
    HashMap<int> m;
    m.put('x', 1);
    EXPECT_TRUE(m.containsKey("x"));
    m.put(true, 2);
    EXPECT_EQ(m.get("true"), 2);
}

TEST(HashMap, WalkingTheLiveTableWhileChangingIt) {
    HashMap<int> m;
    for (int i = 0; i < 6; ++i) m.put(i, i * 10);
    std::vector<std::string> seen;
    // Unlike keys(), this walks the live table: a removed entry not yet reached is skipped, and
    // one added during the walk is not visited.
    m.eachKey([&](const HashKey& k) {
        seen.push_back(k.text());
        if (k.text() == "1") {
            m.remove(k);      // the current entry
            m.remove(2);      // one not visited yet
            m.put("new", 1);  // added during the walk
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "3", "4", "5"}));
    int sum = 0;
    m.eachValue([&](const int& v) {
        sum += v;
        // Clearing ends the walk. Had it continued, the remaining 30, 40, 50 and 1 would make the
        // sum 121.
        m.clear();
    });
    EXPECT_EQ(sum, 0);  // only the first value, 0, was visited
    EXPECT_TRUE(m.isEmpty());
}

TEST(HashMap, ValuesAreSharedNotCopied) {
    HashMap<std::shared_ptr<int>> m;
    auto a = std::make_shared<int>(1);
    m.put("a", a);
    EXPECT_TRUE(m.containsValue(a));
    EXPECT_FALSE(m.containsValue(std::make_shared<int>(1)));
    auto c = m.clone();
    EXPECT_EQ(c.get("a"), a);
    // Removing from the clone leaves the original's entry in place, although both held the same
    // object.
    c.remove("a");
    EXPECT_EQ(m.getValue("a"), a);
    EXPECT_EQ(m.get(nullptr), nullptr);  // a null key is simply absent
}
