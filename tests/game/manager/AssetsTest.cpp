/*
 * Checks how Assets loads, shares and looks up atlases, using two tiny atlases written to a
 * temporary folder. The fixture points DataAssets at that folder and resets Assets before and
 * after a test, since both keep static state that would otherwise leak into the next case. The
 * tests then ask for atlases by their R names and compare pointers, sizes and regions.
 */
#include "manager/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "manager/DataAssets.h"
#include "manager/R.h"

namespace fs = std::filesystem;

namespace {

// A generated folder of our own, with two small atlases, so the rules are seen apart from the art.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept before the redirect below, so that TearDown can put the former folder back.
        saved = DataAssets::generatedDir();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("assets_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "art");
        DataAssets::setGeneratedDir(dir.string());
        Assets::reset();
        // The frames stand out of name order beside an unrelated picture, so a prefix lookup that
        // merely kept file order would give x = 8, 16, 0 instead of 0, 8, 16.
        writeAtlas("Bird", "BirdXML",
                   {{"鹤_0002", 8, 0}, {"鹤_0010", 16, 0}, {"鹤_0001", 0, 0}, {"云", 24, 0}});
        writeAtlas("HeroAtlasTexture", "HeroAtlasXml", {{"SonGoku", 0, 0}});
    }
    void TearDown() override {
        Assets::reset();
        DataAssets::setGeneratedDir(saved);
        fs::remove_all(dir);
    }

    struct Entry {
        std::string name;
        int x, y;
    };
    void writeAtlas(const std::string& bitmap, const std::string& xml, const std::vector<Entry>& entries) {
        // Four bytes a pixel make 1024 bytes of opaque white; four entries 8 wide at x = 0, 8, 16
        // and 24 fill the 32 pixels exactly.
        std::vector<std::uint8_t> rgba(32 * 8 * 4, 255);
        ASSERT_TRUE(engine::savePng((dir / "art" / (bitmap + ".png")).string(), 32, 8, rgba));
        std::ofstream out(dir / "art" / (xml + ".xml"));
        out << "<TextureAtlas imagePath=\"" << bitmap << ".png\">\n";
        for (const auto& e : entries)
            out << "<SubTexture name=\"" << e.name << "\" x=\"" << e.x << "\" y=\"" << e.y
                << "\" width=\"8\" height=\"8\"/>\n";
        out << "</TextureAtlas>\n";
    }

    std::string saved;
    fs::path dir;
};

}  // namespace

TEST_F(AssetsTest, AtlasIsBuiltOnceAndShared) {
    EXPECT_TRUE(Assets::gameTextures().empty());  // nothing is loaded before it is asked for
    const auto first = Assets::getAtlas(R::ATLAS_HERO);
    ASSERT_TRUE(first);
    // Both constants hold the same atlas name, so this must find the atlas already built.
    EXPECT_EQ(Assets::getAtlas(R::ATLAS_WEAPON), first);
    EXPECT_EQ(Assets::getHeroAtlas(), first);
    EXPECT_EQ(Assets::gameTextures().size(), 1u);
    EXPECT_EQ(Assets::gameTextures().begin()->first, "HeroAtlasTexture");
    // Equal data pointers show that the atlas and the plain texture lookup share one bitmap rather
    // than decoding the file twice.
    EXPECT_EQ(first->texture()->data(), Assets::getTexture("HeroAtlasTexture")->data());
    EXPECT_EQ(Assets::gameTextures().size(), 1u);
}

TEST_F(AssetsTest, NamesWithoutAnAtlas) {
    for (std::string_view name : {R::ATLAS_UI_3, R::ATLAS_COMMON, R::ATLAS_GROUND_1, std::string_view("0"),
                                  std::string_view("")})
        EXPECT_EQ(Assets::getAtlas(name), nullptr) << name;
    EXPECT_EQ(Assets::atlases().size(), 21u);
}

TEST_F(AssetsTest, LookupByNameAndByPrefix) {
    const auto bird = Assets::getAtlas(R::ATLAS_BIRD);
    ASSERT_TRUE(bird);
    ASSERT_TRUE(bird->getTexture("鹤_0001"));
    EXPECT_EQ(bird->getTexture("鹤_0003"), nullptr);
    const auto frames = bird->getTextures("鹤_");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->region().x, 0);
    EXPECT_EQ(frames[1]->region().x, 8);
    EXPECT_EQ(frames[2]->region().x, 16);
}

TEST_F(AssetsTest, MissingBitmapGivesTheEmptyTexture) {
    EXPECT_TRUE(Assets::getTexture("NoSuchBitmap")->isEmpty());
    const auto ground = Assets::getAtlas(R::ATLAS_GROUND_PALACE);  // files absent here
    // A known atlas whose files are absent comes back empty, not null as for the names in
    // NamesWithoutAnAtlas.
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->size(), 0u);
    EXPECT_EQ(ground->getTexture("palace_1"), nullptr);
}
