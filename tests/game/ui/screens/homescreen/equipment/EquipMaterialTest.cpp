#include "ui/screens/homescreen/equipment/EquipMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipMaterialModel.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "support/EquipWindowTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/ItemInfoDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/equipment/EquipMaterialScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/EquipMaterialListItem.h"
#include "utils/LangManager.h"

namespace {

using testing_support::Held;

struct Fragment {
    int id;
    std::string code;
    int count;
    int total;
    int cost;
};

class EquipMaterialTest : public testing_support::EquipWindowTestEnv {
protected:
    EquipMaterialTest() : EquipWindowTestEnv("compose_equip") {}
    void SetUp() override {
        EquipWindowTestEnv::SetUp();
        UserData::userInfo.setGold(10'000);
    }
    static void setFragments(const std::vector<Fragment>& rows) {
        UserData::equipMaterialArr.emplace();
        for (const Fragment& f : rows) {
            auto m = std::make_shared<EquipMaterialModel>();
            m->id = f.id;
            m->code = f.code;
            m->count = f.count;
            m->total = f.total;
            m->cost = f.cost;
            UserData::equipMaterialArr->push_back(m);
        }
    }
    std::shared_ptr<EquipMaterial> open(const std::vector<Fragment>& rows) {
        closeHome();
        setFragments(rows);
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(R::STATE_EQUIPMATERIAL);
        // The rows slide in.
        seconds(1);
        return std::dynamic_pointer_cast<EquipMaterial>(home()->currentWindow);
    }
    void tap(const std::string& name) {
        ASSERT_TRUE(stage().tapOn(name)) << name;
        frames(2);
    }
    void answer(const std::string& body) {
        ASSERT_NO_FATAL_FAILURE(EquipWindowTestEnv::answer(body));
        // The rows drawn again slide in.
        seconds(1);
    }
    // The codes of the records, in list order.
    static std::string codes() {
        std::string out;
        for (const auto& m : *UserData::equipMaterialArr) out += m->code + ":" + std::to_string(m->count) + " ";
        return out;
    }
    std::shared_ptr<GameObject> reveal() { return home()->currentWindow->getChildByName("FX"); }
};

}  // namespace

// The row's names decide its taps: only a full set names the row, the divider and stamp answer
// nothing, the picture names the item's code.
TEST_F(EquipMaterialTest, TheRowsNameWhatTheyAnswer) {
    struct Case {
        int count, total;
        std::string area;
        std::string stamp;
    };
    const Case cases[] = {
        {30, 30, "bg_yes5", std::string(R::UI_FRAGMENT_BTN_YES)},
        {45, 30, "bg_yes5", std::string(R::UI_FRAGMENT_BTN_YES)},
        {29, 30, "", std::string(R::UI_FRAGMENT_BTN_NOT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EquipMaterialListItem row;
        auto record = std::make_shared<EquipMaterialModel>();
        record->id = 5;
        record->code = "Sword";
        record->count = c.count;
        record->total = c.total;
        record->cost = 250;
        row.drawSelf({"5", std::any(record)});
        EXPECT_EQ(row.hitArea()->name(), c.area);
        EXPECT_FLOAT_EQ(row.hitArea()->width(), 551);
        EXPECT_FLOAT_EQ(row.hitArea()->height(), 98);
        EXPECT_EQ(row.stamp()->name(), c.stamp);
        EXPECT_FALSE(row.stamp()->touchable());
        EXPECT_EQ(row.divider()->name(), std::string(R::UI_BG_FRAGMENTLINE));
        EXPECT_EQ(row.picture()->name(), "headSword");
        EXPECT_EQ(row.nameText()->text(), "青锋剑");
        EXPECT_EQ(row.costText()->text(), "合成费用:250");
        EXPECT_EQ(row.progressText()->text(), LangManager::lang("progress") + std::to_string(c.count) + "/30");
        EXPECT_TRUE(row.container->getChildByName(std::string(R::MATERIAL)));
    }
}

TEST_F(EquipMaterialTest, NoRecordsShowTheCueAndTheTabsStillWork) {
    auto window = open({});
    ASSERT_TRUE(window && window->list);
    EXPECT_TRUE(testing_support::showsText(stage().stage(), LangManager::lang("equip_material_not_enough")));
    tap(std::string(R::UI_BG_HEROEQUIP_BAG));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPBAG);
}

// An incomplete row and its divider do nothing and leave the latch alone; a full row next to it
// composes at once after.
TEST_F(EquipMaterialTest, AnIncompleteRowAndTheDividerDoNothing) {
    auto window = open({{1, "Sword", 29, 30, 100}, {2, "Bar", 30, 30, 100}});
    ASSERT_TRUE(window);
    auto dividers = stage().findAll(std::string(R::UI_BG_FRAGMENTLINE));
    ASSERT_EQ(dividers.size(), 2u);
    stage().tap(testing_support::TestStage::centreOf(*dividers[0]));
    frames(2);
    stage().tap({300, 235 + 50});  // the first row, away from its picture
    frames(2);
    EXPECT_FALSE(dialogOf("selectDialog"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    tap("bg_yes2");
    EXPECT_TRUE(dialogOf("selectDialog"));
    EXPECT_TRUE(MainData::isTimeDelayed);
}

TEST_F(EquipMaterialTest, ThePictureOpensTheItemsCardComposableOrNot) {
    for (int count : {3, 30}) {
        open({{1, "Sword", count, 30, 100}});
        tap("headSword");
        auto card = std::dynamic_pointer_cast<ItemInfoDialog>(home()->getChildByName("ShowEquipInfoDialog"));
        ASSERT_TRUE(card) << count;
        card->close();
        frames(2);
        EXPECT_FALSE(dialogOf("selectDialog"));
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(EquipMaterialTest, GoldBelowTheCostShowsTheDialogAndSendsNothing) {
    UserData::userInfo.setGold(99);
    open({{1, "Sword", 30, 30, 100}});
    tap("bg_yes1");
    EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog"), LangManager::lang("not_enough_gold"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent().empty());
}

TEST_F(EquipMaterialTest, TheQuestionNamesTheItemAndCancelFreesTheLatch) {
    UserData::userInfo.setGold(100);  // equal to the cost is enough
    open({{1, "Sword", 30, 30, 100}});
    tap("bg_yes1");
    EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"),
              LangManager::lang("composeEquip") + "\n" + "合成：青锋剑" + "\n" + LangManager::lang("expend_gold") + "100");
    // A second tap while asking is refused.
    tap("bg_yes1");
    auto ask = dialogOf("selectDialog");
    ASSERT_TRUE(ask && ask->doCancel);
    ask->doCancel();
    ask->close();
    frames(1);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(sent().empty());
}

// A held item gains a piece in its entry; a record with a set left stays in its place, not
// composable any more; a spent one leaves; the gold, the task trigger and the latch follow.
TEST_F(EquipMaterialTest, ACompositionPaysAddsThePieceAndTakesTheSet) {
    testing_support::setBag({{3, "Sword", 2}});
    auto window = open({{1, "Bar", 30, 30, 300}, {2, "Sword", 45, 30, 100}, {3, "Pestle", 4, 30, 100}});
    tap("bg_yes2");
    confirm();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(testing_support::requestParams(sent()[0])["code"], "Sword");
    answer(R"({"ret":0,"id":"3"})");
    EXPECT_EQ(UserData::userInfo.gold(), 9'900);
    EXPECT_EQ(testing_support::heldCount("Sword"), 3);
    EXPECT_EQ(UserData::userEquip->size(), 1u);
    EXPECT_EQ(codes(), "Bar:30 Sword:15 Pestle:4 ");
    EXPECT_FALSE(stage().find("bg_yes2"));
    EXPECT_TRUE(stage().find("bg_yes1"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::taskCode, std::string(R::TASK_NEWBIE_COMPOSE_EQUIP));

    // Holding none: a new entry with the answer's id. The last set leaves the list.
    tap("bg_yes1");
    confirm();
    answer(R"({"ret":0,"id":"12"})");
    EXPECT_EQ(codes(), "Sword:15 Pestle:4 ");
    ASSERT_EQ(UserData::userEquip->size(), 2u);
    EXPECT_EQ(UserData::userEquip->back()->code, "Bar");
    EXPECT_EQ(UserData::userEquip->back()->id, 12);
    EXPECT_EQ(UserData::userEquip->back()->count, 1);
    EXPECT_EQ(UserData::userInfo.gold(), 9'600);
    EXPECT_FALSE(stage().find("headBar"));
}

TEST_F(EquipMaterialTest, TheLastSetGoneLeavesAnEmptyListWithoutACue) {
    testing_support::setBag({});
    open({{1, "Bar", 30, 30, 300}});
    tap("bg_yes1");
    confirm();
    answer(R"({"ret":0,"id":"1"})");
    EXPECT_TRUE(UserData::equipMaterialArr->empty());
    EXPECT_FALSE(stage().find("headBar"));
    EXPECT_FALSE(testing_support::showsText(stage().stage(), LangManager::lang("equip_material_not_enough")));
}

// A bag not loaded yet is left alone (its own load brings the item); an answer that names no entry
// for a new item drops the bag so that it is fetched again.
TEST_F(EquipMaterialTest, TheBagNotLoadedOrNoIdInTheAnswer) {
    UserData::userEquip.reset();
    open({{1, "Bar", 60, 30, 300}});
    tap("bg_yes1");
    confirm();
    answer(R"({"ret":0,"id":"4"})");
    EXPECT_FALSE(UserData::userEquip);
    EXPECT_EQ(codes(), "Bar:30 ");

    testing_support::setBag({{3, "Sword", 2}});
    tap("bg_yes1");
    confirm();
    answer(R"({"ret":0})");
    EXPECT_FALSE(UserData::userEquip);
    EXPECT_TRUE(UserData::equipMaterialArr->empty());
    EXPECT_EQ(UserData::userInfo.gold(), 9'400);
}

// The reveal stands at the screen's centre and leaves after 5 s; a second composition within that
// time replaces the first reveal.
TEST_F(EquipMaterialTest, ASecondRevealWithinFiveSecondsReplacesTheFirst) {
    testing_support::setBag({});
    open({{1, "Bar", 30, 30, 10}, {2, "Sword", 30, 30, 10}});
    tap("bg_yes1");
    confirm();
    answer(R"({"ret":0,"id":"1"})");
    auto first = reveal();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->container->x(), 320);
    EXPECT_FLOAT_EQ(first->container->y(), 480);
    seconds(1);
    tap("bg_yes2");
    confirm();
    answer(R"({"ret":0,"id":"2"})");
    auto second = reveal();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->container->parent());
    seconds(3.5);
    EXPECT_EQ(reveal(), second);  // the first one's timer does not take the second
    seconds(2);
    EXPECT_FALSE(reveal());
}

TEST_F(EquipMaterialTest, ARefusedCompositionChangesNothing) {
    testing_support::setBag({{3, "Sword", 2}});
    open({{2, "Sword", 30, 30, 100}});
    tap("bg_yes2");
    confirm();
    answer(R"({"ret":110,"msg":"not_enough_gold"})");
    EXPECT_EQ(UserData::userInfo.gold(), 10'000);
    EXPECT_EQ(testing_support::heldCount("Sword"), 2);
    EXPECT_EQ(codes(), "Sword:30 ");
    EXPECT_FALSE(reveal());
}

// The list reopens on the page and offset it was left on; the window that left before its
// answer still has the composition applied.
TEST_F(EquipMaterialTest, TheAnswerAfterLeavingStillCounts) {
    testing_support::setBag({{3, "Sword", 2}});
    open({{2, "Sword", 30, 30, 100}});
    tap("bg_yes2");
    confirm();
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    answer(R"({"ret":0,"id":"3"})");
    EXPECT_EQ(testing_support::heldCount("Sword"), 3);
    EXPECT_TRUE(UserData::equipMaterialArr->empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(EquipMaterialTest, ScreenshotOfTheFragmentList) {
    testing_support::setBag({});
    open({{1, "Bar", 30, 30, 300}, {2, "Sword", 45, 30, 100}, {3, "Pestle", 4, 30, 100000}});
    screenshot("equip_material.png");
    tap("bg_yes1");
    confirm();
    answer(R"({"ret":0,"id":"1"})");
    seconds(1.2);
    screenshot("equip_material_reveal.png");
}
