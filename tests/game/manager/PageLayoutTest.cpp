/*
 * Checks how PageLayout turns layout XML into pages of named items, first on a small inline text
 * and then on the shipped file. Without a call to build, the first gamePageLayout lookup loads the
 * pages, which later lookups share. The last test follows the items on to Assets, to prove that
 * the pictures they name exist.
 */
#include "manager/PageLayout.h"

#include <gtest/gtest.h>

#include <cctype>

#include "engine/TextureAtlas.h"
#include "engine/Xml.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "manager/R.h"

namespace {

class PageLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { PageLayout::reset(); }
    // Assets is cleared too, because the shipped pages test loads atlases through it.
    void TearDown() override {
        PageLayout::reset();
        Assets::reset();
    }
};

}  // namespace

TEST_F(PageLayoutTest, ItemsReadFromAttributes) {
    // The text packs the edge cases together: an item with its attributes set, one with most left
    // out, a repeated item, other element names and a repeated page.
    PageLayout::build(R"(<layout>
  <page name="p1">
    <item name="full" type="btn" image="ui_1" x="12.5" y="-3" dx="4" dy="5" count="7.9" bg="btn_selected"/>
    <item name="bare" image="ui_2"/>
    <item name="twice" image="ui_1" x="1"/>
    <item name="twice" image="ui_1" x="2"/>
  </page>
  <ignored name="p2"><x name="only" image="action" y="9"/></ignored>
  <page name="p3"><item name="old"/></page>
  <page name="p3"><item name="new"/></page>
</layout>)");
    const auto full = PageLayout::item("p1", "full");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->type, "btn");
    EXPECT_EQ(full->assets, "ui_1");
    EXPECT_DOUBLE_EQ(full->x, 12.5);
    EXPECT_DOUBLE_EQ(full->y, -3);
    EXPECT_DOUBLE_EQ(full->dx, 4);
    EXPECT_DOUBLE_EQ(full->dy, 5);
    EXPECT_EQ(full->count, 7);  // a fraction is cut
    EXPECT_EQ(full->bg, "btn_selected");

    const auto bare = PageLayout::item("p1", "bare");
    // Attributes that are left out read as empty text or zero instead of making the item invalid.
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->type, "");
    EXPECT_EQ(bare->x, 0);
    EXPECT_EQ(bare->y, 0);
    EXPECT_EQ(bare->count, 0);
    EXPECT_EQ(bare->bg, "");

    EXPECT_DOUBLE_EQ(PageLayout::item("p1", "twice")->x, 2);  // the later item replaces the earlier
    // Four items are written but two share the name "twice", which leaves three.
    EXPECT_EQ(PageLayout::gamePageLayout("p1")->size(), 3);
    ASSERT_TRUE(PageLayout::item("p2", "only"));  // element names are not read
    EXPECT_DOUBLE_EQ(PageLayout::item("p2", "only")->y, 9);
    EXPECT_TRUE(PageLayout::item("p3", "new"));
    // A repeated page replaces the earlier one whole; the items of the two are not merged.
    EXPECT_FALSE(PageLayout::item("p3", "old"));

    EXPECT_EQ(PageLayout::gamePageLayout("no_such_page"), nullptr);
    EXPECT_EQ(PageLayout::item("p1", "no_such_item"), nullptr);
}

TEST_F(PageLayoutTest, ThePagesAreSharedAndBuiltOnce) {
    const auto a = PageLayout::gamePageLayout(R::UI_PG_LOGIN);
    ASSERT_TRUE(a);
    // Compares pointers, so a page rebuilt for the second lookup would fail even with equal
    // content.
    EXPECT_EQ(PageLayout::gamePageLayout(R::UI_PG_LOGIN), a);
    EXPECT_EQ(PageLayout::gamePageLayout(R::PAGE_SOCIETYFIGHT), PageLayout::gamePageLayout(R::PAGE_CHALLENGEFIGHT));
}

// Every item of the shipped file names a picture of its atlas (or, as "bg_input1" does, a picture
// followed by a number, for a picture drawn at several items), and every background exists too.
TEST_F(PageLayoutTest, ShippedPagesNamePicturesThatExist) {
    // The file is parsed here as well so that a syntax error is reported with its message, before
    // the lookups below fail for a less obvious reason.
    const auto doc = DataAssets::xml(PageLayout::PageLayoutXml);
    ASSERT_TRUE(doc.ok()) << doc.error();
    int items = 0;
    for (std::string_view page : {R::UI_PG_LOGIN, R::UI_PG_REGISTER_TITLE, R::UI_PG_LOGIN_ENTER, R::PAGE_LOGIN}) {
        const auto layout = PageLayout::gamePageLayout(page);
        ASSERT_TRUE(layout) << page;
        for (const auto& [key, item] : layout->index()) {
            ++items;
            const auto atlas = Assets::getAtlas(item->assets);
            ASSERT_TRUE(atlas) << page << "/" << key.text();
            // Trailing digits are cut one by one, so "bg_input1" is looked up as "bg_input". The
            // cast matters because isdigit is undefined for negative char values, which the bytes
            // of Chinese names can be.
            std::string picture = key.text();
            while (!picture.empty() && std::isdigit(static_cast<unsigned char>(picture.back()))) picture.pop_back();
            EXPECT_TRUE(atlas->getTexture(picture)) << page << "/" << key.text();
            if (!item->bg.empty()) {
                EXPECT_TRUE(atlas->getTexture(item->bg)) << page << "/" << item->bg;
            }
            EXPECT_GE(item->x, 0);
            // Positions must lie on the 640 by 960 screen; the upper bounds are exclusive, so x =
            // 639 passes and x = 640 fails.
            EXPECT_LT(item->x, 640);
            EXPECT_GE(item->y, 0);
            EXPECT_LT(item->y, 960);
        }
    }
    // Guards against pages that load but hold next to nothing, for which the loop would pass
    // without testing much.
    EXPECT_GT(items, 20);
}
