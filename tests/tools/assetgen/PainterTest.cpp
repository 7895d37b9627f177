// The game's own pictures as the painter makes them from the manifest: captions that fit, pictures of
// things without captions, and pictures that show one thing alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assetgen/Manifest.h"
#include "assetgen/Painter.h"
#include "engine/Utf8.h"
#include "manager/DataAssets.h"

using namespace assetgen;

namespace {

const Manifest& gameManifest() {
    static const Manifest m = [] {
        std::string error;
        auto loaded = Manifest::load(DataAssets::assetDir() + "/art/manifest.xml", error);
        EXPECT_TRUE(loaded) << error;
        return loaded ? *loaded : Manifest{};
    }();
    return m;
}

const PictureEntry* gamePicture(const std::string& atlas, const std::string& name) {
    for (const AtlasEntry& a : gameManifest().atlases)
        if (a.name == atlas)
            for (const PictureEntry& p : a.pictures)
                if (p.name == name) return &p;
    return nullptr;
}

// Where the caption's ink lies: the pixels that differ between the picture and the same picture
// without its caption.
struct InkBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    bool empty() const { return x1 < x0; }
};

InkBox captionInk(PictureEntry p) {
    p.parts.clear();
    const std::vector<std::uint8_t> with = Painter::paint(p).rgba();
    p.label = " ";  // a label picture without a label would write its name
    const std::vector<std::uint8_t> without = Painter::paint(p).rgba();
    InkBox box{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * p.width + x) * 4;
            if (std::equal(&with[i], &with[i] + 4, &without[i])) continue;
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
        }
    return box;
}

// A caption of n Chinese characters on one line is about n times as wide as high; broken over two
// lines it is at most half as wide and twice as high.
bool chineseOnly(const std::string& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t c = engine::decodeUtf8(text, i);
        if (c < 0x4e00 || c > 0x9fff) return false;
    }
    return true;
}

}  // namespace

TEST(GamePictures, OneWordCaptionsStayOnOneLine) {
    int checked = 0;
    for (const AtlasEntry& a : gameManifest().atlases)
        for (const PictureEntry& p : a.pictures) {
            static const std::set<std::string> captioned{"panel", "button", "tab", "label", "icon", "item"};
            if (!captioned.count(p.look) || !chineseOnly(p.label)) continue;
            const size_t n = engine::utf8Length(p.label);
            if (n < 2) continue;
            const InkBox ink = captionInk(p);
            ASSERT_FALSE(ink.empty()) << p.name;
            EXPECT_LT(static_cast<double>(ink.height()) * n, 1.5 * ink.width())
                << p.name << " in " << a.name << ": \"" << p.label << "\" breaks into lines";
            ++checked;
        }
    EXPECT_GT(checked, 300);
}

TEST(GamePictures, CaptionsThatStandTogetherShareTheirSize) {
    std::vector<int> heights;
    for (const char* name : {"tx_fasongyoujian", "挑战", "tx_xiugaibeizhu", "tx_delete_friend"}) {
        const PictureEntry* p = gamePicture("ui_1", name);
        ASSERT_TRUE(p) << name;
        const InkBox ink = captionInk(*p);
        ASSERT_FALSE(ink.empty()) << name;
        heights.push_back(ink.height());
    }
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_LE(*hi - *lo, 1) << "the friend menu's entries are written in one size";

    // The result banners say their word large, across the banner.
    for (const char* name : {"bg_account_win", "bg_account_lost"}) {
        const PictureEntry* p = gamePicture("ui_1", name);
        ASSERT_TRUE(p) << name;
        const InkBox ink = captionInk(*p);
        EXPECT_GE(ink.height(), p->height / 3) << name;
        EXPECT_GE(ink.width(), p->width / 3) << name;
    }
}

// Ground strips, stoves and the warehouse's goods are things, not words: nothing is written on them,
// and each good looks like itself in its own colour, the same in its small and its large picture.
TEST(GamePictures, ThingsAreDrawnWithoutCaptionsEachAsItself) {
    int grounds = 0;
    for (const AtlasEntry& a : gameManifest().atlases)
        for (const PictureEntry& p : a.pictures)
            if (p.look == "ground") {
                ++grounds;
                PictureEntry named = p;
                named.label = "平原 1";
                EXPECT_EQ(Painter::paint(named).rgba(), Painter::paint(p).rgba()) << p.name << " carries a caption";
            }
    EXPECT_EQ(grounds, 70);

    for (const char* stove : {"铁炉", "铜炉", "雕花青铜", "仿仙凤纹炉", "乌金盘龙炉", "八卦炉炉子"}) {
        const PictureEntry* p = gamePicture("ui_1", stove);
        ASSERT_TRUE(p) << stove;
        EXPECT_EQ(p->look, "stove") << stove;
        EXPECT_TRUE(p->label.empty()) << stove;
    }

    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const char* good : {"Peento1", "Peento2", "Peento3", "Sapodilla", "Phoenix1", "Phoenix2", "Phoenix3"}) {
        const PictureEntry* small = gamePicture("HeroAtlasTexture", good);
        const PictureEntry* large = gamePicture("CharacterBig2", good);
        ASSERT_TRUE(small && large) << good;
        EXPECT_EQ(small->look, "good") << good;
        EXPECT_TRUE(small->label.empty()) << good;
        EXPECT_EQ(small->look, large->look) << good;
        EXPECT_EQ(small->colour, large->colour) << good;
        EXPECT_EQ(small->extra, large->extra) << good;
        const auto [at, fresh] = seen.emplace(Painter::paint(*small).rgba(), good);
        EXPECT_TRUE(fresh) << good << " looks just like " << at->second;
    }
}

// Strengthening shows an item's large picture beside its icon: one thing, one colour.
TEST(GamePictures, AnItemsLargePictureHasItsIconsColour) {
    for (const char* item : {"Sword", "Cassock", "PurpleGourd", "Mirror"}) {
        const PictureEntry* icon = gamePicture("action", item);
        const PictureEntry* large = gamePicture("action", std::string(item) + "_l");
        ASSERT_TRUE(icon && large) << item;
        const auto a = Painter::paint(*icon).rgba(), b = Painter::paint(*large).rgba();
        // The lower half of the gem, in the middle of each.
        const size_t i = (static_cast<size_t>(icon->height * 0.55) * icon->width + icon->width / 2) * 4;
        const size_t j = (static_cast<size_t>(large->height * 0.55) * large->width + large->width / 2) * 4;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[i + k], b[j + k], 2) << item << " channel " << k;
    }
}
