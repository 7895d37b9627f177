/*
 * Opens the equipment bag on a real home screen in each of its uses and checks what it leaves for
 * the window that follows. The statics of UserData, EquipJoin and HeroEquip and the selection list
 * carry a choice from window to window, so open() fills them first and only then switches the
 * window status, which makes home build the bag. The tests tap names on the stage, let some frames
 * pass and read the same statics again. The last test goes through the neighbouring windows too,
 * and checks that leaving one frees it.
 */
#include "ui/screens/homescreen/equipment/EquipBag.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/equipment/EquipJoin.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"

namespace {

// Gives the static list itself, so a test can assign to it as well as compare it. The id of the
// main piece comes first and the numbers of the copies follow: {7, 1, 2} is piece 7 with two
// copies.
std::vector<int>& selection() {
    return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
}

// What the bag is opened for. The bag is not handed this value: open() turns it into the statics
// that an asking window would have set.
enum class Use { Slot, Main, Copies, Sale };

// One way out: the use to open, the name to tap, then the state and the statics expected once the
// switch has run.
struct Exit {
    std::string name;
    Use use;
    std::string tap;  // a button, or a row background
    int next;
    int selectEquip;
    int selectUpgradeHeroId;
    std::vector<int> picked;
};

class EquipBagTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        testing_support::installEquipTable();
        // The fragments tab opens on a loaded list: its request would wait for ever here.
        UserData::equipMaterialArr.emplace();
        auto window = std::make_shared<HeroEquip>();
        window->hero = std::make_shared<Hero>();
        window->hero->level_type = 6;
        HeroEquip::_this = window;
    }

    // The bag opened from the hub in that use: the fields as the asking window leaves them.
    void open(Use use) {
        // The old home goes before the statics are set, so nothing its windows do while closing
        // can overwrite them.
        closeHome();
        // Six Swords are one main piece and five spares, hence the {7, 1, 2, 3, 4, 5} expected
        // after the main pick; the single Bar has no spare.
        testing_support::setBag({{4, "Bar", 1}, {7, "Sword", 6}, {9, "Leather", 2}});
        UserData::selectEquip = 0;
        UserData::selectUpgradeHeroId = 0;
        selection().clear();
        HeroEquip::selectEquipCode.reset();
        switch (use) {
            case Use::Slot:
                // A slot pick is marked by selectEquip -1, with the hero's id beside it. That 5
                // must still be there when the equipment window is back.
                UserData::selectEquip = -1;
                UserData::selectUpgradeHeroId = 5;
                UserData::currentSelectEquipType = 1;
                HeroEquip::selectEquipCode = "Bar";
                break;
            case Use::Main:
                // This field holds an id or a marker: -1 asks for a main piece, -2 for copies.
                // After a main pick it holds the picked piece's id, 7 in the table.
                UserData::selectUpgradeHeroId = -1;
                EquipJoin::prevEquipCode.reset();
                break;
            case Use::Copies:
                UserData::selectUpgradeHeroId = -2;
                // Two copies are already chosen. OK must hand the list on unchanged, while Cancel
                // and back must empty it.
                selection() = {7, 1, 2};
                EquipJoin::equipCode = "Sword";
                EquipJoin::prevEquipCode = "Sword";
                break;
            case Use::Sale:
                break;
        }
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(R::WINDOW_STATUS_EQUIPBAG);
        seconds(0.7);
        // The cast gives null when another window is up, which ASSERT_TRUE(bag) reports before
        // anything is tapped.
        bag = std::dynamic_pointer_cast<EquipBag>(home()->currentWindow);
    }

    // A strong reference: the last bag stays alive after it is left, until the next open()
    // replaces it. The release test therefore watches its windows through a weak pointer instead.
    std::shared_ptr<EquipBag> bag;
};

}  // namespace

// Every way out of the bag, through the window switch: what the next window finds.
TEST_F(EquipBagTest, LeavingTidiesTheSelectionForTheNextWindow) {
    // The equipment window, once built, ends the slot pick (selectEquip 0) and keeps the hero.
    const Exit exits[] = {
        {"slot pick: OK", Use::Slot, "tx_btnok", R::WINDOW_STATUS_HEROEQUIP, 0, 5, {}},
        {"slot pick: Cancel", Use::Slot, "tx_btncancel", R::WINDOW_STATUS_HEROEQUIP, 0, 5, {}},
        {"slot pick: back", Use::Slot, "tx_back", R::WINDOW_STATUS_HEROEQUIP, 0, 5, {}},
        {"slot pick: equipment tab", Use::Slot, "tx_zhuangbei", R::WINDOW_STATUS_HEROEQUIP, 0, 5, {}},
        {"main pick: a row", Use::Main, "bg_7", R::WINDOW_STATUS_EQUIPJOIN, 0, 7, {7, 1, 2, 3, 4, 5}},
        {"copy pick: OK", Use::Copies, "tx_btnok", R::WINDOW_STATUS_EQUIPJOIN, 0, 0, {7, 1, 2}},
        {"copy pick: Cancel", Use::Copies, "tx_btncancel", R::WINDOW_STATUS_EQUIPJOIN, 0, 0, {}},
        {"copy pick: back", Use::Copies, "tx_back", R::WINDOW_STATUS_EQUIPJOIN, 0, 0, {}},
        {"main pick: back", Use::Main, "tx_back", R::WINDOW_STATUS_EQUIPJOIN, 0, 0, {}},
        {"strengthening tab from the slot pick", Use::Slot, "tx_qianghua", R::WINDOW_STATUS_EQUIPJOIN, 0, 5, {}},
        {"strengthening tab from the copy pick", Use::Copies, "tx_qianghua", R::WINDOW_STATUS_EQUIPJOIN, 0, 0, {}},
        {"strengthening tab from the sale", Use::Sale, "tx_qianghua", R::WINDOW_STATUS_EQUIPJOIN, 0, 0, {}},
        {"sale: back", Use::Sale, "tx_back", R::WINDOW_STATUS_HOME, 0, 0, {}},
        {"fragments tab from the slot pick", Use::Slot, "tx_suipian", R::STATE_EQUIPMATERIAL, 0, 0, {}},
        {"fragments tab from the copy pick", Use::Copies, "tx_suipian", R::STATE_EQUIPMATERIAL, 0, 0, {}},
        {"equipment tab from the main pick", Use::Main, "tx_zhuangbei", R::WINDOW_STATUS_HEROEQUIP, 0, 0, {}},
        {"equipment tab from the copy pick", Use::Copies, "tx_zhuangbei", R::WINDOW_STATUS_HEROEQUIP, 0, 0, {}},
    };
    // The rows share one fixture, so each relies on open() to undo what the row before it left in
    // the statics.
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        open(e.use);
        ASSERT_TRUE(bag);
        ASSERT_TRUE(stage().tapOn(e.tap));
        frames(3);
        EXPECT_EQ(home()->lastState, e.next);
        EXPECT_EQ(UserData::selectEquip, e.selectEquip);
        EXPECT_EQ(UserData::selectUpgradeHeroId, e.selectUpgradeHeroId);
        EXPECT_EQ(selection(), e.picked);
        if (e.use == Use::Slot) {
            EXPECT_EQ(HeroEquip::selectEquipCode, "Bar");  // the bag never clears the slot's pick
        }
    }
}

TEST_F(EquipBagTest, TheSaleStaysOpenAfterASale) {
    open(Use::Sale);
    ASSERT_TRUE(stage().tapOn("bg_1"));
    // Calls the list directly, without a sell button or a question in between.
    bag->list->sell();
    frames(1);
    // Answers whatever the sale has sent and is still open with a plain success.
    for (const auto& request : http().requests())
        if (request.open) http().complete(request.id, R"({"ret":0})");
    seconds(0.5);
    // Compares the object, not just the status: a bag built anew after the sale would fail here.
    EXPECT_EQ(home()->currentWindow, bag);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPBAG);
    EXPECT_EQ(testing_support::heldCount("Bar"), 0);
}

TEST_F(EquipBagTest, TheBagShowsTheBottomMenuAndItsOwnTabAsAPicture) {
    open(Use::Sale);
    ASSERT_TRUE(HomeScreen::addHomeScreenBtnSprite);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    // The shown tab is found by a search of the stage but not among the bag's own named children,
    // where the other tabs and the back button are.
    EXPECT_FALSE(bag->getChildByName("tx_beibao"));  // not a button
    EXPECT_TRUE(stage().find("tx_beibao"));
    for (const char* button : {"tx_zhuangbei", "tx_qianghua", "tx_suipian", "tx_back"})
        EXPECT_TRUE(bag->getChildByName(button)) << button;
    // A tab of the state shown does nothing.
    MainData::setWStatus(R::WINDOW_STATUS_EQUIPBAG);
    EXPECT_EQ(home()->lastState, R::WINDOW_STATUS_EQUIPBAG);
}

// Each window with an empty bag, one page and three pages; once left, it is released and the frame
// clock holds what it held before.
TEST_F(EquipBagTest, EachWindowIsReleasedWhenLeft) {
    // 0, 3 and 45 pieces; the pages follow from the pieces, not from the number of kinds.
    const std::vector<std::vector<testing_support::Held>> bags = {
        {}, {{4, "Bar", 2}, {7, "Sword", 1}}, {{1, "Eyebrow", 20}, {2, "Leather", 20}, {3, "Kam", 5}}};
    const int states[] = {R::WINDOW_STATUS_EQUIPBAG, R::WINDOW_STATUS_SellEQUIP, R::WINDOW_STATUS_SELECTEQUIP,
                          R::WINDOW_STATUS_EQUIPJOIN};
    constexpr int kPlain = R::WINDOW_STATUS_SHOP;  // a stand-in with nothing that moves
    for (const auto& held : bags) {
        for (int state : states) {
            SCOPED_TRACE("state " + std::to_string(state) + ", pieces in " + std::to_string(held.size()) + " kinds");
            closeHome();
            testing_support::setBag(held);
            selection().clear();
            // With a main piece chosen the strengthening window is built in full; an empty bag has
            // no id to give, so there it is built without a choice.
            if (!held.empty() && state == R::WINDOW_STATUS_EQUIPJOIN) selection() = {held.front().id};
            MainData::setWStatus(kPlain);
            openHome();
            seconds(1);
            // Counted once home has settled on the plain window, so what home itself keeps on the
            // clock is part of the figure.
            const size_t before = stage().juggler().size();
            MainData::setWStatus(state);
            seconds(1.5);
            // Weak, so the test does not keep the window alive itself; a callback or list still
            // holding it would keep it from expiring.
            std::weak_ptr<BaseWindow> shown = home()->currentWindow;
            ASSERT_EQ(home()->lastState, state);
            MainData::setWStatus(kPlain);
            seconds(1.5);
            EXPECT_TRUE(shown.expired());
            EXPECT_EQ(stage().juggler().size(), before);
        }
    }
}
