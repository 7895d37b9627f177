#include "ui/character/Character.h"

#include <cmath>

#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/LangManager.h"

namespace {

const auto kEmptyPattern = std::make_shared<const Character::Pattern>();
const auto kEmptyCells = std::make_shared<const Character::Cells>();

// A value as a skill description shows it: a percentage may carry a fraction (55.5), but not the
// binary noise of the multiplication (55.50000000000001).
std::string shown(double value) { return engine::numberText(std::round(value * 1e9) / 1e9); }

// Placeholders are filled by plain replacement of their first occurrence.
std::string fill(std::string text, std::string_view placeholder, std::string_view value) {
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

std::string percent(double value) { return std::to_string(static_cast<int>(value * 100)); }

std::string heroName(std::string_view heroCode) {
    if (heroCode.empty()) return "";
    const auto hero = CharacterBaseData::getCharacterData(heroCode, R::ALLEGIANCE_HERO);
    return hero ? hero->cname : "";
}

}  // namespace

Character::Character()
    : characterType(R::ALLEGIANCE_MONSTER),
      takeDanagerSound(R::MP3_DAMAGE),
      shooterSound(R::MP3_SHOOTER),
      dieSound(R::MP3_DIE),
      attackPattern(kEmptyPattern),
      movePattern(kEmptyPattern),
      attackPos(kEmptyCells),
      movePos(kEmptyCells),
      equipBuff(std::make_shared<EquipBuffModel>()) {
    canTouch = true;
    canForward = false;
    hasLock = false;
    canFire = false;
}

void Character::setInstanceName(std::string_view instanceName) { name = std::string(instanceName); }

void Character::readCharacterData(std::string_view characterCode) {
    const std::shared_ptr<Character> p = CharacterBaseData::getCharacterData(characterCode, characterType);
    if (!p) return;
    setInstanceName(p->code);
    code = p->code;
    healthMax = p->health;
    health = p->health;
    cname = p->cname;
    race = p->race;
    short_ = p->short_;
    charType = p->charType;
    description = p->description;
    isHero = p->isHero;
    damage = p->damage;
    shotFrequency = p->shotFrequency;
    quickDraw = p->quickDraw;
    base_armor = p->base_armor;
    num_shots = p->num_shots;
    cost = p->cost;
    cost_rent = p->cost_rent;
    cost_recover = p->cost_recover;
    weight = p->weight;
    leadership = p->leadership;
    sale = p->sale;
    weapon = p->weapon;
    level_up_damage = p->level_up_damage;
    level_up_armor = p->level_up_armor;
    level_up_num_shots = p->level_up_num_shots;
    unlock_mission = p->unlock_mission;
    pushback = p->pushback;
    canmove = p->canmove;
    break_barrier = p->break_barrier;
    buff = p->buff ? p->buff->clone() : std::make_shared<CharacterBuff>();
    movePattern = p->movePattern;
    movePos = p->movePos;
    attackPattern = p->attackPattern;
    attackPos = p->attackPos;
    healthTotal = health;
    damageTotal = damage;
    armorTotal = Misc::reckonHeroArmor(base_armor, damage);
    exp = p->exp;
    // One row below the visible grid, where units wait to come on stage.
    setLocY(UserData::currentGridRow - 1);
    level_up_health = p->level_up_health;
    use_count = p->use_count;
    id = p->id;
    level = p->level;
    level_type = p->level_type;
    health_base = p->health_base;
    damage_base = p->damage_base;
    type = p->type;
}

void Character::copyData(Character& target) const {
    target.level_type = level_type;
    target.id = id;
    target.u_id = u_id;
    target.setInstanceName(name);
    target.code = code;
    target.cname = cname;
    target.healthMax = health;
    target.health = health;
    target.race = race;
    target.short_ = short_;
    target.charType = charType;
    target.description = description;
    target.isHero = isHero;
    target.damage = damage;
    target.shotFrequency = shotFrequency;
    target.quickDraw = quickDraw;
    target.base_armor = base_armor;
    target.num_shots = num_shots;
    target.cost = cost;
    target.cost_rent = cost_rent;
    target.cost_recover = cost_recover;
    target.weight = weight;
    target.leadership = leadership;
    target.sale = sale;
    target.weapon = weapon;
    target.level_up_damage = level_up_damage;
    target.level_up_armor = level_up_armor;
    target.level_up_num_shots = level_up_num_shots;
    target.unlock_mission = unlock_mission;
    target.pushback = pushback;
    target.canmove = canmove;
    target.break_barrier = break_barrier;
    target.movePattern = movePattern;
    target.movePos = movePos;
    target.attackPattern = attackPattern;
    target.attackPos = attackPos;
    target.setLocX(locX());
    target.setLocY(locY());
    target.loc_target = loc;
    target.old_loc = loc;
    target.setScaleX(scaleX());
    target.setScaleY(scaleY());
    target.level = level;
    target.healthTotal = healthTotal;
    target.damageTotal = damageTotal;
    target.oldArmor = oldArmor;
    target.armorTotal = armorTotal;
    target.equipWeapon = equipWeapon;
    target.equipShield = equipShield;
    target.equipTreasure = equipTreasure;
    target.equipHat = equipHat;
    target.equipRobe = equipRobe;
    target.equipShoe = equipShoe;
    target.equipBuff = equipBuff;
    target.type = type;
    Misc::setHeroEquipArr(target);
}

std::vector<std::string> Character::getSkill() {
    std::vector<std::string> names;
    skillDesc.clear();
    const CharacterBuff none;
    const CharacterBuff& b = buff ? *buff : none;
    auto add = [&](std::string_view skill, std::string_view key, const std::string& v, const std::string* heroName) {
        names.emplace_back(skill);
        std::string text = LangManager::lang(key);
        if (!v.empty()) text = fill(std::move(text), "{v}", v);
        if (heroName) text = fill(std::move(text), "{name}", *heroName);
        skillDesc.push_back(std::move(text));
    };
    const std::string helpName = heroName(b.buff_helpedCharacterType);
    const std::string armorName =
        b.buff_helpedArmorType.empty() ? helpName : heroName(b.buff_helpedArmorType);

    if (b.buff_bloodLust > 0) add(R::SKILL_BUFF_BLOODLUST, R::DESC_SKILL_BUFF_BLOODLUST, percent(b.buff_bloodLust), nullptr);
    if (charType == R::CAREER_DOCTOR) add(R::SKILL_BUFF_CURE, R::DESC_SKILL_HEALTHNUM, std::to_string(num_shots), nullptr);
    if (num_shots > 1 && type != R::CAREER_DOCTOR && !charType.empty())
        add(R::SKILL_SHOTNUM, R::DESC_SKILL_SHOTNUM, std::to_string(num_shots), nullptr);
    if (b.buff_miss > 0) add(R::SKILL_BUFF_MISS, R::DESC_SKILL_BUFF_MISS, percent(b.buff_miss), nullptr);
    if (pushback) add(R::SKILL_PUSHBACK, R::DESC_SKILL_PUSHBACK, "", nullptr);
    if (break_barrier > 0) add(R::SKILL_BREAK_BARRIER, R::DESC_SKILL_BREAK_BARRIER, shown(break_barrier * 100), nullptr);
    if (b.buff_healthRecovery > 0)
        add(R::SKILL_BUFF_HEALTHRECOVERY, R::DESC_SKILL_BUFF_HEALTHRECOVERY, percent(b.buff_healthRecovery), nullptr);
    if (b.buff_nextToDamage > 0)
        add(R::SKILL_BUFF_NEXTTODAMAGE, R::DESC_SKILL_BUFF_NEXTTODAMAGE, percent(b.buff_nextToDamage), nullptr);
    if (b.buff_helpDamage > 0)
        add(R::SKILL_BUFF_HELPDAMAGE, R::DESC_SKILL_BUFF_HELPDAMAGE, percent(b.buff_helpDamage), &helpName);
    else if (b.buff_helpDamage < 0)
        add(R::SKILL_BUFF_HELPDAMAGE_, R::DESC_SKILL_BUFF_HELPDAMAGE_, std::to_string(-static_cast<int>(b.buff_helpDamage * 100)), &helpName);
    if (b.buff_helpedArmor > 0)
        add(R::SKILL_BUFF_HELPEDARMOR, R::DESC_SKILL_BUFF_HELPEDARMOR, percent(b.buff_helpedArmor), &armorName);
    else if (b.buff_helpedArmor < 0)
        add(R::SKILL_BUFF_HELPEDARMOR_, R::DESC_SKILL_BUFF_HELPEDARMOR_, std::to_string(-static_cast<int>(b.buff_helpedArmor * 100)), &armorName);
    if (b.buff_ultimateSacrifice) add(R::SKILL_BUFF_ULTIMATESACRIFICE, R::DESC_SKILL_BUFF_ULTIMATESACRIFICE, "", nullptr);
    if (b.buff_martyr) add(R::SKILL_BUFF_MARTYR, R::DESC_SKILL_BUFF_MARTYR, "", nullptr);
    if (b.buff_freezer > 0) add(R::SKILL_BUFF_FREEZER, R::DESC_SKILL_BUFF_FREEZER, std::to_string(b.buff_freezer), nullptr);
    if (b.buff_outNumbered > 0)
        add(R::SKILL_BUFF_OUTNUMBERED, R::DESC_SKILL_BUFF_OUTNUMBERED, percent(b.buff_outNumbered), nullptr);
    if (b.buff_armorVsMelee > 0)
        add(R::SKILL_BUFF_ARMORVSMELEE, R::DESC_SKILL_BUFF_ARMORVSMELEE, percent(b.buff_armorVsMelee), nullptr);
    if (b.buff_armorVsRanged > 0)
        add(R::SKILL_BUFF_ARMORVSRANGED, R::DESC_SKILL_BUFF_ARMORVSRANGED, percent(b.buff_armorVsRanged), nullptr);
    if (b.buff_hypnotize > 0) add(R::SKILL_BUFF_HYPNOTIZE, R::DESC_SKILL_BUFF_HYPNOTIZE, "", nullptr);
    return names;
}

void Character::addToChange() {}

void Character::unlockSkill(int) {}
