/*
 * Drives the equipment bag's scrolling list through a headless home screen and checks what it
 * shows, what a tap does and what is sent or stored. One list serves four uses, chosen from global
 * fields as it opens, so a test sets those fields and the bag contents first and opens the window
 * afterwards. Taps then go through the stage or straight to the list, and results are read back
 * from the rows, the same global fields, the window status and the captured requests. Sale answers
 * are supplied by hand, so the time between request and answer can be examined too.
 */
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/UserEquipModel.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/equipment/EquipBag.h"
#include "ui/screens/homescreen/equipment/EquipJoin.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/equipment/SellEquip.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using Mode = EquipBagScroll::Mode;
using testing_support::Held;

// Returned by reference because the array carries data both ways: tests fill it before opening the
// bag and read the confirmed pick from it afterwards. In a strengthening pick the first entry is
// the main item's kind id and the rest are copy numbers, so {7, 2, 4} means kind 7 with its copies
// 2 and 4.
std::vector<int>& selection() {
    return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
}

class EquipBagScrollTest : public testing_support::HomeTestEnv {
protected:
    // Fixes the numbers the later expectations build on: 50 places give the "n/50" volume labels,
    // and 1000 gold is the starting sum for the sales, such as 1000 + 450 = 1450.
    void SetUp() override {
        HomeTestEnv::SetUp();
        MainData::isPlaying = false;
        testing_support::installEquipTable();
        UserData::userInfo.backpack_max = 50;
        UserData::userInfo.setGold(1000);
    }

    // The hero equipment window the slot pick reads: a hero of that quality and career.
    static void heroWindow(int levelType, const std::string& career = "") {
        // The window is built by hand and published through the static pointer, without being
        // opened. Its hero has id 5, the value the slot pick cases put in selectUpgradeHeroId.
        auto window = std::make_shared<HeroEquip>();
        window->hero = std::make_shared<Hero>();
        window->hero->id = 5;
        window->hero->level_type = levelType;
        window->hero->charType = career;
        HeroEquip::_this = window;
    }

    // The bag opened through the window switch from the hub, its rows slid in. A bag shown before
    // leaves first, tidying the selection fields as it does.
    std::shared_ptr<EquipBagScroll> openBag(int state = R::WINDOW_STATUS_EQUIPBAG) {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        MainData::setWStatus(state);
        seconds(0.7);
        // Both the bag and the sale window hold this list, so either may be current depending on
        // the state asked for. With another window current the result is null, hence the
        // ASSERT_TRUE(list) after the calls.
        if (auto bag = std::dynamic_pointer_cast<EquipBag>(home()->currentWindow)) return bag->list;
        if (auto sale = std::dynamic_pointer_cast<SellEquip>(home()->currentWindow)) return sale->list;
        return nullptr;
    }

    // "id:code" of every record, in list order.
    static std::vector<std::string> rows(const EquipBagScroll& list) {
        std::vector<std::string> out;
        // A list without data reads the same as one with no records, so a test that must tell the
        // two apart checks the started flag instead.
        if (!list.dataArr) return out;
        for (const auto& record : *list.dataArr) {
            std::string code;
            // A record carries either a kind from the item table or a piece of the user's bag, so
            // at most one of the two casts yields a code. If neither matches, the entry ends in a
            // bare colon and the comparison shows it.
            if (const auto* kind = record.as<std::shared_ptr<EquipBase>>()) code = (*kind)->code;
            if (const auto* piece = record.as<std::shared_ptr<UserEquipModel>>()) code = (*piece)->code;
            out.push_back(record.id + ":" + code);
        }
        return out;
    }
    // Looks among the rows built for the current page, not among all records: with 45 pieces the
    // third page has 5 rows, and row 1 is not found there.
    static std::shared_ptr<engine::DisplayObject> row(const EquipBagScroll& list, const std::string& id) {
        for (const auto& r : list.itemArr)
            if (r && r->name() == id) return r;
        return nullptr;
    }
    // A row that is not built, or that has no tick child, counts as unticked.
    static bool ticked(const EquipBagScroll& list, const std::string& id) {
        const auto r = std::dynamic_pointer_cast<engine::Sprite>(row(list, id));
        const auto tick = r ? r->getChildByName(R::ITEM_BTNNAME) : nullptr;
        return tick && tick->visible();
    }
    // Follows row order, not tap order. Where the order of taps matters, the tests compare
    // recordSelects or selection() instead.
    static std::vector<std::string> tickedRows(const EquipBagScroll& list) {
        std::vector<std::string> out;
        for (const auto& r : list.itemArr)
            if (r && ticked(list, r->name())) out.push_back(r->name());
        return out;
    }
    // The dimming sits on the row's background child, which is named after the row id, and not on
    // the row itself.
    static bool dimmed(const EquipBagScroll& list, const std::string& id) {
        const auto r = std::dynamic_pointer_cast<engine::Sprite>(row(list, id));
        const auto bg = r ? r->getChildByName("bg_" + id) : nullptr;
        return bg && CharacterBaseListItem::isDimmed(*bg);
    }
    static std::string text(const EquipBagScroll& list, const std::string& id, const std::string& name) {
        const auto r = std::dynamic_pointer_cast<engine::Sprite>(row(list, id));
        const auto field = r ? std::dynamic_pointer_cast<engine::TextField>(r->getChildByName(name)) : nullptr;
        return field ? field->text() : "<none>";
    }
    bool bottomMenuShown() const {
        return HomeScreen::addHomeScreenBtnSprite && HomeScreen::addHomeScreenBtnSprite->visible();
    }
    // A row below the visible band, tapped as if scrolled into it.
    void tapBelow(EquipBagScroll& list, int id) {
        // Calls the list's tap handler directly, because a stage tap needs the row to be inside
        // the visible band. A fatal assertion ends this helper and not the calling test.
        const auto r = std::dynamic_pointer_cast<engine::Sprite>(row(list, std::to_string(id)));
        ASSERT_TRUE(r) << id;
        list.tapRow(r->getChildByName("bg_" + std::to_string(id)), id);
        frames(1);
    }
    void tap(const std::string& name) {
        // The tap must land on something, or the helper stops here. The time that follows lets the
        // panel, dialogs and ticks settle before the next check.
        ASSERT_TRUE(stage().tapOn(name)) << name;
        seconds(0.3);
    }
    std::string dialog(const std::string& kind) { return testing_support::dialogMessage(home(), kind); }
    std::shared_ptr<SelectDialog> selectDialog() {
        return std::dynamic_pointer_cast<SelectDialog>(home()->getChildByName("selectDialog"));
    }
    // Drags left from x = 500 to 380 in steps of 20, then waits for the slide to finish. Each call
    // moves one page forward, and from the last page it comes round to the first.
    void turnPage() {
        stage().press({500, 400});
        for (int x = 480; x >= 380; x -= 20) stage().move({static_cast<float>(x), 400});
        stage().release({380, 400});
        seconds(0.6);
    }
    // The sale sent last, its answer given.
    std::string lastSaleCode() {
        const auto sent = testing_support::requestsFor(http(), "sale_equip");
        if (sent.empty()) return "<none>";
        return testing_support::requestParams(sent.back())["code"];
    }
    // Completes the newest sale request with the given body, then runs frames and time so that the
    // list can rebuild its rows before they are checked.
    void answerLastSale(const std::string& body) {
        const auto sent = testing_support::requestsFor(http(), "sale_equip");
        ASSERT_FALSE(sent.empty());
        ASSERT_TRUE(http().complete(sent.back().id, body));
        frames(2);
        seconds(0.5);
    }
};

// ---- the table of uses

struct ModeCase {
    std::string name;
    // -1 asks for the slot pick; 0 leaves the choice to the next field.
    int selectEquip = 0;
    // Shares one field between several meanings: a positive value is an id, -1 asks for the main
    // pick and -2 for the copy pick, the latter only with a selection present.
    int selectUpgradeHeroId = 0;
    // Copied into selection() before opening. For a copy pick it begins with the main item's bag
    // id.
    std::vector<int> picked;
    std::string equipCode;
    // nullopt is used where no slot is being filled, while an empty string stands for a slot pick
    // with nothing worn.
    std::optional<std::string> worn;
    int slotType = 1;
    std::vector<Held> bag;
    int state = R::WINDOW_STATUS_EQUIPBAG;
    Mode mode;
    // Expected "id:code" entries. The id is the bag id in slot and main picks, 0 for a worn piece
    // the bag lacks, and a running number from 1 in copy picks and sales.
    std::vector<std::string> rows;
    // Language key of the hint, empty when none is expected. The sale in the bag has one even when
    // there are rows.
    std::string cue;
};

TEST_F(EquipBagScrollTest, TheUseTheFieldsAskForDecidesRowsOrderAndCue) {
    // One bag that tells the filters apart: Leather and Cymbals do not belong to slot 1, Eyebrow
    // has a single piece and so no spare, and Kam stands at 0. Sword precedes Pestle in the slot
    // pick, which sorts by quality, but follows it in the main pick, which keeps bag order.
    const std::vector<Held> mixed = {{4, "Pestle", 2}, {7, "Sword", 3},   {8, "Bar", 2},     {9, "Leather", 1},
                                     {10, "Eyebrow", 1}, {11, "Cymbals", 2}, {12, "Kam", 0}};
    // The numbering shows in the rows. Three Swords give copies 1 and 2, since one piece is the
    // main item itself. In a sale, Bar x2, Kam x0 and Sword x1 give 1 and 2 for Bar and 3 for
    // Sword: a kind at 0 uses up no number.
    const ModeCase cases[] = {
        {"slot pick: the slot's kinds by quality, lowest first", -1, 5, {}, "", std::string(""), 1, mixed,
         R::WINDOW_STATUS_EQUIPBAG, Mode::SlotPick, {"10:Eyebrow", "7:Sword", "4:Pestle", "8:Bar"}, ""},
        {"slot pick: the worn piece first when the bag holds no other", -1, 5, {}, "", std::string("Stick"), 1, mixed,
         R::WINDOW_STATUS_EQUIPBAG, Mode::SlotPick, {"0:Stick", "10:Eyebrow", "7:Sword", "4:Pestle", "8:Bar"}, ""},
        {"slot pick: a worn piece the bag holds adds no row", -1, 5, {}, "", std::string("Sword"), 1, mixed,
         R::WINDOW_STATUS_EQUIPBAG, Mode::SlotPick, {"10:Eyebrow", "7:Sword", "4:Pestle", "8:Bar"}, ""},
        {"slot pick: a kind at 0 is left out, and an empty slot kind has its cue", -1, 5, {}, "", std::string(""), 3,
         mixed, R::WINDOW_STATUS_EQUIPBAG, Mode::SlotPick, {}, "not_shoes"},
        {"copy pick: the spare pieces of the main item, by number", 0, -2, {7}, "Sword", std::nullopt, 1, mixed,
         R::WINDOW_STATUS_EQUIPBAG, Mode::CopyPick, {"1:Sword", "2:Sword"}, ""},
        {"copy pick: a single piece has no spare", 0, -2, {10}, "Eyebrow", std::nullopt, 1, mixed,
         R::WINDOW_STATUS_EQUIPBAG, Mode::CopyPick, {}, "join_equip_enough"},
        {"main pick: below purple, not a treasure, a spare piece", 0, -1, {}, "", std::nullopt, 1, mixed,
         R::WINDOW_STATUS_EQUIPBAG, Mode::MainPick, {"4:Pestle", "7:Sword"}, ""},
        {"main pick: nothing to offer shows nothing at all", 0, -1, {}, "", std::nullopt, 1,
         {{1, "Bar", 3}, {2, "Cymbals", 4}, {3, "Eyebrow", 1}}, R::WINDOW_STATUS_EQUIPBAG, Mode::MainPick, {}, ""},
        {"sale: every piece, a kind's together, numbered over the bag", 0, 0, {}, "", std::nullopt, 1,
         {{4, "Bar", 2}, {5, "Kam", 0}, {7, "Sword", 1}}, R::WINDOW_STATUS_EQUIPBAG, Mode::Sale,
         {"1:Bar", "2:Bar", "3:Sword"}, "equipbag_des"},
        {"sale: -2 without a selection is no copy pick", 0, -2, {}, "Sword", std::nullopt, 1, {{7, "Sword", 2}},
         R::WINDOW_STATUS_EQUIPBAG, Mode::Sale, {"1:Sword", "2:Sword"}, "equipbag_des"},
        {"sale window: no cue", 0, 0, {}, "", std::nullopt, 1, {{4, "Bar", 1}}, R::WINDOW_STATUS_SellEQUIP, Mode::Sale,
         {"1:Bar"}, ""},
        {"an empty bag shows its cue in every use", -1, 5, {}, "", std::string("Bar"), 1, {}, R::WINDOW_STATUS_EQUIPBAG,
         Mode::SlotPick, {}, "equipbag_des"},
        {"an empty bag in the main pick", 0, -1, {}, "", std::nullopt, 1, {}, R::WINDOW_STATUS_EQUIPBAG, Mode::MainPick,
         {}, "equipbag_des"},
    };
    // Set once for the whole table, since the cases differ in the worn piece and not in the hero.
    heroWindow(6);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        closeHome();  // the last case's bag leaves (and tidies) before this case sets the fields
        // All of these fields and the bag must be in place before openBag, because the list picks
        // its use and builds its rows while opening. Each case writes every field, so nothing
        // carries over from the case before.
        UserData::selectEquip = c.selectEquip;
        UserData::selectUpgradeHeroId = c.selectUpgradeHeroId;
        UserData::currentSelectEquipType = c.slotType;
        selection() = c.picked;
        EquipJoin::equipCode = c.equipCode;
        HeroEquip::selectEquipCode = c.worn;
        testing_support::setBag(c.bag);
        auto list = openBag(c.state);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->mode, c.mode);
        EXPECT_EQ(rows(*list), c.rows);
        EXPECT_EQ(list->cueStr, c.cue);
        // With no rows the cue has to be on screen as text. With rows, as in the bag's sale,
        // checking the key is enough.
        if (!c.cue.empty() && c.rows.empty()) {
            ASSERT_TRUE(list->dec);
            EXPECT_EQ(list->dec->text(), LangManager::lang(c.cue));
        }
        // An empty main pick has neither rows nor cue, and then the text field must not have been
        // created at all.
        if (c.rows.empty() && c.cue.empty()) {
            EXPECT_FALSE(list->dec);
        }
    }
}

TEST_F(EquipBagScrollTest, TheBagIsFetchedBeforeTheListStarts) {
    // Without a bag in memory, opening the window has to send exactly one "equip" request, and the
    // list waits for its answer.
    UserData::userEquip.reset();
    auto list = openBag();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->started);
    const auto asked = testing_support::requestsFor(http(), "equip");
    ASSERT_EQ(asked.size(), 1u);
    // Kam arrives with a count of 0, so it gives no row and takes no place: two Bars make rows 1
    // and 2 and a volume of 2/50.
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":0,"item":[{"id":3,"code":"Bar","count":2},{"id":4,"code":"Kam","count":0}]})"));
    frames(2);
    EXPECT_FALSE(list->started);  // 120 ms after the answer
    // Long enough to pass the delay after the answer and let the rows come in.
    seconds(0.8);
    EXPECT_TRUE(list->started);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"1:Bar", "2:Bar"}));
    EXPECT_EQ(list->labVolume->text(), LangManager::lang("volume") + " 2/50");
}

TEST_F(EquipBagScrollTest, AnUnfetchedBagLeavesTheSlotPicksPanelOverAnEmptyList) {
    UserData::userEquip.reset();
    UserData::selectEquip = -1;
    heroWindow(3);
    auto list = openBag();
    ASSERT_TRUE(list);
    const auto asked = testing_support::requestsFor(http(), "equip");
    ASSERT_EQ(asked.size(), 1u);
    // An error answer brings no bag, so the list does not start. The slot pick's panel is opened
    // regardless of the rows, which leaves the player the OK button while the bottom menu is
    // hidden.
    ASSERT_TRUE(http().complete(asked[0].id, R"({"ret":110,"msg":"error_server"})"));
    seconds(0.5);
    EXPECT_FALSE(list->started);
    EXPECT_TRUE(list->barOpen());
    EXPECT_FALSE(bottomMenuShown());
    EXPECT_TRUE(stage().find("tx_btnok"));
}

TEST_F(EquipBagScrollTest, AnItemsPictureOpensItsCardInEveryUse) {
    testing_support::setBag({{4, "Bar", 1}});
    // Each round passes through the hub, so the card is checked once in the bag and once in the
    // sale window. The picture is named "head" plus the item code.
    for (int state : {R::WINDOW_STATUS_EQUIPBAG, R::WINDOW_STATUS_SellEQUIP}) {
        auto list = openBag(state);
        ASSERT_TRUE(list);
        tap("headBar");
        EXPECT_TRUE(home()->getChildByName("ShowEquipInfoDialog")) << state;
    }
}

TEST_F(EquipBagScrollTest, RowsShowTheItemAndTheSaleWindowItsPrice) {
    testing_support::setBag({{4, "Stick", 1}});
    auto list = openBag(R::WINDOW_STATUS_SellEQUIP);
    ASSERT_TRUE(list);
    EXPECT_EQ(text(*list, "1", "equipCode"), "Stick");
    // The gold field holds the bare number, while the visible label puts the word for price before
    // it, so both forms are checked.
    EXPECT_EQ(text(*list, "1", "gold"), "400");
    EXPECT_EQ(text(*list, "1", "count"), "1");
    EXPECT_TRUE(testing_support::showsText(*row(*list, "1"), LangManager::lang("price") + "400"));
    EXPECT_TRUE(testing_support::showsText(*row(*list, "1"), "哨棒"));
    // Push-back, then several targets.
    const auto r = std::dynamic_pointer_cast<engine::Sprite>(row(*list, "1"));
    EXPECT_TRUE(r->getChildByName(R::SKILL_PUSHBACK));
    EXPECT_TRUE(r->getChildByName(R::SKILL_SHOTNUM));
    // Row backgrounds select nothing here.
    tap("bg_1");
    // The sale window shares the Sale mode with the bag, yet a tap on a row's background there
    // neither opens the panel nor records a selection.
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(list->recordSelects.empty());
}

// ---- slot pick

class EquipBagSlotPickTest : public EquipBagScrollTest {
protected:
    // The caller must run heroWindow first, because the list reads the hero while opening. The
    // worn code is also the field that taps write their result to.
    std::shared_ptr<EquipBagScroll> openSlotPick(const std::string& worn, std::vector<Held> bag) {
        UserData::selectEquip = -1;
        UserData::selectUpgradeHeroId = 5;
        UserData::currentSelectEquipType = 1;
        HeroEquip::selectEquipCode = worn;
        testing_support::setBag(bag);
        return openBag();
    }
};

TEST_F(EquipBagSlotPickTest, TheWornPieceComesFirstTickedAndOneTickMovesAround) {
    heroWindow(4);
    auto list = openSlotPick("Bar", {{7, "Sword", 1}, {10, "Eyebrow", 2}, {4, "Pestle", 1}});
    ASSERT_TRUE(list);
    // Bar is worn but not in the bag, so it gets a row of its own with id 0 and count 1, ahead of
    // the rows sorted by quality.
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"0:Bar", "10:Eyebrow", "7:Sword", "4:Pestle"}));
    EXPECT_EQ(text(*list, "0", "count"), "1");
    EXPECT_EQ(text(*list, "10", "count"), "2");
    EXPECT_EQ(tickedRows(*list), (std::vector<std::string>{"0"}));
    // Here 0 is a real row id, that of the worn piece, so it must not be read as "no selection".
    EXPECT_EQ(list->prevSlect, 0);
    EXPECT_TRUE(list->barOpen());
    EXPECT_FALSE(bottomMenuShown());

    // Ticking 7 takes the tick from 0 and stores "Sword" at once. A second tap on 7 clears both
    // tick and code, and the worn piece can then be chosen again through row 0.
    tap("bg_7");
    EXPECT_EQ(tickedRows(*list), (std::vector<std::string>{"7"}));
    EXPECT_EQ(HeroEquip::selectEquipCode, "Sword");
    tap("bg_7");
    EXPECT_TRUE(tickedRows(*list).empty());
    EXPECT_EQ(HeroEquip::selectEquipCode, "");
    tap("bg_0");
    EXPECT_EQ(tickedRows(*list), (std::vector<std::string>{"0"}));
    EXPECT_EQ(HeroEquip::selectEquipCode, "Bar");
}

TEST_F(EquipBagSlotPickTest, AWornPieceAlsoInTheBagIsItsKindsRow) {
    heroWindow(4);
    auto list = openSlotPick("Bar", {{8, "Bar", 2}, {7, "Sword", 1}});
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"7:Sword", "8:Bar"}));
    // The count is the bag's own 2, without the worn piece added. The tick goes to that row, and
    // no row 0 appears.
    EXPECT_EQ(text(*list, "8", "count"), "2");
    EXPECT_EQ(tickedRows(*list), (std::vector<std::string>{"8"}));
}

TEST_F(EquipBagSlotPickTest, AnItemAboveTheHerosQualityIsMarkedAndRefused) {
    heroWindow(3);  // blue
    auto list = openSlotPick("", {{2, "PurpleXia", 1}, {7, "Sword", 1}});
    ASSERT_TRUE(list);
    // The item stays listed with a mark on its row, and the refusal comes on the tap.
    EXPECT_TRUE(testing_support::showsText(*row(*list, "2"), "英雄品质不够"));
    EXPECT_FALSE(testing_support::showsText(*row(*list, "7"), "英雄品质不够"));
    tap("bg_2");
    // The message names the item's quality, purple, and not the blue of the hero.
    EXPECT_EQ(dialog("confirmationDialog"),
              StringUtil::replace(LangManager::lang("not_enough_leveltype"), "{leveltype}",
                                  LangManager::lang("level_type_purple")));
    EXPECT_TRUE(tickedRows(*list).empty());
    EXPECT_EQ(HeroEquip::selectEquipCode, "");
}

TEST_F(EquipBagSlotPickTest, AHealerTakesNoPieceThatDamagesOrHolds) {
    heroWindow(6, std::string(R::CAREER_DOCTOR));
    auto list = openSlotPick("", {{10, "Eyebrow", 1}, {11, "Ironsword", 1}});
    ASSERT_TRUE(list);
    tap("bg_11");  // damage 0.1
    // The refusal is looked for across the whole stage, as it is neither part of a row nor one of
    // the named dialogs.
    EXPECT_TRUE(testing_support::showsText(stage().stage(), LangManager::lang("doctor_limit_equip")));
    EXPECT_TRUE(tickedRows(*list).empty());
    tap("bg_10");  // damage 0, freezer 0
    EXPECT_EQ(tickedRows(*list), (std::vector<std::string>{"10"}));
    EXPECT_EQ(HeroEquip::selectEquipCode, "Eyebrow");
}

TEST_F(EquipBagSlotPickTest, OkAndCancelBothReturnToTheHeroWithTheLastTap) {
    for (const char* button : {"tx_btnok", "tx_btncancel"}) {
        SCOPED_TRACE(button);
        // Removes the first round's home screen before the fields are set again, since a bag that
        // leaves would otherwise tidy them away.
        closeHome();
        heroWindow(4);
        auto list = openSlotPick("Bar", {{7, "Sword", 1}});
        ASSERT_TRUE(list);
        tap("bg_7");
        tap(button);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HEROEQUIP);
        frames(2);
        // A tap writes the code immediately, so Cancel has nothing to take back: both buttons
        // leave "Sword" in place of the worn "Bar".
        EXPECT_EQ(HeroEquip::selectEquipCode, "Sword");
        // The equipment window's build ends the slot pick.
        EXPECT_EQ(UserData::selectEquip, 0);
        // Unlike selectEquip, this must outlive the pick, because it still holds the hero's id.
        EXPECT_EQ(UserData::selectUpgradeHeroId, 5);
        EXPECT_TRUE(bottomMenuShown());
    }
}

// ---- copy pick

class EquipBagCopyPickTest : public EquipBagScrollTest {
protected:
    // Sword has bag id 7, so picked must begin with 7, and its copies are numbered 1 to pieces -
    // 1. Leather is in the bag to show that other kinds stay out of the list.
    std::shared_ptr<EquipBagScroll> openCopyPick(int pieces, std::vector<int> picked) {
        testing_support::setBag({{3, "Leather", 2}, {7, "Sword", pieces}});
        EquipJoin::equipCode = "Sword";
        EquipJoin::prevEquipCode = "Sword";  // as the strengthening window's copy slot leaves it
        UserData::selectUpgradeHeroId = -2;
        selection() = std::move(picked);
        return openBag();
    }
};

TEST_F(EquipBagCopyPickTest, FiveAtMostTheRestDimmedAndRestored) {
    auto list = openCopyPick(7, {7});
    ASSERT_TRUE(list);
    // Seven pieces less the main one leave six rows, one more than may be ticked, so row 6 can
    // show the limit.
    EXPECT_EQ(rows(*list).size(), 6u);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(bottomMenuShown());
    for (const char* id : {"1", "2", "3", "4"}) tap(std::string("bg_") + id);
    EXPECT_TRUE(list->barOpen());
    EXPECT_FALSE(bottomMenuShown());
    EXPECT_FALSE(dimmed(*list, "6"));
    tapBelow(*list, 5);
    // Reaching five dims the rows that are not ticked and leaves the ticked ones bright, so they
    // can still be unticked. A tap on a dimmed row changes nothing, and unticking one brings row 6
    // back.
    EXPECT_TRUE(dimmed(*list, "6"));
    EXPECT_FALSE(dimmed(*list, "5"));
    EXPECT_FALSE(dimmed(*list, "1"));
    tapBelow(*list, 6);
    EXPECT_FALSE(ticked(*list, "6"));
    EXPECT_EQ(list->selectNum(), 5);
    tap("bg_3");
    EXPECT_FALSE(dimmed(*list, "6"));
    tapBelow(*list, 6);
    EXPECT_TRUE(ticked(*list, "6"));

    // The request latch does not hold back a strengthening pick.
    MainData::isTimeDelayed = true;
    tap("bg_4");
    EXPECT_FALSE(ticked(*list, "4"));
    MainData::isTimeDelayed = false;

    tap("tx_btnok");
    EXPECT_TRUE(list->isEnter);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPJOIN);
    // The strengthening window opens with exactly the chosen copies.
    EXPECT_EQ(selection(), (std::vector<int>{7, 1, 2, 5, 6}));
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
}

TEST_F(EquipBagCopyPickTest, OnePreselectedCopyKeepsTheBottomMenuUntilATap) {
    auto list = openCopyPick(2, {7, 1});
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"1:Sword"}));
    EXPECT_TRUE(ticked(*list, "1"));
    EXPECT_EQ(list->selectNum(), 1);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(bottomMenuShown());
    tap("bg_1");
    // Here the panel opens on the tap although that tap removed the last tick. A sale differs: its
    // panel closes when nothing is ticked.
    EXPECT_TRUE(list->barOpen());
    EXPECT_FALSE(ticked(*list, "1"));
    EXPECT_FALSE(bottomMenuShown());
}

TEST_F(EquipBagCopyPickTest, TwoPreselectedCopiesOpenThePanelAtOnce) {
    auto list = openCopyPick(6, {7, 2, 4});
    ASSERT_TRUE(list);
    // Two copies already chosen are enough to show the panel on opening, where a single one is
    // not.
    EXPECT_TRUE(list->barOpen());
    EXPECT_EQ(tickedRows(*list), (std::vector<std::string>{"2", "4"}));
    tap("bg_1");
    tap("tx_btnok");
    // The new copy is appended after the two chosen before, so the order is that of selection and
    // not of number.
    EXPECT_EQ(selection(), (std::vector<int>{7, 2, 4, 1}));
}

TEST_F(EquipBagCopyPickTest, CancelStoresNothingAndTheBagGivesThePickUp) {
    auto list = openCopyPick(6, {7, 2, 4});
    ASSERT_TRUE(list);
    tap("bg_1");
    tap("tx_btncancel");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPJOIN);
    frames(2);
    // The whole pick is dropped, including the main item and the copies that were chosen before
    // the bag opened.
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    EXPECT_TRUE(bottomMenuShown());
}

// ---- main pick

TEST_F(EquipBagScrollTest, TheMainPickTakesOneTap) {
    testing_support::setBag({{4, "Pestle", 2}, {7, "Sword", 3}});
    UserData::selectUpgradeHeroId = -1;
    auto list = openBag();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->barOpen());
    // Taps without the usual wait, so the id is read before the strengthening window is built and
    // turns it into a full selection.
    ASSERT_TRUE(stage().tapOn("bg_7"));
    EXPECT_TRUE(list->isEnter);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 7);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPJOIN);
    // The pick is the kind's id alone, to which the strengthening window adds every spare piece.
    frames(2);
    // Three Swords make kind 7 the main item and leave copies 1 and 2 to be added.
    EXPECT_EQ(selection(), (std::vector<int>{7, 1, 2}));
}

// ---- sale

class EquipBagSaleTest : public EquipBagScrollTest {};

TEST_F(EquipBagSaleTest, BarSwordBarSellsTwoBarsAndTheSword) {
    testing_support::setBag({{4, "Bar", 3}, {7, "Sword", 1}});
    auto list = openBag();
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"1:Bar", "2:Bar", "3:Bar", "4:Sword"}));
    EXPECT_TRUE(bottomMenuShown());
    tap("bg_1");
    EXPECT_TRUE(list->barOpen());
    EXPECT_FALSE(bottomMenuShown());
    // Ticked between the two Bars on purpose: the code sent must gather a kind's pieces into one
    // pair, in order of first tap.
    tap("bg_4");
    tap("bg_2");
    EXPECT_EQ(list->countText()->text(), "3");
    // A Bar sells for 100 and a Sword for 250, so the total is 2 x 100 + 250 = 450.
    EXPECT_EQ(list->totalText()->text(), "450");

    tap(std::string(R::UI_COMMON_SALE));
    EXPECT_EQ(dialog("selectDialog"),
              StringUtil::replace(LangManager::lang("count_sell_gold"), "{gold}", "450") + "\n" + LangManager::lang("issell"));
    auto ask = selectDialog();
    ASSERT_TRUE(ask && ask->doOk);
    ask->doOk();
    EXPECT_EQ(lastSaleCode(), "Bar:2;Sword:1");
    // Set while the sale is unanswered. Until it is cleared, row taps and Cancel have no effect,
    // so the selection cannot drift from what was sent.
    EXPECT_TRUE(MainData::isTimeDelayed);
    // While the request is under way the rows and Cancel wait.
    tap("bg_3");
    EXPECT_FALSE(ticked(*list, "3"));
    tap("tx_btncancel");
    EXPECT_TRUE(list->barOpen());

    answerLastSale(R"({"ret":0})");
    EXPECT_EQ(UserData::userInfo.gold(), 1450);
    EXPECT_EQ(testing_support::heldCount("Bar"), 1);
    EXPECT_EQ(testing_support::heldCount("Sword"), 0);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(list->barOpen());
    EXPECT_TRUE(bottomMenuShown());
    // The piece left over keeps its number 3 after the sale. Numbering starts again from 1 when
    // the bag is next opened.
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"3:Bar"}));
    EXPECT_FALSE(stage().find("bg_4"));
    EXPECT_EQ(list->labVolume->text(), LangManager::lang("volume") + " 1/50");
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPBAG);

    // The next opening lists no Sword.
    list = openBag();
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"1:Bar"}));
}

TEST_F(EquipBagSaleTest, ARefusedSaleIsBuiltAfreshFromTheNextSelection) {
    testing_support::setBag({{4, "Bar", 3}, {7, "Sword", 1}});
    auto list = openBag();
    ASSERT_TRUE(list);
    tap("bg_1");
    tap("bg_4");
    // Calls the sale directly, without the button and the confirming dialog.
    list->sell();
    EXPECT_EQ(lastSaleCode(), "Bar:1;Sword:1");
    answerLastSale(R"({"ret":110,"msg":"not_enough_equip"})");
    // Refused: nothing changed; the request layer's warning frees the latch.
    EXPECT_EQ(UserData::userInfo.gold(), 1000);
    EXPECT_EQ(testing_support::heldCount("Bar"), 3);
    EXPECT_TRUE(list->barOpen());
    // The selection survives a refusal, so the player can correct it and need not start over.
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 4}));
    // Cleared by hand in place of the warning, since sale rows ignore taps while it is set.
    MainData::isTimeDelayed = false;

    tap("bg_4");
    tap("bg_2");
    tap("bg_3");
    list->sell();
    // Unticking 4 and adding 2 and 3 leaves rows 1, 2 and 3, all Bars. Nothing of the refused
    // "Bar:1;Sword:1" may remain in the new code.
    EXPECT_EQ(lastSaleCode(), "Bar:3");
    answerLastSale(R"({"ret":0})");
    EXPECT_EQ(UserData::userInfo.gold(), 1300);
    EXPECT_EQ(testing_support::heldCount("Bar"), 0);
    EXPECT_EQ(testing_support::heldCount("Sword"), 1);
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"4:Sword"}));
}

TEST_F(EquipBagSaleTest, CancelUnticksEverythingAndTheLastUntickClosesThePanel) {
    testing_support::setBag({{4, "Bar", 3}});
    auto list = openBag();
    ASSERT_TRUE(list);
    tap("bg_1");
    tap("bg_2");
    // In a sale Cancel clears the ticks and stays in the bag, whereas in the picks it leaves the
    // window.
    tap("tx_btncancel");
    EXPECT_TRUE(tickedRows(*list).empty());
    EXPECT_FALSE(list->barOpen());
    EXPECT_EQ(list->total(), 0);
    EXPECT_TRUE(bottomMenuShown());
    tap("bg_3");
    EXPECT_TRUE(list->barOpen());
    tap("bg_3");
    EXPECT_FALSE(list->barOpen());
    EXPECT_EQ(list->total(), 0);
}

TEST_F(EquipBagSaleTest, TheSelectionSurvivesPagesAndTheLastPageIsClampedAfterASale) {
    testing_support::setBag({{1, "Eyebrow", 20}, {2, "Leather", 20}, {3, "Kam", 5}});
    auto list = openBag();
    ASSERT_TRUE(list);
    // 20 + 20 + 5 pieces are 45 rows, which at 20 a page makes three pages.
    EXPECT_EQ(list->pageCount, 3);
    EXPECT_EQ(list->labVolume->text(), LangManager::lang("volume") + " 45/50");
    tap("bg_1");
    // Three turns go through pages 1 and 2 and back to 0. The rows are built again on the way, so
    // the tick has to come from the stored selection.
    for (int k = 0; k < 3; ++k) turnPage();  // round to the first page again
    EXPECT_EQ(list->currentPage, 0);
    EXPECT_TRUE(ticked(*list, "1"));
    EXPECT_TRUE(list->barOpen());
    // Unticks row 1, so that the sale below holds nothing but Kam.
    tap("bg_1");

    turnPage();
    turnPage();
    EXPECT_EQ(list->currentPage, 2);
    EXPECT_EQ(list->itemArr.size(), 5u);
    // Numbering runs on across pages, so the last page starts at 41. Row 45 lies below the visible
    // band and needs the direct tap.
    for (int id = 41; id <= 44; ++id) tap("bg_" + std::to_string(id));
    tapBelow(*list, 45);
    EXPECT_EQ(list->countText()->text(), "5");
    list->sell();
    EXPECT_EQ(lastSaleCode(), "Kam:5");
    answerLastSale(R"({"ret":0})");
    EXPECT_EQ(list->pageCount, 2);
    // Page index 2 no longer exists once 40 rows fill two pages, so the list falls back to index
    // 1. The label counts from one and reads 2/2.
    EXPECT_EQ(list->currentPage, 1);
    EXPECT_EQ(list->labPageInfo->text(), LangManager::lang("pageNum") + "2/2");
    EXPECT_EQ(list->labVolume->text(), LangManager::lang("volume") + " 40/50");
    EXPECT_EQ(UserData::userInfo.gold(), 1500);
    EXPECT_EQ(list->itemArr.size(), 20u);
}

TEST_F(EquipBagSaleTest, ASaleAnsweredAfterTheBagWasLeftStillPaysAndTakesThePieces) {
    testing_support::setBag({{4, "Bar", 3}});
    auto list = openBag();
    ASSERT_TRUE(list);
    tap("bg_1");
    list->sell();
    // Drops the test's own hold on the list, so that nothing here keeps it alive after the hub
    // replaces the bag. The answer must still add 100 gold, take one Bar and clear the latch.
    list.reset();
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    answerLastSale(R"({"ret":0})");
    EXPECT_EQ(UserData::userInfo.gold(), 1100);
    EXPECT_EQ(testing_support::heldCount("Bar"), 2);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// The pairs come in already grouped and are written in the order given, with a semicolon between
// pairs and none at the end. An empty list gives an empty string.
TEST(EquipBagScrollSaleCode, PairsInOrderJoinedBySemicolons) {
    EXPECT_EQ(EquipBagScroll::saleCode({{"Bar", 2}, {"Sword", 1}}), "Bar:2;Sword:1");
    EXPECT_EQ(EquipBagScroll::saleCode({{"Kam", 1}}), "Kam:1");
    EXPECT_EQ(EquipBagScroll::saleCode({}), "");
}

}  // namespace
