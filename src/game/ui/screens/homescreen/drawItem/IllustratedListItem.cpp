/*
 * Turns one grid row of the handbook into cells by combining two inputs: the row record says which
 * entries to show, and the tab of the current window state says which list they come from and
 * which builder draws them. Each builder returns a sprite laid out from its own origin, and
 * drawSelf adds it to the container and keeps it in cells_. The lists are shared statics filled
 * elsewhere, so drawSelf looks them up afresh and treats a missing list or an index past its end
 * as no entry. Depending on the tab, a missing entry is either skipped or ends the row.
 */
#include "ui/screens/homescreen/drawItem/IllustratedListItem.h"

#include <algorithm>

#include "data/CharacterBaseData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/equipment/IllustratedScroll.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"
#include "ui/screens/homescreen/equipment/MonsterIllustrated.h"
#include "ui/screens/homescreen/equipment/OtherIllustrated.h"

namespace {

constexpr float kPlateHeight = 24;

// Bounds-checked lookup: a negative index or one past the end gives null, which lets drawSelf ask
// for the full width of a last row that is only partly filled.
template <class T>
std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int e) {
    return e >= 0 && e < static_cast<int>(list.size()) ? list[static_cast<size_t>(e)] : nullptr;
}

// Gives an empty name when the monster table is not loaded or lacks the code, so the cell still
// gets its plate.
std::string monsterName(const std::string& code) {
    const auto unit = CharacterBaseData::monstersData ? CharacterBaseData::monstersData->get(code) : nullptr;
    return unit ? unit->cname : "";
}

}  // namespace

// The plate is centred in the given width by its own size, while the text spans the whole width
// and centres itself, so the two stay aligned whatever the plate measures: a 71 wide plate in a 91
// wide cell starts at x + 10.
void IllustratedListItem::addName(const std::shared_ptr<engine::Sprite>& cell, float x, float width,
                                  const std::string& text) {
    auto plate = Misc::getImage(R::UI_HEAD_PIC, R::ATLAS_UI_1);
    plate->setPosition(x + (width - plate->width()) / 2, kPlateY);
    cell->addChild(plate);
    auto name = Misc::creatText(cell, text, x, kPlateY, R::FONT_SIZE_15, R::FONT_COLOR_YELLOWGREEN, width,
                                kPlateHeight, "center");
    if (name) name->setVAlign(engine::VAlign::Center);
}

// Leaves the cell at x 0; drawSelf moves it to its column afterwards. The quality goes to
// ParticleBox, which wraps the picture, so the picture is not added to the cell directly.
std::shared_ptr<engine::Sprite> IllustratedListItem::framedCell(const std::string& code, const std::string& cname,
                                                                int quality) {
    auto cell = engine::Sprite::create();
    auto base = Misc::getImage(R::BG_HEAD_BASE, R::ATLAS_UI_1);
    cell->addChild(base);
    auto picture = Misc::getImage(code, R::ATLAS_HERO, true);
    cell->addChild(ParticleBox::create(picture, quality));
    addName(cell, 0, kCell, cname);
    return cell;
}

std::shared_ptr<engine::Sprite> IllustratedListItem::otherCell(int column, const std::string& code) {
    auto cell = engine::Sprite::create();
    auto box = Misc::getImage(R::UI_BG_PAGE_EMPTYHEAD, R::ATLAS_UI_1);
    cell->addChild(box);
    // The pitch follows the box picture, not a fixed constant: with a box 100 wide, column 2
    // starts at 12 + 2 * (100 + 28) = 268.
    cell->setX(kOtherX + static_cast<float>(column) * (box->width() + kOtherGap));
    auto picture = Misc::getImage(code, R::ATLAS_HERO, true);
    // Centred across the box but aligned to its bottom edge, so creatures of different heights
    // share one ground line.
    picture->setPosition((box->width() - picture->width()) / 2, box->height() - picture->height());
    cell->addChild(picture);
    addName(cell, 0, std::max(box->width(), kCell), monsterName(code));
    return cell;
}

std::shared_ptr<engine::Sprite> IllustratedListItem::equipCell(int column, const EquipModel& entry) {
    auto cell = engine::Sprite::create();
    // An entry whose index is not SYSTEMEQUIP_MAX belongs to a chain and gets the wider pitch that
    // leaves room for arrows.
    const bool chained = entry.index != R::SYSTEMEQUIP_MAX;
    cell->setX(static_cast<float>(column) * (chained ? kChainPitch : kItemPitch));
    if (chained && column < 3) {
        auto arrow = Misc::getImage(R::UI_BG_EQUIPARROW, R::ATLAS_UI_1);
        // The arrow is a child of the container, so its x has to include the column offset: column
        // 1 gives 157 + 99 = 256. It is added before the cell, which therefore draws above it.
        arrow->setPosition(static_cast<float>(column) * kChainPitch + kArrowDx, kArrowY);
        container->addChild(arrow);
        arrows_.push_back(arrow);
    }
    // An entry without a code still returns its positioned sprite, not null, so it keeps its place
    // in cells_.
    if (entry.code.empty()) return cell;
    auto picture = Misc::getImage(entry.code, R::ATLAS_EQUIP, true);
    picture->setPosition((kCell - picture->width()) / 2, (kCell - picture->height()) / 2);
    cell->addChild(picture);
    const auto table = Misc::getEquipBase(entry.code);
    addName(cell, 0, kCell, table ? table->cname : "");
    return cell;
}

std::shared_ptr<engine::Sprite> IllustratedListItem::treasureCell(const std::string& code) {
    auto cell = engine::Sprite::create();
    // The code's ending picks the atlas: codes ending in "elixir" have their picture among the
    // equipment, the rest among the weapons.
    const bool elixir = code.ends_with("elixir");
    auto picture = Misc::getImage(code, elixir ? R::ATLAS_EQUIP : R::ATLAS_WEAPON, true);
    picture->setPosition((kCell - picture->width()) / 2, (kCell - picture->height()) / 2);
    cell->addChild(picture);
    const auto record = VitData::baseVitDatas ? VitData::baseVitDatas->get(code) : nullptr;
    addName(cell, 0, kCell, record ? record->cname : "");
    return cell;
}

void IllustratedListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* row = data.as<IllustratedScroll::Row>();
    const auto* tab = IllustratedWindow::tabOf(MainData::wStatus());
    if (!row || !tab) return;
    for (int c = 0; c < row->col; ++c) {
        // Index into the flat list: row 2 of a 4 column grid covers entries 8 to 11.
        const int e = row->row * row->col + c;
        std::shared_ptr<engine::Sprite> cell;
        switch (tab->cells) {
            case IllustratedWindow::Cells::Heroes: {
                const auto hero = UserData::pubDatas ? at(*UserData::pubDatas, e) : nullptr;
                if (hero) cell = framedCell(hero->code, hero->cname, hero->level_type);
                break;
            }
            case IllustratedWindow::Cells::Monsters: {
                const auto unit = at(MonsterIllustrated::bossArr, e);
                if (unit) cell = framedCell(unit->code, unit->cname, unit->level_type);
                break;
            }
            case IllustratedWindow::Cells::Others: {
                const auto unit = at(OtherIllustrated::smallMonsterArr, e);
                if (unit) cell = otherCell(c, unit->code);
                break;
            }
            case IllustratedWindow::Cells::Equipment: {
                const auto entry = at(IllustratedScroll::equipArr, e);
                // Here a missing entry ends the row, whereas the hero and creature tabs merely
                // skip it.
                if (!entry) return;
                cell = equipCell(c, *entry);
                break;
            }
            case IllustratedWindow::Cells::Treasures: {
                const auto entry = UserData::baseVit ? at(*UserData::baseVit, e) : nullptr;
                // These two codes stop the row instead of being skipped, so nothing after them in
                // the same row is drawn.
                if (!entry || entry->code == R::PURPLE_HERO || entry->code == R::ORANGE_HERO) return;
                cell = treasureCell(entry->code);
                break;
            }
        }
        if (cell) {
            // Only these three builders leave x unset; the other two have already placed their
            // cells with their own pitch.
            if (tab->cells == IllustratedWindow::Cells::Heroes || tab->cells == IllustratedWindow::Cells::Monsters ||
                tab->cells == IllustratedWindow::Cells::Treasures)
                cell->setX(kPitch * static_cast<float>(c));
            container->addChild(cell);
            cells_.push_back(cell);
        }
        // len is compared with the flat index, not the column: with len 10 and 4 columns, row 2
        // stops after entry 9, its second cell.
        if (e + 1 >= row->len) return;
    }
}
