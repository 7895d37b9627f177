/*
 * Checks which token the shared factory makes for a key, down to the picture it shows. One test
 * walks a table of keys through the registry and create(), comparing kind, node name and texture;
 * the other passes codes that must give nothing and confirms that two calls do not share a token.
 * Textures are compared with those of the loaded atlases, so the fixture needs the built art
 * before either test runs.
 */
#include "ui/vit/VitFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "support/UiTestEnv.h"

namespace {

class VitFactoryTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        // A fatal failure here makes the framework skip the test body, so nothing looks up an
        // atlas that was not loaded.
        ASSERT_TRUE(useBuiltArt());
    }
};

}  // namespace

TEST_F(VitFactoryTest, EveryKeyMakesItsToken) {
    // One expected mapping. Key and kind can differ: "green_elixir" and "GreenElixir" both lead to
    // the kind "GreenElixir" and the picture "green_elixir".
    struct Case {
        const char* key;
        // Compared letter by letter with the registered className, so "PurpleEero" must stay
        // spelled as it is.
        const char* kind;
        const char* name;  // node name and picture
        const char* atlas;
    };
    const Case cases[] = {
        {"Relics", "Relics", "Relics", "HeroAtlasTexture"},
        {"Bodhi", "Bodhi", "Bodhi", "HeroAtlasTexture"},
        {"GiantClam", "GiantClam", "GiantClam", "HeroAtlasTexture"},
        {"Coloured", "Coloured", "Coloured", "HeroAtlasTexture"},
        {"Agate", "Agate", "Agate", "HeroAtlasTexture"},
        {"Confidence", "Confidence", "Confidence", "HeroAtlasTexture"},
        {"Replete", "Replete", "Replete", "HeroAtlasTexture"},
        {"Diligence", "Diligence", "Diligence", "HeroAtlasTexture"},
        {"Blazing", "Blazing", "Blazing", "HeroAtlasTexture"},
        {"Centering", "Centering", "Centering", "HeroAtlasTexture"},
        {"Dharma", "Dharma", "Dharma", "HeroAtlasTexture"},
        {"Back", "Back", "Back", "HeroAtlasTexture"},
        {"Wary", "Wary", "Wary", "HeroAtlasTexture"},
        {"SHeart", "SHeart", "SHeart", "HeroAtlasTexture"},
        {"Benefit", "Benefit", "Benefit", "HeroAtlasTexture"},
        {"green_elixir", "GreenElixir", "green_elixir", "action"},
        {"GreenElixir", "GreenElixir", "green_elixir", "action"},
        {"blue_elixir", "BlueElixir", "blue_elixir", "action"},
        {"BlueElixir", "BlueElixir", "blue_elixir", "action"},
        {"purple_elixir", "PurpleElixir", "purple_elixir", "action"},
        {"PurpleElixir", "PurpleElixir", "purple_elixir", "action"},
        {"orange_elixir", "OrangeElixir", "orange_elixir", "action"},
        {"OrangeElixir", "OrangeElixir", "orange_elixir", "action"},
        {"gold_elixir", "GoldElixir", "gold_elixir", "action"},
        {"GoldElixir", "GoldElixir", "gold_elixir", "action"},
        {"purple_hero", "PurpleEero", "PurpleEero", "HeroAtlasTexture"},
        {"PurpleEero", "PurpleEero", "PurpleEero", "HeroAtlasTexture"},
        {"orange_hero", "OrangeHero", "OrangeHero", "HeroAtlasTexture"},
        {"OrangeHero", "OrangeHero", "OrangeHero", "HeroAtlasTexture"},
    };
    auto& factory = VitFactory::getInstance();
    // Equals the rows above: 15 single keys, 5 elixirs with two keys each and 2 heroes with two
    // keys each, 15 + 10 + 4 = 29. A key added to the registry needs a row here too.
    EXPECT_EQ(factory.types.size(), 29);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(factory.types.get(c.key));
        EXPECT_EQ(factory.types.get(c.key)->className, c.kind);
        auto token = factory.create(c.key);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->name, c.name);
        ASSERT_TRUE(token->handleCenter);
        // Exactly one child, so the picture read at index 0 is the whole content of the token.
        ASSERT_EQ(token->handleCenter->numChildren(), 1);
        auto shown = std::dynamic_pointer_cast<engine::Image>(token->handleCenter->getChildAt(0));
        ASSERT_TRUE(shown);
        // Compares texture identity: the token must use the atlas's own entry.
        EXPECT_EQ(shown->texture(), Assets::getAtlas(c.atlas)->getTexture(c.name));
    }
}

TEST_F(VitFactoryTest, OtherCodesMakeNothingAndEachCallANewToken) {
    auto& factory = VitFactory::getInstance();
    // Keys match exactly: "gold_elixir" and "GoldElixir" are known, but "goldelixir" is not. An
    // unknown or empty code gives a null token.
    for (const char* code : {"Bar", "TangMonk", "", "gold", "goldelixir"}) EXPECT_FALSE(factory.create(code)) << code;
    auto a = factory.create("Relics");
    auto b = factory.create("Relics");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The atlas a caller names is ignored.
    EXPECT_EQ(a->draw(R::UI_GOLDEN_ELIXIR, R::ATLAS_UI_1)->texture(),
              Assets::getAtlas(R::ATLAS_EQUIP)->getTexture(R::UI_GOLDEN_ELIXIR));
}
