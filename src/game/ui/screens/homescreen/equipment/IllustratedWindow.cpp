/*
 * Runs the handbook tabs from one table, in which each row carries the functions that prepare,
 * count and open its entries. When a window joins the stage it finds its row by state, draws the
 * tab pictures and starts the row's preparation. The callback then builds the list, which later
 * uses the same row's count and tap functions. Preparation must come before counting, since
 * several counts are just the sizes of arrays it helps to fill. Taps are checked against the
 * entries shown before a card opens.
 */
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

#include <algorithm>

#include "Game.h"
#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/equipment/IllustratedScroll.h"
#include "ui/screens/homescreen/equipment/MonsterIllustrated.h"
#include "ui/screens/homescreen/equipment/OtherIllustrated.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/equipment/ShowMonsterInfo.h"

namespace {

engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

// A table that is not loaded counts as empty.
template <class List>
int sizeOf(const List& list) {
    return list ? static_cast<int>(list->size()) : 0;
}

// The heroes' grid comes a moment after the window.
void heroesLater(std::function<void()> ready) {
    // With no application there is no timer to wait on, so the callback runs at once and the list
    // is still built.
    auto* app = runtime();
    if (!app) return ready();
    app->setTimeout(R::ADDPANELTIME, std::move(ready));
}

void equipTable(std::function<void()> ready) { EquipData::initEquipBaseData(std::move(ready)); }
void vitTable(std::function<void()> ready) { VitData::initVitBaseData(std::move(ready)); }
// The array is filled before ready() runs, because the list built there takes its length from
// monsterCount().
void monsters(std::function<void()> ready) {
    MonsterIllustrated::setBossArr();
    ready();
}
void others(std::function<void()> ready) {
    OtherIllustrated::setSmallMonsterArr();
    ready();
}

// The code only serves to find the prototype; the card is opened by the prototype's id, written as
// text.
bool tapHero(const std::string& code) {
    const auto prototype = HeroData::pubHeros.get(code);
    if (!prototype) return false;
    ShowHeroInfo::showFromList(std::to_string(prototype->id));
    return true;
}

// Being in the monster table is not enough: the same record must also stand in bossArr, so a
// monster that this tab does not list opens no card.
bool tapMonster(const std::string& code) {
    const auto unit = CharacterBaseData::monstersData ? CharacterBaseData::monstersData->get(code) : nullptr;
    const auto& shown = MonsterIllustrated::bossArr;
    if (!unit || std::find(shown.begin(), shown.end(), unit) == shown.end()) return false;
    // Set before the card opens, as an attribute page made without a unit looks its monster up by
    // this code.
    IllustratedScroll::selectCode = code;
    ShowMonsterInfo::show(unit);
    return true;
}

bool tapOther(const std::string& code) {
    const auto& shown = OtherIllustrated::smallMonsterArr;
    if (std::none_of(shown.begin(), shown.end(), [&](const auto& u) { return u && u->code == code; })) return false;
    IllustratedScroll::selectCode = code;
    Misc::showOtherInfo(code);
    return true;
}

// An empty code is refused before the search, whatever code the filler records in equipArr carry.
bool tapEquip(const std::string& code) {
    const auto& shown = IllustratedScroll::equipArr;
    if (code.empty() || std::none_of(shown.begin(), shown.end(), [&](const auto& e) { return e && e->code == code; }))
        return false;
    Misc::showEquipInfo(code);
    return true;
}

bool tapTreasure(const std::string& code) {
    const auto& shown = UserData::baseVit;
    if (!shown || std::none_of(shown->begin(), shown->end(), [&](const auto& v) { return v && v->code == code; }))
        return false;
    Misc::showVitInfo(code);
    return true;
}

int heroCount() { return sizeOf(UserData::pubDatas); }
// Fillers are included, since they take up grid cells too. The count is 0 until setEquipArr() has
// run.
int equipCount() { return static_cast<int>(IllustratedScroll::equipArr.size()); }
int monsterCount() { return static_cast<int>(MonsterIllustrated::bossArr.size()); }
int otherCount() { return static_cast<int>(OtherIllustrated::smallMonsterArr.size()); }
int treasureCount() { return sizeOf(UserData::baseVit); }

}  // namespace

// The table is built on the first call and then kept unchanged, so the pointers that tabOf()
// returns stay valid while other code holds them.
const std::vector<IllustratedWindow::Tab>& IllustratedWindow::tabs() {
    static const std::vector<Tab> kTabs = {
        {R::WINDOW_STATUS_PICTURE_HERO, R::PAGE_PICTURE_HERO, R::UI_BG_HERO_TITLE, 5, 20, Cells::Heroes, heroesLater,
         heroCount, tapHero},
        {R::STATE_EQUIPILLUSTRATED, R::PAGE_EQUIPILLUSTRATED, R::BUT_EQUIP, 6, 20, Cells::Equipment, equipTable,
         equipCount, tapEquip},
        {R::STATE_MONSTERILLUSTRATED, R::PAGE_MONSTERILLUSTRATED, R::BUT_MONSTER, 5, 9, Cells::Monsters, monsters,
         monsterCount, tapMonster},
        {R::STATE_OTHERILLUSTRATED, R::PAGE_OTHERILLUSTRATED, R::BUT_TX_OTHER, 5, 20, Cells::Others, others,
         otherCount, tapOther},
        {R::STATE_TREASUREILLUSTRATED, R::PAGE_TREASUREILLUSTRATED, R::BUT_MAGIC_WEAPON, 5, 20, Cells::Treasures,
         vitTable, treasureCount, tapTreasure},
    };
    return kTabs;
}

const IllustratedWindow::Tab* IllustratedWindow::tabOf(int state) {
    for (const Tab& tab : tabs())
        if (tab.state == state) return &tab;
    return nullptr;
}

IllustratedWindow::IllustratedWindow(int tabState) : state(tabState) {}

// The state is written only when it differs, so a repeated return does not set the menu state
// again.
void IllustratedWindow::back() {
    if (MainData::wStatus() != R::WINDOW_STATUS_HELP) MainData::setWStatus(R::WINDOW_STATUS_HELP);
}

void IllustratedWindow::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    const Tab* mine = tabOf(state);
    if (!mine) return;
    const std::string_view page = mine->page;
    // The page name is captured by value, and each picture's place is looked up on this tab's own
    // page, so the same button may sit elsewhere on another tab.
    const auto item = [page](std::string_view name) { return PageLayout::item(page, name); };
    drawUI(mine->tabPicture, item(mine->tabPicture));
    for (const Tab& other : tabs()) {
        if (other.state == state) continue;
        if (auto b = drawBtn(other.tabPicture, item(other.tabPicture)))
            b->clickHandler = [target = other.state] {
                // The state is read at the moment of the click, so a click on the tab that is
                // already showing does not redirect to it again.
                if (MainData::wStatus() != target) Misc::redirect(target);
            };
    }
    // The callback may run after the window has gone. A strong handle would keep the window alive
    // until then; with a weak one the late call finds nothing and ends.
    std::weak_ptr<GameObject> weak = weak_from_this();
    mine->prepare([weak] {
        if (auto window = std::static_pointer_cast<IllustratedWindow>(weak.lock())) window->buildList();
    });
}

// An existing list blocks a second one if the callback comes twice. The state must match too,
// because the list picks its tab by the window state and would otherwise fill this window with
// another tab's entries.
void IllustratedWindow::buildList() {
    // A tab left before its entries were ready builds nothing.
    if (list || isReleased() || !container->stage() || MainData::wStatus() != state) return;
    // The window owns the list and the list keeps this callback, so a strong handle here would
    // form a ring in which neither is freed. The list also holds a plain pointer to childrens and
    // must not use it once the window is gone.
    std::weak_ptr<GameObject> weak = weak_from_this();
    const Tab* mine = tabOf(state);
    list = std::make_shared<IllustratedScroll>(std::string(R::UI_BG_PAGE_GROUND),
                                               PageLayout::item(mine->page, R::UI_BG_PAGE_GROUND), container,
                                               childrens, PageLayout::gamePageLayout(mine->page), [weak] {
                                                   if (auto w = std::static_pointer_cast<IllustratedWindow>(weak.lock()))
                                                       w->back();
                                               });
    // Kept apart from construction because start() needs the shared owner that make_shared has set
    // up by now. A tab without entries still leaves list set, though nothing is drawn.
    list->start();
}
