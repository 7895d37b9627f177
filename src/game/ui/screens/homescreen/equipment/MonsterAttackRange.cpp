/*
 * Draws a unit's attack pattern as a chart, once per object, in a back-to-front order of board,
 * ground picture, lit squares and unit picture. onAddedToStage gets its cells from points() and
 * its page and title names from two more virtual methods, so a subclass changes the chart without
 * touching the drawing. The same cells go to the unit's own renderer and into lit_, which records
 * where each square's corner falls.
 */
#include "ui/screens/homescreen/equipment/MonsterAttackRange.h"

#include <string>

#include "engine/Image.h"
#include "engine/QuadBatch.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"

MonsterAttackRange::MonsterAttackRange(std::shared_ptr<Character> unit) : currentHero(std::move(unit)) {}

std::string_view MonsterAttackRange::pageName() const { return R::PAGE_MONSTERATTACKRANGE; }
std::string_view MonsterAttackRange::titleName() const { return R::UI_MONSTER_ATTACKRANGE; }

std::vector<Cell> MonsterAttackRange::attackPoints(const Character& unit) {
    std::vector<Cell> cells = unit.attackPos ? *unit.attackPos : std::vector<Cell>{};
    if (unit.charType == R::RACE_BOSS) {
        // A boss needs more than 18 cells for anything to be left: 99 cells (11 rows of 9) give
        // 81, while 18 or fewer give an empty chart instead of an erase past the ends.
        if (cells.size() <= 2 * static_cast<size_t>(kBossRowCells)) return {};
        cells.erase(cells.end() - kBossRowCells, cells.end());
        cells.erase(cells.begin(), cells.begin() + kBossRowCells);
    }
    return cells;
}

std::vector<Cell> MonsterAttackRange::points() const {
    return currentHero ? attackPoints(*currentHero) : std::vector<Cell>{};
}

void MonsterAttackRange::onAddedToStage() {
    // Joining the stage again must not add a second set of children or repeat the entries in lit_.
    if (drawn_) return;
    drawn_ = true;
    const std::string_view page = pageName();
    PageLayout::gamePageLayout(page);
    drawUI(titleName(), PageLayout::item(page, titleName()));

    auto board = Misc::drawAttackRange();
    board->setPosition(kBoardX, kBoardY);
    board->setTouchable(false);
    container->addChild(board);

    auto ground = Misc::getImage(R::HERO_GROUND, R::ATLAS_HERO);
    ground->setPosition(kGroundX, kGroundY);
    container->addChild(ground);
    ground_ = ground;

    rangeSprite_ = engine::Sprite::create();
    rangeSprite_->setTouchable(false);
    container->addChild(rangeSprite_);
    // Without a unit the chart ends here, with board, ground and an empty range sprite.
    if (!currentHero) return;
    const auto shown = points();
    currentHero->renderAttackRange2(shown, rangeSprite_, kCentreX, kCentreY);
    // The chart's own rule: a friendly unit's squares point up the screen.
    const int up = currentHero->allegiance == R::ALLEGIANCE_FRIEND ? -1 : 1;
    // Cell (1, 2) gives x = 287 + 70 = 357 and y = 375 + 140 = 515, or y = 235 for a friendly
    // unit.
    for (const Cell& cell : shown)
        lit_.push_back({static_cast<float>(kCentreX + rectWidth * cell.x), static_cast<float>(kCentreY + up * rectWidth * cell.y)});

    auto picture = Misc::getImage(currentHero->code, R::ATLAS_HERO);
    // Half the size difference centres the picture on the ground; a picture larger than the ground
    // gets a negative offset and still shares its centre.
    picture->setPosition(kGroundX + (ground->width() - picture->width()) / 2,
                         kGroundY + (ground->height() - picture->height()) / 2);
    container->addChild(picture);
    picture_ = picture;
}
