#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "manager/R.h"
#include "support/HeroCardTestEnv.h"
#include "ui/ParticleBox.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/ItemInfoDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/equipment/IllustratedScroll.h"
#include "ui/screens/homescreen/equipment/MonsterIllustrated.h"
#include "ui/screens/homescreen/equipment/OtherIllustrated.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/equipment/ShowMonsterInfo.h"
#include "ui/screens/homescreen/drawItem/IllustratedListItem.h"

namespace {

using Row = IllustratedScroll::Row;

std::shared_ptr<BuddhaBeads> bead(const std::string& code) {
    auto b = std::make_shared<BuddhaBeads>();
    b->code = code;
    b->cname = code + "名";
    return b;
}

std::shared_ptr<EquipModel> equip(const std::string& code, double index) {
    auto e = std::make_shared<EquipModel>();
    e->code = code;
    e->cname = code;
    e->index = index;
    return e;
}

class IllustratedTest : public testing_support::HeroCardTestEnv {
protected:
    // The evolution-item table of 20 items and the two bookkeeping rows.
    static void setVitTable(int items = 20) {
        UserData::baseVit.emplace();
        VitData::baseVitDatas.emplace();
        for (int i = 0; i < items; ++i) UserData::baseVit->push_back(bead(i % 5 == 0 ? "green_elixir" : "Relics"));
        UserData::baseVit->push_back(bead(std::string(R::PURPLE_HERO)));
        UserData::baseVit->push_back(bead(std::string(R::ORANGE_HERO)));
        for (const auto& b : *UserData::baseVit) VitData::baseVitDatas->put(b->code, b);
        VitData::userVit.emplace();
    }
    std::shared_ptr<IllustratedWindow> open(int state) {
        MainData::setWStatus(state);
        // 20 ms for the heroes, then the rows slide in.
        seconds(1);
        return std::dynamic_pointer_cast<IllustratedWindow>(home()->currentWindow);
    }
    // The rows drawn on the shown page, by row number.
    static std::shared_ptr<IllustratedListItem> drawRow(int state, int row, int col, int len) {
        MainData::setWStatus(state);
        auto item = std::make_shared<IllustratedListItem>();
        item->drawSelf({std::to_string(row), std::any(Row{row, col, len})});
        return item;
    }
    static std::vector<float> xs(const IllustratedListItem& item) {
        std::vector<float> out;
        for (const auto& cell : item.cells()) out.push_back(cell->x());
        return out;
    }
};

}  // namespace

// 22 evolution-item rows ending in the two bookkeeping rows make 5 grid rows, the last empty.
TEST_F(IllustratedTest, TheTreasureGridEndsAtTheBookkeepingRows) {
    setVitTable();
    auto window = open(R::STATE_TREASUREILLUSTRATED);
    ASSERT_TRUE(window && window->list);
    ASSERT_EQ(window->list->rows.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(window->list->rows[static_cast<size_t>(r)].row, r);
        EXPECT_EQ(window->list->rows[static_cast<size_t>(r)].col, 5);
        EXPECT_EQ(window->list->rows[static_cast<size_t>(r)].len, 22);
    }
    auto full = drawRow(R::STATE_TREASUREILLUSTRATED, 3, 5, 22);
    EXPECT_EQ(xs(*full), (std::vector<float>{0, 119, 238, 357, 476}));
    auto last = drawRow(R::STATE_TREASUREILLUSTRATED, 4, 5, 22);
    EXPECT_TRUE(last->cells().empty());
    // Elixirs from the equipment atlas, the rest from the hero atlas, named by code.
    auto first = drawRow(R::STATE_TREASUREILLUSTRATED, 0, 5, 22);
    EXPECT_TRUE(first->cells()[0]->getChildByName("green_elixir"));
    EXPECT_TRUE(first->cells()[1]->getChildByName("Relics"));
}

TEST_F(IllustratedTest, RowsAndPagesPerTab) {
    struct Case {
        int state;
        int entries;
        int rows;
        int pages;
    };
    // 46 monsters fill 10 rows on 2 pages of 9; the heroes of the table fill one page.
    const int heroes = static_cast<int>(UserData::pubDatas->size());
    const Case cases[] = {
        {R::STATE_MONSTERILLUSTRATED, 46, 10, 2},
        {R::WINDOW_STATUS_PICTURE_HERO, heroes, (heroes + 4) / 5, 1},
    };
    MonsterIllustrated::bossArr.assign(46, CharacterBaseData::monstersArray.front());
    MonsterIllustrated::bossArrBuilt = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto window = open(c.state);
        ASSERT_TRUE(window && window->list);
        EXPECT_EQ(static_cast<int>(window->list->rows.size()), c.rows);
        EXPECT_EQ(window->list->pageCount, c.pages);
        EXPECT_EQ(window->list->currentPage, 0);
        EXPECT_FALSE(window->list->labVolume);
    }
}

// The monsters tab takes the fighting records, the others tab the resources first and then the
// barriers and untyped ones, each in table order.
TEST_F(IllustratedTest, TheMonsterTableSplitsIntoTheTwoTabs) {
    MonsterIllustrated::setBossArr();
    OtherIllustrated::setSmallMonsterArr();
    const auto& table = CharacterBaseData::monstersArray;
    EXPECT_EQ(MonsterIllustrated::bossArr.size() + OtherIllustrated::smallMonsterArr.size(), table.size());
    for (const auto& m : MonsterIllustrated::bossArr) {
        EXPECT_FALSE(m->charType.empty());
        EXPECT_NE(m->charType, "barrier");
        EXPECT_NE(m->charType, "resource");
    }
    bool pastResources = false;
    for (const auto& m : OtherIllustrated::smallMonsterArr) {
        if (m->charType != "resource") {
            pastResources = true;
        } else {
            EXPECT_FALSE(pastResources) << m->code;
        }
    }
    // Built once: a changed table is not read again.
    const size_t before = MonsterIllustrated::bossArr.size();
    MonsterIllustrated::setBossArr();
    EXPECT_EQ(MonsterIllustrated::bossArr.size(), before);
}

// Chains of four fill a row each with three arrows and two empty cells; the other items follow six to
// a row, 94 apart.
TEST_F(IllustratedTest, EquipmentChainsWithArrowsAndFillers) {
    UserData::systemEquip.emplace();
    const char* chains[] = {"Eyebrow", "Stick", "Pestle", "Bar", "Ironsword", "Sword", "SevenStars", "PurpleXia"};
    for (int i = 0; i < 8; ++i) UserData::systemEquip->push_back(equip(chains[i], i + 1));
    for (const char* code : {"Leather", "Kam", "Cymbals"}) UserData::systemEquip->push_back(equip(code, R::SYSTEMEQUIP_MAX));
    IllustratedScroll::setEquipArr();
    std::string codes;
    for (const auto& e : IllustratedScroll::equipArr) codes += (e->code.empty() ? "_" : e->code) + " ";
    EXPECT_EQ(codes, "Eyebrow Stick Pestle Bar _ _ Ironsword Sword SevenStars PurpleXia _ _ Leather Kam Cymbals ");
    const int len = static_cast<int>(IllustratedScroll::equipArr.size());
    auto chain = drawRow(R::STATE_EQUIPILLUSTRATED, 0, 6, len);
    // The fillers stand where items outside chains would, and show nothing.
    EXPECT_EQ(xs(*chain), (std::vector<float>{0, 157, 314, 471, 376, 470}));
    ASSERT_EQ(chain->arrows().size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(chain->arrows()[static_cast<size_t>(c)]->x(), 157.f * c + 99);
        EXPECT_FLOAT_EQ(chain->arrows()[static_cast<size_t>(c)]->y(), 33);
    }
    EXPECT_EQ(chain->cells()[4]->numChildren(), 0);  // a filler draws nothing
    EXPECT_TRUE(chain->cells()[3]->getChildByName("Bar"));
    auto rest = drawRow(R::STATE_EQUIPILLUSTRATED, 2, 6, len);
    EXPECT_EQ(xs(*rest), (std::vector<float>{0, 94, 188}));
    EXPECT_TRUE(rest->arrows().empty());
}

// Heroes and monsters: a white frame whatever the quality of the record, its border and picture
// named by the code; the name plate and the name take no touch.
TEST_F(IllustratedTest, HeroAndMonsterCellsAreFramedAndNamed) {
    const int len = static_cast<int>(UserData::pubDatas->size());
    auto row = drawRow(R::WINDOW_STATUS_PICTURE_HERO, 0, 5, len);
    ASSERT_EQ(row->cells().size(), 5u);
    EXPECT_EQ(xs(*row), (std::vector<float>{0, 119, 238, 357, 476}));
    const auto& hero = (*UserData::pubDatas)[1];
    const auto cell = row->cells()[1];
    std::shared_ptr<ParticleBox> frame;
    for (int i = 0; i < cell->numChildren(); ++i)
        if (auto f = std::dynamic_pointer_cast<ParticleBox>(cell->getChildAt(i))) frame = f;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->quality(), 1);
    EXPECT_EQ(frame->frame()->name(), hero->code);
    EXPECT_TRUE(frame->frame()->touchable());
    EXPECT_EQ(frame->portrait()->name(), hero->code);
    auto plate = cell->getChildByName(std::string(R::UI_HEAD_PIC));
    ASSERT_TRUE(plate);
    EXPECT_FALSE(plate->touchable());
    // The last row stops after the last entry.
    const int lastRow = (len - 1) / 5;
    EXPECT_EQ(static_cast<int>(drawRow(R::WINDOW_STATUS_PICTURE_HERO, lastRow, 5, len)->cells().size()),
              len - lastRow * 5);
}

TEST_F(IllustratedTest, OtherCellsStandInTheirStoneBoxes) {
    OtherIllustrated::setSmallMonsterArr();
    const int len = static_cast<int>(OtherIllustrated::smallMonsterArr.size());
    auto row = drawRow(R::STATE_OTHERILLUSTRATED, 0, 5, len);
    ASSERT_EQ(row->cells().size(), 5u);
    EXPECT_EQ(xs(*row), (std::vector<float>{12, 132, 252, 372, 492}));
    const auto& first = OtherIllustrated::smallMonsterArr.front();
    auto picture = row->cells()[0]->getChildByName(first->code);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->touchable());
    EXPECT_FLOAT_EQ(picture->y() + picture->height(), 92);
}

// A tap on a cell opens that tab's card; a tap on a name plate or between cells opens nothing.
TEST_F(IllustratedTest, EachTabOpensItsOwnCard) {
    // Heroes: the two-page card.
    open(R::WINDOW_STATUS_PICTURE_HERO);
    const auto& hero = (*UserData::pubDatas)[0];
    ASSERT_TRUE(touch(hero->code));
    auto heroCard = std::dynamic_pointer_cast<ShowHeroInfo>(home()->getChildByName(ShowHeroInfo::kName));
    ASSERT_TRUE(heroCard);
    EXPECT_EQ(heroCard->panelNum, 2);
    EXPECT_EQ(heroCard->character->code, hero->code);
    heroCard->onCloseClick();
    frames(2);

    // Monsters: the monster card of the table record, and the code kept.
    open(R::STATE_MONSTERILLUSTRATED);
    const auto& monster = MonsterIllustrated::bossArr.front();
    ASSERT_TRUE(touch(monster->code));
    auto card = std::dynamic_pointer_cast<ShowMonsterInfo>(home()->getChildByName(ShowMonsterInfo::kName));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->character, monster);
    EXPECT_EQ(IllustratedScroll::selectCode, monster->code);
    card->onCloseClick();
    frames(2);

    struct Case {
        int state;
        std::string dialog;
    };
    setVitTable();
    const Case cases[] = {{R::STATE_OTHERILLUSTRATED, "ShowOtherInfoDialog"},
                          {R::STATE_EQUIPILLUSTRATED, "ShowEquipInfoDialog"},
                          {R::STATE_TREASUREILLUSTRATED, "ShowEquipInfoDialog"}};  // the item pop-ups share a name
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        auto window = open(c.state);
        ASSERT_TRUE(window && window->list);
        // The name plate of the first cell.
        ASSERT_TRUE(touch(std::string(R::UI_HEAD_PIC)));
        EXPECT_FALSE(home()->getChildByName(c.dialog));
        std::string code;
        if (c.state == R::STATE_OTHERILLUSTRATED) code = OtherIllustrated::smallMonsterArr.front()->code;
        if (c.state == R::STATE_EQUIPILLUSTRATED) code = IllustratedScroll::equipArr.front()->code;
        if (c.state == R::STATE_TREASUREILLUSTRATED) code = UserData::baseVit->front()->code;
        ASSERT_TRUE(touch(code));
        auto dialog = std::dynamic_pointer_cast<ItemInfoDialog>(home()->getChildByName(c.dialog));
        ASSERT_TRUE(dialog);
        dialog->close();
        frames(2);
        if (c.state == R::STATE_OTHERILLUSTRATED) {
            EXPECT_EQ(IllustratedScroll::selectCode, code);
        }
    }
}

TEST_F(IllustratedTest, TabButtonsSwitchTabsAndTheShownTabIsAPicture) {
    open(R::STATE_MONSTERILLUSTRATED);
    // Its own tab takes no tap.
    ASSERT_TRUE(touch(std::string(R::BUT_MONSTER)));
    seconds(0.3);
    EXPECT_EQ(MainData::wStatus(), R::STATE_MONSTERILLUSTRATED);
    const std::pair<std::string_view, int> tabs[] = {{R::BUT_TX_OTHER, R::STATE_OTHERILLUSTRATED},
                                                     {R::BUT_EQUIP, R::STATE_EQUIPILLUSTRATED},
                                                     {R::UI_BG_HERO_TITLE, R::WINDOW_STATUS_PICTURE_HERO},
                                                     {R::BUT_MONSTER, R::STATE_MONSTERILLUSTRATED}};
    for (const auto& [tab, state] : tabs) {
        ASSERT_TRUE(touch(std::string(tab)));
        // The redirect waits for the list's leave animation.
        seconds(0.5);
        EXPECT_EQ(MainData::wStatus(), state) << tab;
        seconds(0.5);
    }
}

// Left during the heroes' 20 ms, or with an empty source, a tab builds no list.
TEST_F(IllustratedTest, NoListForALeftTabOrAnEmptyOne) {
    MainData::setWStatus(R::WINDOW_STATUS_PICTURE_HERO);
    frames(1);
    auto left = std::dynamic_pointer_cast<IllustratedWindow>(home()->currentWindow);
    ASSERT_TRUE(left);
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    seconds(0.5);
    EXPECT_FALSE(left->list);

    setVitTable(0);
    UserData::baseVit->clear();
    auto window = open(R::STATE_TREASUREILLUSTRATED);
    ASSERT_TRUE(window && window->list);
    EXPECT_TRUE(window->list->rows.empty());
    EXPECT_FALSE(window->list->labPageInfo);
    EXPECT_FALSE(window->childrens.get(std::string(R::UI_BG_PAGE_GROUND)));
}

TEST_F(IllustratedTest, ScreenshotsOfTheMonsterTabAndItsCard) {
    open(R::STATE_MONSTERILLUSTRATED);
    screenshot("handbook_monsters.png");
    setVitTable();
    open(R::STATE_TREASUREILLUSTRATED);
    screenshot("handbook_treasures.png");
}
