#include "engine/TextMarkup.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace engine;

TEST(TextMarkup, StripsTagsAndDecodesEntities) {
    const std::pair<const char*, const char*> cases[] = {
        {"<font color='#ff0000'>100</font>金币", "100金币"},
        {"<FONT COLOR=\"#00FF00\" size='+2'>绿</FONT>", "绿"},
        {"<b>粗</b><i>斜</i><u>线</u>", "粗斜线"},
        {"<p>第一段</p><p>第二段</p>", "第一段\n第二段"},
        {"一<br>二<br/>三", "一\n二\n三"},
        {"<a href='event:x'>链接</a><span class='c'>文</span><textformat leading='2'>字</textformat>", "链接文字"},
        {"a &lt; b &amp;&amp; c &gt; d", "a < b && c > d"},
        {"&lt;font&gt; 不是标签", "<font> 不是标签"},
        {"&#20013;&#x6587;", "中文"},
        {"3 < 5 且 5>3", "3 < 5 且 5>3"},  // a "<" that opens no tag stays
        {"心<3", "心<3"},
        {"末尾<", "末尾<"},
        {"a <b<b>粗</b>", "a <b粗"},  // a "<" with another before its ">" opens nothing; the later one may
        {"&unknown; & x", "&unknown; & x"},
        {"行\r\n行\r行", "行\n行\n行"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(stripTextMarkup(in), out) << in;
}

TEST(TextMarkup, SpansCarryColourSizeAndStyle) {
    TextSpan base;
    base.colour = 0xffffff;
    base.size = 20;
    const auto spans = parseTextMarkup("普通<font color='#FF0000' size='30'>红<b>粗</b></font>再<font size='-4'>小</font>", base);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "普通");
    EXPECT_EQ(spans[0].colour, 0xffffffu);
    EXPECT_EQ(spans[1].text, "红");
    EXPECT_EQ(spans[1].colour, 0xff0000u);
    EXPECT_EQ(spans[1].size, 30);
    EXPECT_TRUE(spans[2].bold);
    EXPECT_EQ(spans[2].colour, 0xff0000u);
    EXPECT_EQ(spans[3].text, "再");
    EXPECT_EQ(spans[3].colour, 0xffffffu);
    EXPECT_FALSE(spans[3].bold);
    EXPECT_EQ(spans[4].size, 16);

    // A stray closing tag or a bad colour changes nothing.
    const auto odd = parseTextMarkup("</font>a<font color='red'>b</font>", base);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].text, "ab");
    EXPECT_EQ(odd[0].colour, 0xffffffu);
}

TEST(TextMarkup, EscapedTextReadsBackAsItStands) {
    // Only the characters asked for are written as entities; the rest, entities included, stay.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"<b>悟空</b> & 八戒", "&<>", "&lt;b&gt;悟空&lt;/b&gt; &amp; 八戒"},
        {"<b>悟空</b> & 八戒", "&<", "&lt;b>悟空&lt;/b> &amp; 八戒"},
        {"a<b>&c", "<>", "a&lt;b&gt;&c"},
        {"&lt;", "&", "&amp;lt;"},
        {"无标签", "&<>", "无标签"},
        {"", "&<>", ""},
    };
    for (const auto& [in, which, out] : cases) EXPECT_EQ(escapeTextMarkup(in, which), out) << in << " / " << which;

    // Escaping "&" and "<" is enough for the reader to show a typed text as typed.
    for (const char* typed : {"<font color='#ff0000'>红</font>", "a &lt; b &amp; c", "<br>&#20013;", "心<3 & >"})
        EXPECT_EQ(stripTextMarkup(escapeTextMarkup(typed, "&<")), typed) << typed;
}
