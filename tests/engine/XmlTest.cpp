/*
 * Pins down how XML text becomes a pugixml tree and goes back to text. Parsing drops comments,
 * instructions and blank text and trims values, so callers can walk children without filtering; a
 * failed parse leaves an error message and a null root. Nodes are handles into their XmlDocument,
 * so each test keeps the document alive while it reads them.
 */
#include "engine/Xml.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A language-table style file: BOM, a declaration written "<? xml", comments, padded texts.
const char* const kLangFixture =
    "\xEF\xBB\xBF<? xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
    "<!-- texts -->\n"
    "<root>\n"
    "\t<item key=\"not_enough_gold\">  金币不足  </item>\n"
    "\t<!-- a comment between rows -->\n"
    "\t<item key=\"multi\">\n  第一行\n第二行\n\t</item>\n"
    "\t<?pi ignored?>\n"
    "\t<item key=\"empty\">   </item>\n"
    "\t<item key=\"amp\">a &amp; b &lt; c</item>\n"
    "</root>\n";

}  // namespace

TEST(Xml, ReaderSettingsOnLanguageFixture) {
    XmlDocument doc = XmlDocument::parse(kLangFixture);
    ASSERT_TRUE(doc.ok()) << doc.error();
    pugi::xml_node root = doc.root();
    EXPECT_STREQ(root.name(), "root");

    // Only the element children remain: no white-space text, comments or instructions.
    std::vector<std::string> keys, texts;
    // The loop does not filter by node type, so a comment or instruction kept by the parser would
    // add an extra key and fail the comparison below.
    for (pugi::xml_node item : root.children()) {
        EXPECT_EQ(item.type(), pugi::node_element);
        keys.push_back(item.attribute("key").value());
        texts.push_back(item.child_value());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"not_enough_gold", "multi", "empty", "amp"}));
    EXPECT_EQ(texts[0], "金币不足");
    EXPECT_EQ(texts[1], "第一行\n第二行");  // trimmed at both ends, inner line break kept
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(texts[3], "a & b < c");
    // The text stays a child node of its item, which is where child_value finds it.
    EXPECT_EQ(root.first_child().first_child().type(), pugi::node_pcdata);
}

TEST(Xml, RecordsTableAndChildText) {
    XmlDocument doc = XmlDocument::parse(
        "<?xml version=\"1.0\"?><RECORDS>\n  <RECORD>\n    <code> h001 </code>\n    <hp>120</hp>\n    <desc/>\n"
        "  </RECORD>\n</RECORDS>");
    ASSERT_TRUE(doc.ok()) << doc.error();
    pugi::xml_node row = doc.root().first_child();
    EXPECT_EQ(xmlChildText(row, "code"), "h001");
    EXPECT_EQ(row.child("hp").text().as_int(), 120);
    // An empty element and an absent one both read as "", so xmlChildText alone cannot tell them
    // apart.
    EXPECT_EQ(xmlChildText(row, "desc"), "");
    EXPECT_EQ(xmlChildText(row, "missing"), "");
}

TEST(Xml, MalformedInputReportsError) {
    // Blank input and a lone declaration count as failures too, since neither holds a root
    // element.
    for (const char* text : {"", "   ", "<root><a></root>", "not xml", "<?xml version='1.0'?>", "<? xml"}) {
        XmlDocument doc = XmlDocument::parse(text);
        EXPECT_FALSE(doc.ok()) << text;
        EXPECT_FALSE(doc.error().empty()) << text;
        EXPECT_FALSE(doc.root());
    }
}

TEST(Xml, SerialisesOneChildALineAndEscapes) {
    XmlDocument doc = XmlDocument::parse("<body><username/><backmusic>1</backmusic></body>");
    ASSERT_TRUE(doc.ok());
    // The parsed username has no text node; set creates one holding the raw characters, and
    // escaping happens only on output.
    doc.root().child("username").text().set("a&b<c");
    const std::string text = xmlToString(doc.root());
    EXPECT_EQ(text, "<body>\n  <username>a&amp;b&lt;c</username>\n  <backmusic>1</backmusic>\n</body>\n");
    // Parsing the output again shows that the escapes turn back into the original characters.
    XmlDocument again = XmlDocument::parse(text);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(xmlChildText(again.root(), "username"), "a&b<c");
}
