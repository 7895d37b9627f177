/*
 * Exercises the Misc helpers that build or steer shared pieces of the interface, from timed hints
 * and banners to layout buttons, stretched bars, tweens and the clearing of input fields. Builders
 * either return something unattached or add to a parent the test passes in, so children are
 * checked by index and their order matters. Timed effects advance when the stage is run, and the
 * seconds of successive runs add up. Several tests also read or set static state in HomeScreen,
 * MainData, UserData and NativeFields, which outlives the objects made in a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/LayoutModel.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "engine/TextInput.h"
#include "ui/NativeFields.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

class MiscWidgetsTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        // The button's ground and its label differ in size so that centring gives offsets that can
        // be seen: 30 across and 15 down.
        installAtlas("ui_1", {{"奖励达成", 400, 90},
                              {"bg_bottomempty", 640, 136},
                              {"btn_bg", 120, 50},
                              {"tx_ok", 60, 20},
                              {"bg_blacklong", 12, 30},
                              {"bg_blacklong2", 50, 30}});
        installAtlas("ui_2", {{"bg_tishikuang", 20, 50}, {"bg_tishikuang2", 50, 50}});
    }
    // Index 0 is the hint shown first. The returned pointers keep a hint alive after it leaves the
    // display, which lets a test ask for its parent afterwards.
    std::vector<std::shared_ptr<engine::Sprite>> boxes() const {
        std::vector<std::shared_ptr<engine::Sprite>> out;
        for (const auto& c : screen()->container->children())
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(c)) out.push_back(s);
        return out;
    }
};

}  // namespace

// With no time given, a hint starts to fade after about 1 s and is gone at 1.3 s. The second
// starts 0.5 s later and runs the same course, shifted by that much.
TEST_F(MiscWidgetsTest, HintsStackInPlaceAndEachExpiresOnItsOwnTimer) {
    std::vector<int> done;
    Misc::showHint("先", nullptr, [&] { done.push_back(1); });
    stage().runSeconds(0.5);
    Misc::showHint("后", nullptr, [&] { done.push_back(2); });
    auto all = boxes();
    ASSERT_EQ(all.size(), 2u);
    // The middle piece: the middle 60 % of its picture, stretched to the text (1 x 30 + 13).
    auto middle = std::dynamic_pointer_cast<engine::Image>(all[0]->getChildAt(1));
    ASSERT_TRUE(middle);
    EXPECT_FLOAT_EQ(middle->texture()->width(), 30);
    // The region is counted in the whole atlas picture, where this piece follows the 20 wide cap.
    // Cutting a fifth of 50 from either end leaves 30 points that begin at 20 + 10.
    EXPECT_FLOAT_EQ(middle->texture()->region().x, 20 + 10);
    EXPECT_FLOAT_EQ(middle->width(), 43);
    EXPECT_FLOAT_EQ(middle->x(), 20);
    // The same place, the later on top; not queued: the second is fading in while the first shows.
    EXPECT_FLOAT_EQ(all[0]->x(), all[1]->x());
    EXPECT_FLOAT_EQ(all[0]->y(), all[1]->y());
    stage().runSeconds(0.2);
    EXPECT_FLOAT_EQ(all[0]->alpha(), 1);
    // This hint is only 0.2 s old here, so it is still on its way up while the older one is
    // already whole.
    EXPECT_GT(all[1]->alpha(), 0.5);
    stage().runSeconds(0.35);  // 1.05 s: the first fades, the second is fully there
    EXPECT_LT(all[0]->alpha(), 1);
    EXPECT_FLOAT_EQ(all[1]->alpha(), 1);
    stage().runSeconds(0.3);  // 1.35 s: the first is gone
    EXPECT_EQ(all[0]->parent(), nullptr);
    // The second callback must not have run yet: each belongs to its own hint and fires when that
    // one leaves.
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_NE(all[1]->parent(), nullptr);
    stage().runSeconds(0.5);  // 1.85 s = 0.5 + 1.3: the second is gone
    EXPECT_EQ(all[1]->parent(), nullptr);
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

TEST_F(MiscWidgetsTest, TheTaskBanner) {
    auto layer = engine::Sprite::create();
    screen()->container->addChild(layer);
    int done = 0;
    Misc::showTaskHint("完成任务：初出茅庐", layer, [&] { ++done; });
    ASSERT_EQ(layer->numChildren(), 1);
    auto banner = std::dynamic_pointer_cast<engine::Sprite>(layer->getChildAt(0));
    ASSERT_TRUE(banner);
    // The banner is centred by the width of its picture, not of its text: (640 - 400) / 2 = 120.
    EXPECT_FLOAT_EQ(banner->x(), (640 - 400) / 2);
    EXPECT_FLOAT_EQ(banner->y(), 100);
    auto field = std::dynamic_pointer_cast<engine::TextField>(banner->getChildAt(1));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "完成任务：初出茅庐");
    EXPECT_EQ(field->fontSize(), 20);
    EXPECT_EQ(field->colour(), 0xD8CF54u);
    // The text box is as large as the picture, so a text of any length is laid out against the
    // banner and not against its own width.
    EXPECT_FLOAT_EQ(field->boxWidth(), 400);
    EXPECT_FLOAT_EQ(field->boxHeight(), 90);
    EXPECT_FLOAT_EQ(field->y(), 28);

    // With no time given the banner stays whole until about 3 s and is gone by 3.3 s. The callback
    // waits for the removal: at 3.15 s the banner is fading and the count is still 0.
    stage().runSeconds(0.35);
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    stage().runSeconds(2.6);  // 2.95 s
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    stage().runSeconds(0.2);  // 3.15 s: fading
    EXPECT_LT(banner->alpha(), 1);
    EXPECT_EQ(done, 0);
    stage().runSeconds(0.2);  // 3.35 s: gone
    EXPECT_EQ(banner->parent(), nullptr);
    EXPECT_EQ(done, 1);

    Misc::showTaskHint("x", nullptr);  // no container: nothing is shown
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(MiscWidgetsTest, ButtonsFromLayoutItems) {
    auto item = std::make_shared<LayoutModel>();
    item->assets = "ui_1";
    item->x = 100;
    item->y = 200;
    item->bg = "btn_bg";
    // ui_2 holds no tx_ok here, so the 60 x 20 label measured below can only have come from the
    // item's ui_1.
    auto onStone = Misc::drawBtn("tx_ok", item, "ui_2");  // the item's atlas wins
    EXPECT_EQ(onStone->name, "tx_ok");
    EXPECT_EQ(onStone->container->parent(), nullptr);  // not added anywhere
    ASSERT_TRUE(onStone->bgImage);
    ASSERT_TRUE(onStone->image);
    // With a ground the button has two pictures and only the ground takes touches. It therefore
    // carries the button's name, while the label, centred on it, lets the tap through.
    EXPECT_EQ(onStone->bgImage->name(), "tx_ok");
    EXPECT_TRUE(onStone->bgImage->touchable());
    EXPECT_FLOAT_EQ(onStone->bgImage->x(), 100);
    EXPECT_FLOAT_EQ(onStone->bgImage->y(), 200);
    EXPECT_FALSE(onStone->image->touchable());
    EXPECT_FLOAT_EQ(onStone->image->x(), 100 + (120 - 60) / 2);
    EXPECT_FLOAT_EQ(onStone->image->y(), 200 + (50 - 20) / 2);

    // Without a ground the label is the whole button: it takes the touches and the name itself and
    // stands at the item's own position.
    item->bg.clear();
    auto plain = Misc::drawBtn("tx_ok", item);
    EXPECT_FALSE(plain->bgImage);
    EXPECT_TRUE(plain->image->touchable());
    EXPECT_EQ(plain->image->name(), "tx_ok");
    EXPECT_FLOAT_EQ(plain->image->x(), 100);

    // With no item there is no position and no atlas to take from it, so the button stands at 0
    // and the atlas argument is used.
    auto bare = Misc::drawBtn("tx_ok", nullptr, "ui_1");
    EXPECT_FLOAT_EQ(bare->image->x(), 0);
    EXPECT_FLOAT_EQ(bare->image->width(), 60);

    // Added by the caller, it fires on a tap of its picture.
    int taps = 0;
    bare->clickHandler = [&] { ++taps; };
    screen()->addChild(bare);
    // The tap finds its target by name, which is why the name has to sit on the picture that takes
    // touches.
    stage().tapOn("tx_ok");
    EXPECT_EQ(taps, 1);
}

TEST_F(MiscWidgetsTest, AThreePieceBar) {
    auto parent = engine::Sprite::create();
    // The 200 is the width of the middle alone. The ends add 12 each, so the bar runs 41 to 53, 53
    // to 253 and 253 to 265, 224 points in all.
    Misc::draw_fragment("bg_blacklong", "bg_blacklong2", "ui_1", parent, 40, 70, 200);
    ASSERT_EQ(parent->numChildren(), 3);
    auto left = parent->getChildAt(0), middle = parent->getChildAt(1), right = parent->getChildAt(2);
    // Here the left end is the mirrored one, the reverse of a hint's box, where it is the right
    // cap.
    EXPECT_FLOAT_EQ(left->scaleX(), -1);
    EXPECT_FLOAT_EQ(right->scaleX(), 1);
    // Bounds are compared instead of x, because a piece with scale -1 lies to the left of its own
    // x.
    const auto l = left->getBounds(parent.get()), m = middle->getBounds(parent.get()), r = right->getBounds(parent.get());
    EXPECT_FLOAT_EQ(l.x, 41);  // one point right of x
    EXPECT_FLOAT_EQ(l.x + l.width, m.x);
    EXPECT_FLOAT_EQ(m.width, 200);
    EXPECT_FLOAT_EQ(m.x + m.width, r.x);
    EXPECT_FLOAT_EQ(r.width, 12);
    EXPECT_FLOAT_EQ(m.y, 70);
    auto mid = std::dynamic_pointer_cast<engine::Image>(middle);
    EXPECT_FLOAT_EQ(mid->texture()->width(), 30);  // the middle 60 % of 50
    EXPECT_FALSE(middle->touchable());
    Misc::draw_fragment("bg_blacklong", "bg_blacklong2", "ui_1", nullptr, 0, 0, 10);  // no parent: nothing
}

TEST_F(MiscWidgetsTest, TheBottomStripAndTheRechargeWindow) {
    auto strip = Misc::addBottomBackGround();
    EXPECT_EQ(strip->name(), "bg_bottomempty");
    // The strip sits on the bottom of the stage: 960 less its height of 136.
    EXPECT_FLOAT_EQ(strip->y(), 824);
    EXPECT_EQ(strip->parent(), nullptr);

    HomeScreen::addHomeScreenBtnSprite = engine::Sprite::create();
    auto window = engine::Sprite::create();
    Misc::hideHomeBtn(window);
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());
    ASSERT_EQ(window->numChildren(), 1);
    EXPECT_EQ(window->getChildAt(0)->name(), "bg_bottomempty");
    // Each call adds a strip of its own to the window, so the second one brings the count to 2.
    // The reset also leaves no menu sprite behind in the static pointer.
    HomeScreen::addHomeScreenBtnSprite.reset();
    Misc::hideHomeBtn(window);  // no bottom menu yet: only the strip
    EXPECT_EQ(window->numChildren(), 2);

    // The 5 is only a mark: finding it in wLastStatus shows that the status being left is kept
    // when the recharge window opens.
    MainData::setWStatus(5);
    Misc::goRecharge();
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
    EXPECT_EQ(MainData::wLastStatus, 5);
}

TEST_F(MiscWidgetsTest, PopInAndBlinking) {
    auto node = engine::Sprite::create();
    node->setScale(2);
    Misc::addPopScale(node, 0.5, 7);
    // The small scale and zero alpha are set inside the call, before the stage runs, so the old
    // scale of 2 does not show first.
    EXPECT_FLOAT_EQ(node->scaleX(), 0.1f);
    EXPECT_FLOAT_EQ(node->alpha(), 0);
    stage().runSeconds(0.25);
    EXPECT_GT(node->scaleY(), 0.1f);
    EXPECT_LT(node->scaleY(), 1);
    stage().runSeconds(0.3);
    EXPECT_FLOAT_EQ(node->scaleX(), 1);  // always 1 at the end, whatever the scale was
    EXPECT_FLOAT_EQ(node->scaleY(), 1);
    EXPECT_FLOAT_EQ(node->alpha(), 1);

    auto marker = engine::Quad::create(10, 10, 0xFFFFFF);
    screen()->container->addChild(marker);
    marker->setAlpha(0.5f);
    Misc::tweenSelect(marker);
    // Each half second ends on the next target. Step 0 leads to 1 and the following ones
    // alternate, whatever alpha the marker had before, here 0.5.
    const float expected[] = {1, 0, 1, 0, 1};
    for (float e : expected) {
        stage().runSeconds(0.5);
        EXPECT_NEAR(marker->alpha(), e, 0.001f);
    }
    // Starting on an odd step turns it off first.
    auto other = engine::Quad::create(10, 10, 0xFFFFFF);
    Misc::tweenSelect(other, 1);
    stage().runSeconds(0.5);
    EXPECT_NEAR(other->alpha(), 0, 0.001f);

    // The blinking never keeps its picture alive; a disposed or released picture ends it at the next step.
    marker->dispose();
    // The variable is the only owner left, so expiry right after the reset proves that the running
    // blink holds no strong reference.
    std::weak_ptr<engine::Quad> released = other;
    other.reset();
    EXPECT_TRUE(released.expired());
    // Both blinks get two more half-second steps, time enough to notice that their picture is
    // gone. An empty juggler shows that the earlier pop-in has finished too.
    stage().runSeconds(1.1);
    EXPECT_EQ(stage().juggler().size(), 0u);
}

TEST_F(MiscWidgetsTest, ThePlayersHeadIsTheFirstHeroOfTheTeam) {
    installAtlas("HeroAtlasTexture", {{"Tangseng", 80, 80}, {"Sunwukong", 80, 80}});
    // An empty team gives a null picture, unlike a name that getImage cannot find, so callers have
    // to check for it.
    EXPECT_FALSE(Misc::getUserTeamHeroImg());  // an empty team
    auto monk = std::make_shared<Hero>();
    monk->code = "Tangseng";
    monk->u_id = "7";
    auto monkey = std::make_shared<Hero>();
    monkey->code = "Sunwukong";
    monkey->u_id = "8";
    // The later slot is filled first. The head still comes from slot 2, so the choice goes by
    // place in the team and not by order of joining.
    ASSERT_TRUE(UserData::team.addMember(monkey, 4));
    ASSERT_TRUE(UserData::team.addMember(monk, 2));
    auto head = Misc::getUserTeamHeroImg();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name(), "Tangseng");
    EXPECT_FLOAT_EQ(head->width(), 80);
    UserData::team.removeMember(2);
    EXPECT_EQ(Misc::getUserTeamHeroImg()->name(), "Sunwukong");
}

TEST_F(MiscWidgetsTest, ANetworkFailureTakesEveryFormsFieldsOffTheStage) {
    NativeFields signIn, rename;
    auto name = signIn.add("txtUserName", nullptr, 170, 400, 300, 40, 20, 21);
    auto password = signIn.add("txtPassWord", nullptr, 170, 460, 300, 40, 20, 21, true);
    auto nickname = rename.add("nickname", nullptr, 170, 300, 300, 40, 20, 16);
    // The count spans all forms: two fields of one and one of the other.
    EXPECT_EQ(NativeFields::liveCount(), 3u);
    // Over the game: on the stage above the screens.
    EXPECT_EQ(name->parent(), &stage().stage());
    EXPECT_GT(stage().stage().getChildIndex(name.get()), stage().stage().getChildIndex(screen()->container.get()));
    stage().tap({200, 420});
    EXPECT_TRUE(name->focused());

    std::vector<std::string> order;
    for (const auto& f : {name, password, nickname})
        f->addEventListener(engine::events::RemovedFromStage,
                            [&order, n = f->name()](engine::Event&) { order.push_back(n); });
    // The fields go in reverse order of adding across both forms, so the other form's nickname,
    // added last, leaves first.
    Misc::clearNativeOverlay();
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"nickname", "txtPassWord", "txtUserName"}));  // last first
    for (const auto& f : {name, password, nickname}) {
        EXPECT_EQ(f->parent(), nullptr);
        EXPECT_FALSE(f->isDisposed());  // their forms still hold them
    }
    EXPECT_FALSE(name->focused());
    EXPECT_EQ(engine::TextInput::focusedInput(), nullptr);
    Misc::clearNativeOverlay();  // nothing left: nothing happens
}
