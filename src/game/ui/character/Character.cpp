/*
 * Runs a battle unit from loading its data to its death. readCharacterData fills it from a
 * prototype, and create and showHealth draw it. On its turn fire matches the rosters against the
 * cells of attackPos, sends sprites at the targets and passes the same targets to the attack
 * action. Hits arrive in takeDamage, which lowers health, makes the drop and marks the unit dead.
 * What a step changes goes through addToChange into BattleState::actionCharacters under the unit's
 * name, so names have to be unique within a battle.
 */
#include "ui/character/Character.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Game.h"
#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "ui/DropConst.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/Misc.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/character/ShotFlight.h"
#include "ui/character/UnitRow.h"
#include "ui/character/attack/Attack.h"
#include "ui/character/attack/Sabrecut.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/Transparent.h"
#include "ui/projectiles/Acane.h"
#include "ui/projectiles/HealthLine.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "utils/Rnd.h"
#include "ui/projectiles/HoldRope.h"
#include "ui/projectiles/Icecake.h"
#include "ui/projectiles/SpiderWeb.h"
#include "ui/vit/VitFactory.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

// New units share these empty objects, so attackPos and the patterns can be dereferenced before
// any data is read. They are const, so no unit can fill them for the others.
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

// The fraction is cut, not rounded: 0.255 becomes 25.
std::string percent(double value) { return std::to_string(static_cast<int>(value * 100)); }

// An empty or unknown code gives an empty name, so a description can be filled without a test.
std::string heroName(std::string_view heroCode) {
    if (heroCode.empty()) return "";
    const auto hero = CharacterBaseData::getCharacterData(heroCode, R::ALLEGIANCE_HERO);
    return hero ? hero->cname : "";
}

}  // namespace

Character::Character(const Ground& ground)
    : characterType(R::ALLEGIANCE_MONSTER),
      takeDanagerSound(R::MP3_DAMAGE),
      shooterSound(R::MP3_SHOOTER),
      dieSound(R::MP3_DIE),
      attackPattern(kEmptyPattern),
      movePattern(kEmptyPattern),
      attackPos(kEmptyCells),
      movePos(kEmptyCells),
      equipBuff(std::make_shared<EquipBuffModel>()) {
    initBackground(ground);
    canTouch = true;
    canForward = false;
    hasLock = false;
    canFire = false;
}

// A unit without a ground picture keeps its old name here; create sets the name either way. Unit
// and ground carry the same name.
void Character::setInstanceName(std::string_view instanceName) {
    if (!background) return;
    name = std::string(instanceName);
    background->setName(name);
}

// The lookup depends on characterType, which the constructor sets to monster, so a hero needs it
// changed before this call. An unknown code leaves the unit exactly as it was.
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
    // The buff is cloned so that changes to this unit stay out of the prototype, and a prototype
    // without one gives an empty buff. The patterns and cell lists are const and are shared
    // instead.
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

// Fills an existing unit instead of making one. equipBuff is passed on as the same object, so a
// change made through one of the two units is seen by the other.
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
    // Both fields take the source's present cell, so loc, loc_target and old_loc agree on the
    // copy.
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

// Builds two parallel lists: the name at index i of the result belongs to skillDesc[i]. Both are
// filled by add alone, so a skill added past it would shift the texts against the names. The order
// of the tests below is the order of the list, and a unit without a buff is read through a default
// one.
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
    // The hero helped with armour may have a code of its own; when that is empty, the hero helped
    // with damage is named in both texts.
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
    // A negative share has its own skill name and text, and the sign is dropped from the number:
    // -0.25 is shown as 25. Zero adds nothing.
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

// ---- Holds and hypnosis

namespace {
constexpr double kMarkerFade = 0.3;
constexpr int kHealParticles = 10;
constexpr int kHalfCellPx = R::GRID_SIZE / 2;
constexpr int kHealSpreadY = 10;
constexpr int kHealRiseSpread = 5;
constexpr double kHealSeconds = 0.6;
constexpr float kHealAlpha = 0.5f;
constexpr std::string_view kTreasureCymbals = "Cymbals";
constexpr std::string_view kTreasureRope = "Rope";
}  // namespace

// Turns a marker's picture into the short word kept in holdProName and written to the step record.
// An unknown picture gives an empty word, the same value as no hold.
std::string_view Character::holdKind(std::string_view markerPicture) {
    if (markerPicture == R::WEAPON_ICECAKE) return "ice";
    if (markerPicture == R::WEAPON_SPIDERWEB) return "silk";
    if (markerPicture == R::WEAPON_ACANE) return "vine";
    if (markerPicture == R::WEAPON_HOLDROPE) return "rope";
    return "";
}

// Accepts the short words of holdKind as well as picture and class names, so a recorded hold can
// be rebuilt through initLock. Several words lead to the same rope, and an unknown one gives null,
// for which initLock does nothing.
std::shared_ptr<Projectile> Character::makeMarker(std::string_view kind) {
    if (kind == "ice" || kind == R::WEAPON_ICECAKE || kind == "Icecake") return std::make_shared<Icecake>();
    if (kind == "silk" || kind == R::WEAPON_SPIDERWEB || kind == "SpiderWeb") return std::make_shared<SpiderWeb>();
    if (kind == "vine" || kind == R::WEAPON_ACANE || kind == "Acane") return std::make_shared<Acane>();
    if (kind == "cord" || kind == "rope" || kind == "cymbals" || kind == R::WEAPON_HOLDROPE || kind == "HoldRope")
        return std::make_shared<HoldRope>();
    return nullptr;
}

// A hold can come from the unit's treasure, from its own holdMarker, or from both. The result is
// the time reported by the last throw, or 0 when nothing was thrown.
double Character::holdCharacter(const std::shared_ptr<Character>& target) {
    if (!target) return 0;
    auto self = std::static_pointer_cast<Character>(shared_from_this());
    const bool local = Config::actionStatus == R::BATTLE_LOCAL;
    double seconds = 0;
    if (equipTreasure) {
        target->hasLock = true;
        if (equipTreasure->code == kTreasureCymbals || equipTreasure->code == kTreasureRope)
            seconds = Misc::holdCharacter(self, target, makeMarker(R::WEAPON_HOLDROPE));
        // Registered like a holder's hold, or it would last until death or the battle's end.
        if (holdMarker.empty() && local)
            SkillUnlockManager::regsiterLock(target, buff ? buff->buff_freezer : 0, R::SKILL_TYPE_HOLD, self);
    }
    // A unit with both sources throws twice but registers the hold once: the branch above skips
    // its registration when holdMarker is set. The seconds of the treasure's throw are then
    // replaced by those of this one.
    if (holdMarker.empty()) return seconds;
    if (local) SkillUnlockManager::regsiterLock(target, buff ? buff->buff_freezer : 0, R::SKILL_TYPE_HOLD, self);
    target->hasLock = true;
    return Misc::holdCharacter(self, target, makeMarker(holdMarker));
}

void Character::hasHold(const std::shared_ptr<Projectile>& marker) {
    if (!marker) return;
    // The unit may have died before the marker reached it. The lock registered under its name is
    // then lifted and the marker disposed of, so a tombstone carries no hold.
    if (isDie) {
        SkillUnlockManager::unLockSkill(name);
        marker->dispose();
        return;
    }
    hasLock = true;
    // The word is set before addToChange below, which copies it into the record. A marker without
    // a lockToolName is recognised by its own name.
    holdProName = std::string(holdKind(marker->lockToolName.empty() ? marker->name : marker->lockToolName));
    if (addChild(marker)) {
        // The marker's pictures hang on the middle of its cell box: that middle goes on the unit's.
        marker->container->setPosition(-R::GRID_SIZE / 2.0f, -R::GRID_SIZE / 2.0f);
    }
    addToChange();
}

// The unit is free at once; the markers merely fade for another 0.3 s. Without a clock there is no
// fade and they go immediately.
void Character::disHold() {
    hasLock = false;
    holdProName.clear();
    std::vector<std::shared_ptr<Projectile>> markers;
    // The markers are gathered first, because removeChild changes the child list that this loop
    // walks. Each Projectile among the children counts as a marker.
    for (const auto& entry : childrens.index())
        if (auto marker = std::dynamic_pointer_cast<Projectile>(entry.second)) markers.push_back(marker);
    auto* clock = BattleScreen::frameClock();
    for (const auto& marker : markers) {
        if (!clock) {
            removeChild(marker);
            marker->dispose();
            continue;
        }
        auto fade = clock->tween(marker->container, kMarkerFade);
        fade->fadeTo(0);
        // Weak pointers, since the unit may be released during the fade. The marker is still
        // disposed of in that case; it just has no parent left to be taken from.
        fade->onComplete = [weakUnit = weak_from_this(), weakMarker = std::weak_ptr<Projectile>(marker)] {
            auto unit = weakUnit.lock();
            auto gone = weakMarker.lock();
            if (!gone) return;
            if (unit) unit->removeChild(gone);
            gone->dispose();
        };
    }
}

// Clearing HYP does not stop the red pulse on the spot: runTint notices the change and lets it run
// out.
void Character::unlockSkill(int kind) {
    if (kind == R::SKILL_TYPE_HOLD) disHold();
    else if (kind == R::SKILL_TYPE_HYP) HYP = false;
}

void Character::initLock(std::string_view kind) {
    if (auto marker = makeMarker(kind)) hasHold(marker);
}

// ---- Display

namespace {

// Null when no game or application is running; the display methods using it then apply the end
// state directly instead of animating.
engine::Juggler* frameClock() { return Game::game && Game::game->app ? &Game::game->app->juggler() : nullptr; }

// The floating numbers of hits, heals and gold.
constexpr float kNumberWidth = 192;
constexpr float kNumberHeight = 40;
constexpr int kNumberSize = 32;
constexpr std::string_view kNumberFont = "Verdana";
constexpr std::uint32_t kHitColour = 0xFF0000;
constexpr std::uint32_t kHealColour = 0x00FF00;
constexpr std::uint32_t kGoldColour = 0xFFFF00;

// The range overlays: red at alpha 0.3, a cell's box on the grid, a smaller square on a chart.
constexpr std::uint32_t kRangeColour = 0xFF0000;
constexpr float kRangeAlpha = 0.3f;
constexpr float kChartSquare = 70;

// The bar's top-left corner from the middle of the cell: 9 px from the cell's left edge, its top
// edge 14 px above the cell's bottom edge.
constexpr float kBarLeft = -39;
constexpr float kBarTop = 34;
// The unit's picture stands 10 px above the cell's bottom edge; the badge's top-left corner.
constexpr float kPictureLift = 10;
constexpr float kBadgeX = 16;
constexpr float kBadgeY = 10;

// The tint steps every second frame, up to its top step and back: 4 steps of 0.25 for a hit, 10
// of 0.1 for the pulse of a hypnotised unit.
constexpr int kTintFrames = 2;
constexpr int kHitTop = 4;
constexpr int kHypTop = 10;
constexpr int kRedOffset = 4;  // the red channel's offset in the 4 x 5 matrix

// The dodge swings a third of a cell.
constexpr float kDodgeSwing = 32;
constexpr double kDodgeSeconds = 0.2;

// The back bar keeps the old health for a moment.
constexpr double kTrailDelay = 0.4;
constexpr double kTrailSeconds = 0.3;

// Races outside these three give an empty name, which create takes as no badge.
std::string_view raceBadge(std::string_view race) {
    if (race == R::RACE_GOD) return R::UI_ICON_XIAN;
    if (race == R::RACE_HUMAN) return R::UI_ICON_LING;
    if (race == R::RACE_MONSTER) return R::UI_ICON_YAO;
    return {};
}

// Each offset is scaled by the side of a square, and upwards flips the sign because screen y grows
// downwards. With a side of 70 the offset (1, 2) lies at (70, -140) for a hero and at (70, 140)
// otherwise. The chart is not touchable, so it does not catch the taps meant for what lies under
// it.
std::shared_ptr<engine::QuadBatch> rangeChart(const std::vector<Cell>& cells, float side, bool upwards) {
    auto chart = engine::QuadBatch::create();
    for (const Cell& cell : cells) {
        engine::Quad square(side, side, kRangeColour);
        square.setPosition(static_cast<float>(cell.x) * side, static_cast<float>(upwards ? -cell.y : cell.y) * side);
        chart->addQuad(square, kRangeAlpha);
    }
    chart->setTouchable(false);
    return chart;
}

int clampHealth(double value, int healthMax) {
    // Health is a whole number: a fraction is cut toward zero.
    const double cut = std::trunc(value);
    // std::clamp requires a lower bound no greater than the upper one, hence the guard against a
    // negative healthMax. With a maximum of 50, a value of 57.9 gives 50, 9.5 gives 9 and -3 gives
    // 0.
    return static_cast<int>(std::clamp(cut, 0.0, static_cast<double>(std::max(healthMax, 0))));
}

}  // namespace

// Puts an empty image of the same name in place of a missing picture, so the result is never null
// and drawHealthBars can use it unchecked.
std::shared_ptr<engine::Image> Character::drawAlways(std::string_view texture, std::string_view atlas, bool touchable,
                                                     int dx, int dy) {
    if (auto picture = draw(texture, atlas, touchable, dx, dy)) return picture;
    auto empty = engine::Image::create(emptyTexture());
    empty->setName(std::string(texture));
    empty->setTouchable(touchable);
    setScaleX(scaleX());  // makes the holder
    handleCenter->addChild(empty);
    return empty;
}

// An empty picture name leaves background null, which is why the other methods test it before use.
void Character::initBackground(const Ground& ground) {
    if (ground.picture.empty()) return;
    background = drawAlways(ground.picture, ground.atlas, true, ground.dx, ground.dy);
}

int Character::attackPosX() { return x(); }
int Character::attackPosY() { return y(); }

void Character::create(std::string_view instanceName) {
    name = std::string(instanceName);
    characterImg = draw(characterTexture, R::ATLAS_HERO, false);
    if (background) background->setName(name);
    // A barrier shows its own picture alone: its ground is hidden, and it gets neither the lift
    // nor the badge below.
    if (race == R::RACE_BARRIER) {
        if (background) background->setVisible(false);
        return;
    }
    // Half the difference in height brings the picture's lower edge to the cell's, and the lift
    // raises it further. A picture 116 high in a cell of 96 moves up by (116 - 96) / 2 + 10 = 20.
    if (characterImg)
        characterImg->setY(characterImg->y() - ((characterImg->height() - R::GRID_SIZE) / 2 + kPictureLift));
    const std::string_view badge = raceBadge(race);
    if (badge.empty()) return;
    raceImage = draw(badge, R::ATLAS_UI_1, false);
    if (raceImage) raceImage->setPosition(kBadgeX, kBadgeY);
}

// May be called again, as the old bars are taken off first. The back bar is drawn before the front
// one, so that the front covers it.
void Character::drawHealthBars(std::string_view front, std::string_view back, std::string_view atlas, float left,
                               float top) {
    if (frontHealth) frontHealth->removeFromParent();
    if (downHealth) downHealth->removeFromParent();
    downHealth = drawAlways(back, atlas);
    frontHealth = drawAlways(front, atlas);
    // The full textures and the full width are noted now, before any cropping, because
    // showHealthShare measures each later share from them.
    downHealthTexture = downHealth->texture();
    frontHealthTexture = frontHealth->texture();
    healthLen = static_cast<int>(frontHealth->width());
    downHealth->setPosition(left, top);
    frontHealth->setPosition(left, top);
    showHealthShare(false);
}

// takeDamage subtracts an ordinary hit only when frontHealth exists, so the bars must be drawn
// before the unit can lose health that way.
void Character::showHealth() {
    drawHealthBars(R::CHARACTER_HEALTHMETERGREEN, R::CHARACTER_HEALTHMETERRED, R::ATLAS_HERO, kBarLeft, kBarTop);
}

// The front bar is cropped at once, while the back bar is scaled, with trail set, after a delay.
// For 30 of 40 health and a bar 80 wide, the share is 0.75 and the front is cut to 60. A healthMax
// of 0 counts as an empty bar and avoids the division.
void Character::showHealthShare(bool trail) {
    if (!frontHealth || !downHealth) return;
    const float share = healthMax > 0 ? static_cast<float>(health) / static_cast<float>(healthMax) : 0;
    const float width = share * static_cast<float>(healthLen);
    Misc::resetImageTextur(frontHealth, frontHealthTexture, {0, 0, width, static_cast<float>(healthHeight)});
    auto* clock = frameClock();
    // A trail still to come would bring back an older share.
    if (clock) clock->removeTweens(downHealth.get());
    if (!trail || !clock) {
        downHealth->setScaleX(share);
        return;
    }
    auto follow = clock->tween(downHealth, kTrailSeconds);
    follow->setDelay(kTrailDelay).animate(R::ANIMATE_SCALE_X, share);
}

// The argument is a change: 20 heals and -99999 empties. The comparison uses the clamped result,
// so a heal on a full unit records nothing, and losses are left for the caller to record.
void Character::setHealth(double change) {
    const int before = health;
    health = clampHealth(static_cast<double>(health) + change, healthMax);
    showHealthShare(false);
    // A heal is part of the step: a resumed battle must not bring back the health before it.
    if (health > before && MainData::gStatus == R::STATE_SCREEN_BATTLE) addToChange();
}

// A tint already running is left alone, so several hits in quick succession give one flash and do
// not restart it. endTint sets trnTyp to -1, which allows the next one.
void Character::turnRed() {
    if (trnTyp > 0) return;
    trnTyp = 1;
    gIsAdd = true;
    gIndex = 0;
    tickCounter = 0;
    red = 0;
    if (!colorMatrixFilter) colorMatrixFilter = std::make_shared<engine::ColorMatrixFilter>();
    colorMatrixFilter->setEntry(kRedOffset, 0);
    container->setFilter(colorMatrixFilter);
}

void Character::endTint() {
    trnTyp = -1;
    if (colorMatrixFilter && container->filter() == colorMatrixFilter) container->setFilter(nullptr);
}

// One call a frame, one step every second call. A hit climbs through red 63, 127, 191 and 255 and
// back to 0, eight steps or 16 frames. Under hypnosis the top is step 10, and at 0 the climb
// begins again, so the pulse lasts as long as HYP does.
void Character::runTint() {
    if (trnTyp <= 0) {
        if (colorMatrixFilter && container->filter() == colorMatrixFilter) container->setFilter(nullptr);
        return;
    }
    if (++tickCounter < kTintFrames) return;
    tickCounter = 0;
    const int top = HYP ? kHypTop : kHitTop;
    if (gIsAdd) {
        if (++gIndex == top) gIsAdd = false;
    } else if (--gIndex == 0) {
        gIsAdd = true;
    }
    red = static_cast<int>((HYP ? 0.1 : 0.25) * gIndex * 255);
    // The upper bound ends a pulse whose hypnosis stops on the way up. At step 7 the top becomes
    // 4, which is already passed, so the index runs on through 8, 9 and 10 and ends at 11. On the
    // way down it ends at 0 like a hit.
    if ((gIndex == 0 && !HYP) || gIndex < 0 || gIndex > kHypTop) {
        endTint();
        return;
    }
    // The clamp matters in that same run-out: step 7 at 0.25 each would give 446.
    colorMatrixFilter->setEntry(kRedOffset, static_cast<float>(std::clamp(red, 0, 255)));
    container->setFilter(colorMatrixFilter);
}

int Character::update() {
    // Rows without forwardsUpdate get no frame updates of their attack action from here.
    if (unitRow && unitRow->forwardsUpdate && attackAction) attackAction->update();
    runTint();
    // A dead unit's firing sound is cut off, and the handle is dropped so that this happens once.
    if (die && fireSound) {
        SoundManager::stop(*fireSound);
        fireSound.reset();
    }
    return BattleObject::update();
}

void Character::onClickHandler() {
    if (onClickHandlerFun) (this->*onClickHandlerFun)();
}

// The chart is built on the first call and kept, so attackPos and allegiance have to be final by
// then; later calls just move it to the unit. Clearing comes first, to take away the range shown
// before.
void Character::renderAttackRange() {
    if (BattleState::clearPattern) BattleState::clearPattern();
    if (!attackPatternContainer)
        attackPatternContainer = rangeChart(*attackPos, R::GRID_SIZE, allegiance == R::ALLEGIANCE_FRIEND);
    attackPatternContainer->setPosition(static_cast<float>(x()), static_cast<float>(y()));
    auto self = std::static_pointer_cast<Character>(weak_from_this().lock());
    if (self && BattleState::setPatternTarget) BattleState::setPatternTarget(self);
    if (auto layer = BattleState::patternContainer.lock()) layer->addChild(attackPatternContainer);
}

// Builds a new chart on each call and leaves it to the target, so calling twice on one target lays
// two charts over each other.
void Character::renderAttackRange2(const std::vector<Cell>& cells, const std::shared_ptr<engine::Sprite>& target,
                                   int x, int y) {
    if (!target) return;
    auto chart = rangeChart(cells, kChartSquare, allegiance == R::ALLEGIANCE_FRIEND);
    chart->setPosition(static_cast<float>(x), static_cast<float>(y));
    target->addChild(chart);
}

void Character::hitFX(const FireModel* model) {
    // Zero damage is a miss and gets no flash, shake or sound. A null model counts as a real hit.
    if (model && model->damage == 0) return;
    turnRed();
    if (BattleState::shake) BattleState::shake();
    Misc::addSmoke({static_cast<float>(attackPosX()), static_cast<float>(attackPosY())});
    if (auto self = weak_from_this().lock()) Misc::addFlash(self);
    Misc::playSound(takeDanagerSound);
}

void Character::flashFire() {
    auto* clock = frameClock();
    if (!clock) {
        setTruePosition();
        return;
    }
    // Toward the middle of the grid.
    const float swing = locX() > 2 ? -kDodgeSwing : kDodgeSwing;
    auto dodge = clock->tween(container, kDodgeSeconds);
    // The tween aims at the x the unit already has, so the movement comes from the sine filter.
    // setTruePosition then puts the unit back on its cell, whatever the swing left over.
    dodge->animate(R::ANIMATE_X, container->x())
        .setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, swing, 1, 0));
    dodge->onComplete = [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<Character>(weak.lock())) self->setTruePosition();
    };
}

void Character::popNumber(const std::string& text, std::uint32_t colour, double delay) {
    auto field = engine::TextField::create(kNumberWidth, kNumberHeight, text, std::string(kNumberFont), kNumberSize,
                                           colour);
    field->setHAlign(engine::HAlign::Center);
    field->setVAlign(engine::VAlign::Center);
    // The place is fixed now and captured by value, so a delayed number appears where the unit
    // stood, even if the unit has died or its cell was cleared meanwhile.
    const engine::Point at{static_cast<float>(x()) - R::GRID_SIZE / 2.0f, static_cast<float>(y())};
    auto* clock = frameClock();
    if (delay <= 0 || !clock) {
        Misc::popUpText(at, field);
        return;
    }
    clock->delayCall([at, field] { Misc::popUpText(at, field); }, delay);
}

// The bonus is a share of the amount and the sum is cut to a whole number: 10 with a
// healthRecovery of 0.25 heals 12. The number shows this sum even where the maximum lets less of
// it through.
void Character::cureByMyself(int amount) {
    const double share = equipBuff ? equipBuff->healthRecovery : 0;
    const int heal = static_cast<int>(amount + amount * share);
    popNumber("+" + std::to_string(heal), kHealColour);
    setHealth(heal);
    healParticles();
}

void Character::healParticles() {
    auto layer = std::dynamic_pointer_cast<ParticleLayer>(Projectile::layer());
    auto* clock = Projectile::clock();
    // Purely for show, so without a particle layer or a clock nothing is made; the heal itself is
    // already done.
    if (!layer || !clock) return;
    auto self = std::static_pointer_cast<Character>(shared_from_this());
    for (int i = 0; i < kHealParticles; ++i) {
        auto particle = std::make_shared<HealthLine>(self);
        particle->name = name + "_index" + std::to_string(i + 1);
        particle->setX(x() + Rnd::integer(-kHalfCellPx, kHalfCellPx));
        particle->setY(y() + Rnd::integer(-kHealSpreadY, kHealSpreadY) + kHalfCellPx);
        // Particles wait unseen for their turn; the glow tween brings them in.
        particle->setAlpha(0);
        const float toY = static_cast<float>(particle->y() - (R::GRID_SIZE + Rnd::integer(-kHealRiseSpread, kHealRiseSpread)));
        // Each particle starts two frames after the one before it, so the tenth waits 18 frames.
        const double delay = i * 2.0 / R::FPS;
        auto rise = particle->tweenOf(kHealSeconds);
        rise->setDelay(delay);
        particle->animate(*rise, Projectile::Channel::Y, toY);
        // In and out again: the progress runs up and back down along half a sine.
        auto glow = particle->tweenOf(kHealSeconds);
        glow->setDelay(delay);
        glow->setProgressFilter(engine::TweenFilter(engine::TweenFilter::Sine, 1, 0.5f, 0));
        particle->animate(*glow, Projectile::Channel::Alpha, kHealAlpha);
        particle->launch();
        layer->removeProjectile(particle, rise);
        clock->add(rise);
        clock->add(glow);
    }
}

// ---- Hits, death, drops and the change record

void Character::setInitPos() {
    // Remembers the cell for x0 and y0 of the step record.
    IPX = locX();
    IPY = locY();
}

// The model decides over life and death: a unit dies on m.die == 1, and health reaching 0 without
// it leaves the unit standing. Returns 100 once a hit was handled, and 0 for a null model or a
// unit that is already gone.
int Character::takeDamage(const std::shared_ptr<FireModel>& model) {
    if (die || !model) return 0;
    FireModel& m = *model;
    // Must come before the death branch, which sets a killed monster's cell to (0, 0); the record
    // would otherwise start from there.
    setInitPos();
    hitFX(&m);
    if (m.die == 1) {
        health = 0;
        if (charType == R::RACE_BOSS) BattleState::bossDie = true;
        if (!dieSound.empty()) Misc::playSound(dieSound);
        // Clears holdProName too, so the record written at the end carries no hold for the dead
        // unit.
        disHold();
        if (allegiance == R::ALLEGIANCE_FRIEND) {
            // A hero stays on the grid, as a tombstone from its next frame.
            isDie = true;
            // Health is already 0; the call is there to redraw the bar empty. As it is no gain, it
            // records nothing itself.
            setHealth(-99999);
        } else {
            die = true;
            if (m.asset && *m.asset == "soul") m.asset = std::string(R::MONSTER_ICEDRAGON);
            // The drop has to be made before the cell is cleared below, because makeDrop places it
            // by loc.
            if (m.asset && !m.asset->empty()) makeDrop(*m.asset, m.assetNum);
            loc = {0, 0};
            if (charType == R::RACE_BARRIER) {
                // Fallen barriers go on a list of their own and do not raise killNum.
                BattleState::dieBarrier.push_back(name);
            } else if (allegiance == R::ALLEGIANCE_ENEMY && MainData::gStatus != R::STATE_SCREEN_TESTFX) {
                ++BattleState::killNum;
                BattleState::dieMonsters.push_back(name);
            }
        }
    } else if (m.dodge) {
        // A dodge leaves the health as it is and just swings the unit aside.
        flashFire();
    } else if (frontHealth) {
        if (m.HYP) HYP = true;
        turnRed();
        // Fractions of health are cut: 20 less a damage of 3.5 leaves 16.
        health = clampHealth(static_cast<double>(health) - m.damage, healthMax);
        // A barrier reports nothing while it stands.
        if (charType == R::RACE_BARRIER && health > 0) BattleState::actionCharacters.remove(name);
        showHealthShare(true);
    }
    const bool local = Config::actionStatus == R::BATTLE_LOCAL;
    // A barrier is recorded only by its death. In a network battle the call for a death still
    // writes nothing, since addToChange returns at once there.
    if ((local && charType != R::RACE_BARRIER) || m.die == 1) addToChange();
    // A barrier's fixed hit of 1 shows nothing.
    if (m.damage != 1) popNumber(m.damage == 0 ? "MISS" : "-" + engine::numberText(m.damage), kHitColour);
    return 100;
}

// A unit has one record, found by its name. The first call creates it and later calls refresh it,
// so code that changes a unit's cell, health or hold has to call this again afterwards, or the
// record keeps the older values.
void Character::addToChange() {
    if (Config::actionStatus == R::BATTLE_NET) return;
    if (engine::Json* record = BattleState::actionCharacters.find(name)) {
        // The step's first record keeps where the unit started.
        (*record)["x"] = locX();
        (*record)["y"] = locY();
        (*record)["hypnotized"] = HYPTime;
        (*record)["health"] = health;
        (*record)["freezed_type"] = holdProName;
        (*record)["freezed"] = lockTime;
        return;
    }
    // -1 in both fields means that no starting cell was noted, so the present one is taken. A unit
    // hit earlier has its cell from takeDamage.
    if (IPX == -1 && IPY == -1) setInitPos();
    engine::Json record = engine::Json::object();
    record["name"] = name;
    record["x0"] = IPX;
    record["y0"] = IPY;
    record["x"] = locX();
    record["y"] = locY();
    record["health"] = health < 1 ? 0 : health;
    record["hypnotized"] = HYPTime;
    record["freezed_type"] = holdProName;
    record["freezed"] = lockTime;
    BattleState::actionCharacters.put(name, std::move(record));
}

void Character::forward() {
    // Counted once: a unit already off the grid waits for its layer to remove it.
    if (die) return;
    // currentGridRow is the lowest visible row, and higher rows lie higher on the screen. At row
    // 20, a unit in row 22 goes to 7 cells from the top, one in row 20 to 9, and one in row 19 to
    // 10, which is below the view.
    const float toY = static_cast<float>((9 - (locY() - UserData::currentGridRow)) * R::GRID_SIZE);
    if (auto* clock = frameClock()) clock->tween(container, R::TIMER_SCROLL)->animate(R::ANIMATE_Y, toY);
    else setY(static_cast<int>(toY));
    // Whatever falls below the lowest row leaves the battle without a hit or a drop. Monsters
    // passed this way still count in killNum, heroes do not, and barriers join their own list.
    if (locY() >= UserData::currentGridRow) return;
    die = true;
    if (charType == R::RACE_BARRIER) {
        BattleState::dieBarrier.push_back(name);
    } else if (characterType != R::ALLEGIANCE_HERO) {
        ++BattleState::killNum;
        BattleState::dieMonsters.push_back(name);
    }
}

namespace {

// The "Material" frame over an item shown as a fragment, as large as what it covers.
void layMaterial(BattleObject& item, float width, float height) {
    auto frame = item.draw(R::MATERIAL, R::ATLAS_HERO);
    if (!frame || width <= 0 || height <= 0) return;
    frame->setWidth(width);
    frame->setHeight(height);
    frame->setPosition(-width / 2, -height / 2);
}

std::shared_ptr<BattleObject> plainItem(const std::string& itemName) {
    auto item = std::make_shared<BattleObject>();
    item->name = itemName;
    return item;
}

// An equipment fragment: the equipment's large picture under the fragment frame.
std::shared_ptr<BattleObject> equipmentFragment(const std::string& code) {
    // The item is returned even when the picture is missing, so for an equipment fragment makeDrop
    // has something to hand to the layer in any case.
    auto item = plainItem(code);
    auto picture = item->draw(code + "_l", R::ATLAS_EQUIP_BIG);
    if (picture) layMaterial(*item, picture->width(), picture->height());
    return item;
}

// A captive: the monster's own picture for a monster of race "all", otherwise experience goods.
std::shared_ptr<BattleObject> monsterCard(const Character& monster, bool big) {
    auto item = plainItem(monster.code);
    auto picture = monster.race == "all" ? item->draw(monster.code, R::ATLAS_HERO) : item->draw(R::UI_EXPERIENCE, R::ATLAS_HERO);
    // A boss's card is doubled, and the sizes used to centre it are read after the scaling.
    if (picture && big) {
        picture->setScale(2);
        picture->setPosition(-picture->width() / 2, -picture->height() / 2);
    }
    return item;
}

// A boss's hero fragment: the hero's big portrait on its ground under the fragment frame.
std::shared_ptr<BattleObject> heroFragment(const std::string& code) {
    // The first four characters are the prefix: "r_m_fox" gives the name "fox" and the portrait
    // "fox". A code of four characters or fewer gives an empty name.
    auto item = plainItem(code.size() > 4 ? code.substr(4) : std::string());
    const std::string portrait = StringUtil::replaceFirst(StringUtil::replaceFirst(code, "r_m_", ""), "h_m_", "");
    auto ground = item->draw(R::HERO_GROUND, R::ATLAS_CHARACTER_BIG);
    auto picture = item->draw(portrait, R::ATLAS_CHARACTER_BIG);
    // The big portraits are spread over two atlases, so the second is tried when the first has
    // none.
    if (!picture) picture = item->draw(portrait, R::ATLAS_CHARACTER_BIG2);
    const auto& under = ground ? ground : picture;
    if (under) layMaterial(*item, under->width(), under->height());
    return item;
}

}  // namespace

// Gold, health and money become pickups on the unit's cell and carry the amount. Any other code is
// shown as a picture, and the amount is ignored. The unit's loc must still be valid when this is
// called.
void Character::makeDrop(const std::string& asset, int amount) {
    const bool boss = charType == R::RACE_BOSS;
    auto layer = BattleState::assetsLayer.lock();
    if (asset == DropConst::GOLD || asset == DropConst::HEALTH || asset == DropConst::MONEY) {
        if (asset == DropConst::GOLD) {
            // The delay keeps the gold number from covering the damage number of the same hit.
            popNumber("$" + std::to_string(amount), kGoldColour, 0.3);
            Misc::playSound(R::MP3_GOLD);
        } else if (asset == DropConst::HEALTH) {
            Misc::playSound(R::MP3_BOTTLE);
        } else {
            Misc::playSound(R::MP3_GOLD);
        }
        if (layer) layer->addAsset(asset, loc, amount);
        if (asset != DropConst::GOLD) {
            const engine::Point at{static_cast<float>(x()), static_cast<float>(y())};
            NewbieCheck::drops(at, asset);
            if (BattleState::newbieDrops) BattleState::newbieDrops(at, asset);
        }
        return;
    }
    std::shared_ptr<BattleObject> shown;
    // rfind with start 0 tests for the prefix alone, without searching the rest of the text.
    if (asset.rfind("e_m_", 0) == 0) {
        shown = equipmentFragment(asset.substr(4));
    } else {
        // The sources are tried in order and the first that knows the code wins: equipment,
        // monsters, VitFactory, and for a boss the hero fragment. If none does, nothing is laid on
        // the layer.
        shown = EquipFactory::create(asset);
        if (!shown) {
            if (auto monster = CharacterBaseData::getCharacterData(asset, R::ALLEGIANCE_MONSTER))
                shown = monsterCard(*monster, boss);
        }
        if (!shown) shown = VitFactory::getInstance().create(asset);
        Misc::playSound(R::MP3_CARD);
        if (!shown && boss) shown = heroFragment(asset);
    }
    // A boss's drop shows at the middle of its 2 x 2 block.
    const engine::Point cell = boss ? engine::Point{static_cast<float>(locX()) + 0.5f, static_cast<float>(locY()) - 0.5f}
                                    : engine::Point{static_cast<float>(locX()), static_cast<float>(locY())};
    if (shown && layer) layer->addDrops(shown, cell);
}

// ---------------------------------------------------------------- firing

namespace {

// A boss covers 2 x 2 cells, with loc at the left column and upper row: at (2, 10) it also fills
// (3, 10), (2, 9) and (3, 9).
bool bossAt(const Character& boss, const Cell& cell) {
    return (cell.x == boss.locX() || cell.x == boss.locX() + 1) && (cell.y == boss.locY() || cell.y == boss.locY() - 1);
}

constexpr double kHypnosisFlight = 0.4;

template <class Map>
void appendUnits(std::vector<std::shared_ptr<Character>>& out, const Map& roster) {
    for (const auto& [key, unit] : roster.index())
        if (unit) out.push_back(unit);
}

}  // namespace

// Gives the units this one aims at, which need not be its foes. A doctor gets the wounded heroes,
// perhaps itself among them, and a hypnotised unit gets its own side. The doctor test comes first,
// since a doctor would otherwise fall through to the monsters. Barriers are not included; fire
// adds them.
std::vector<std::shared_ptr<Character>> Character::getEnemyArray() const {
    std::vector<std::shared_ptr<Character>> out;
    const bool hero = allegiance == R::ALLEGIANCE_FRIEND, enemy = allegiance == R::ALLEGIANCE_ENEMY;
    if (hero && charType == R::CAREER_DOCTOR && !HYP) {
        for (const auto& [key, unit] : BattleState::heros.index())
            if (unit && unit->health < unit->healthMax) out.push_back(unit);
    } else if ((enemy && !HYP) || (hero && HYP)) {
        appendUnits(out, BattleState::heros);
    } else if ((hero && !HYP) || (enemy && HYP)) {
        appendUnits(out, BattleState::monsters);
    }
    return out;
}

// Compares squared distances, which order the same way as the real ones and need no root. Equal
// distances give 1 both ways, never 0, so fire tests for less than 0 and its stable sort keeps
// such units in roster order.
int Character::distanceSort(const Character& a, const Character& b) const {
    const auto squared = [this](const Character& u) {
        const int dx = u.locX() - locX(), dy = u.locY() - locY();
        return dx * dx + dy * dy;
    };
    return squared(a) < squared(b) ? -1 : 1;
}

void Character::dispose() {
    fireObject.clear();
    BattleObject::dispose();
}

// Works in three stages: collect the candidates nearest first, keep those standing on a cell of
// attackPos, then spend num_shots on them. A skill shot may use one of the shots before the
// ordinary ones are sent.
void Character::fire() {
    if (die || BattleState::isOver) return;
    z = 1;
    auto self = std::static_pointer_cast<Character>(shared_from_this());
    std::vector<std::shared_ptr<Character>> candidates = getEnemyArray();
    std::vector<std::shared_ptr<Character>> barrierCandidates;
    const double breaks = (equipBuff ? equipBuff->break_barrier : 0) + break_barrier;
    // Barriers are targets only for a unit that can break them, by itself or through its
    // equipment, and not under hypnosis.
    if (breaks > 0 && !HYP) appendUnits(barrierCandidates, BattleState::barriers);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [this](const auto& a, const auto& b) { return distanceSort(*a, *b) < 0; });

    std::vector<std::shared_ptr<Character>> hits;
    std::vector<std::shared_ptr<Character>> barrierHits;
    const bool forward = allegiance == R::ALLEGIANCE_FRIEND;
    // One loop walks both lists by the same index; the shorter one simply gives null past its end.
    const size_t rounds = std::max(candidates.size(), barrierCandidates.size());
    for (size_t i = 0; i < rounds && attackPos; ++i) {
        const Character* candidate = i < candidates.size() ? candidates[i].get() : nullptr;
        const Character* barrier = i < barrierCandidates.size() ? barrierCandidates[i].get() : nullptr;
        bool open = false;
        if (candidate) {
            // The test by name keeps a doctor from curing itself and a hypnotised unit from
            // shooting itself. Whether the way is blocked depends on the candidate's cell, so it
            // is asked once, outside the loop over the offsets.
            open = candidate->name != name && !candidate->isDie && !LocalAction::getShotBreak(*this, candidate->loc);
        }
        for (const Cell& offset : *attackPos) {
            // attackPos is written as seen by a hero, with positive y ahead. From (2, 5) the
            // offset (0, 3) aims at (2, 8) for a hero and at (2, 2) for a monster.
            const Cell aimed{locX() + offset.x, locY() + (forward ? offset.y : -offset.y)};
            if (open) {
                if (candidate->charType == R::RACE_BOSS && candidate->visible()) {
                    if (bossAt(*candidate, aimed)) {
                        hits.push_back(candidates[i]);
                        // Several offsets can fall on a boss's four cells; leaving the loop counts
                        // it as one target.
                        break;
                    }
                } else if (candidate->loc == aimed) {
                    hits.push_back(candidates[i]);
                }
            }
            if (barrier && barrier->loc == aimed) barrierHits.push_back(barrierCandidates[i]);
        }
    }

    int shots = num_shots;
    bool skillShot = false;
    const bool hasSkill = (buff && (buff->buff_hypnotize > 0 || buff->buff_freezer > 0)) ||
                          (equipBuff && equipBuff->freezer > 0);
    if (!hits.empty() && hasSkill && SkillAttackManager::getIsSkillFire(*this)) {
        // The skill looks no further than the targets that would get a shot anyway. With 3 shots
        // and 5 hits it considers the first three; the one it takes leaves the list, and 2 shots
        // remain for the next two.
        const size_t look = std::min(static_cast<size_t>(std::max(num_shots, 0)), hits.size());
        for (size_t i = 0; i < look; ++i) {
            // A copy of the pointer, because the entry it comes from is erased before skillFire
            // uses the target.
            const auto target = hits[i];
            if (target->charType == R::RACE_BARRIER || target->charType == R::RACE_BOSS || target->isDie) continue;
            hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(i));
            --shots;
            skillFire(target);
            SkillAttackManager::regsiterSkill(self, R::SKILL_TIME);
            skillShot = true;
            break;
        }
    }
    // Barriers go to the end, so units are served first: with 2 shots, one unit and two barriers
    // in range, the unit and the first barrier are hit.
    hits.insert(hits.end(), barrierHits.begin(), barrierHits.end());
    // shots can be negative, and without the max the cast to size_t would turn that into a huge
    // size.
    if (static_cast<int>(hits.size()) > std::max(shots, 0)) hits.resize(static_cast<size_t>(std::max(shots, 0)));

    // The first getProjectile only asks whether this unit has plain shots, and its sprite is
    // dropped. A unit without them attacks through addProjectileFX alone.
    if (shots > 0 && !hits.empty() && getProjectile()) {
        for (size_t i = 0; i < hits.size(); ++i) {
            auto sprite = getProjectile();
            if (!sprite) break;
            sprite->canHit = true;
            sprite->hasTrail = true;
            sprite->name = name + "_pro" + std::to_string(i);
            ShotFlight::flyTo(*sprite, *this, *hits[i], ShotFlight::kLocalSpeed, ShotFlight::positionOf(*this));
        }
    }
    // Silent when the skill shot was the only one. The handle is kept so that update can stop the
    // sound if the unit dies.
    if (!shooterSound.empty() && !(skillShot && hits.empty())) fireSound = Misc::playSound(shooterSound);
    // This one monster plays its effect even with nothing in range, so its attack action may
    // receive an empty list.
    if (!hits.empty() || code == R::MONSTER_BLACKWHITE) addProjectileFX(hits);
}

// A unit with both skills applies both to the same target.
void Character::skillFire(const std::shared_ptr<Character>& target) {
    if (!target) return;
    auto self = std::static_pointer_cast<Character>(shared_from_this());
    // The shot cracks the whip even when no marker is thrown; a throw cracks it again.
    if ((buff && buff->buff_freezer > 0) || (equipBuff && equipBuff->freezer > 0)) {
        Misc::playSound(R::MP3_HIT_WHIP2);
        holdCharacter(target);
    }
    if (buff && buff->buff_hypnotize > 0) {
        auto carrier = std::make_shared<Transparent>(self);
        carrier->name = name + "_t_" + target->name;
        carrier->HYP = true;
        carrier->canHit = true;
        carrier->hasTrail = true;
        carrier->setX(x());
        carrier->setY(y());
        // The carrier flies for 0.4 s whatever the distance, to where the target stands now; it
        // does not follow a target that moves.
        auto flight = carrier->tweenOf(kHypnosisFlight);
        carrier->animate(*flight, Projectile::Channel::X, static_cast<float>(target->attackPosX()))
            .animate(*flight, Projectile::Channel::Y, static_cast<float>(target->attackPosY()));
        carrier->launch();
        carrier->start(flight);
        // The lock is registered when the shot leaves, not when the carrier arrives.
        if (Config::actionStatus == R::BATTLE_LOCAL)
            SkillUnlockManager::regsiterLock(target, buff->buff_hypnotize, R::SKILL_TYPE_HYP, self);
    }
}

// Plays shots from ready-made models instead of choosing targets as fire does. It uses the same
// "_pro" names and passes on the fireSound slot.
void Character::playFire(const std::vector<std::shared_ptr<FireModel>>& models, double delay) {
    ShotFlight::replay(*this, models, delay, {ShotFlight::positionOf(*this), "_pro", true, &fireSound});
}

void Character::addProjectileFX(const std::vector<std::shared_ptr<Character>>& targets) {
    const UnitRow::Special special = unitRow ? unitRow->special : UnitRow::Special::None;
    // The test for an empty list is needed because charge reads the first target without checking.
    if (special == UnitRow::Special::Bull && Config::actionStatus != R::BATTLE_NET && !targets.empty()) {
        charge(targets);
        return;
    }
    if (!attackAction) return;
    // In a PVP or network battle the action is played without a target list; elsewhere it receives
    // the targets.
    if (MainData::gStatus == R::STATE_SCREEN_PVP || Config::actionStatus == R::BATTLE_NET) attackAction->playAction();
    else attackAction->doAction(targets);
    if (special == UnitRow::Special::BladeOnHandle) {
        if (auto blade = std::dynamic_pointer_cast<Sabrecut>(attackAction)) blade->setWave(1);
    }
}

namespace {
constexpr double kChargePerRow = 0.3;
}  // namespace

// Needs at least one target and runs at the nearest, which fire puts first. From row 9 against a
// target in row 5 the gap is 9 - 6 = 3 rows, so the run takes 0.9 s and ends in row 6. A gap of 0
// or less means that the bull is already there and strikes at once.
void Character::charge(const std::vector<std::shared_ptr<Character>>& targets) {
    const std::shared_ptr<Character>& first = targets.front();
    const int gap = locY() - (first->locY() + 1);
    const auto swing = [](const std::shared_ptr<Attack>& kind, const std::vector<std::shared_ptr<Character>>& list) {
        if (kind) kind->doAction(list);
    };
    if (gap <= 0) {
        swing(attackAction, targets);
        return;
    }
    // Called before the move so that a record made here starts from the cell being left; the call
    // after the move then writes the new row into it.
    addToChange();
    // The cell is taken at once, so that the step's record and the grid see the bull arrived; the
    // picture catches up with it.
    loc.y = first->locY() + 1;
    addToChange();
    auto* clock = BattleScreen::frameClock();
    // An earlier run still going would move the same container and strike a second time at its
    // end.
    if (auto old = chargeTween.lock(); old && clock) clock->remove(old.get());
    const int toY = first->y() - R::GRID_SIZE;
    if (!clock) {
        setY(toY);
        swing(attackAction, targets);
        return;
    }
    auto run = clock->tween(container, gap * kChargePerRow);
    run->animate(R::ANIMATE_Y, static_cast<float>(toY));
    run->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 5, static_cast<float>(2 * gap), 0));
    // Held weakly, so the run does not keep units alive that leave the battle meanwhile; those
    // gone by its end are left out of the strike.
    std::vector<std::weak_ptr<Character>> aimed(targets.begin(), targets.end());
    run->onComplete = [weak = std::weak_ptr<GameObject>(weak_from_this()), aimed, swing] {
        auto self = std::static_pointer_cast<Character>(weak.lock());
        // A bull killed on its run swings at nobody: the blow would come from a unit already gone.
        if (!self || self->die) return;
        std::vector<std::shared_ptr<Character>> list;
        for (const auto& t : aimed)
            if (auto unit = t.lock()) list.push_back(unit);
        if (!list.empty()) swing(self->attackAction, list);
    };
    chargeTween = run;
}

// Makes a new sprite on each call. One set to unseen has alpha 0 but is otherwise an ordinary shot
// that flies to its target.
std::shared_ptr<Projectile> Character::getProjectile() {
    if (!plainSprite) return nullptr;
    auto sprite = ProjectileRoster::create(*plainSprite, std::static_pointer_cast<Character>(shared_from_this()));
    if (!sprite || !unitRow) return sprite;
    if (unitRow->spin) sprite->hasRotation = true;
    if (unitRow->unseen) sprite->setAlpha(0);
    return sprite;
}

// The row of the unit decides whether its attack action or a fixed number of seconds sets the
// time. A unit without a row, or without an action where one is asked for, falls back to
// kShootDuration.
double Character::getShootDuration() {
    if (!unitRow) return kShootDuration;
    switch (unitRow->shotTime) {
        case UnitRow::ShotTime::Kind: return attackAction ? attackAction->getShoortTime() : kShootDuration;
        case UnitRow::ShotTime::Constant: return unitRow->seconds;
        case UnitRow::ShotTime::Unit: break;
    }
    return kShootDuration;
}
