// A hero's death in a monster battle: the tombstone, the taps it answers, the revive prompt and its
// refusals. The purchase of revives and the first-revive report cross the network: see
// HeroReviveServerTest.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FireModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/UIButton.h"
#include "utils/LangManager.h"
#include "ui/button/StoneButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

// Stands in for the battle's action layer so a case can say whether a step is running; while it
// keeps its default of false, tombstone taps get through.
class BusyEngine : public ActionObject {
public:
    bool stepRunning = false;
    bool isStepRunning() const override { return stepRunning; }
};

class HeroReviveTest : public testing_support::BattleTestEnv {
protected:
    // Dialogs are closed and two more frames run while the battle environment still stands; only
    // then are the language tables and the base fixture taken down.
    void TearDown() override {
        // A prompt left open would refuse the next case's prompt of its kind.
        BaseDialog::clearAll();
        runFrames(2);
        LangManager::reset();
        BattleTestEnv::TearDown();
    }
    // Gives each case the same start: 3 revives allowed and none used, 10000 gold and 100 premium
    // currency. The base set-up runs first, since the values here are laid over the state it
    // prepares.
    void SetUp() override {
        BattleTestEnv::SetUp();
        LangManager::init();
        auto settings = std::make_shared<SystemDataModel>();
        // The cases work with these numbers: a purchase gives 2 revives for 10 premium currency,
        // and the gold price starts at 100 and rises by 100 a revive.
        settings->resume_hero = {{"max_count", 3}, {"buy_count", 2}, {"buy_money", 10}, {"min", 100}, {"step", 100},
                                 {"m1", 3},        {"m2", 6},        {"m3", 10},        {"max", 2000}};
        SystemData::systemDataModel = settings;
        BattleState::resumeMax = 3;
        BattleState::resumeTime = 0;
        UserData::userInfo.setGold(10000);
        UserData::userInfo.setMoney(100);
        // The fixture keeps its own pointer to the layer, so a case can flip stepRunning after the
        // battle has been given it.
        engine = std::make_shared<BusyEngine>();
        BattleState::actionLayer = engine;
        auto proto = std::make_shared<Hero>();
        proto->cname = "唐僧";
        // TangMonk has a template with a display name and WhiteHorse has none, so the prompt's
        // text can be checked both with a name and with the bare code.
        HeroData::pubHeros.put("TangMonk", proto);
        HeroData::pubHeros.remove("WhiteHorse");
    }
    // A hero on the cell, killed, its tombstone made in the next frame.
    std::shared_ptr<Hero> fallen(int column, int row, const std::string& code = "TangMonk") {
        auto h = hero(code, column, row);
        h->healthMax = 800;
        h->health = 800;
        auto kill = std::make_shared<FireModel>();
        kill->die = 1;
        kill->damage = 800;
        h->takeDamage(kill);
        runFrames(1);
        return h;
    }
    // Looks for the last dialog in the registry that is still alive and not closed, or null when
    // there is none. The registry holds weak pointers, so a dialog already destroyed is passed
    // over.
    static std::shared_ptr<BaseDialog> openDialog() {
        std::shared_ptr<BaseDialog> last;
        for (const auto& weak : BaseDialog::dialogs().values())
            if (auto d = weak.lock(); d && !d->isClosed()) last = d;
        return last;
    }
    // Gives an empty string when no dialog is open or the open one has no text, so a missing
    // prompt shows up as a failed comparison and not as a crash.
    static std::string message() {
        auto d = openDialog();
        return d && d->txt ? d->txt->text() : "";
    }
    // Finds the button by its class, then taps it on the stage by its name, so the touch takes the
    // real input path. A failed assertion in here leaves only this helper; the calling test
    // carries on.
    template <class Button>
    void press() {
        auto d = openDialog();
        ASSERT_TRUE(d);
        for (const auto& child : d->childrens.values())
            if (std::dynamic_pointer_cast<Button>(child)) {
                ASSERT_TRUE(stage().tapOn(child->name));
                runFrames(2);
                // Leaves the loop at once, since the tap may have closed the dialog or put another
                // in its place.
                return;
            }
        FAIL() << "no such button";
    }
    // Taps the tombstone through the grid and tells whether the tap found it; the extra frame lets
    // the prompt open before the caller reads it.
    bool tapSkull(const Hero& h) {
        const bool tapped = tapUnit(h.name + "_skull");
        runFrames(1);
        return tapped;
    }

    std::shared_ptr<BusyEngine> engine;
};

}  // namespace

TEST_F(HeroReviveTest, ADeadHeroBecomesATombstoneOnItsCell) {
    BattleState::resumeTime = 2;
    auto h = fallen(2, 0);
    ASSERT_TRUE(h->getChildByName(h->name + "_skull"));
    EXPECT_EQ(h->z, -1);
    EXPECT_EQ(h->killNum, 2);
    EXPECT_FALSE(h->HYP);
    EXPECT_FALSE(h->characterImg->visible());
    EXPECT_FALSE(h->characterImg->touchable());
    EXPECT_FALSE(h->background->visible());
    EXPECT_EQ(Hero::dieNum, 1);
    EXPECT_EQ(h->loc, (Cell{2, 0}));
    runFrames(3);
    EXPECT_EQ(Hero::dieNum, 1);  // one tombstone, whatever the frames
}

// Each case puts one obstacle in the way of a tombstone that would otherwise answer, so a failure
// points at the one condition its trace names.
TEST_F(HeroReviveTest, TheTombstoneIgnoresTapsItMustNot) {
    enum Arrange { LivingHero, Monster, Boss, RowLeaving, Over, StepRunning, Replay };
    const struct {
        const char* name;
        Arrange arrange;
    } cases[] = {
        {"a living hero on its cell", LivingHero}, {"a monster on its cell", Monster},
        {"a boss over its cell", Boss},            {"its row leaving the grid", RowLeaving},
        {"the battle over", Over},                 {"a step running", StepRunning},
        {"the replay screen", Replay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a former case may have changed is put back first; the battle-over case, for
        // one, leaves isOver set, which would hide whether the next obstacle works by itself.
        clearUnits();
        BaseDialog::clearAll();
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        BattleState::isOver = false;
        engine->stepRunning = false;
        UserData::currentGridRow = -2;
        // The hero falls before the obstacle is arranged, so the tombstone already stands when its
        // cell, row or screen changes.
        auto h = fallen(2, 0);
        switch (c.arrange) {
            case LivingHero: hero("WhiteHorse", 2, 0); break;
            case Monster: monster("Snake", 2, 0); break;
            // The boss is placed at column 1, row 1, yet must block the tombstone at column 2, row
            // 0: what counts is the area it covers, not its own cell.
            case Boss: boss("BullDemon", 1, 1); break;
            case RowLeaving: UserData::currentGridRow = 0; break;
            case Over: BattleState::isOver = true; break;
            case StepRunning: engine->stepRunning = true; break;
            case Replay: MainData::gStatus = R::STATE_SCREEN_PVP; break;
        }
        // The handler is called directly, so the refusal has to come from its own checks and not
        // from another unit catching the touch.
        h->onClickSckull();
        runFrames(1);
        // A refused tap must leave the latch free as well; if it stayed set, every other tombstone
        // would be blocked with no prompt to release it.
        EXPECT_FALSE(Hero::hasClickSkull);
        EXPECT_FALSE(openDialog());
    }
}

// hasClickSkull is one latch shared by all heroes: the first tap takes it, a second tombstone is
// ignored while it is held, and cancelling gives it back.
TEST_F(HeroReviveTest, OnePromptAtATimeForAllTombstones) {
    auto first = fallen(1, 0);
    auto second = fallen(4, 0, "WhiteHorse");
    ASSERT_TRUE(tapSkull(*first));
    EXPECT_TRUE(Hero::hasClickSkull);
    const std::string shown = message();
    EXPECT_NE(shown.find("唐僧"), std::string::npos);
    // The prompt covers the board; the second tombstone's tap comes anyway.
    second->onClickSckull();
    runFrames(1);
    EXPECT_EQ(message(), shown);  // still the first one's
    EXPECT_EQ(BaseDialog::dilogNum, 1);
    press<ButtonComCancel>();
    EXPECT_FALSE(Hero::hasClickSkull);
    EXPECT_EQ(first->getChildByName(first->name + "_skull") != nullptr, true);
    // Without a template of its code the prompt names the code.
    ASSERT_TRUE(tapSkull(*second));
    EXPECT_NE(message().find("【WhiteHorse】"), std::string::npos);
}

// Follows one hero through death, paid revive and second death. With 3 allowed and 1 used the
// prompt shows 2 left, and after the revive 1 left.
TEST_F(HeroReviveTest, TheGoldPromptAndTheRevive) {
    BattleState::resumeTime = 1;
    BattleState::resumeAmount = 1;
    auto h = fallen(2, 0);
    ASSERT_TRUE(tapSkull(*h));
    // 2 left; the second revive's price: min + step x (1 - 1) = 100.
    EXPECT_EQ(message(), "剩余复活次数2次，本次复活英雄【唐僧】需要100金币");
    press<ButtonComOK>();
    EXPECT_FALSE(h->isDie);
    EXPECT_EQ(h->health, 800);
    // 10000 less the price of 100; resumeGoldAmount below records the same 100 as spent.
    EXPECT_EQ(UserData::userInfo.gold(), 9900);
    EXPECT_EQ(BattleState::resumeTime, 2);
    EXPECT_EQ(BattleState::resumeAmount, 2);
    EXPECT_EQ(BattleState::resumeGoldAmount, 100);
    EXPECT_EQ(Hero::dieNum, 0);
    EXPECT_FALSE(Hero::hasClickSkull);
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_EQ(h->z, 0);
    EXPECT_FALSE(h->getChildByName(h->name + "_skull"));
    EXPECT_TRUE(h->characterImg->visible());
    EXPECT_TRUE(h->background->visible());
    EXPECT_TRUE(BattleState::actionCharacters.containsKey(h->name));  // the next step report carries it
    // It dies again and the next one costs the next tier's price.
    auto kill = std::make_shared<FireModel>();
    kill->die = 1;
    h->takeDamage(kill);
    runFrames(1);
    ASSERT_TRUE(tapSkull(*h));
    // One tier further: 100 + 100 x (2 - 1) = 200, with 3 - 2 = 1 revive left.
    EXPECT_EQ(message(), "剩余复活次数1次，本次复活英雄【唐僧】需要200金币");
}

// All 3 allowed revives are used, so the tap offers a purchase and not a gold revive.
TEST_F(HeroReviveTest, NoReviveLeftOffersThePurchase) {
    BattleState::resumeTime = 3;
    auto h = fallen(2, 0);
    ASSERT_TRUE(tapSkull(*h));
    EXPECT_EQ(message(), "复活次数已经用完，使用灵石购买,10灵石购买2次复活");
    // Too little premium currency: the refusal, whose confirm frees the tombstones.
    UserData::userInfo.setMoney(9);
    press<ButtonComOK>();
    EXPECT_EQ(message(), "灵石不足");
    // The refusal replaces the purchase prompt without releasing the latch; only confirming it
    // does, so no other tombstone can open a prompt in between.
    EXPECT_TRUE(Hero::hasClickSkull);
    press<ButtonComOK>();
    EXPECT_FALSE(Hero::hasClickSkull);
    EXPECT_EQ(UserData::userInfo.money(), 9);
    EXPECT_EQ(BattleState::resumeMax, 3);
}

// 99 gold is one short of the price of 100. The prompt opens all the same, and the refusal comes
// on OK; it must cost neither gold nor one of the revives.
TEST_F(HeroReviveTest, TooLittleGoldIsRefusedWithThePrice) {
    BattleState::resumeTime = 1;
    UserData::userInfo.setGold(99);
    auto h = fallen(2, 0);
    ASSERT_TRUE(tapSkull(*h));
    press<ButtonComOK>();
    EXPECT_EQ(message(), "金币不足，无法复活100");
    EXPECT_TRUE(h->isDie);
    EXPECT_TRUE(Hero::hasClickSkull);
    press<ButtonComOK>();
    EXPECT_FALSE(Hero::hasClickSkull);
    EXPECT_EQ(UserData::userInfo.gold(), 99);
    EXPECT_EQ(BattleState::resumeTime, 1);
}
