/*
 * Gives a player's hero its equipment bonuses, its dragging and grid moves, and its death and
 * revival. Touch events go through member function pointers, so one hero can follow either battle
 * rules or formation rules. A drop is turned from pixels into a cell, checked, and then either
 * accepted or answered by a walk back to the old cell. Movement runs as tweens on the battle
 * clock; without a clock the end state is set at once. Death puts up a tombstone on the next
 * update, and tapping it leads through a dialog to a paid revival, with hasClickSkull letting one
 * such dialog run at a time.
 */
#include "ui/character/heroes/Hero.h"

#include <algorithm>
#include <cmath>

#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/asset/Asset.h"
#include "ui/character/UnitRow.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/character/heroes/Skull.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/RedLine.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/task/TaskCheck.h"
#include "utils/EquipType.h"
#include "utils/PendingRequest.h"
#include "utils/Rnd.h"
#include "utils/StringUtil.h"

namespace {

// The bonus a piece gives to a whole-number stat: its whole part.
int whole(double value) { return static_cast<int>(value); }

// Rounds towards minus infinity where whole() rounds towards zero: -2.5 gives -3 here and -2
// there. For positive bonuses the two agree.
int wholeDown(double value) { return static_cast<int>(std::floor(value)); }

constexpr int kColumnStep = 95;
constexpr int kRows = BattleState::GLOBLEGRIDSIZE;
constexpr double kSwell = 1.05;
constexpr double kSwellSeconds = 0.2;
// The level label.
constexpr float kLevelWidth = 90;
constexpr float kLevelHeight = 25;
constexpr int kLevelSize = 18;
constexpr float kLevelX = 5;
constexpr float kLevelY = R::GRID_SIZE - 20;
// The entrance: a column waits 0.2 s more than the one on its left.
constexpr double kStageSeconds = 0.8;
constexpr double kStageColumnDelay = 0.2;
// The hop.
constexpr double kHopMin = 0.35;
constexpr double kHopMax = 0.45;
// Battle drag: the finger's unit stays between y 480 and the lowest row allowed.
constexpr int kDragTopY = 5 * R::GRID_SIZE;
// Battle drop: beyond half a cell outside the zone the hero goes back.
constexpr int kDropRight = 5 * R::GRID_SIZE + R::CHARACTER_EXCURSION + R::GRID_SIZE / 2;
constexpr int kDropLeft = R::CHARACTER_EXCURSION - R::GRID_SIZE / 2;
constexpr int kDropBottom = 8 * R::GRID_SIZE + R::GRID_SIZE / 2;
constexpr int kDropTop = 5 * R::GRID_SIZE - R::GRID_SIZE / 2;
// Formation drag: rows 3 to 6, columns 0 to 5; the finger may not leave the hero's 90-point box.
constexpr int kFormationTopY = 3 * R::GRID_SIZE + R::GRID_PLUS_Y;
constexpr int kFormationBottomY = 6 * R::GRID_SIZE + R::GRID_PLUS_Y;
constexpr int kFormationLeftX = R::CHARACTER_EXCURSION;
constexpr int kFormationRightX = 510;
constexpr float kFingerBox = 90;

engine::Juggler* battleClock() { return BattleScreen::frameClock(); }

// Halves go up, for negatives too: 2.5 gives 3, -0.5 gives 0 and -0.6 gives -1. A plain cast would
// pull -0.6 to 0 and so accept a place left of the first column.
int nearest(double value) { return static_cast<int>(std::floor(value + 0.5)); }

bool onReplay() { return MainData::gStatus == R::STATE_SCREEN_PVP; }

// Tied to the battle screen, so an isOver flag that is still set does not block dragging on other
// screens.
bool battleOver() { return MainData::gStatus == R::STATE_SCREEN_BATTLE && BattleState::isOver; }

// The battle's turn engine holds the input or runs a step: drags and tombstones wait.
bool engineBusy() {
    if (MainData::gStatus != R::STATE_SCREEN_BATTLE) return false;
    const auto engine = BattleState::actionLayer.lock();
    return engine && (engine->isPlaying() || engine->isStepRunning());
}

// Leaving out y keeps the line where it is; a line that no longer exists is ignored.
void showLine(const std::weak_ptr<RedLine>& line, bool shown, int y = -1) {
    auto l = line.lock();
    if (!l) return;
    if (y >= 0) l->setY(y);
    l->setVisible(shown);
}

const engine::Json& resumeSettings() {
    // Static because the function returns a reference, which must outlive the call when there is
    // no system data.
    static const engine::Json none = engine::Json::object();
    return SystemData::systemDataModel ? SystemData::systemDataModel->resume_hero : none;
}

// The revive purchase is on its way while this lives in the request's callback. A refused or failed
// purchase never calls back: the request layer lets go of the callback, and the tombstones answer
// taps again. The answer disarms it first.
struct PurchaseLatch {
    bool armed = true;
    ~PurchaseLatch() {
        if (armed) Hero::hasClickSkull = false;
    }
};

// The first-revive report: one on its way at a time.
PendingRequest firstResumeRequest;

}  // namespace

Hero::Hero() {
    canDrag = true;
    canForward = false;
    characterType = std::string(R::ALLEGIANCE_HERO);
    allegiance = R::ALLEGIANCE_FRIEND;
    dieSound = std::string(R::MP3_DEATH_HERO);
}

// Hands out the address of the member, so that putting on and taking off share one mapping from
// type to slot. An unknown type gives null, which both callers treat as a refusal.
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

// Always six entries in this fixed order, with an empty string for a bare slot, so a code's
// position tells which slot it belongs to.
std::vector<std::string> Hero::getEquipsCode() const {
    std::vector<std::string> codes;
    for (const auto* piece : {&equipWeapon, &equipShield, &equipTreasure, &equipHat, &equipRobe, &equipShoe})
        codes.push_back(*piece ? (*piece)->code : "");
    return codes;
}

// An occupied slot refuses the piece. Bonuses are added only after the piece has been stored, so
// each worn piece is counted once.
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
    // Moved into a local so that the piece outlives the emptied slot: its values are still needed
    // to work out what to subtract.
    const std::shared_ptr<EquipModel> piece = std::move(*place);
    place->reset();
    removeEquipBuff(*piece);
    return true;
}

// Clears the slot of the new piece's type first, because takeEquip refuses an occupied one. If
// nothing was worn there a message appears, and the new piece is put on all the same.
void Hero::chageEquip(const std::shared_ptr<EquipModel>& piece) {
    if (!piece) return;
    if (!disEquip(piece->equip_type)) Misc::showConfirmationDialog("没有穿戴相关装备");
    takeEquip(piece);
}

void Hero::onDoubleClickHandler() {
    auto self = std::static_pointer_cast<Hero>(weak_from_this().lock());
    if (self) ShowHeroInfo::showBattleHero(self, health);
}

// A value below 1 is a share of the base, any other a flat amount: 0.15 on a base of 200 gives 30,
// and 30 also gives 30. Exactly 1 adds one point, not the whole base.
double Hero::getEquipAddValue(double value, double base) { return value < 1 ? base * value : value; }

// Health, damage, armor and shots go into both the bonus record and the live stat; the two must
// change together. Shares are taken from healthTotal, damageTotal and oldArmor, which stay
// untouched here, so pieces do not compound: two of 0.1 on 200 add 20 + 20 = 40, not 42.
void Hero::addEquipBuff(const EquipModel& piece) {
    if (!equipBuff) equipBuff = std::make_shared<EquipBuffModel>();
    EquipBuffModel& b = *equipBuff;
    if (piece.health > 0) {
        // The bonus is cut to a whole number before it is used: 0.15 of 105 is 15.75, and 15 goes
        // into both record and stat.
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
    // Tested against zero rather than for being positive, so a negative exp or pushback is
    // recorded too.
    if (piece.exp != 0) b.exp += piece.exp;
    if (piece.pushback != 0) b.pushBack += piece.pushback;
    if (piece.miss > 0) b.miss += piece.miss;
    if (piece.freezer > 0) {
        // The piece's hold turns replace the hero's own.
        b.freezer = piece.freezer;
        if (!buff) buff = std::make_shared<CharacterBuff>();
        buff->buff_freezer = piece.freezer;
    }
    // Replaces the earlier value instead of adding to it, as fix does below: with two such pieces
    // the last one put on counts.
    if (piece.healthHelp > 0) b.healthHelp = piece.healthHelp;
    if (piece.fix > 0) b.fix = piece.fix;
}

// Takes off exactly the whole-number bonus that putting the piece on added, so stripping and
// re-dressing a hero never costs it the dropped fraction.
void Hero::removeEquipBuff(const EquipModel& piece) {
    if (!equipBuff) equipBuff = std::make_shared<EquipBuffModel>();
    EquipBuffModel& b = *equipBuff;
    if (piece.health > 0) {
        // Repeats the sum done when the piece was put on. It cancels exactly only while
        // healthTotal is unchanged in between; the same holds for damageTotal and oldArmor below.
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
    // When the factory cannot build this code, a bare hero takes its place and gets these three
    // fields here; copyData then runs in both cases.
    if (!copy) {
        copy = std::make_shared<Hero>();
        copy->level_type = level_type;
        copy->healthMax = healthMax;
        copy->health_base = health_base;
    }
    copyData(*copy);
    return copy;
}

// Gives null until a shared pointer owns the hero, so it cannot be used from the constructor.
std::shared_ptr<Hero> Hero::self() { return std::static_pointer_cast<Hero>(weak_from_this().lock()); }

// ---- level label

void Hero::setLevelInfo() {
    // The old label goes first, or every level change would leave another one stacked underneath.
    if (levelLabel) levelLabel->removeFromParent();
    levelLabel = engine::TextField::create(kLevelWidth, kLevelHeight, "LV:" + std::to_string(level), "Verdana",
                                           kLevelSize, Misc::getCharacterLevelColor(this));
    levelLabel->setTouchable(false);
    levelLabel->setPosition(kLevelX, kLevelY);
    container->addChild(levelLabel);
}

// ---- touch

void Hero::onBeginClick() {
    // The handler is a member function pointer that selects the battle or the formation behaviour;
    // while it is null the touch does nothing. The next two methods work the same way.
    if (onBeginClickFun) (this->*onBeginClickFun)();
}

void Hero::followTouch() {
    if (followTouchFun) (this->*followTouchFun)();
}

void Hero::resetPosition() {
    if (resetPositionFun) (this->*resetPositionFun)();
}

namespace {
void swellTo(Hero& hero, double scale) {
    auto* j = battleClock();
    if (!j) {
        hero.setScaleX(static_cast<float>(scale));
        hero.setScaleY(static_cast<float>(scale));
        return;
    }
    // The tween's accessors hold the hero weakly, so a running swell does not keep it alive; once
    // it is gone, reads give 1 and writes do nothing.
    std::weak_ptr<GameObject> weak = hero.weak_from_this();
    auto get = [weak] {
        auto h = weak.lock();
        return h ? h->scaleX() : 1.0f;
    };
    auto set = [weak](float v) {
        if (auto h = weak.lock()) {
            h->setScaleX(v);
            h->setScaleY(v);
        }
    };
    j->tween(hero.container, kSwellSeconds)->animate(get, set, static_cast<float>(scale));
}
}  // namespace

void Hero::battleOnBeginClick() {
    if (onReplay() || battleOver()) return;
    Misc::playSound(R::MP3_HERO_DRAG);
    swellTo(*this, kSwell);
}

void Hero::formationOnBeginClick() {
    // The last child is drawn on top, so the dragged hero passes over its neighbours.
    if (auto parent = container->parent()) parent->setChildIndex(container.get(), parent->numChildren() - 1);
    Misc::playSound(R::MP3_HERO_DRAG);
    swellTo(*this, kSwell);
    if (clickLimit) Misc::showHint(Misc::lang("challenge_team_limit"));
}

void Hero::onClickHandler() {
    if (onReplay() || battleOver()) return;
    swellTo(*this, 1);
    Character::onClickHandler();
}

void Hero::battleFollowTouch() {
    if (hasLock || onReplay() || battleOver() || engineBusy() || !MainData::touch) return;
    z = 1;
    const auto pattern = BattleState::patternContainer.lock();
    // This runs on every touch move; testing for an empty container keeps the range from being
    // drawn again each time.
    if (pattern && pattern->numChildren() == 0) renderAttackRange();
    showLine(BattleState::redLine, true);
    setX(static_cast<int>(MainData::touch->globalX - width() / 2));
    setY(static_cast<int>(MainData::touch->globalY - height() / 2));
    // Never above -1: a current row of 0 or more gives -1, and a lower one is taken as it is. With
    // 96-point cells, -1 puts the lowest y at 8 * 96 = 768, and -3 puts it at 576.
    belowLocY = UserData::currentGridRow > -1 ? -1 : UserData::currentGridRow;
    showLine(BattleState::belowLine, true, R::GRID_SIZE * (kRows + belowLocY));
    const int lowest = (9 + belowLocY) * R::GRID_SIZE;
    if (y() > lowest) setY(lowest);
    else if (y() < kDragTopY) setY(kDragTopY);
}

void Hero::battleResetPosition() {
    if (onReplay()) return;
    // The guide lines are hidden before the checks, so a refused drop does not leave them on
    // screen.
    showLine(BattleState::redLine, false);
    showLine(BattleState::belowLine, false);
    z = 0;
    const int px = x(), py = y();
    // A drop while a step runs starts nothing.
    if (px > kDropRight || px < kDropLeft || py > kDropBottom || py < kDropTop || engineBusy()) {
        move(locX(), locY());
        return;
    }
    // The inverse of battleMove: pixels become the nearest cell, and the current row is added back
    // because the view has scrolled. 240 points past the left margin is 2.5 cells and gives column
    // 3; 239 gives column 2.
    const Cell target{nearest((px - R::CHARACTER_EXCURSION) / static_cast<double>(R::GRID_SIZE)),
                      kRows - (nearest(py / static_cast<double>(R::GRID_SIZE)) + 1) + UserData::currentGridRow};
    loc_target = target;
    if (Misc::checkPosMonster(target) || Misc::checkPosBarrier(target) || target.x < 0 || target.x > R::GRID_WIDTH - 1 ||
        target.y < UserData::currentGridRow + 1) {
        move(locX(), locY());
        return;
    }
    std::string swapped;
    if (auto other = Misc::checkPosHero(target)) {
        swapped = other->name;
        other->setInitPos();
        // The hero already in the cell walks to this one's old place. This has to come before
        // setLocX and setLocY below, while locX() and locY() still name that place.
        other->move(locX(), locY());
        other->addToChange();
    }
    if (target != loc && target.y > -1) {
        // Called before the cell changes, as was done for the swapped hero above.
        setInitPos();
        setLocX(target.x);
        setLocY(target.y);
        // The third argument is the name of the hero that made room, or empty if the cell was
        // free.
        if (auto engine = BattleState::actionLayer.lock()) engine->doDragAction(self(), target, swapped);
    } else {
        move(locX(), locY());
    }
    // A dead hero keeps its own z, which setSkull puts at -1.
    if (!isDie) z = 0;
}

void Hero::formationFollowTouch() {
    if (!MainData::touch) return;
    if (auto parent = container->parent()) parent->setChildIndex(container.get(), parent->numChildren() - 1);
    const float fx = MainData::touch->globalX, fy = MainData::touch->globalY;
    setX(static_cast<int>(fx - width() / 2));
    setY(static_cast<int>(fy - height() / 2));
    setY(std::clamp(y(), kFormationTopY, kFormationBottomY));
    setX(std::clamp(x(), kFormationLeftX, kFormationRightX));
    // Measured from the clamped position, so the finger can leave the box once the hero is held at
    // an edge. With the hero stopped at x 510, a finger at 601 is 91 points away and ends the
    // drag.
    const float dx = fx - static_cast<float>(x()), dy = fy - static_cast<float>(y());
    if (dx < 0 || dx > kFingerBox || dy < 0 || dy > kFingerBox) {
        // The rest of this touch is not the hero's: it is dropped now, once.
        MainData::touchPhase.clear();
        hasDrag = false;
        resetPosition();
    }
}

void Hero::formationResetPosition() {
    // As for a battle drop, but without the scrolled row and with the formation's vertical offset
    // taken off first.
    const Cell target{nearest((x() - R::CHARACTER_EXCURSION) / static_cast<double>(R::GRID_SIZE)),
                      kRows - (nearest((y() - R::GRID_PLUS_Y) / static_cast<double>(R::GRID_SIZE)) + 1)};
    loc_target = target;
    // Sent off before this hero's cell changes, since the old cell is its destination. A dead hero
    // stays where it is.
    if (auto other = Misc::formationCheckPosHero(target); other && !other->isDie) other->move(locX(), locY());
    if (target != loc && target.y > R::SOCIETY_TEAM_DEFAULT_Y - 1) {
        setLocX(target.x);
        setLocY(target.y);
    } else {
        move(locX(), locY());
    }
}

// ---- grid moves

double Hero::move(int column, int row, double) {
    // Both variants report how long the walk takes, but this method drops that and gives 0, so a
    // caller that needs the time has to call them directly.
    if (isBattleMove) battleMove(column, row);
    else formationMove(column, row);
    return 0;
}

namespace {
double startMove(Hero& hero, int column, int row, float toY) {
    if (!hero.isDie) hero.z = 1;
    // A request during a walk is ignored: the cell stays as the first request set it, and 0
    // seconds is reported.
    if (hero.hasMove) return 0;
    // The new cell is taken at the start of the walk, so anything that reads loc meanwhile sees
    // the destination.
    hero.loc = {column, row};
    const float toX = static_cast<float>(column * kColumnStep + R::CHARACTER_EXCURSION);
    auto* j = battleClock();
    if (!j) {
        hero.setTruePosition();
        if (!hero.isDie) hero.z = 0;
        return R::TIMER_SCROLL;
    }
    hero.hasMove = true;
    auto walk = j->tween(hero.container, R::TIMER_SCROLL);
    walk->animate(R::ANIMATE_X, toX).animate(R::ANIMATE_Y, toY);
    walk->onComplete = [weak = std::weak_ptr<GameObject>(hero.weak_from_this())] {
        auto h = std::static_pointer_cast<Hero>(weak.lock());
        if (!h) return;
        h->hasMove = false;
        // Settles the hero by its cell once the tween is over, whatever fraction the animation
        // ended on.
        h->setTruePosition();
        if (!h->isDie) h->z = 0;
    };
    return R::TIMER_SCROLL;
}
}  // namespace

double Hero::battleMove(int column, int row) {
    // Rows count upwards and y downwards, so the row is subtracted. The row just above
    // currentGridRow lies kRows - 2 cells from the top, however far the battle has scrolled.
    return startMove(*this, column, row,
                     static_cast<float>((kRows - (row - UserData::currentGridRow + 1)) * R::GRID_SIZE));
}

double Hero::formationMove(int column, int row) {
    return startMove(*this, column, row, static_cast<float>((kRows - (row + 1)) * R::GRID_SIZE + R::GRID_PLUS_Y));
}

// ---- entrance and hop

double Hero::comeOnStage() {
    // Returns the wait and the walk together: column 3 waits 0.6 s and is in place after 1.4 s.
    const double delay = locX() * kStageColumnDelay;
    const int row = loc_target.y;
    // Relative to where the hero stands, so it must already be placed off its cell and loc_target
    // must hold the final row. Row 0 means three cells up.
    const float toY = static_cast<float>(y() - (3 + row) * R::GRID_SIZE);
    auto* j = battleClock();
    if (!j) {
        setLocY(row);
        return delay + kStageSeconds;
    }
    auto walk = j->tween(container, kStageSeconds);
    walk->animate(R::ANIMATE_Y, toY).setDelay(delay);
    walk->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 10, 4, 0));
    walk->onComplete = [weak = weak_from_this(), row] {
        if (auto h = std::static_pointer_cast<Hero>(weak.lock())) h->setLocY(row);
    };
    return delay + kStageSeconds;
}

void Hero::prance(int column, int row) {
    if (isDie && BattleState::actionType == R::ACTION_TYPE_HOLD) return;
    Misc::playSound(R::MP3_PRANCE);
    double d = Rnd::floating(kHopMin, kHopMax);
    // A hop to a higher row takes the full 0.45 s; others keep their random length.
    if (row > locY()) d = kHopMax;
    const int rise = Rnd::integer(3, 22);
    const Cell to{column, row};
    const bool moved = to != loc;
    auto* j = battleClock();
    loc_target = to;
    // Healing needs an actual change of cell, so this is settled before loc is overwritten below.
    // With healthMax 200 and a recovery of 0.05 the hero gains 10.
    const bool heals = MainData::gStatus == R::STATE_SCREEN_BATTLE && buff && buff->buff_healthRecovery > 0 &&
                       health < healthMax && moved;
    const int heal = heals ? whole(healthMax * buff->buff_healthRecovery) : 0;
    // Both goals are offsets from the old cell and have to be computed before loc takes the new
    // one.
    const float toX = static_cast<float>(x() + (column - locX()) * R::GRID_SIZE);
    // One row up leaves y unchanged, so only the sine rise shows; two rows up moves the picture up
    // one cell, and one row down moves it down two.
    const float toY = static_cast<float>(row != locY() ? y() - (row - locY() - 1) * R::GRID_SIZE : y());
    const bool columnChanges = column != locX();
    loc = to;
    if (!j) {
        // Without a clock the hop's whole outcome is applied at once, in the same order: place,
        // heal, pick up.
        setTruePosition();
        if (heals) cureByMyself(heal);
        pickUp();
        return;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The swell: the unit's picture holder (about the middle of the cell) grows a little and settles.
    auto get = [weak] {
        auto h = weak.lock();
        return h ? h->scaleX() : 1.0f;
    };
    auto set = [weak](float v) {
        if (auto h = weak.lock()) {
            h->setScaleX(v);
            h->setScaleY(v);
        }
    };
    auto swell = j->tween(container, d);
    swell->animate(get, set, 1.0f).setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 0.05f, 0.5f, 0));
    if (columnChanges) j->tween(container, d)->animate(R::ANIMATE_X, toX);
    if (heals) {
        // Delayed by the hop's own length, so the heal comes as the hero lands.
        j->delayCall([weak, heal] {
            auto h = std::static_pointer_cast<Hero>(weak.lock());
            // A hero killed during its hop is not healed on its tombstone.
            if (h && !h->isDie) h->cureByMyself(heal);
        }, d);
    }
    // Vertical movement has its own tween because the rise would otherwise bend the sideways path
    // as well. The negative half wave lifts the hero, since smaller y is higher.
    auto hop = j->tween(container, d);
    hop->animate(R::ANIMATE_Y, toY)
        .setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, static_cast<float>(rise), -0.5f, 0));
    hop->onComplete = [weak] {
        auto h = std::static_pointer_cast<Hero>(weak.lock());
        if (!h) return;
        h->hasMove = false;
        h->setTruePosition();
        // Looks at loc, which already names the landing cell; waiting until now keeps pickups in
        // place until the hero arrives.
        h->pickUp();
    };
}

// Gives 1 when something was collected and 0 for a dead hero or an empty cell. One cell can hold
// several pickups, and all of them are taken.
int Hero::pickUp() {
    if (isDie) return 0;
    const auto pickups = Misc::checkPosAsset(loc);
    if (pickups.empty()) return 0;
    auto me = self();
    for (const auto& pickup : pickups) pickup->pickUp(me);
    return 1;
}

// ---- death, tombstone and revive

int Hero::update() {
    // Death elsewhere only sets isDie; the tombstone follows on the next update, and the skull
    // check keeps it to one.
    if (isDie && !skull) setSkull();
    return Character::update();
}

int Hero::takeDamage(const std::shared_ptr<FireModel>& model) {
    // The base call comes first because the test below reads the isDie it may have set.
    const int result = Character::takeDamage(model);
    // The build's battle mode decides, not the screen: a martyr falling in a replay heals as well.
    if (!unitRow || !unitRow->martyr || Config::actionStatus != R::BATTLE_LOCAL || result <= 0 || !isDie) return result;
    // The fallen martyr is already dead and so is left out; each other hero is offered its own
    // full health.
    for (const auto& [key, hero] : BattleState::heros.index())
        if (hero && !hero->isDie) hero->cureByMyself(hero->healthMax);
    return result;
}

void Hero::setSkull() {
    SkillUnlockManager::unLockSkill(name);
    z = -1;
    HYP = false;
    killNum = BattleState::resumeTime;
    // The picture is hidden rather than removed, so reviveAction can simply show it again.
    if (characterImg) {
        characterImg->setVisible(false);
        characterImg->setTouchable(false);
    }
    if (background) background->setVisible(false);
    trnTyp = -1;
    container->setFilter(nullptr);
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The hero owns the skull, so its callback holds the hero weakly; a shared pointer here would
    // keep both alive forever.
    skull = std::make_shared<Skull>(name, [weak] {
        if (auto h = std::static_pointer_cast<Hero>(weak.lock())) h->onClickSckull();
    });
    // The token's cell box goes on the middle of the hero's, like a hold marker's.
    if (addChild(skull)) skull->container->setPosition(-R::GRID_SIZE / 2.0f, -R::GRID_SIZE / 2.0f);
    // Paired with the decrement in reviveAction.
    ++dieNum;
    NewbieCheck::heroDie(self());
}

// Passed as the cancel action of the dialogs below. It has to run whenever one ends without a
// revival, or every tombstone would ignore taps from then on.
void Hero::clickSkullCancel() { hasClickSkull = false; }

void Hero::onClickSckull() {
    if (onReplay() || BattleState::isOver || hasClickSkull || engineBusy()) return;
    // A tombstone at or below the current row has left the playable rows, and the next check
    // refuses a cell that is occupied, since the hero would come back there.
    if (locY() <= UserData::currentGridRow) return;
    if (Misc::checkPosHero(loc) || Misc::checkPosMonster(loc)) return;
    hasClickSkull = true;
    const int left = BattleState::resumeMax - BattleState::resumeTime;
    const auto prototype = HeroData::pubHeros.get(code);
    cname = prototype ? prototype->cname : code;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // No revivals left: offer to buy more instead. With a limit of 3 and 3 used, left is 0 and
    // this branch is taken.
    if (left < 1) {
        const engine::Json& settings = resumeSettings();
        std::string text = StringUtil::replaceFirst(Misc::lang("resume_money"), "{m}",
                                                    std::to_string(engine::jint(settings, "buy_money")));
        text = StringUtil::replaceFirst(text, "{c}", std::to_string(engine::jint(settings, "buy_count")));
        Misc::showSelectWindows(text, [weak] {
            // If the hero has gone while the dialog was open, the flag is still released for the
            // other tombstones.
            if (auto h = std::static_pointer_cast<Hero>(weak.lock())) h->buyRevive();
            else clickSkullCancel();
        }, &Hero::clickSkullCancel);
        return;
    }
    const int price = Misc::getResumeHeroMoney(BattleState::resumeTime);
    std::string text = StringUtil::replaceFirst(Misc::lang("resume_gold"), "{g}", std::to_string(price));
    text = StringUtil::replaceFirst(text, "{h}", cname);
    text = StringUtil::replaceFirst(text, "{v}", std::to_string(left));
    Misc::showSelectWindows(text, [weak] {
        if (auto h = std::static_pointer_cast<Hero>(weak.lock())) h->revive();
        else clickSkullCancel();
    }, &Hero::clickSkullCancel);
}

void Hero::buyRevive() {
    const engine::Json& settings = resumeSettings();
    if (UserData::userInfo.money() < engine::jint(settings, "buy_money")) {
        Misc::showConfirmationDialog(Misc::lang("not_enough_livestone"), &Hero::clickSkullCancel);
        return;
    }
    engine::Json fields{{"action", R::ACTION_TYPE_BUY_REVIVE}, {"code", UserData::userInfo.id}};
    // Shared so that every copy of the callback holds the same latch; it fires when the last copy
    // is destroyed.
    auto latch = std::make_shared<PurchaseLatch>();
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::pve(fields, [weak, latch](const URLRequestOperation&) {
        // Must come before buyReviveCall, which may open the next dialog and set hasClickSkull
        // again; an armed latch would then clear the flag under that open dialog.
        latch->armed = false;
        if (auto h = std::static_pointer_cast<Hero>(weak.lock())) h->buyReviveCall();
        else clickSkullCancel();
    });
}

void Hero::buyReviveCall() {
    // Cleared first because onClickSckull returns at once while it is set. The limit is raised
    // before that call too, so it now offers the revival for gold: 3 used of 3 with 2 bought
    // leaves 2.
    hasClickSkull = false;
    const engine::Json& settings = resumeSettings();
    BattleState::resumeMax += engine::jint32(settings, "buy_count");
    UserData::userInfo.setMoney(UserData::userInfo.money() - engine::jint32(settings, "buy_money"));
    onClickSckull();
}

void Hero::revive() {
    if (BattleState::resumeTime > BattleState::resumeMax) {
        Misc::showConfirmationDialog(Misc::lang("resume_max"), &Hero::clickSkullCancel);
        return;
    }
    const int price = Misc::getResumeHeroMoney(BattleState::resumeTime);
    // Gold is compared only now, after the player has agreed, and nothing has been changed yet
    // when it falls short.
    if (UserData::userInfo.gold() < price) {
        Misc::showConfirmationDialog(Misc::lang("resume_not_gold") + std::to_string(price), &Hero::clickSkullCancel);
        return;
    }
    reviveAction();
    HYP = false;
}

// Carries out the revival without checking gold or limits; revive() does that beforehand.
void Hero::reviveAction() {
    --dieNum;
    hasClickSkull = false;
    MainData::isPlaying = false;
    z = 0;
    // Read before the counter goes up, because the price depends on it; afterwards it would be the
    // next revival's price.
    const int price = Misc::getResumeHeroMoney(BattleState::resumeTime);
    ++BattleState::resumeTime;
    ++BattleState::resumeAmount;
    UserData::userInfo.setGold(UserData::userInfo.gold() - price);
    BattleState::resumeGoldAmount += price;
    isDie = false;
    if (skull) {
        removeChild(skull);
        skull->dispose();
        // Has to be emptied, since update() puts up a tombstone at the next death only when there
        // is none.
        skull.reset();
    }
    Misc::playSound(R::MP3_HEALTH_RECOVER);
    setHealth(healthMax);
    if (background) background->setVisible(true);
    if (characterImg) characterImg->setVisible(true);
    if (!TaskData::isFirstResume) firstresume();
}

void Hero::firstresume() {
    if (firstResumeRequest.isPending()) return;
    DataBridge::firstresume([ticket = firstResumeRequest.send()](const URLRequestOperation& answer) {
        // An answer whose ticket is not accepted is dropped, and so is one with null or empty data
        // below; only a filled answer reaches the task check.
        if (!firstResumeRequest.answered(ticket)) return;
        const engine::Json& data = answer.data();
        if (data.is_null() || (data.is_object() && data.empty())) return;
        TaskCheck::newbieResumeHero();
    });
}

// Decides whether this hero can advance one row. It reads the canMove of the hero ahead, so a
// column has to be checked from front to back, or that value is from an earlier check.
bool Hero::checkForward(const Hero* before) {
    if (isDie) return true;
    const Cell ahead{locX(), locY() + 1};
    bool stuck = hasLock || Misc::checkPosMonster(ahead) || Misc::checkPosBarrier(ahead);
    // Being stuck passes backwards: if a monster stops the hero in row 4, the living hero in row 3
    // is stuck too, then the one in row 2. A dead hero ahead does not block.
    if (!stuck && before && !before->isDie && !before->canMove && before->loc == ahead) stuck = true;
    canMove = !stuck;
    // A stuck hero higher up slides down with the view; at the lowest row it would leave it.
    return canMove || locY() != UserData::currentGridRow + 1;
}
