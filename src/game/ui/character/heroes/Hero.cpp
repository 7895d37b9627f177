#include "ui/character/heroes/Hero.h"

#include <cmath>

#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/screens/homescreen/ShowHeroInfo.h"
#include "utils/EquipType.h"

namespace {

// The bonus a piece gives to a whole-number stat: its whole part.
int whole(double value) { return static_cast<int>(value); }

int wholeDown(double value) { return static_cast<int>(std::floor(value)); }

}  // namespace

Hero::Hero() {
    canDrag = true;
    canForward = false;
    characterType = std::string(R::ALLEGIANCE_HERO);
    allegiance = R::ALLEGIANCE_FRIEND;
    dieSound = std::string(R::MP3_DEATH_HERO);
}

std::shared_ptr<EquipModel>* Hero::slot(int equipType) {
    switch (equipType) {
        case EquipType::WEAPON: return &equipWeapon;
        case EquipType::ROBE: return &equipRobe;
        case EquipType::SHOE: return &equipShoe;
        case EquipType::SHIELD: return &equipShield;
        case EquipType::HAT: return &equipHat;
        case EquipType::TREASURE: return &equipTreasure;
        default: return nullptr;
    }
}

std::vector<std::string> Hero::getEquipsCode() const {
    std::vector<std::string> codes;
    for (const auto* piece : {&equipWeapon, &equipShield, &equipTreasure, &equipHat, &equipRobe, &equipShoe})
        codes.push_back(*piece ? (*piece)->code : "");
    return codes;
}

bool Hero::takeEquip(const std::shared_ptr<EquipModel>& piece) {
    if (!piece) return false;
    std::shared_ptr<EquipModel>* place = slot(piece->equip_type);
    if (!place || *place) return false;
    *place = piece;
    addEquipBuff(*piece);
    return true;
}

bool Hero::disEquip(int equipType) {
    std::shared_ptr<EquipModel>* place = slot(equipType);
    if (!place || !*place) return false;
    const std::shared_ptr<EquipModel> piece = std::move(*place);
    place->reset();
    removeEquipBuff(*piece);
    return true;
}

void Hero::chageEquip(const std::shared_ptr<EquipModel>& piece) {
    if (!piece) return;
    if (!disEquip(piece->equip_type)) Misc::showConfirmationDialog("没有穿戴相关装备");
    takeEquip(piece);
}

void Hero::onDoubleClickHandler() {
    auto self = std::static_pointer_cast<Hero>(weak_from_this().lock());
    if (self) ShowHeroInfo::showBattleHero(self, health);
}

double Hero::getEquipAddValue(double value, double base) { return value < 1 ? base * value : value; }

void Hero::addEquipBuff(const EquipModel& piece) {
    if (!equipBuff) equipBuff = std::make_shared<EquipBuffModel>();
    EquipBuffModel& b = *equipBuff;
    if (piece.health > 0) {
        const int bonus = whole(getEquipAddValue(piece.health, healthTotal));
        b.health += bonus;
        health += bonus;
        // A hero is at full health whenever it is dressed.
        healthMax = health;
    }
    if (piece.damage > 0) {
        const int bonus = wholeDown(getEquipAddValue(piece.damage, damageTotal));
        b.damage += bonus;
        damage += bonus;
    }
    if (piece.armor > 0) {
        const double bonus = getEquipAddValue(piece.armor, oldArmor);
        b.armor += bonus;
        base_armor += bonus;
    }
    if (piece.num_shots > 0) {
        b.num_shots += piece.num_shots;
        num_shots += piece.num_shots;
    }
    if (piece.healthRecovery > 0) b.healthRecovery += piece.healthRecovery;
    if (piece.break_barrier > 0) b.break_barrier += piece.break_barrier;
    if (piece.exp != 0) b.exp += piece.exp;
    if (piece.pushback != 0) b.pushBack += piece.pushback;
    if (piece.miss > 0) b.miss += piece.miss;
    if (piece.freezer > 0) {
        // The piece's hold turns replace the hero's own.
        b.freezer = piece.freezer;
        if (!buff) buff = std::make_shared<CharacterBuff>();
        buff->buff_freezer = piece.freezer;
    }
    if (piece.healthHelp > 0) b.healthHelp = piece.healthHelp;
    if (piece.fix > 0) b.fix = piece.fix;
}

// Takes off exactly the whole-number bonus that putting the piece on added, so stripping and
// re-dressing a hero never costs it the dropped fraction.
void Hero::removeEquipBuff(const EquipModel& piece) {
    if (!equipBuff) equipBuff = std::make_shared<EquipBuffModel>();
    EquipBuffModel& b = *equipBuff;
    if (piece.health > 0) {
        const int bonus = whole(getEquipAddValue(piece.health, healthTotal));
        b.health -= bonus;
        health -= bonus;
        healthMax = health;
    }
    if (piece.damage > 0) {
        const int bonus = wholeDown(getEquipAddValue(piece.damage, damageTotal));
        b.damage -= bonus;
        damage -= bonus;
    }
    if (piece.armor > 0) {
        const double bonus = getEquipAddValue(piece.armor, oldArmor);
        b.armor -= bonus;
        base_armor -= bonus;
    }
    if (piece.num_shots > 0) {
        b.num_shots -= piece.num_shots;
        num_shots -= piece.num_shots;
    }
    if (piece.healthRecovery > 0) b.healthRecovery -= piece.healthRecovery;
    if (piece.break_barrier > 0) b.break_barrier -= piece.break_barrier;
    if (piece.exp != 0) b.exp -= piece.exp;
    if (piece.pushback != 0) b.pushBack -= piece.pushback;
    if (piece.miss > 0) b.miss -= piece.miss;
    // freezer, healthHelp and fix stay as the last piece set them: a re-dress starts from a fresh record.
}

std::shared_ptr<Hero> Hero::clone() const {
    std::shared_ptr<Hero> copy = HeroFactory::getInstance().construct(code);
    if (!copy) {
        copy = std::make_shared<Hero>();
        copy->level_type = level_type;
        copy->healthMax = healthMax;
        copy->health_base = health_base;
    }
    copyData(*copy);
    return copy;
}

double Hero::comeOnStage() {
    setLocX(loc_target.x);
    setLocY(loc_target.y);
    return 0.8;
}

bool Hero::checkForward(const Hero* before) {
    if (isDie) return true;
    const Cell ahead{locX(), locY() + 1};
    bool stuck = hasLock || Misc::checkPosMonster(ahead) || Misc::checkPosBarrier(ahead);
    if (!stuck && before && !before->isDie && !before->canMove && before->loc == ahead) stuck = true;
    canMove = !stuck;
    // A stuck hero higher up slides down with the view; at the lowest row it would leave it.
    return canMove || locY() != UserData::currentGridRow + 1;
}
