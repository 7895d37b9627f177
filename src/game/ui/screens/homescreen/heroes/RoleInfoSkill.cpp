/*
 * Draws a hero's attack range on a board and switches it with a row of quality pictures. Joining
 * the stage loads the layout, draws the board and the count box, then the quality pictures, finds
 * the hero's row in the range table and draws the hero before the range. Later choices come
 * through bgClick, which redraws with the same setAttackPos and showShots from what entry returns.
 * selected_ has to name the glowing picture at all times, since bgClick takes the glow off that
 * one.
 */
#include "ui/screens/homescreen/heroes/RoleInfoSkill.h"

#include <string>

#include "engine/Image.h"
#include "engine/QuadBatch.h"
#include "manager/AttackRangeData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/Character.h"
#include "utils/ResetRegistry.h"

namespace {

// Clears the static layout on a reset; the next page to join the stage loads it anew.
const bool kRoleInfoSkillFresh = ResetRegistry::atFresh("RoleInfoSkill", [] { RoleInfoSkill::layoutInfo.reset(); });

constexpr std::string_view kTitle = "tx_yingxionggongjifanwei";
constexpr std::string_view kShotBox = "bg_shortnum";
constexpr std::string_view kQualityName = "heroImg";
// The count stands in the right part of its box.
constexpr float kShotTextDx = 116, kShotTextWidth = 96;
// The battle cell the hero's ground and picture are drawn for.
constexpr float kBattleCell = 96;
// The picture's lower edge stands at 96 - 12 = 84 in the cell and the health bar starts 2 below
// it, at 86.
constexpr float kBarLift = 12;

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return RoleInfoSkill::layoutInfo ? RoleInfoSkill::layoutInfo->get(std::string(name)) : nullptr;
}

// The hero's own picture: its unit picture's texture, or the picture of its code.
std::shared_ptr<engine::Image> heroPicture(const Character& hero) {
    // A texture of zero width counts as missing, and the picture is then looked up by the hero's
    // code.
    if (hero.characterImg && hero.characterImg->texture() && hero.characterImg->texture()->width() > 0) {
        // A new image over the same texture, since a display object can have only one parent. The
        // unit's own picture stays where it is, while this page needs seven: six qualities and one
        // on the board.
        auto picture = engine::Image::create(hero.characterImg->texture());
        picture->setName(hero.code);
        return picture;
    }
    return Misc::getImage(hero.code, R::ATLAS_HERO);
}

}  // namespace

RoleInfoSkill::RoleInfoSkill(std::shared_ptr<Character> hero) : currentHero(std::move(hero)) {}

void RoleInfoSkill::onAddedToStage() {
    if (drawn_) return;
    drawn_ = true;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_ROLEINFOSKILL);
    gethero();
    drawUI(kTitle, item(kTitle));

    auto board = Misc::drawAttackRange();
    board->setPosition(kBoardX, kBoardY);
    board->setTouchable(false);
    container->addChild(board);

    const auto box = drawUI(kShotBox, item(kShotBox));
    // A box without a height falls back to 48, so that the field still has room to centre the
    // count in.
    shotText_ = Misc::creatText(container, "", box->x() + kShotTextDx, box->y(), R::FONT_SIZE_25, R::FONT_COLOR_YELLOW,
                                kShotTextWidth, box->height() > 0 ? box->height() : 48, "center");
    if (shotText_) shotText_->setVAlign(engine::VAlign::Center);
    // Without a hero the page ends here with an empty board. heroImgArr stays empty too, so
    // bgClick returns at its bounds check.
    if (!currentHero) return;

    drawQualities();
    AttackRangeData::getAttackRange();
    // The table can still be absent after the request above; rangeRow then stays null and entry
    // returns null for every index.
    if (AttackRangeData::attackRange) {
        const auto found = AttackRangeData::attackRange->find(currentHero->code);
        if (found != AttackRangeData::attackRange->end()) rangeRow = found->second;
    }
    // Matches the starting value 0 of selected_, so the first bgClick removes a glow that is
    // really there.
    if (!heroImgArr.empty()) heroImgArr.front()->createGlow();
    // Drawn before the range, so the range sprite, added to the container later, lies over the
    // hero.
    drawHero();

    // The hero's own range first; the table's white entry then takes its place.
    setAttackPos(currentHero->attackPos ? *currentHero->attackPos : std::vector<Cell>{});
    showShots(currentHero->num_shots);
    if (const auto* white = entry(0)) {
        setAttackPos(white->attacks_range ? *white->attacks_range : std::vector<Cell>{});
        showShots(white->num_shots);
    }
}

void RoleInfoSkill::drawQualities() {
    // Frames count qualities from 1, while names and array indexes count from 0: quality 3 becomes
    // "heroImg2" at index 2, with x = 20 + 102 * 2 = 224.
    for (int quality = 1; quality <= kQualities; ++quality) {
        auto picture = heroPicture(*currentHero);
        picture->setName(std::string(kQualityName) + std::to_string(quality - 1));
        picture->setTouchable(true);
        auto box = ParticleBox::create(picture, quality);
        box->setPosition(kQualityX + kQualityStep * static_cast<float>(quality - 1), kQualityY);
        container->addChild(box);
        heroImgArr.push_back(box);
    }
}

void RoleInfoSkill::drawHero() {
    // The hero as it stands on a battle cell, shrunk to the board's cell.
    auto holder = engine::Sprite::create();
    holder->setTouchable(false);
    auto ground = Misc::getImage(R::HERO_GROUND, R::ATLAS_HERO);
    holder->addChild(ground);
    auto picture = heroPicture(*currentHero);
    // Centred across the cell and standing on the bar line: a picture 60 wide and 70 high goes to
    // x 18 and y 96 - 12 - 70 = 14.
    picture->setPosition((kBattleCell - picture->width()) / 2, kBattleCell - kBarLift - picture->height());
    holder->addChild(picture);
    auto bar = Misc::getImage(R::CHARACTER_HEALTHMETERGREEN, R::ATLAS_HERO);
    bar->setPosition((kBattleCell - bar->width()) / 2, kBattleCell - kBarLift + 2);
    holder->addChild(bar);
    // Everything in the holder is laid out for a cell of 96, so one scale of 70 / 96 fits it all
    // to the board.
    holder->setScale(rectWidth / kBattleCell);
    // Four cells lie before the centre one in a row of nine, which puts the holder at 5 + 280 =
    // 285 and 84 + 280 = 364.
    holder->setPosition(kBoardX + 4 * rectWidth, kBoardY + 4 * rectWidth);
    container->addChild(holder);
}

// The pointer leads into the vector that rangeRow owns and is valid only while that row is held
// and its vector unchanged. A row may have fewer entries than there are qualities, hence the check
// against its size.
const AttackRangeModel* RoleInfoSkill::entry(int index) const {
    if (!rangeRow || index < 0 || index >= static_cast<int>(rangeRow->heroLevelUpDatas.size())) return nullptr;
    return &rangeRow->heroLevelUpDatas[static_cast<size_t>(index)];
}

void RoleInfoSkill::setAttackPos(const std::vector<Cell>& cells) {
    // The squares of one range share a sprite, so removing it clears them together. The first call
    // has none to remove.
    if (rangeSprite_) rangeSprite_->removeFromParent(true);
    rangeSprite_ = engine::Sprite::create();
    rangeSprite_->setTouchable(false);
    container->addChild(rangeSprite_);
    cells_ = cells;
    // From the top-left corner of the board's centre cell.
    if (currentHero)
        currentHero->renderAttackRange2(cells, rangeSprite_, static_cast<int>(kBoardX) + 4 * rectWidth,
                                        static_cast<int>(kBoardY) + 4 * rectWidth);
}

void RoleInfoSkill::showShots(int shots) {
    if (shotText_) shotText_->setText(std::to_string(shots));
}

void RoleInfoSkill::bgClick(int index) {
    // The check against heroImgArr also protects the use of selected_ below, which is 0 even when
    // no pictures were drawn.
    if (index == selected_ || index < 0 || index >= kQualities || index >= static_cast<int>(heroImgArr.size())) return;
    heroImgArr[static_cast<size_t>(selected_)]->removeGlow();
    heroImgArr[static_cast<size_t>(index)]->createGlow();
    selected_ = index;
    if (const auto* chosen = entry(index)) {
        showShots(chosen->num_shots);
        setAttackPos(chosen->attacks_range ? *chosen->attacks_range : std::vector<Cell>{});
    }
}
