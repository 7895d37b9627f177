#include "utils/LangManager.h"

#include <gtest/gtest.h>

#include "engine/Xml.h"
#include "utils/StringUtil.h"

namespace {

class LangManagerTest : public ::testing::Test {
protected:
    void SetUp() override { LangManager::reset(); }
    void TearDown() override { LangManager::reset(); }

    static void load(std::string_view xml) {
        const engine::XmlDocument doc = engine::XmlDocument::parse(xml);
        ASSERT_TRUE(doc.ok()) << doc.error();
        LangManager::init(doc.root());
    }
};

}  // namespace

TEST_F(LangManagerTest, LookupRules) {
    load(R"(<? xml version="1.0" encoding="utf-8"?>
<root>
  <item key="not_enough_gold">金币不足</item>
  <item key="empty"></item>
  <item key="twice">第一次</item>
  <item key="padded">
     两端有空白
  </item>
  <item key="lines">第一行
第二行</item>
  <item key="twice">第二次</item>
  <item>没有键</item>
</root>)");
    EXPECT_EQ(LangManager::lang("not_enough_gold"), "金币不足");
    EXPECT_EQ(LangManager::getValue("not_enough_gold"), "金币不足");
    EXPECT_EQ(LangManager::lang(""), "");
    EXPECT_EQ(LangManager::lang(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(LangManager::lang("No_Such_Key"), "No_Such_Key");  // letter for letter
    EXPECT_EQ(LangManager::lang("获取方式"), "获取方式");        // a finished phrase passes through
    EXPECT_EQ(LangManager::lang("empty"), "empty");              // an empty text yields its key
    EXPECT_EQ(LangManager::lang("twice"), "第二次");             // the later item counts
    EXPECT_EQ(LangManager::lang("padded"), "两端有空白");
    EXPECT_EQ(LangManager::lang("lines"), "第一行\n第二行");
}

TEST_F(LangManagerTest, BeforeInitEveryKeyYieldsItself) {
    EXPECT_EQ(LangManager::lang("network"), "network");
    EXPECT_EQ(LangManager::lang(std::string_view{}), "");
}

TEST_F(LangManagerTest, LessThanRule) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"a<3", "a&lt;3"},
        {"x< y", "x&lt; y"},
        {"<c><d><x>", "&lt;c>&lt;d>&lt;x>"},
        {"end<", "end&lt;"},
        {"<", "&lt;"},
        {"<b>粗</b>", "<b>粗</b>"},
        {"<B>粗</B>", "<B>粗</B>"},
        {"<font color='#ff0000'>红</font>", "<font color='#ff0000'>红</font>"},
        {"<F><i><I><l><p><s><t><u><a>", "<F><i><I><l><p><s><t><u><a>"},
        {"1<2<b>", "1&lt;2<b>"},
        {"<<b>", "&lt;<b>"},
        {"无", "无"},
    };
    for (const auto& c : cases) EXPECT_EQ(LangManager::noSpecialStr(c.in), c.out) << c.in;

    // The rule applies while loading: the file's escaped "<" arrives as a plain "<".
    load(R"(<root><item key="k">1 &lt; 2 &lt;b&gt;ok&lt;/b&gt;</item></root>)");
    EXPECT_EQ(LangManager::lang("k"), "1 &lt; 2 <b>ok</b>");
}

TEST_F(LangManagerTest, PlaceholdersAreTheCallersBusiness) {
    load(R"(<root><item key="k">买{count}个，再买{count}个</item></root>)");
    const std::string text = LangManager::lang("k");
    EXPECT_EQ(text, "买{count}个，再买{count}个");
    std::string filled = text;
    filled.replace(filled.find("{count}"), 7, "3");
    EXPECT_EQ(filled, "买3个，再买{count}个");
}
