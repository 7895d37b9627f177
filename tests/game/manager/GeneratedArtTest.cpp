// The built pictures, read the way the game reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Xml.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/TestStage.h"

namespace {

// Assets keeps loaded atlases in static state; clearing it on both sides makes these tests load
// the pictures themselves and leave none behind.
class GeneratedArtTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::reset(); }
    void TearDown() override { Assets::reset(); }
};

}  // namespace

// The manifest states which pictures should exist and how large they are; the atlases supply what
// is really there. A name or size that differs between the two fails with the picture named.
TEST_F(GeneratedArtTest, EveryManifestPictureIsServedAtItsSize) {
    const auto doc =
        engine::XmlDocument::parse(DataAssets::readFile(DataAssets::assetDir() + "/art/manifest.xml"));
    ASSERT_TRUE(doc.ok());
    int pictures = 0;
    for (const pugi::xml_node a : doc.root().children("atlas")) {
        // A missing name attribute reads as an empty string, for which getAtlas gives null, so the
        // next check stops on it.
        const auto atlas = Assets::getAtlas(a.attribute("name").as_string());
        ASSERT_TRUE(atlas) << a.attribute("name").as_string();
        for (const pugi::xml_node p : a.children("pic")) {
            const auto t = atlas->getTexture(p.attribute("name").as_string());
            ASSERT_TRUE(t) << p.attribute("name").as_string() << " in " << a.attribute("name").as_string();
            EXPECT_EQ(t->width(), p.attribute("w").as_int());
            EXPECT_EQ(t->height(), p.attribute("h").as_int());
            ++pictures;
        }
    }
    // Guards the loops above: with an empty manifest they would run zero times and pass without
    // checking a picture.
    EXPECT_GT(pictures, 1000);
    for (std::string_view b : {Assets::Background, Assets::initImage, Assets::logo2Image})
        EXPECT_FALSE(Assets::getTexture(b)->isEmpty()) << b;
    EXPECT_EQ(Assets::getTexture(Assets::Background)->width(), 640);
    EXPECT_EQ(Assets::getTexture(Assets::Background)->height(), 960);
}

TEST_F(GeneratedArtTest, CraneFramesByPrefixInOrder) {
    const auto bird = Assets::getBirdAtlas();
    const auto names = bird->getNames("鹤_");
    ASSERT_GE(names.size(), 2u);
    // Names are compared as text; the zero padding makes that agree with the frame numbers, as
    // "0002" sorts before "0010" while "2" would sort after "10".
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.front(), "鹤_0001");
    const auto frames = bird->getTextures("鹤_");
    ASSERT_EQ(frames.size(), names.size());
    // The textures must come in the same order as the names, since an animation plays them by
    // index.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(frames[i], bird->getTexture(names[i]));
}

TEST_F(GeneratedArtTest, MissingPictureGivesNoTextureAndAnEmptyPicture) {
    const auto ui = Assets::getAtlas(R::ATLAS_UI_1);
    EXPECT_EQ(ui->getTexture("no_such_picture"), nullptr);
    EXPECT_EQ(ui->getTexture("Tx_Back"), nullptr);  // names are case-sensitive
    // A failed lookup hands null to Image::create, which must still give a usable image of size 0
    // by 0 with the empty texture.
    const auto image = engine::Image::create(ui->getTexture("no_such_picture"));
    EXPECT_EQ(image->width(), 0);
    EXPECT_EQ(image->height(), 0);
    EXPECT_TRUE(image->texture()->isEmpty());
}

// A sheet of pictures from several atlases, saved for a person to look at.
TEST_F(GeneratedArtTest, SheetScreenshot) {
    testing_support::TestStage ts;
    struct Entry {
        std::string_view atlas, name;
    };
    const Entry entries[] = {
        {R::ATLAS_UI_2, R::UI_COMMON_BUTTON_BG}, {R::ATLAS_UI_2, R::UI_COMMON_OK}, {R::ATLAS_UI_2, R::UI_COMMON_CANCEL},
        {R::ATLAS_UI_1, R::UI_BUTTON_HOME},      {R::ATLAS_UI_1, R::UI_BUTTON_MISSION}, {R::ATLAS_UI_1, R::UI_BUTTON_SHOP},
        {R::ATLAS_HERO, R::HERO_SON_GOKU},       {R::ATLAS_HERO, R::HERO_TANG_MONK},  {R::ATLAS_HERO, R::MONSTER_TIGER},
        {R::ATLAS_HERO, R::SKILL_BUFF_MISS},     {R::ATLAS_HERO, R::WEAPON_FIREBALL}, {R::ATLAS_EQUIP, R::EQUIP_SWORD},
        {R::ATLAS_EQUIP, R::VIT_GOLDELIXIR}, {R::ATLAS_GROUND_ACTION, R::UI_ACTION_LEFT},
        {R::ATLAS_GROUND_ACTION, R::UI_ACTION_ADVANCE}, {R::ATLAS_UI_1, R::ICON_MONEY}, {R::ATLAS_UI_2, R::UI_ICON_HUMAN},
        {R::ATLAS_UI_1, R::UI_WHITE_CARD},       {R::ATLAS_UI_1, R::UI_GOLDEN_CARD},  {R::ATLAS_UI_1, R::UI_TX_XINGQIYI},
        {R::ATLAS_BIRD, "鹤_0004"},
    };
    // Pictures are laid out from left to right in rows; x and y are the next free corner and rowH
    // is the tallest picture of the current row.
    auto sheet = engine::Sprite::create();
    float x = 10, y = 10, rowH = 0;
    for (const Entry& e : entries) {
        const auto t = Assets::getAtlas(e.atlas)->getTexture(e.name);
        ASSERT_TRUE(t) << e.name;
        // Starts a new row when the picture would pass x = 630. With x = 500 and a width of 140
        // the sum is 640, so x returns to 10; a row at y = 10 that is 80 high puts the next at y =
        // 100.
        if (x + t->width() > 630) x = 10, y += rowH + 10, rowH = 0;
        auto img = engine::Image::create(t);
        img->setX(x);
        img->setY(y);
        sheet->addChild(img);
        x += t->width() + 10;
        rowH = std::max(rowH, t->height());
    }
    auto portrait = engine::Image::create(Assets::getCharacterBig()->getTexture(R::HERO_SON_GOKU));
    portrait->setX(10);
    // The loop adds rowH to y only when a row wraps, so the height of the last row has to be added
    // here to clear it.
    portrait->setY(y + rowH + 10);
    sheet->addChild(portrait);
    auto ground = engine::Image::create(Assets::getAtlas("village")->getTexture("village_1"));
    ground->setY(760);
    sheet->addChild(ground);
    ts.stage().addChild(sheet);
    ts.runFrames(1);
    // parent_path drops the last part, so a generated folder "build/generated" leads to
    // "build/screenshots".
    const auto dir = std::filesystem::path(DataAssets::generatedDir()).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(ts.screenshot((dir / "art_sheet.png").string()));
}
