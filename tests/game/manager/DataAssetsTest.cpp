/*
 * Checks how DataAssets lists, reads and parses its data files. Tests that need special content
 * write it to a temporary folder and call setAssetDir; the others read the folder that was set
 * before. TearDown restores the saved folder, which is static and would otherwise stay redirected.
 */
#include "manager/DataAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

class DataAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = DataAssets::assetDir();
        dir = fs::temp_directory_path() / ("data_assets_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        DataAssets::setAssetDir(saved);
        fs::remove_all(dir);
    }
    std::string saved;
    fs::path dir;
};

}  // namespace

TEST_F(DataAssetsTest, EighteenFilesEachNamedOnce) {
    const auto files = DataAssets::files();
    EXPECT_EQ(files.size(), 18u);
    // A set drops repeats, so a size of 18 again proves that no name occurs twice.
    EXPECT_EQ(std::set<std::string_view>(files.begin(), files.end()).size(), 18u);
    EXPECT_EQ(files.front(), DataAssets::Lang);
}

TEST_F(DataAssetsTest, BytesWithoutByteOrderMarkAndReaderSettings) {
    DataAssets::setAssetDir(dir.string());
    // The sample starts with a byte order mark and has a blank after "<?", which strict XML
    // forbids, so the reader must cope with both. The temporary stream closes at the end of the
    // statement, which puts the text on disk before it is read.
    std::ofstream(dir / "t.xml", std::ios::binary)
        << "\xEF\xBB\xBF<? xml version=\"1.0\"?>\n<!-- note -->\n<RECORDS>\n\t<RECORD>\n\t\t<code> Erlang </code>\n"
           "\t\t<name></name>\n\t</RECORD>\n</RECORDS>\n";
    EXPECT_TRUE(DataAssets::bytes("t.xml").starts_with("<? xml"));
    const auto doc = DataAssets::xml("t.xml");
    ASSERT_TRUE(doc.ok()) << doc.error();
    const auto row = doc.root().first_child();
    EXPECT_STREQ(row.name(), "RECORD");
    EXPECT_EQ(engine::xmlChildText(row, "code"), "Erlang");
    EXPECT_EQ(engine::xmlChildText(row, "name"), "");
    // The tabs and line breaks between the elements must not count; the empty name element still
    // does, which makes two.
    EXPECT_EQ(std::distance(row.children().begin(), row.children().end()), 2);  // no white-space nodes

    // Each call reads a fresh copy.
    std::ofstream(dir / "t.xml", std::ios::binary) << "<root/>";
    // A cached copy would still return the RECORDS text here.
    EXPECT_EQ(DataAssets::bytes("t.xml"), "<root/>");
}

TEST_F(DataAssetsTest, MissingFileIsEmptyAndNotOk) {
    DataAssets::setAssetDir(dir.string());
    EXPECT_EQ(DataAssets::bytes(DataAssets::HeroXml), "");
    EXPECT_FALSE(DataAssets::xml(DataAssets::HeroXml).ok());
}

TEST_F(DataAssetsTest, VersionFileHasTheClientAndEveryTable) {
    const auto doc = engine::XmlDocument::parse(DataAssets::bytes("version.xml"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_STREQ(doc.root().name(), "data");
    const auto client = doc.root().child("client");
    // pugixml gives an empty string for an absent node, so this fails for a missing client element
    // as well as for a blank one.
    EXPECT_FALSE(std::string(client.text().as_string()).empty());
    EXPECT_TRUE(client.attribute("update"));
    EXPECT_TRUE(client.attribute("min"));
    for (const char* t : {"hero", "hero_level", "hero_lvel_up", "mission", "mission_activity", "monster", "player_level",
                          "scene", "scene_activity", "vit", "equip", "hero_material", "map"})
        EXPECT_FALSE(engine::xmlChildText(doc.root(), t).empty()) << t;
}
