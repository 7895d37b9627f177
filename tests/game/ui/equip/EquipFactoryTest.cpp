/*
 * Checks that EquipFactory turns an equipment code into a token whose name, picture and figures
 * follow from that code and its EquipData record. The fixture loads the built art and the base
 * records before a test runs, so a token's picture can be compared with the one looked up straight
 * from the atlas. The tests go from creation for the equipment entries of R::codeNames(), through
 * held rows and absent records, to redrawing and resizing a single token.
 */
#include "ui/equip/EquipFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/EquipData.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "support/UiTestEnv.h"
#include "ui/equip/EquipBase.h"

namespace {

class EquipFactoryTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        ASSERT_TRUE(useBuiltArt());
        // The records have to be in place before the first create: a code that has a token class
        // but no record gives null.
        EquipData::initEquipBaseData({});
    }
    static std::shared_ptr<engine::Texture> picture(std::string_view atlas, std::string_view name) {
        return Assets::getAtlas(atlas)->getTexture(name);
    }
};

}  // namespace

TEST_F(EquipFactoryTest, EveryCodeMakesATokenNamedAndDrawnByItself) {
    int codes = 0;
    for (const R::ArtName& entry : R::codeNames()) {
        if (entry.kind != R::ArtKind::Equipment) continue;
        ++codes;
        const std::string code(entry.name);
        SCOPED_TRACE(code);
        ASSERT_TRUE(EquipFactory::types().containsKey(code));
        auto token = EquipFactory::create(code);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->name, code);
        EXPECT_EQ(token->code, code);
        EXPECT_EQ(token->texture, code);
        ASSERT_TRUE(token->equipImage);
        EXPECT_EQ(token->equipImage->texture(), picture(R::ATLAS_EQUIP, code));
        const auto& record = *EquipData::equipBaseDatas->get(code);
        EXPECT_EQ(token->cname, record.name);
        EXPECT_EQ(token->level_type, record.level_type);
        EXPECT_EQ(token->equip_type, record.equip_type);
        EXPECT_EQ(token->sale, record.sale);
        EXPECT_EQ(token->cost, record.cost);
        // Centred in the token's 96-point cell box.
        const auto box = token->equipImage->getBounds(token->container.get());
        // A picture 60 wide, for example, has to start at (96 - 60) / 2 = 18.
        EXPECT_FLOAT_EQ(box.x, (96 - box.width) / 2);
        EXPECT_FLOAT_EQ(box.y, (96 - box.height) / 2);
    }
    EXPECT_EQ(codes, 52);
    // The loop found each code in types(), so equal totals also rule out a token class that no
    // listed code reaches.
    EXPECT_EQ(EquipFactory::types().size(), 52);
}

TEST_F(EquipFactoryTest, HoldingsRowsAndMissingRecords) {
    // The id arrives as a string and ends up as the number 12.
    const engine::Json held = engine::Json::parse(R"({"id": "12", "count": 0})");
    auto shovel = EquipFactory::create("Shovel", &held);
    ASSERT_TRUE(shovel);
    EXPECT_EQ(shovel->id, 12);
    EXPECT_EQ(shovel->count, 1) << "a count of 0 is one piece";
    auto plain = EquipFactory::create("Shovel");
    EXPECT_EQ(plain->id, 0);
    EXPECT_EQ(plain->count, 1);
    EXPECT_FALSE(EquipFactory::create("TangMonk")) << "no token class";
    EXPECT_FALSE(EquipFactory::create(""));
    // Removed last, because the creations above still need the Shovel record.
    EquipData::equipBaseDatas->remove("Shovel");
    EXPECT_FALSE(EquipFactory::create("Shovel")) << "a class but no record";
}

TEST_F(EquipFactoryTest, DrawingAgainSizesAndTheLargePicture) {
    auto token = EquipFactory::create("Shovel");
    token->setWidth(60);
    EXPECT_FLOAT_EQ(token->equipImage->width(), 60);
    EXPECT_FLOAT_EQ(token->width(), 60);
    EXPECT_FLOAT_EQ(token->container->scaleX(), 1) << "the token itself is not scaled";

    const int before = token->handleCenter->numChildren();
    // With size 1, draw looks in the large atlas under the code plus "_l", while texture keeps the
    // plain code.
    token->size = 1;
    auto big = token->draw("Bar");
    EXPECT_EQ(token->texture, "Bar");
    EXPECT_EQ(big->texture(), picture(R::ATLAS_EQUIP_BIG, "Bar_l"));
    EXPECT_EQ(token->handleCenter->numChildren(), before + 1) << "another picture on the holder";
    EXPECT_EQ(token->equipImage, big);
    // The size is still 1 here, yet this name comes from the hero atlas without a suffix.
    EXPECT_EQ(token->draw(R::MATERIAL)->texture(), picture(R::ATLAS_HERO, R::MATERIAL));

    // Emptied, a token draws nothing visible from then on.
    token->texture = "";
    auto empty = token->draw("Bar");
    EXPECT_EQ(token->texture, "");
    EXPECT_FLOAT_EQ(empty->width(), 0);
    // A picture the atlas lacks is an empty one too.
    auto fresh = std::make_shared<EquipBase>();
    EXPECT_FLOAT_EQ(fresh->draw("NoSuchPiece")->width(), 0);
}
