/*
 * Checks labels at three depths: the layout a field computes by itself, the renders counted by the
 * shared text cache, and the draw runs or pixels a test stage produces. A field answers layout
 * questions without a stage, but render counts are read only after frames have run. The cache and
 * the largest texture side are static state shared by every field. A test that counts renders
 * therefore clears the cache first, and the one that lowers the texture side puts the old value
 * back at its end.
 */
#include "engine/Quad.h"
#include "engine/RenderSupport.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>


using namespace engine;
using testing_support::TestStage;

TEST(TextField, MeasuresAndWrapsWithoutARenderer) {
    auto field = TextField::create(120, 200, "英雄 Hero 等级提升到十级", "Verdana", 20, 0xffffff);
    field->setHAlign(HAlign::Left);
    EXPECT_GT(field->layout().lines().size(), 1u);
    // The gutter is kept free on both sides, so the lines have the box width less two gutters.
    EXPECT_LE(field->textWidth(), 120 - 2 * TextLayout::kGutter);
    EXPECT_GT(field->textHeight(), 20);
    EXPECT_EQ(field->width(), 120);  // the box, not the ink
    const Rect bounds = field->textBounds();
    // Holds because of the left alignment set above; a centred line would start at a place that
    // depends on its width.
    EXPECT_FLOAT_EQ(bounds.x, TextLayout::kGutter);

    const float before = field->textHeight();
    field->setText("短");
    EXPECT_LT(field->textHeight(), before + 1);
    EXPECT_EQ(field->layout().lines().size(), 1u);
}

TEST(TextField, AutoScaleShrinksLongNames) {
    auto name = TextField::create(100, 30, "齐天大圣孙悟空 Monkey King", "Verdana", 22, 0xffffff);
    name->setAutoScale(true);
    // Only the shown size shrinks. The requested 22 is kept, which is why switching the scaling
    // off below brings it back and the text overflows again.
    EXPECT_LT(name->shownFontSize(), 22);
    EXPECT_TRUE(name->layout().fits());
    EXPECT_LE(name->textHeight(), 30 - 2 * TextLayout::kGutter);
    name->setAutoScale(false);
    EXPECT_EQ(name->shownFontSize(), 22);
    EXPECT_FALSE(name->layout().fits());
}

TEST(TextField, UnchangedLabelsRenderOnce) {
    TestStage t;
    auto& cache = TextCache::instance();
    // Entries left by an earlier test would be found again and lower the count, so both the
    // entries and the counters start from nothing.
    cache.clear();
    cache.resetStats();
    auto layer = Sprite::create();
    t.stage().addChild(layer);
    for (int i = 0; i < 200; ++i) {
        // The remainder gives 50 distinct texts, each used by four labels: 200 labels, 50 renders.
        auto label = TextField::create(150, 24, "标签" + std::to_string(i % 50), "Verdana", 16, 0xffffff);
        label->setPosition(static_cast<float>(i % 4) * 160, static_cast<float>(i / 4) * 18);
        layer->addChild(label);
    }
    t.runFrames(3);
    EXPECT_EQ(cache.stats().renders, 50u);  // one per distinct text and look

    // A window rebuilt with the same labels renders nothing new; a changed label renders once.
    layer->removeChildren(0, -1, true);
    // Same text, box and look as the first set, so all 50 are found in the cache. They stay at
    // their default position, unlike the first set, so position plays no part in the match. Only
    // the new text adds a render: 50 + 1 = 51.
    for (int i = 0; i < 50; ++i) layer->addChild(TextField::create(150, 24, "标签" + std::to_string(i), "Verdana", 16, 0xffffff));
    auto changed = TextField::create(150, 24, "新的", "Verdana", 16, 0xffffff);
    layer->addChild(changed);
    t.runFrames(2);
    EXPECT_EQ(cache.stats().renders, 51u);
    // Colour is part of the look, so the same text in red needs its own render.
    changed->setColour(0xff0000);
    t.runFrames(1);
    EXPECT_EQ(cache.stats().renders, 52u);
}

TEST(TextField, MarkupIsDrawnInColourNeverAsTags) {
    TestStage t;
    auto field = TextField::create(300, 40, "获得<font color='#ff0000'>100</font>金币", "Verdana", 24, 0xffffff);
    field->setHAlign(HAlign::Left);
    t.stage().addChild(field);
    EXPECT_EQ(field->layout().lineTexts(), (std::vector<std::string>{"获得100金币"}));
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(t.renderPixels(px, w, h));
    int red = 0, white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 300; ++x) {
            const auto p = testing_support::pixelAt(px, w, x, y);
            // The thresholds leave out most blended edge pixels, so the two counts stand for solid
            // ink in each colour.
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(white, 60);
}

// A panel as a dialog shows it: Chinese message, wrapped and centred both ways. The PNG is for a
// person to look at (build/<kind>/screenshots/text_panel.png).
TEST(TextField, ChinesePanelScreenshot) {
    TestStage t;
    t.stage().setColour(0x203040);
    auto panel = Sprite::create();
    panel->setPosition(120, 330);
    auto box = Quad::create(400, 300, 0x5a3d1e);
    panel->addChild(box);
    auto inner = Quad::create(380, 280, 0x2b1d0e);
    inner->setPosition(10, 10);
    panel->addChild(inner);
    auto message = TextField::create(320, 190, "", "Verdana", 20, 0xffffff);
    message->setText("恭喜你获得了<font color='#ffcc00'>齐天大圣</font>！本次复活英雄【孙悟空】需要 200 金币，"
                     "是否继续？Victory brings rewards.");
    message->setPosition(40, 40);
    panel->addChild(message);
    auto title = TextField::create(400, 40, "提示", "Verdana", 26, 0xffcc00, true);
    title->setPosition(0, 240);
    panel->addChild(title);
    t.stage().addChild(panel);

    const auto& l = message->layout();
    ASSERT_GE(l.lines().size(), 3u);
    // The middle of the 320 wide box is 160. Line positions are relative to the field, so the
    // panel's own place does not matter.
    for (const auto& line : l.lines()) EXPECT_NEAR(line.x + line.width / 2, 160, 1) << "centred";
    // Likewise 95 is half of the 190 high box, measured from the top of the first line.
    EXPECT_NEAR(l.lines().front().y + l.textHeight() / 2, 95, 1);

    ASSERT_TRUE(t.saveScreenshot("text_panel.png"));
}

// A line longer than the renderer's largest texture (a long notice in the ticker) is drawn in tiles, none
// of them larger than that, and its end is drawn too.
TEST(TextField, ALongLineIsDrawnInTilesTheRendererTakes) {
    TestStage t;
    TextCache::instance().clear();
    // The limit applies to every field, so it is saved here and restored at the end.
    const int before = TextField::maxTextureSide();
    TextField::setMaxTextureSide(256);
    std::string text;
    for (int i = 0; i < 200; ++i) text += "公告";
    // 400 characters of 20 pixels make 8000, and the 10 spare pixels leave room for the gutters,
    // so nothing wraps.
    auto ticker = TextField::create(8010, 30, text, "Verdana", 20, 0xffffff);
    ticker->setHAlign(HAlign::Left);
    t.stage().addChild(ticker);
    ASSERT_NEAR(ticker->textWidth(), 8000, 1);

    RenderBatch batch;
    RenderSupport support(batch);
    // Collects the draw runs without drawing them, so each tile's texture can be measured.
    support.renderTree(t.stage(), Matrix{});
    int tiles = 0;
    for (const auto& run : batch.runs()) {
        if (!run.texture) continue;
        EXPECT_LE(run.texture->width(), 256);
        EXPECT_LE(run.texture->height(), 256);
        ++tiles;
    }
    // Whole-number division gives 31, a lower bound: 8000 pixels cannot be covered by fewer tiles
    // of 256.
    EXPECT_GE(tiles, 8000 / 256);

    // The last characters, scrolled into view, carry ink.
    ticker->setX(-7600);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(t.renderPixels(px, w, h));
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 400; ++x) inked += testing_support::pixelAt(px, w, x, y).r > 200;
    EXPECT_GT(inked, 200);
    TextField::setMaxTextureSide(before);
    // Drops the tiles cut at 256, so later tests render theirs under the restored limit.
    TextCache::instance().clear();
}
