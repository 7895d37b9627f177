#include "utils/HashMap.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HashMap, PutReplacesAndCounts) {
    HashMap<int> m;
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
    ASSERT_NE(ints.find("zero"), nullptr);
    EXPECT_EQ(*ints.find("zero"), 0);
}

TEST(HashMap, KeysByTextFormOrIdentity) {
    HashMap<std::string> m;
    m.put(7, "seven");
    EXPECT_EQ(m.get("7"), "seven");
    m.put(7.5, "a");
    m.put("7.50", "b");
    EXPECT_EQ(m.size(), 3);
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
    for (const auto& k : m.keys()) m.remove(k);
    EXPECT_EQ(m.size(), 0);
}
