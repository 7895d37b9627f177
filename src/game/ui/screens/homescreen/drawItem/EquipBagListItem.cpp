/*
 * Draws a bag row by first reducing either record type to a code, name, count and quality, then
 * letting the equipment table correct the name and quality. Everything after that works from this
 * reduced form and the table entry, adding children from back to front. The mode has to be set
 * before drawSelf, which reads it while drawing. The window status, the hero's quality and the
 * slot's picked code are shared state read once here, so a later change to them does not reach a
 * row already drawn.
 */
#include "ui/screens/homescreen/drawItem/EquipBagListItem.h"

#include <algorithm>

#include "data/MainData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/UserEquipModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"

namespace {

constexpr float kFrameX = 21, kFrameY = 18;
constexpr float kPlateX = 22, kPlateY = 90;
constexpr float kSkillX = 164, kSkillY = 62;
constexpr float kNoteX = 340, kNoteY = 70;
constexpr float kPriceX = 340, kPriceY = 50;

struct Shown {
    std::string code;
    std::string cname;
    int count = 1;
    int levelType = 1;
};

}  // namespace

void EquipBagListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    Shown shown;
    // A record of neither type, or a null pointer of either, ends the drawing before anything is
    // added, so the getters for texts and tick then return null.
    if (const auto* kind = data.as<std::shared_ptr<EquipBase>>(); kind && *kind) {
        shown = {(*kind)->code, (*kind)->cname, (*kind)->count, (*kind)->level_type};
    } else if (const auto* piece = data.as<std::shared_ptr<UserEquipModel>>(); piece && *piece) {
        shown = {(*piece)->code, (*piece)->cname, 1, (*piece)->level_type};
    } else {
        return;
    }
    // The table's quality wins over the record's, but its name does so only when it is not empty.
    // A code without a table entry keeps the record's values and gets no skill icons, and its sale
    // price is 0.
    const auto equip = Misc::getEquipBase(shown.code);
    if (equip) {
        shown.levelType = equip->level_type;
        if (!equip->cname.empty()) shown.cname = equip->cname;
    }

    // The id has to be in place before drawBg, which names the background from it.
    recordId = data.id;
    drawBg();

    // The frame takes the picture's name as it is now, the code; only then is the picture renamed.
    auto picture = creatImage(shown.code, R::ATLAS_EQUIP, true);
    auto frame = ParticleBox::create(picture, shown.levelType);
    frame->setPosition(kFrameX, kFrameY);
    container->addChild(frame);
    if (picture) picture->setName(headName(shown.code));

    auto plate = Misc::getImage(R::UI_HEAD_PIC, R::ATLAS_UI_1);
    plate->setPosition(kPlateX, kPlateY);
    container->addChild(plate);
    // The box is at least 90 wide so that the number has room on a narrow plate: a plate of 60
    // gives 90, one of 110 gives 110.
    countText_ = Misc::creatText(container, std::to_string(shown.count), kPlateX, kPlateY - 3, R::FONT_SIZE_18,
                                 R::FONT_COLOR_WHITE, std::max(plate->width(), 90.0f), 30, "center");
    countText_->setName("count");

    Misc::creatText(container, shown.cname, nameTextX, heroNameTextY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN,
                    heroNameTextWidth, 29, "center");
    Misc::creatText(container, shown.code, 0, 0, R::FONT_SIZE_15, R::FONT_COLOR_YELLOWGREEN, 200, 33, "left", false,
                    false)
        ->setName("equipCode");

    // Each icon starts one unit after the previous one ends: with icons 30 wide the places are
    // 164, 195 and 226. Icons past kMaxSkillIcons are dropped.
    if (equip) {
        const auto icons = Misc::showEquipSkill(*equip);
        float x = kSkillX;
        for (size_t i = 0; i < icons.size() && i < static_cast<size_t>(kMaxSkillIcons); ++i) {
            auto icon = Misc::getImage(icons[i], R::ATLAS_HERO);
            icon->setPosition(x, kSkillY);
            x += icon->width() + 1;
            container->addChild(icon);
            skills_.push_back(icon);
        }
    }

    const int sale = equip ? equip->sale : 0;
    // Written in each mode, also for a price of 0, so that a lookup of this name finds a number on
    // any drawn row.
    Misc::creatText(container, std::to_string(sale), 0, 0, R::FONT_SIZE_15, R::FONT_COLOR_YELLOWGREEN, 200, 33, "left",
                    false, false)
        ->setName(std::string(R::UI_NAME_GOLD));
    if (MainData::wStatus() == R::WINDOW_STATUS_SellEQUIP) {
        priceText_ = Misc::creatText(container, Misc::lang("price") + std::to_string(sale), kPriceX, kPriceY,
                                     R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 140, 30);
    }

    // An item of the hero's own quality passes: with heroLevelType 3, an item of 3 gets no note
    // and one of 4 does.
    if (mode == EquipBagScroll::Mode::SlotPick && equip && equip->level_type > EquipBagScroll::heroLevelType) {
        qualityNote_ = Misc::creatText(container, "英雄品质不够", kNoteX, kNoteY, R::FONT_SIZE_20, R::FONT_COLOR_RED,
                                       140, 30);
    }

    // A slot pick goes by code and not by record id, so no picks are handed over and the tick's
    // visibility is set afterwards from the held code. Rows that share that code are ticked
    // together.
    tick_ = drawSelectBox(mode == EquipBagScroll::Mode::SlotPick ? nullptr : recordSelects);
    if (mode == EquipBagScroll::Mode::SlotPick) {
        const auto& picked = HeroEquip::selectEquipCode;
        tick_->setVisible(picked && !picked->empty() && *picked == shown.code);
    }
}
