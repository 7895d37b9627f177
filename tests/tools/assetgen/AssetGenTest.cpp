/*
 * Tests asset generation from manifest text to finished files: what the parser and the builder
 * refuse, builds that repeat byte for byte, painted pixels, packing and rendered sound. Pixel
 * tests parse a tiny manifest, paint its first picture and look at a byte snapshot of the canvas.
 * Tests that write use the temp folder under names holding the process id, so two processes
 * running at once keep apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assetgen/AssetBuilder.h"
#include "assetgen/AtlasPacker.h"
#include "assetgen/Manifest.h"
#include "assetgen/Painter.h"
#include "assetgen/SoundSynth.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// The build test counts on the six pictures and on btn_ok being 120 by 48. The names with a plus
// sign and Chinese characters must survive the trip through the XML and back into a lookup.
const char* kSmall = R"(<manifest>
  <atlas name="ui" bitmap="UiTex" xml="UiXml" width="256">
    <pic name="btn_ok" w="120" h="48" look="button" label="确定"/>
    <pic name="tx_back" w="64" h="40" look="label" label="返回"/>
    <pic name="SonGoku" w="92" h="92" look="portrait" label="孙悟空"/>
    <pic name="icon_gold" w="32" h="32" look="icon" label="金" color="#f2b705"/>
    <pic name="tx_shanghai+8" w="80" h="40" look="label" label="伤害+8"/>
    <pic name="鹤_0001" w="80" h="60" look="crane" frame="1"/>
  </atlas>
  <bitmap name="Background" w="64" h="96" look="background" label="背景"/>
  <sound name="click" kind="effect" ms="60" voice="click"/>
  <sound name="main" kind="music" ms="4000" voice="home"/>
</manifest>)";

// A file that cannot be opened comes back as an empty string, the same as an empty file, so
// callers first make sure that it was written.
std::string slurp(const fs::path& p) {
    // Binary mode keeps line endings untranslated, so sizes and bytes are those on disk.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests of one process share this path, so it is emptied before and after each of them. The
// folder itself is not made here: AssetBuilder::build creates what it needs.
class AssetGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("assetgen_" + std::to_string(::getpid()));
        // A process that died earlier may have had the same id and left its files here.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(AssetGenTest, SameManifestSameBytes) {
    std::string error;
    const auto m = Manifest::parse(kSmall, error);
    ASSERT_TRUE(m) << error;
    // The same parsed manifest is built into two sibling folders, so anything that varies between
    // runs of the builder shows up as a difference in bytes.
    ASSERT_TRUE(AssetBuilder::build(*m, (dir / "a").string(), error)) << error;
    ASSERT_TRUE(AssetBuilder::build(*m, (dir / "b").string(), error)) << error;
    for (const char* f : {"art/UiTex.png", "art/UiXml.xml", "art/Background.png", "sound/click.wav", "sound/main.wav",
                          "assets.stamp"}) {
        // Without this check, two missing files would both read as empty and pass as equal.
        ASSERT_TRUE(fs::exists(dir / "a" / f)) << f;
        EXPECT_EQ(slurp(dir / "a" / f), slurp(dir / "b" / f)) << f;
    }

    // The XML is read back by the engine's own atlas loader, which ties the written format to the
    // one that is read.
    const auto atlas = engine::TextureAtlas::fromFile((dir / "a/art/UiXml.xml").string());
    EXPECT_EQ(atlas->size(), 6u);
    const auto ok = atlas->getTexture("btn_ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->width(), 120);
    EXPECT_EQ(ok->height(), 48);
    EXPECT_TRUE(atlas->getTexture("tx_shanghai+8"));
    EXPECT_TRUE(atlas->getTexture("鹤_0001"));
    // The picture has ink: a button is not blank.
    const auto& px = ok->data()->pixels();
    // Stops the test here if no pixels were kept, since the next check indexes into them.
    ASSERT_FALSE(px.empty());
    // The region gives the button's corner in the page. 60 across and 20 down from it is the
    // middle column, a little above the middle row, and the + 3 below picks the alpha byte.
    const int x = static_cast<int>(ok->region().x + 60), y = static_cast<int>(ok->region().y + 20);
    EXPECT_EQ(px[(static_cast<size_t>(y) * ok->data()->width() + x) * 4 + 3], 255);
}

TEST_F(AssetGenTest, ManifestMistakesAreRefused) {
    std::string error;
    // Two pictures of one name in an atlas would make a lookup by name ambiguous.
    EXPECT_FALSE(Manifest::parse(R"(<manifest><atlas name="a" bitmap="b" xml="c">
        <pic name="x" w="10" h="10"/><pic name="x" w="10" h="10"/></atlas></manifest>)", error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    EXPECT_FALSE(Manifest::parse(R"(<manifest><atlas name="a" bitmap="b" xml="c"><pic name="x" w="0" h="10"/></atlas></manifest>)", error));
    // 65 pixels do not fit a page of 64. The packer places such a picture all the same, so the
    // parser has to stop it.
    EXPECT_FALSE(Manifest::parse(R"(<manifest><atlas name="a" bitmap="b" xml="c" width="64"><pic name="x" w="65" h="1"/></atlas></manifest>)", error));
    // A sound's name becomes its file name, so a second one would overwrite the first.
    EXPECT_FALSE(Manifest::parse(R"(<manifest><sound name="s" ms="10"/><sound name="s" ms="10"/></manifest>)", error));
    EXPECT_FALSE(Manifest::parse("<manifest>", error));
    // Too few numbers, too many, a negative one, no numbers at all, and a pair of 5s that uses up
    // the whole 10 pixels of the picture.
    for (const char* inset : {"4 4", "1 2 3 4 5", "-1 0 0 0", "a b c d", "0 5 0 5"}) {
        EXPECT_FALSE(Manifest::parse(std::string(R"(<manifest><atlas name="a" bitmap="b" xml="c"><pic name="x" w="10" h="10" inset=")") +
                                         inset + R"("/></atlas></manifest>)",
                                     error))
            << inset;
        EXPECT_NE(error.find("inset"), std::string::npos) << inset;
    }

    const auto unknownLook =
        Manifest::parse(R"(<manifest><atlas name="a" bitmap="b" xml="c"><pic name="x" w="4" h="4" look="sparkle"/></atlas></manifest>)", error);
    // An unknown look passes the parser. Only validate, which asks the painter, turns it down.
    ASSERT_TRUE(unknownLook);
    EXPECT_FALSE(AssetBuilder::validate(*unknownLook, error));
    EXPECT_NE(error.find("sparkle"), std::string::npos);

    // A part must lie inside its picture and have a look that exists.
    EXPECT_FALSE(Manifest::parse(R"(<manifest><atlas name="a" bitmap="b" xml="c"><pic name="x" w="40" h="20">
        <part look="label" x="30" y="0" w="20" h="20" label="金"/></pic></atlas></manifest>)", error));
    // The part starts at 30 and is 20 wide, so it would end at 50 in a picture 40 wide.
    EXPECT_NE(error.find("outside"), std::string::npos);
    const auto unknownPart = Manifest::parse(R"(<manifest><atlas name="a" bitmap="b" xml="c"><pic name="x" w="40" h="20">
        <part look="sparkle" x="0" y="0" w="20" h="20"/></pic></atlas></manifest>)", error);
    ASSERT_TRUE(unknownPart);
    // validate has to descend into the parts: the picture itself names no look here, only its part
    // has the unknown one.
    EXPECT_FALSE(AssetBuilder::validate(*unknownPart, error));
}

namespace {

// Returns a copy, so the manifest may go. A failed parse is noted with EXPECT, because ASSERT
// cannot be used in a function that returns a value, and an empty entry is handed back. A manifest
// without an atlas or a picture makes at(0) throw.
PictureEntry onlyPicture(const char* manifest) {
    std::string error;
    const auto m = Manifest::parse(manifest, error);
    EXPECT_TRUE(m) << error;
    return m ? m->atlases.at(0).pictures.at(0) : PictureEntry{};
}

struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

// A painted picture's 8-bit pixels, read once.
struct Painted {
    // The bytes are copied, so a temporary canvas can be passed in. Canvas::rgba converts the
    // whole canvas on every call, which would be slow if done per pixel.
    explicit Painted(const Canvas& c) : w(c.width()), h(c.height()), px(c.rgba()) {}
    int width() const { return w; }
    int height() const { return h; }
    int w, h;
    std::vector<std::uint8_t> px;
};

// Rows follow each other with four bytes a pixel: in a picture 10 wide, (2, 1) starts at byte 48.
// Nothing checks the range, so x and y must lie inside.
Pixel at(const Painted& c, int x, int y) {
    const std::uint8_t* p = &c.px[(static_cast<size_t>(y) * c.w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// A dialog's box hides what lies behind it: its inside is fully opaque.
TEST(Painter, APanelIsOpaque) {
    const Painted c(Painter::paint(onlyPicture(R"(<manifest><atlas name="a" bitmap="b" xml="c">
        <pic name="bg_commombox" w="480" h="320" look="panel" label=""/></atlas></manifest>)")));
    // The grid begins 8 pixels in from each side, so the border and its corners are left out of
    // the check.
    for (int y = 8; y < 312; y += 7)
        for (int x = 8; x < 472; x += 9) ASSERT_EQ(at(c, x, y).a, 255) << x << "," << y;
}

// A half drawn twice, once mirrored, with the halves overlapping: on its open side nothing but the flat
// fill and the straight top and bottom borders reaches the edge, so every row is one colour there and
// the two halves meet without a seam, wherever they overlap.
TEST(Painter, AnOpenSideJoinsWithoutASeam) {
    struct Case {
        const char* open;
        bool left, right;
    };
    for (const Case c : {Case{"left", true, false}, Case{"right", false, true}, Case{"both", true, true}}) {
        const std::string manifest = std::string(R"(<manifest><atlas name="a" bitmap="b" xml="c">
            <pic name="half" w="120" h="200" look="panel" label="" color="#4f6b46" open=")") + c.open +
                                     R"("/></atlas></manifest>)";
        const Painted half(Painter::paint(onlyPicture(manifest.c_str())));
        const int reach = 24;  // as far in as the halves of the sign-in panel overlap, and more
        for (int y = 0; y < half.height(); ++y) {
            if (c.left) {
                // Each row is compared with its own pixel in column 0, so rows may differ from one
                // another, as they do at the borders.
                for (int x = 1; x < reach; ++x) ASSERT_EQ(at(half, x, y), at(half, 0, y)) << c.open << " " << x << "," << y;
            }
            if (c.right) {
                const int edge = half.width() - 1;
                // With a width of 120 the edge is column 119, and columns 95 to 118 must match it.
                for (int x = edge - reach; x < edge; ++x)
                    ASSERT_EQ(at(half, x, y), at(half, edge, y)) << c.open << " " << x << "," << y;
            }
        }
        // Opaque to the open edge, top to bottom.
        const int x = c.left ? 0 : half.width() - 1;
        for (int y = 0; y < half.height(); ++y) ASSERT_EQ(at(half, x, y).a, 255) << c.open << " row " << y;
    }

    // Pieces of one height but other widths (a hint's cap and its middle) meet row for row.
    const Painted cap(Painter::paint(onlyPicture(R"(<manifest><atlas name="a" bitmap="b" xml="c">
        <pic name="cap" w="40" h="64" look="panel" label="" color="#3a2946" open="right"/></atlas></manifest>)")));
    const Painted middle(Painter::paint(onlyPicture(R"(<manifest><atlas name="a" bitmap="b" xml="c">
        <pic name="middle" w="100" h="64" look="panel" label="" color="#3a2946" open="both"/></atlas></manifest>)")));
    // The cap's last column touches the middle's first, so these two columns decide whether a seam
    // shows.
    for (int y = 0; y < 64; ++y) ASSERT_EQ(at(cap, cap.width() - 1, y), at(middle, 0, y)) << "row " << y;
}

// The parts of a picture are painted over it where they stand: the labels of the status bar's ground.
TEST(Painter, PartsArePaintedInTheirPlaces) {
    const Painted c(Painter::paint(onlyPicture(R"(<manifest><atlas name="a" bitmap="b" xml="c">
        <pic name="bar" w="200" h="60" look="panel" label="" color="#3a2a1c">
          <part look="icon" x="140" y="10" w="40" h="40" label="" color="#f2b705">
            <part look="well" x="10" y="10" w="20" h="20" color="#102030"/>
          </part>
          <part look="label" x="10" y="10" w="60" h="40" label="等级" color="#ffffff"/>
        </pic></atlas></manifest>)")));
    // 147 lies between the badge's left side at 140 and its well, which begins at 150.
    EXPECT_EQ(at(c, 145 + 2, 30), (Pixel{0xf2, 0xb7, 0x05, 255}));  // inside the badge, left of its well
    // A part's place counts from its parent: 140 + 10 = 150 across and 10 + 10 = 20 down, so (160,
    // 30) is the centre of the well.
    EXPECT_EQ(at(c, 160, 30), (Pixel{0x10, 0x20, 0x30, 255}));      // the badge's own part
    int white = 0;
    // Only pure white counts. The softened edges of the strokes are mixed with the ground and are
    // left out.
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 70; ++x) white += at(c, x, y) == Pixel{255, 255, 255, 255};
    EXPECT_GT(white, 50);  // the words of the label
    EXPECT_EQ(at(c, 100, 30), (Pixel{0x3a, 0x2a, 0x1c, 255}));  // and the ground between them
}

TEST(AtlasPacker, PlacesDoNotOverlapAndStayInsideThePage) {
    std::vector<AtlasPacker::Size> sizes;
    // The remainders spread the sizes over widths of 10 to 99 and heights of 8 to 77, the same on
    // every run.
    for (int i = 0; i < 60; ++i) sizes.push_back({10 + (i * 37) % 90, 8 + (i * 53) % 70});
    int height = 0;
    const auto places = AtlasPacker::pack(sizes, 256, height);
    ASSERT_EQ(places.size(), sizes.size());
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_LE(places[i].x + sizes[i].width, 256);
        EXPECT_LE(places[i].y + sizes[i].height, height);
        for (size_t j = i + 1; j < places.size(); ++j) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching passes, so the padding is not tested here.
            const bool apart = places[i].x + sizes[i].width <= places[j].x || places[j].x + sizes[j].width <= places[i].x ||
                               places[i].y + sizes[i].height <= places[j].y || places[j].y + sizes[j].height <= places[i].y;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
}

TEST(SoundSynth, LengthsLevelsAndWavHeader) {
    for (const char* voice : {"click", "coin", "fanfare", "fail", "fall", "whoosh", "hit", "magic", "beast", "blip"}) {
        // 200 ms is a fifth of a second, hence kRate / 5 samples.
        const auto s = SoundSynth::render({"x", false, 200, voice});
        EXPECT_EQ(s.size(), static_cast<size_t>(SoundSynth::kRate / 5)) << voice;
        int peak = 0;
        for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 10000) << voice;  // audible
    }
    // A music track is exactly its length and starts and ends silent, so it loops without a click.
    const auto music = SoundSynth::render({"main", true, 4000, "home"});
    ASSERT_EQ(music.size(), static_cast<size_t>(SoundSynth::kRate * 4));
    // Silent means below 2000, about 6 percent of the 16-bit range.
    EXPECT_LT(std::abs(music.front()), 2000);
    EXPECT_LT(std::abs(music.back()), 2000);

    const fs::path p = fs::temp_directory_path() / ("synth_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(SoundSynth::writeWav(p.string(), {1, -1, 2}));
    const std::string wav = slurp(p);
    // Removed before the checks, so a failing one leaves no file behind.
    fs::remove(p);
    // A header of 44 bytes and three samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, which puts the data tag at 36.
    EXPECT_EQ(wav.substr(36, 4), "data");
}
