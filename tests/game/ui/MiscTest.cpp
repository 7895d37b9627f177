/*
 * Drives the sound gate, picture and text lookup, the fading hints and the sign-in panel through
 * Misc and reads the results off the display tree. The fixture installs a ui_2 atlas whose picture
 * sizes are the source of most expected coordinates, so a change there shifts the numbers in the
 * tests. Hints land as sprites in the current screen's container, from where hints() collects
 * them. Fades are sampled by running the stage for a stretch of seconds and then reading alpha.
 */
#include "ui/Misc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/UserData.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "support/ScreenTestEnv.h"
#include "ui/screens/GameScreen.h"

namespace {

class MiscTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        // Each entry is a name, a width and a height. The 20 wide cap and 50 high pieces give a
        // hint its 20 + text + 20 width and its height of 50; the sign-in panel takes 530 from its
        // edges and 20 from its bottom piece.
        installAtlas("ui_2", {{"bg_tishikuang", 20, 50},
                              {"bg_tishikuang2", 50, 50},
                              {"bg_loginbox", 30, 530},
                              {"bg_loginbox2", 100, 20}});
    }
    // The hints on the screen's display, in order.
    std::vector<std::shared_ptr<engine::Sprite>> hints() const {
        std::vector<std::shared_ptr<engine::Sprite>> out;
        // Any sprite directly in the container counts as a hint, so a test that adds another
        // sprite there would find it in this list too.
        for (const auto& c : screen()->container->children())
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c)) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(MiscTest, TheSoundGate) {
    struct Case {
        bool active, effects;
        const char* name;
        bool plays;
    };
    // With playMusic alone only main, mission and battle pass and click stays silent. warMusic
    // lets click through as well, whatever playMusic says. With both off even main is refused.
    const Case cases[] = {
        {true, false, "main", true},   {true, false, "mission", true}, {true, false, "battle", true},
        {true, false, "click", false}, {false, true, "main", true},    {false, true, "click", true},
        {false, false, "main", false}, {false, false, "click", false}, {true, true, "click", true},
    };
    for (const auto& c : cases) {
        UserData::playMusic = c.active;
        UserData::warMusic = c.effects;
        EXPECT_EQ(Misc::playSound(c.name).has_value(), c.plays) << c.name << c.active << c.effects;
    }
    // A sound the store lacks gives no channel.
    UserData::warMusic = true;
    // The gate is open here, so the empty result comes from the missing sound and not from the
    // settings.
    EXPECT_FALSE(Misc::playSound("no_such_sound").has_value());
    Misc::playSound("main", 250, 3);
    EXPECT_EQ(sound().plays().back().startMs, 250);
    EXPECT_EQ(sound().plays().back().loops, 3);
}

TEST_F(MiscTest, PicturesAndTexts) {
    setLanguage({{"network", "网络"}});
    EXPECT_EQ(Misc::lang("network"), "网络");
    // A key with no entry comes back unchanged, so the caller always has a text to show.
    EXPECT_EQ(Misc::lang("no_key"), "no_key");
    EXPECT_EQ(Misc::lang(""), "");

    auto cap = Misc::getImage("bg_tishikuang", "ui_2", true);
    EXPECT_EQ(cap->name(), "bg_tishikuang");
    EXPECT_TRUE(cap->touchable());
    EXPECT_FLOAT_EQ(cap->width(), 20);
    // Whether the picture or the atlas cannot be found, the caller still gets an image object it
    // can place and add without a null check. Its zero width and empty name tell it apart from a
    // real one.
    for (auto [texture, atlas] : {std::pair{"", "ui_1"}, std::pair{"nothere", "ui_2"},
                                  std::pair{"bg_tishikuang", ""}, std::pair{"bg_tishikuang", "no_atlas"}}) {
        auto missing = Misc::getImage(texture, atlas);
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->width(), 0) << texture << "/" << atlas;
        EXPECT_EQ(missing->name(), "");
    }
}

// The hint's time counts from the call, not from the end of the fade-in. With 2300 ms it is fully
// there by 0.35 s, still so at 2.25 s and gone by 2.65 s. The callback runs once, when the hint
// has left, not when it starts to fade.
TEST_F(MiscTest, AHintIsCentredUnlessPlacedAndFadesOnItsTimer) {
    int done = 0;
    Misc::showHint(
        "ab", nullptr, [&] { ++done; }, 0, 339, 2300);
    auto all = hints();
    ASSERT_EQ(all.size(), 1u);
    auto hint = all[0];
    // Text field 2 x 30 + 13 = 73 wide; the box is both caps and the middle.
    const float boxWidth = 20 + 73 + 20;
    EXPECT_FLOAT_EQ(hint->x(), 263);  // centred, on a whole pixel: (640 - 113) / 2 rounded down
    EXPECT_FLOAT_EQ(hint->y(), 339);
    EXPECT_FLOAT_EQ(hint->alpha(), 0);
    // The text goes in after the three pieces of the box, so it is the last child and is drawn
    // over them.
    auto field = std::dynamic_pointer_cast<engine::TextField>(hint->children().back());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->fontSize(), 30);
    EXPECT_EQ(field->colour(), 0xFFFF00u);
    EXPECT_FLOAT_EQ(field->boxWidth(), 73);
    // The right cap is the left one mirrored.
    EXPECT_FLOAT_EQ(hint->getChildAt(2)->scaleX(), -1);
    // A scale of -1 draws leftwards from x, so the width comes to 113 only if the right cap's
    // position allows for its mirroring.
    EXPECT_FLOAT_EQ(hint->getBounds(hint.get()).width, boxWidth);

    stage().runSeconds(0.2);
    EXPECT_GT(hint->alpha(), 0.5);
    stage().runSeconds(0.15);
    EXPECT_FLOAT_EQ(hint->alpha(), 1);
    stage().runSeconds(1.9);  // 2.25 s: still fully there
    EXPECT_FLOAT_EQ(hint->alpha(), 1);
    EXPECT_EQ(done, 0);
    stage().runSeconds(0.2);  // 2.45 s: fading
    EXPECT_GT(hint->alpha(), 0);
    EXPECT_LT(hint->alpha(), 1);
    stage().runSeconds(0.2);  // 2.65 s: gone
    EXPECT_EQ(hint->parent(), nullptr);
    EXPECT_EQ(done, 1);
}

// A hint longer than a line across the stage wraps inside it; its box grows down with the lines and,
// wherever it is asked to stand, stays on the stage.
TEST_F(MiscTest, ALongHintWrapsInsideTheStage) {
    struct Case {
        std::string text;
        int x, y;
    };
    std::string sentence, endless;
    for (int i = 0; i < 3; ++i) sentence += "强化装备可以大幅提升英雄的战斗力，";
    for (int i = 0; i < 20000; ++i) endless += "体力";
    // The sentence has 51 characters, about 1530 points on one line against a stage of 640. The
    // second case also asks for a corner where the box would run off to the right and below, the
    // third has more lines than the stage can hold, and the last is short but 113 wide, so from
    // 630 it would reach 743 unless moved left.
    const Case cases[] = {{sentence, 0, 0}, {sentence, 600, 900}, {endless, 0, 0}, {"短短", 630, 0}};
    for (const auto& c : cases) {
        // hints() returns its own list, so removing from the container does not disturb the loop.
        // Without this the count of one would fail from the second case on.
        for (const auto& h : hints()) h->removeFromParent(true);
        Misc::showHint(c.text, nullptr, {}, c.x, c.y);
        auto all = hints();
        ASSERT_EQ(all.size(), 1u);
        const auto box = all[0]->getBounds(screen()->container.get());
        EXPECT_GE(box.x, 0) << c.x;
        EXPECT_GE(box.y, 0) << c.y;
        EXPECT_LE(box.right(), 640) << c.x;
        EXPECT_LE(box.bottom(), 960) << c.y;
        auto field = std::dynamic_pointer_cast<engine::TextField>(all[0]->children().back());
        ASSERT_NE(field, nullptr);
        const auto text = field->getBounds(screen()->container.get());
        EXPECT_GE(text.x, box.x);
        EXPECT_LE(text.right(), box.right());
        EXPECT_GE(text.y, box.y);
        EXPECT_LE(text.bottom(), box.bottom());
        // One line keeps the picture's own height of 50; from two lines on the box follows the
        // field. The field need not exceed 930 (960 - 20 - 10), which is what bounds the endless
        // text.
        if (field->layout().lines().size() > 1) {
            // The box holds every line that fits the stage, with the picture's margin round them.
            EXPECT_GE(field->boxHeight(), std::min(field->textHeight(), 960.0f - 20 - 10)) << c.text.size();
            EXPECT_FLOAT_EQ(box.height, field->boxHeight() + 10);
        } else {
            EXPECT_FLOAT_EQ(box.height, 50);
        }
    }
}

TEST_F(MiscTest, HintsOverlapAndLiveOnWithoutTheirScreen) {
    Misc::showHint("一");
    Misc::showHint("二");
    auto all = hints();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FLOAT_EQ(all[0]->y(), all[1]->y());
    EXPECT_FLOAT_EQ(all[0]->y(), (960 - 50) / 2.0f);  // centred both ways
    int done = 0;
    Misc::showHint("三", nullptr, [&] { ++done; });
    // The screen goes while the third hint is still showing. Its timer does not depend on the
    // screen, so 1.4 s of stage time is enough for the default life of 1.3 s to end and the
    // callback to run.
    screen()->dispose();
    stage().runSeconds(1.4);
    EXPECT_EQ(done, 1);
}

TEST_F(MiscTest, TheSignInPanel) {
    auto panel = engine::Sprite::create();
    Misc::drawLoginBg(panel, 50, 100);
    ASSERT_EQ(panel->numChildren(), 4);
    auto back = std::dynamic_pointer_cast<engine::Quad>(panel->getChildAt(0));
    ASSERT_NE(back, nullptr);
    // The backing stands 10 points in from the given corner on both axes: 50 + 10 and 100 + 10.
    EXPECT_FLOAT_EQ(back->x(), 60);
    EXPECT_FLOAT_EQ(back->y(), 110);
    EXPECT_FLOAT_EQ(back->width(), 490);
    EXPECT_FLOAT_EQ(back->alpha(), 0.7f);
    // The frame lies inside the panel's rectangle: edges left and right, the bottom piece along the bottom.
    const auto frame = panel->getBounds(panel.get());
    EXPECT_FLOAT_EQ(frame.x, 60);
    EXPECT_FLOAT_EQ(frame.width, 490);
    EXPECT_FLOAT_EQ(frame.height, 530);
    EXPECT_FLOAT_EQ(panel->getChildAt(1)->scaleX(), -1);
    // The 20 high bottom piece starts at 620 and so ends at 640, level with the lower end of the
    // edges.
    EXPECT_FLOAT_EQ(panel->getChildAt(3)->y(), 110 + 530 - 20);
}
