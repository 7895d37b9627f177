#include "ui/UIButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "support/ScreenTestEnv.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/button/MaskButton.h"
#include "ui/button/SelectRect.h"
#include "ui/button/StoneButton.h"
#include "ui/screens/GameScreen.h"

namespace {

// A node that runs a hook inside its update, before its children.
class Hooked : public GameObject {
public:
    explicit Hooked(std::string n) { name = std::move(n); }
    int update() override {
        if (hook) hook();
        return GameObject::update();
    }
    std::function<void()> hook;
};

class UIButtonTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        installAtlas("ui_1", {{"go", 100, 40}, {"other", 100, 40}, {"plain", 50, 50}});
        installAtlas("ui_2", {{"btn_middlestone", 120, 50}, {"tx_btnok", 60, 20}, {"tx_btncancel", 60, 20}});
    }

    // A button whose touchable picture bears the button's name, at (x, y) of the screen.
    std::shared_ptr<UIButton> button(const std::string& name, int x, int y, int* clicks) {
        auto b = std::make_shared<UIButton>();
        b->name = name;
        b->bgImage = b->draw("go", "ui_1", true);
        b->bgImage->setName(name);
        b->setX(x);
        b->setY(y);
        if (clicks) b->clickHandler = [clicks] { ++*clicks; };
        screen()->addChild(b);
        return b;
    }
};

}  // namespace

TEST_F(UIButtonTest, FiresWhenTheTouchEndsOnAPictureOfItsNameWhereverItIsLifted) {
    int clicks = 0;
    button("go", 100, 100, &clicks);

    stage().press({150, 120});
    EXPECT_EQ(clicks, 0);  // a touch that has only begun fires nothing
    stage().move({500, 900});
    stage().release({500, 900});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"click"});

    // A touch that began elsewhere and ends on the button does not fire it.
    stage().press({10, 900});
    stage().release({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIButtonTest, OneTouchEndFiresOneButtonEvenWhenNamesRepeat) {
    int first = 0, second = 0;
    button("twin", 100, 100, &first);
    button("twin", 100, 300, &second);  // refused by the screen: the name is taken
    auto inner = std::make_shared<Hooked>("panel");
    screen()->addChild(inner);
    auto b = std::make_shared<UIButton>();
    b->name = "twin";
    b->clickHandler = [&second] { ++second; };
    inner->addChild(b);  // a second "twin" elsewhere in the tree

    stage().tapOn("twin");
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(first, 1);  // the first in update order takes the touch end
}

TEST_F(UIButtonTest, AButtonWithoutHandlerLeavesTheTouchEndToLaterNodes) {
    auto silent = button("go", 100, 100, nullptr);
    std::string seenLater;
    auto later = std::make_shared<Hooked>("later");
    later->hook = [&] {
        if (!MainData::touchPhase.empty()) seenLater = MainData::touchPhase;
    };
    screen()->addChild(later);

    stage().tapOn("go");
    EXPECT_EQ(seenLater, "ended");
    EXPECT_TRUE(playedSounds().empty());

    // With a handler the phase is taken before the later node sees it.
    int clicks = 0;
    silent->clickHandler = [&] { ++clicks; };
    seenLater.clear();
    stage().press(stage().centreOf(*silent->bgImage));
    seenLater.clear();
    stage().release({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seenLater, "");
}

TEST_F(UIButtonTest, SoundFollowsTheButtonAndTheSwitch) {
    int clicks = 0;
    auto b = button("go", 100, 100, &clicks);
    b->clickSound = "";
    stage().tapOn("go");
    b->clickSound = "click";
    UserData::warMusic = false;
    stage().tapOn("go");
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(playedSounds().empty());
}

TEST_F(UIButtonTest, TapsOnUnnamedOrOtherPicturesFireNothing) {
    int clicks = 0;
    auto b = button("go", 100, 100, &clicks);
    auto unnamed = b->draw("plain", "ui_1", true);
    unnamed->setName("");
    unnamed->setX(200);
    auto other = b->draw("other", "ui_1", true);
    other->setX(300);
    stage().tap(stage().centreOf(*unnamed));
    stage().tap(stage().centreOf(*other));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIButtonTest, AButtonWhoseNameIsClearedGoesAtItsNextUpdate) {
    auto b = button("go", 100, 100, nullptr);
    b->name.clear();
    stage().runFrames(1);
    EXPECT_EQ(screen()->childrens.size(), 0);
    EXPECT_TRUE(b->isReleased());
}

TEST_F(UIButtonTest, AButtonOfAWindowReleasedInTheSameFrameNeverFires) {
    int clicks = 0;
    auto closer = std::make_shared<Hooked>("a_closer");
    auto window = std::make_shared<Hooked>("window");
    screen()->addChild(closer);
    screen()->addChild(window);
    auto b = std::make_shared<UIButton>();
    b->name = "go";
    b->draw("go", "ui_1", true);
    b->clickHandler = [&] { ++clicks; };
    window->addChild(b);

    stage().pressOn("go");
    // The node updated before the window releases it in the frame of the touch end.
    closer->hook = [&] {
        if (MainData::touchPhase == "ended") window->dispose();
    };
    stage().release({5, 5});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(MainData::touchPhase, "");  // cleared by the frame loop, never taken by the button
}

TEST_F(UIButtonTest, AHandlerMayReleaseItsOwnWindow) {
    auto window = std::make_shared<Hooked>("window");
    screen()->addChild(window);
    auto b = std::make_shared<UIButton>();
    b->name = "go";
    b->draw("go", "ui_1", true);
    int after = 0;
    auto sibling = std::make_shared<Hooked>("sibling");
    sibling->hook = [&] { ++after; };
    window->addChild(b);
    window->addChild(sibling);
    b->clickHandler = [&] {
        screen()->removeChild(window);
        window.reset();
        b.reset();  // the test holds nothing any more: only the running pass keeps the nodes
    };
    stage().tapOn("go");
    EXPECT_EQ(screen()->childrens.size(), 0);
    EXPECT_EQ(after, 1);  // updated in the press frame only; skipped once its window was released
}

TEST_F(UIButtonTest, StoneButtonsAreNamedByKindAndCount) {
    std::vector<std::shared_ptr<ButtonComOK>> oks;
    for (int i = 0; i < 3; ++i) oks.push_back(std::make_shared<ButtonComOK>());
    EXPECT_EQ(oks[2]->name, "combtnok_3");
    EXPECT_EQ(oks[2]->bgImage->name(), "combtnok_3");
    EXPECT_TRUE(oks[2]->bgImage->touchable());
    EXPECT_FALSE(oks[2]->image->touchable());
    EXPECT_EQ(oks[2]->image->name(), "tx_btnok");
    // The label is centred on the stone.
    EXPECT_FLOAT_EQ(oks[2]->image->x(), 30);
    EXPECT_FLOAT_EQ(oks[2]->image->y(), 15);
    EXPECT_EQ(ButtonComCancel().name, "combtncancel_1");

    struct Case {
        std::string made, expected;
    };
    const Case cases[] = {
        {ButtonComSale().name, "combtnSale_1"},      {ButtonExpand().name, "combtnExpand_1"},
        {ButtonSpeciallyDrop().name, "specially1"},  {ButtonNormalDrop().name, "normalDrop1"},
        {ButtonPayMoney().name, "combtnPayMoney_1"}, {BtnAgainBattle().name, "btnagainbattle_1"},
        {BtnUpdata().name, "BtnUpdata_1"},           {BtnNextUpdata().name, "BtnNextUpdata_1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);

    // A stone button that dies gives its number back.
    auto dying = std::make_shared<ButtonComOK>();
    EXPECT_EQ(dying->name, "combtnok_4");
    screen()->addChild(dying);
    dying->die = true;
    stage().runFrames(1);
    EXPECT_EQ(ButtonComOK::buttonCount, 3);
    EXPECT_EQ(ButtonComOK().name, "combtnok_4");
}

TEST_F(UIButtonTest, HotSpotsAreInvisibleRectanglesThatReportTheirName) {
    std::vector<std::string> got;
    auto spot = SelectRect::create(
        "selectImgGodbtn", screen(), [&](const std::string& n) { got.push_back(n); }, 200, 300);
    EXPECT_EQ(spot->container->parent(), screen()->container.get());
    EXPECT_FLOAT_EQ(spot->container->width(), 86);
    EXPECT_FLOAT_EQ(spot->container->height(), 86);
    EXPECT_EQ(spot->x(), 200);
    EXPECT_FLOAT_EQ(spot->alpha(), 0);
    stage().tap({243, 343});
    EXPECT_EQ(got, std::vector<std::string>{"selectImgGodbtn"});

    // A taken name: refused, never fires.
    auto twin = SelectRect::create(
        "selectImgGodbtn", screen(), [&](const std::string&) { got.push_back("twin"); }, 0, 0, 36, 36);
    EXPECT_EQ(twin->container->parent(), nullptr);

    // Any node can hold the other kind.
    auto panel = std::make_shared<Hooked>("panel");
    screen()->addChild(panel);
    auto slot = EquipSelectBtn::create(
        "card3", panel, [&](const std::string& n) { got.push_back(n); }, 10, 10, 36, 36);
    stage().tap({20, 20});
    EXPECT_EQ(got, (std::vector<std::string>{"selectImgGodbtn", "card3"}));
    EXPECT_EQ(playedSounds().size(), 2u);

    // Without a function a tap still takes the touch end and does nothing else.
    slot->clickFun = nullptr;
    stage().tap({20, 20});
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(UIButtonTest, TheTapCatcherRunsItsLatestFunctionOnceAndGoes) {
    std::vector<int> calls;
    MaskButton::show([&] { calls.push_back(1); });
    MaskButton::show([&] { calls.push_back(2); });
    EXPECT_EQ(screen()->childrens.size(), 1);
    auto catcher = MaskButton::getInstance();
    EXPECT_EQ(catcher->name, "MaskButton");
    EXPECT_FLOAT_EQ(catcher->container->width(), 640);
    EXPECT_FLOAT_EQ(catcher->container->height(), 960);

    stage().tap({600, 20});
    stage().tap({600, 20});
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(screen()->getChildByName("MaskButton"), nullptr);

    // A new show after the tap makes a new catcher; clearInstance ends it without a call.
    MaskButton::show([&] { calls.push_back(3); });
    EXPECT_NE(MaskButton::getInstance(), catcher);
    MaskButton::clearInstance();
    MaskButton::clearInstance();
    stage().tap({600, 20});
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(screen()->childrens.size(), 0);
}

TEST_F(UIButtonTest, ACatcherWhoseScreenWentIsForgotten) {
    MaskButton::show([] {});
    auto first = MaskButton::getInstance();
    screen()->clear();  // what the frame loop does to a screen it replaces
    EXPECT_NE(MaskButton::getInstance(), first);
}
