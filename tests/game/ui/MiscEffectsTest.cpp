#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "support/ScreenTestEnv.h"
#include "ui/GameObject.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/GameScreen.h"
#include "utils/Rnd.h"

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

class MiscEffectsTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        installAtlas("HeroAtlasTexture", {{"flash", 96, 96}, {"smoke", 96, 96}});
        installAtlas("ui_1", {{"action_light", 128, 128},
                              {"action_circle", 64, 64},
                              {"tx_badge", 40, 40},
                              {"bg_bigequipbox", 200, 200}});
        installAtlas("action", {{"weapon_1", 80, 80}});
    }
    // The battle's particle layer, on the screen so that the frame loop updates it.
    std::shared_ptr<GameObject> battleLayer() {
        auto layer = std::make_shared<GameObject>();
        layer->name = "ParticleLayer";
        screen()->addChild(layer);
        ParticleHost::set(layer);
        return layer;
    }
    static std::shared_ptr<GameObject> node(const std::string& name, float x = 0, float y = 0) {
        auto n = std::make_shared<GameObject>();
        n->name = name;
        n->container->setPosition(x, y);
        return n;
    }
    static std::shared_ptr<engine::TextField> number(const std::string& text) {
        return engine::TextField::create(192, 40, text, "Verdana", 32, 0xFF0000);
    }
};

}  // namespace

TEST_F(MiscEffectsTest, WithoutABattleTheBattleEffectsDoNothing) {
    auto unit = node("Hero1_2_3", 100, 100);
    Misc::addFlash(unit);
    Misc::addSmoke({100, 100});
    auto text = number("-30");
    Misc::popUpText({100, 100}, text);
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_EQ(stage().juggler().size(), 0u);

    // A layer that is gone is not reached either: it is held weakly.
    battleLayer();
    screen()->removeChild(screen()->getChildByName("ParticleLayer"));
    Misc::addFlash(unit);
    Misc::popUpText({100, 100}, text);
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_EQ(stage().juggler().size(), 0u);
}

TEST_F(MiscEffectsTest, AGlintOverTheUnit) {
    auto layer = battleLayer();
    Misc::addFlash(node("Hero1_2_3", 128, 400));
    auto flash = layer->getChildByName("flash_Hero1_2_3");
    ASSERT_TRUE(flash);
    auto box = flash->container;
    // On the middle of the unit's cell box, whose top-left corner is the unit's position.
    EXPECT_FLOAT_EQ(box->x(), 128 + 48);
    EXPECT_FLOAT_EQ(box->y(), 400 + 48);
    EXPECT_FLOAT_EQ(box->scaleX(), 0.1f);
    // The picture is centred there, so that it grows about the middle.
    const auto bounds = box->getChildAt(0)->getBounds(box.get());
    EXPECT_FLOAT_EQ(bounds.x, -48);
    EXPECT_FLOAT_EQ(bounds.y, -48);
    stage().runFrames(3);
    EXPECT_NEAR(box->scaleX(), 0.7f, 1e-4);
    EXPECT_NEAR(box->alpha(), 0.5f, 1e-4);
    stage().runFrames(2);
    EXPECT_TRUE(layer->getChildByName("flash_Hero1_2_3"));
    stage().runFrames(1);  // 0.1 s: full size, faded out, and dropped by the layer on that frame's update
    EXPECT_NEAR(box->scaleX(), 1.3f, 1e-4);
    EXPECT_FLOAT_EQ(box->alpha(), 0);
    EXPECT_FALSE(layer->getChildByName("flash_Hero1_2_3"));
}

TEST_F(MiscEffectsTest, SixPuffsOfSmokeEachOnItsOwnTime) {
    Rnd::seed(7);
    auto layer = battleLayer();
    Misc::addSmoke({100, 200.5f});
    std::vector<std::shared_ptr<engine::Sprite>> puffs;
    for (int i = 0; i < 6; ++i) {
        auto puff = layer->getChildByName("smoke_" + std::to_string(i) + "_100_200.5");
        ASSERT_TRUE(puff) << i;
        EXPECT_FLOAT_EQ(puff->container->alpha(), 0.75f);
        EXPECT_FLOAT_EQ(puff->container->scaleX(), 0.5f);
        EXPECT_FLOAT_EQ(puff->container->rotation(), 0);
        EXPECT_FLOAT_EQ(puff->container->x(), 100 + 48) << "on the middle of the cell box at the point";
        EXPECT_FLOAT_EQ(puff->container->y(), 200.5f + 48);
        puffs.push_back(puff->container);
    }
    EXPECT_EQ(layer->childrens.size(), 6);
    // Each lives from 0.6 s up to (not including) 1 s; at least two differ.
    std::vector<int> goneAt(6, 0);
    for (int frame = 1; frame <= 61; ++frame) {
        stage().runFrames(1);
        for (int i = 0; i < 6; ++i)
            if (!goneAt[i] && !layer->getChildByName("smoke_" + std::to_string(i) + "_100_200.5")) goneAt[i] = frame;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(goneAt[i], 36) << i;
        EXPECT_LE(goneAt[i], 60) << i;
        // The end state: faded, grown to 1.5, turned to a whole number of radians from -3 to 2.
        EXPECT_FLOAT_EQ(puffs[i]->alpha(), 0);
        EXPECT_NEAR(puffs[i]->scaleX(), 1.5f, 1e-4);
        const float turn = puffs[i]->rotation();
        EXPECT_NEAR(turn, std::round(turn), 1e-4) << i;
        EXPECT_GE(turn, -3) << i;
        EXPECT_LE(turn, 2) << i;
    }
    EXPECT_NE(*std::min_element(goneAt.begin(), goneAt.end()), *std::max_element(goneAt.begin(), goneAt.end()));
}

TEST_F(MiscEffectsTest, ShakingAcrossAndUpAndDown) {
    auto node = engine::Quad::create(20, 20, 0xFFFFFF);
    node->setPosition(50, 60);
    EXPECT_DOUBLE_EQ(Misc::shakeObject(node, 1, 4, 0.05, 5), 0.5);
    std::vector<float> xs;
    for (int swing = 0; swing < 10; ++swing) {
        stage().runFrames(3);
        xs.push_back(node->x());
        EXPECT_FLOAT_EQ(node->y(), 60);
    }
    // The last half swing ends at 0.5 s, and the node is put back where it started at once.
    EXPECT_EQ(xs, (std::vector<float>{54, 46, 54, 46, 54, 46, 54, 46, 54, 50}));
    stage().runFrames(1);
    EXPECT_FLOAT_EQ(node->x(), 50);
    EXPECT_EQ(stage().juggler().size(), 0u);

    // Up and down about a node standing at x 0: the base never drifts.
    auto shooter = engine::Quad::create(20, 20, 0xFFFFFF);
    shooter->setPosition(0, 300);
    const double step = 4.0 / 60;
    EXPECT_NEAR(Misc::shakeObject(shooter, 2, 5, step, 5), 0.6667, 1e-4);
    for (int swing = 0; swing < 9; ++swing) {
        stage().runFrames(4);
        EXPECT_FLOAT_EQ(shooter->y(), swing % 2 == 0 ? 305 : 295) << swing;
        EXPECT_FLOAT_EQ(shooter->x(), 0);
    }
    stage().runFrames(4);
    EXPECT_FLOAT_EQ(shooter->y(), 300);

    // No swings: put at the base at once.
    EXPECT_EQ(Misc::shakeObject(shooter, 1, 4, 0.05, 0, 10, 20), 0);
    EXPECT_FLOAT_EQ(shooter->x(), 10);
    EXPECT_FLOAT_EQ(shooter->y(), 20);
    EXPECT_EQ(Misc::shakeObject(nullptr, 1, 4, 0.05), 0);
}

TEST_F(MiscEffectsTest, TheFiringSwell) {
    auto unit = engine::Sprite::create();
    Misc::doFireFX(unit, 0.3);
    stage().runFrames(9);  // 0.15 s
    EXPECT_NEAR(unit->scaleX(), 1.1f, 1e-4);
    EXPECT_NEAR(unit->scaleY(), 1.1f, 1e-4);
    stage().runFrames(5);
    EXPECT_GT(unit->scaleX(), 1);
    stage().runFrames(4);  // 0.3 s
    EXPECT_FLOAT_EQ(unit->scaleX(), 1);
    EXPECT_FLOAT_EQ(unit->scaleY(), 1);
}

TEST_F(MiscEffectsTest, AFloatingNumberPopsDriftsAndFades) {
    auto layer = battleLayer();
    auto text = number("-120");
    Misc::popUpText({100, 500}, text);
    EXPECT_EQ(text->parent(), layer->container.get());
    EXPECT_FLOAT_EQ(text->x(), 100);
    EXPECT_FLOAT_EQ(text->y(), 548);  // half a cell below the point
    EXPECT_FLOAT_EQ(text->scaleX(), 0);

    stage().runFrames(9);  // 0.15 s: the pop overshoots full size
    EXPECT_GT(text->scaleX(), 1.2f);
    stage().runFrames(9);  // 0.3 s: full size exactly
    EXPECT_NEAR(text->scaleX(), 1, 1e-5);
    EXPECT_NEAR(text->scaleY(), 1, 1e-5);
    EXPECT_LT(text->y(), 548);
    stage().runFrames(48);  // 1.1 s: the fade begins
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    EXPECT_NEAR(text->scaleX(), 1, 1e-5);
    stage().runFrames(24);  // 1.5 s: one cell up, exactly
    EXPECT_NEAR(text->y(), 452, 1e-3);
    EXPECT_NEAR(text->alpha(), 1 - 0.4f / 1.5f, 1e-3);
    stage().runFrames(30);  // 2.0 s
    EXPECT_NEAR(text->y(), 452, 1e-3);
    EXPECT_NEAR(text->alpha(), 1 - 0.9f / 1.5f, 1e-3);
    stage().runFrames(35);  // 2.58 s: nearly gone, still there
    EXPECT_NE(text->parent(), nullptr);
    stage().runFrames(1);  // 2.6 s: removed
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_FLOAT_EQ(text->alpha(), 0);
}

TEST_F(MiscEffectsTest, AFloatingNumberStaysInsideTheRightEdge) {
    battleLayer();
    auto far = number("+99");
    Misc::popUpText({600, 300}, far);
    EXPECT_FLOAT_EQ(far->x(), 640 - 96);  // its middle on the edge
    auto near = number("+99");
    Misc::popUpText({444, 300}, near);  // middle exactly on the edge: stays
    EXPECT_FLOAT_EQ(near->x(), 444);
}

TEST_F(MiscEffectsTest, AnItemsLightBurst) {
    auto window = node("window");
    screen()->addChild(window);
    auto fx = Misc::equipLight(window, node("weapon_1"), 320, 480);
    ASSERT_TRUE(fx);
    EXPECT_EQ(window->getChildByName("FX"), fx);
    EXPECT_FLOAT_EQ(fx->container->x(), 320);
    EXPECT_FLOAT_EQ(fx->container->y(), 480);
    ASSERT_EQ(fx->container->numChildren(), 3);  // no box: ray, ring, picture on top
    auto ray = fx->container->getChildAt(0), ring = fx->container->getChildAt(1), picture = fx->container->getChildAt(2);
    EXPECT_FLOAT_EQ(picture->pivotX(), 40);  // centred on the burst's middle
    EXPECT_FLOAT_EQ(picture->pivotY(), 40);
    EXPECT_FLOAT_EQ(picture->scaleX(), 0);
    EXPECT_FLOAT_EQ(ring->scaleX(), 1);  // the ring starts at its own size

    // Another burst on the same parent while this one shows is not attached.
    auto second = Misc::equipLight(window, node("weapon_1"), 0, 0);
    EXPECT_EQ(window->getChildByName("FX"), fx);
    EXPECT_NE(second, fx);

    stage().runSeconds(0.3);
    EXPECT_NEAR(ray->scaleX(), 3, 1e-4);
    EXPECT_NEAR(ray->rotation(), 60 * kDegree, 1e-4);
    EXPECT_FLOAT_EQ(ray->alpha(), 1);
    stage().runSeconds(0.7);  // 1 s
    EXPECT_NEAR(picture->scaleX(), 1, 1e-4);
    EXPECT_NEAR(ring->scaleX(), 9, 1e-4);
    stage().runSeconds(2.0);  // 3 s
    EXPECT_NEAR(ray->rotation(), 540 * kDegree, 1e-3);
    EXPECT_FLOAT_EQ(ray->alpha(), 0);
    EXPECT_NEAR(ring->scaleX(), 0, 1e-4);
    EXPECT_FLOAT_EQ(ring->alpha(), 0);
    EXPECT_EQ(window->getChildByName("FX"), fx);
    stage().runSeconds(1.95);
    EXPECT_EQ(window->getChildByName("FX"), fx);
    stage().runSeconds(0.1);  // 5 s: removed
    EXPECT_FALSE(window->getChildByName("FX"));

    // The smaller kind, and an item found in ui_1.
    auto small = Misc::equipLight(window, node("tx_badge"), 0, 0, 0);
    ASSERT_TRUE(small);
    stage().runSeconds(1.0);
    EXPECT_NEAR(small->container->getChildAt(0)->scaleX(), 2.5f, 1e-4);
    EXPECT_NEAR(small->container->getChildAt(1)->scaleX(), 7, 1e-4);

    // A picture neither atlas holds: nothing, and null.
    auto other = node("other");
    EXPECT_FALSE(Misc::equipLight(other, node("no_such_item"), 0, 0));
    EXPECT_EQ(other->childrens.size(), 0);
}

TEST_F(MiscEffectsTest, ALightAloneAndItsSuccessor) {
    auto window = node("window");
    screen()->addChild(window);
    Misc::addLight(window, 320, 300);
    auto first = window->getChildByName("LightFX");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->container->numChildren(), 2);
    auto ray = first->container->getChildAt(0), ring = first->container->getChildAt(1);
    EXPECT_FLOAT_EQ(ray->scaleX(), 0);
    EXPECT_FLOAT_EQ(ring->scaleX(), 0);
    stage().runSeconds(1.0);
    EXPECT_NEAR(ray->scaleX(), 3, 1e-4);
    EXPECT_NEAR(ring->scaleX(), 9, 1e-4);

    // A second light takes the name at once.
    Misc::addLight(window, 100, 100);
    auto second = window->getChildByName("LightFX");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(window->childrens.size(), 1);
    EXPECT_EQ(first->container->parent(), nullptr);
    stage().runSeconds(2.95);
    EXPECT_EQ(window->getChildByName("LightFX"), second);
    stage().runSeconds(0.1);  // 3 s after it began: the ray has faded and the light is gone
    EXPECT_FALSE(window->getChildByName("LightFX"));
}

TEST_F(MiscEffectsTest, AHerosPortraitInALightBurst) {
    installAtlas("CharacterBig2", {{"Sunwukong", 160, 240}});
    auto window = node("window");
    screen()->addChild(window);
    auto hero = std::make_shared<Hero>();
    hero->characterTexture = "Sunwukong_b";  // the large portrait's name lacks the first "_b"
    auto fx = Misc::characterLight(window, hero, 320, 480);
    ASSERT_TRUE(fx);
    EXPECT_EQ(window->getChildByName("FX"), fx);
    // The big item box first, then ray, ring and the portrait on top, all centred.
    ASSERT_EQ(fx->container->numChildren(), 4);
    auto box = fx->container->getChildAt(0), portrait = fx->container->getChildAt(3);
    EXPECT_EQ(box->name(), "bg_bigequipbox");
    EXPECT_FLOAT_EQ(box->pivotX(), 100);
    EXPECT_FLOAT_EQ(portrait->pivotX(), 80);
    EXPECT_FLOAT_EQ(portrait->pivotY(), 120);
    EXPECT_FLOAT_EQ(box->scaleX(), 0);
    stage().runSeconds(1.0);
    EXPECT_NEAR(box->scaleX(), 1, 1e-4);
    EXPECT_NEAR(portrait->scaleX(), 1, 1e-4);
    EXPECT_NEAR(fx->container->getChildAt(2)->scaleX(), 9, 1e-4);
    stage().runSeconds(4.05);
    EXPECT_FALSE(window->getChildByName("FX"));

    // Without a large portrait: null, and nothing drawn.
    auto nobody = std::make_shared<Hero>();
    nobody->characterTexture = "Nobody_b";
    EXPECT_FALSE(Misc::characterLight(window, nobody, 0, 0));
    EXPECT_EQ(window->childrens.size(), 0);
}
