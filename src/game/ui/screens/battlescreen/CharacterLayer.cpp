/*
 * Fills the battlefield with heroes, monsters and barriers, moves them as the grid advances and
 * decides when a mission battle has ended. init picks one of three loads: a fight, a resumed
 * mission or a fresh one. For missions, monsterData holds the units by cell until addMonster
 * brings in their row. Units on the field are shared through the name-keyed maps of BattleState,
 * which the constructor empties and removeChild keeps in step with the layer's children. Every
 * frame update restacks the units, then checks for the end.
 */
#include "ui/screens/battlescreen/CharacterLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/MonsterPointModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Scoreboard.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"
#include "utils/Rnd.h"

namespace {

// A hero off the screen until its entrance.
constexpr int kOffStageX = -200;
// The middle of the field, where the heroes march off after a win, and their spacing upwards.
constexpr float kOutX = 2 * 96 + 48 + 33;
constexpr float kOutTopY = -48;
constexpr float kOutStep = 96 * 1.3f;
// How far above the view's bottom a saved boss may stand and still be in view.
constexpr int kBossInView = (R::GRID_HEIGHT + 2) / 2;
// The turns a resumed hold lasts.
constexpr int kResumedHold = 2;

// Column 3, row 12 and a code of "a" give "a3_12", while cellKey gives just "3_12". The first
// names a unit and keys the maps of BattleState; the second keys monsterData.
std::string cellName(const std::string& code, int column, int row) {
    return code + std::to_string(column) + "_" + std::to_string(row);
}

std::string cellKey(int column, int row) { return std::to_string(column) + "_" + std::to_string(row); }

// A stat times a factor, fractions dropped, held to 32 bits; a factor that is no number leaves it.
int scaledStat(int value, double factor) {
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. A value of 7 at factor 1.5 gives 10.5 and so 10. An infinite product also returns
    // the value unscaled.
    const double v = std::trunc(value * factor);
    if (!std::isfinite(v)) return value;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::shared_ptr<ActionObject> actionLayer() { return BattleState::actionLayer.lock(); }

void lockInput(bool on) {
    if (auto layer = actionLayer()) layer->setIsPlaying(on);
}

bool isResumed() { return BattleState::isGoOnBattle; }

}  // namespace

CharacterLayer::CharacterLayer() {
    name = "characterLayer";
    BattleState::beginCharacterLayer();
}

int CharacterLayer::appearRow() {
    return SystemData::systemDataModel ? SystemData::systemDataModel->monster_appear_row : 0;
}

void CharacterLayer::init() {
    // A fight returns before hasInit is set, so this load does not start the end check of
    // checkGameOver.
    if (MainData::gStatus != R::STATE_SCREEN_BATTLE) {
        loadFight();
        return;
    }
    if (isResumed()) {
        loadResumed();
        if (auto* clock = BattleScreen::frameClock()) {
            // Resumed heroes are placed straight into their saved cells, so onStage is scheduled
            // from here without waiting for a walk-on. The callback holds the layer weakly and
            // does nothing if it has gone. weak_from_this needs a shared owner, so init cannot be
            // called from the constructor.
            clock->delayCall([self = std::weak_ptr<GameObject>(weak_from_this())] {
                if (auto layer = std::static_pointer_cast<CharacterLayer>(self.lock())) layer->onStage();
            }, 2.0 / 60);
        }
    } else {
        loadFresh();
    }
    hasInit = true;
}

// ---- loading

void CharacterLayer::loadFresh() {
    placeFreshHeroes();
    monsterCount = 0;
    const auto& mission = UserData::currentMission;
    if (mission && mission->monsters) {
        // Units are created for the whole mission at once, although only the first rows are placed
        // below. monsterCount therefore includes monsters not yet in view, and killing those on
        // the field does not win early. Barriers are stored but not counted.
        for (const auto& [key, point] : mission->monsters->index()) {
            if (!point || point->type.empty()) continue;
            auto unit = MonsterFactory::getInstance().create(point->type);
            if (!unit) continue;
            monsterData.put(key, unit);
            if (unit->charType != R::RACE_BARRIER) ++monsterCount;
        }
    }
    BattleState::monsterCount = monsterCount;
    for (int row = 0; row <= appearRow(); ++row) addMonster(row);
}

void CharacterLayer::placeFreshHeroes() {
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot) {
        const auto member = UserData::team.getMember(slot);
        if (!member) continue;
        auto hero = member->clone();
        hero->setLevelInfo();
        hero->setInstanceName(cellName(hero->code, hero->locX(), hero->locY()));
        hero->showHealth();
        hero->setX(kOffStageX);
        // checkGameOver takes the size of heros as the number of deaths that loses the battle, so
        // a hero the layer did not accept must stay out of the map.
        if (addChild(hero)) BattleState::heros.put(hero->name, hero);
    }
}

void CharacterLayer::loadResumed() {
    for (const engine::Json& row : engine::asList(BattleState::battleHeros)) {
        const auto member = UserData::team.getMemberById(engine::jstr(row, "u_id"));
        if (!member) continue;
        auto hero = member->clone();
        hero->setLevelInfo();
        const int x = engine::jint32(row, "x"), y = engine::jint32(row, "y");
        std::string saved = engine::jstr(row, "name");
        // A fresh hero is named after its starting cell, while x and y are the saved cell.
        // Rebuilding the name here could give a different one, so the saved name wins.
        hero->setInstanceName(saved.empty() ? cellName(hero->code, x, y) : saved);
        // With a maximum of 100, a saved 120 becomes 100 and a saved -5 becomes 0. The inner max
        // keeps the upper bound from falling below the lower one, which clamp requires.
        hero->health = std::clamp(engine::jint32(row, "health"), 0, std::max(0, hero->healthMax));
        hero->damage = engine::jint32(row, "damage");
        hero->setLocX(x);
        hero->setLocY(y);
        hero->showHealth();
        if (!addChild(hero)) continue;
        BattleState::heros.put(hero->name, hero);
        const std::string hold = engine::jstr(row, "freezed_type");
        if (!hold.empty()) {
            hero->initLock(hold);
            // No length is read for a hold, so it gets kResumedHold turns. Hypnosis below brings
            // its own number of turns.
            SkillUnlockManager::regsiterLock(hero, kResumedHold, R::SKILL_TYPE_HOLD);
        }
        const int hypnosis = engine::jint32(row, "hypnotized");
        if (hypnosis > 0) {
            hero->HYP = true;
            SkillUnlockManager::regsiterLock(hero, hypnosis, R::SKILL_TYPE_HYP);
            hero->turnRed();
        }
    }
    monsterData = BattleState::lastBattleMonsters.clone();
    blackWhtieXs.clear();
    // Fills everything up to the row that addMonster() names for this bottom row, so the next
    // advance continues directly above. With appearRow 8 and bottom row 4 the last row is 14, and
    // the next advance adds 15.
    for (int row = 0; row <= appearRow() + UserData::currentGridRow + 2; ++row) addMonster(row);
}

void CharacterLayer::loadFight() {
    const engine::Json* answer = UserData::societyBattleData ? &*UserData::societyBattleData : nullptr;
    if (!answer) return;
    placeFightSide(engine::jget(*answer, "attacker"), false);
    placeFightSide(engine::jget(*answer, "defender"), true);
}

void CharacterLayer::placeFightSide(const engine::Json& rows, bool defender) {
    for (const engine::Json& row : engine::asList(rows)) {
        const auto prototype = HeroData::pubHeros.get(engine::jstr(row, "code"));
        if (!prototype) continue;
        auto hero = prototype->clone();
        hero->level = engine::jint32(row, "level");
        hero->level_type = engine::jint32(row, "level_type");
        hero->setLevelInfo();
        const int x = engine::jint32(row, "x"), y = engine::jint32(row, "y");
        hero->setInstanceName(cellName(prototype->name, x, y));
        // The server's maximum is written after setLevelInfo so that it has the last word, and
        // both sides start at full health.
        hero->healthMax = engine::jint32(row, "health_max");
        hero->health = hero->healthMax;
        hero->id = engine::jint32(row, "id");
        hero->u_id = engine::jstr(row, "u_id");
        hero->showHealth();
        hero->setLocX(x);
        hero->setLocY(y);
        if (defender) {
            hero->allegiance = R::ALLEGIANCE_ENEMY;
            hero->dieSound.clear();
        }
        if (!addChild(hero)) continue;
        // Defenders are Hero objects but go into the monsters map, so code that walks the enemies,
        // such as updateEnemys, reaches them without a special case.
        if (defender) BattleState::monsters.put(hero->name, hero);
        else BattleState::heros.put(hero->name, hero);
    }
}

// Works out the kills of a resumed battle. A mission monster whose cell key is absent from the
// saved table counts as killed, so 10 monsters with 4 still saved give a kill count of 6. The
// units created here only tell barriers from monsters and are then dropped. It must run while
// lastBattleMonsters still holds the save; a mission without monsters leaves the counts unchanged.
void CharacterLayer::setCharacterPro() {
    const auto& mission = UserData::currentMission;
    if (!mission || !mission->monsters || mission->monsters->isEmpty()) return;
    int total = 0, standing = 0;
    for (const auto& [key, point] : mission->monsters->index()) {
        if (!point || point->type.empty()) continue;
        const auto unit = MonsterFactory::getInstance().create(point->type);
        if (!unit || unit->charType == R::RACE_BARRIER) continue;
        ++total;
        if (BattleState::lastBattleMonsters.containsKey(key)) ++standing;
    }
    monsterCount = total;
    BattleState::monsterCount = total;
    // Through the board, so that its kill bar shows the recount from the start.
    if (auto board = BattleState::scoreboard.lock()) board->setKillNum(total - standing);
    else BattleState::killNum = total - standing;
}

std::optional<std::pair<double, int>> CharacterLayer::scaling(const Monster& unit) {
    const auto entry = Misc::getCharacterParams(unit.short_);
    if (!entry) return std::nullopt;
    double factor = engine::jnum(*entry, "p", 1);
    const engine::Json& difficulty = SystemData::systemDataModel ? SystemData::systemDataModel->mission : engine::Json();
    if (UserData::currentMissionType == R::MISSION_TYPE_NORMAL) factor *= engine::jnum(difficulty, "elite", 1);
    else if (UserData::currentMissionType == R::MISSION_TYPE_HARD) factor *= engine::jnum(difficulty, "hero", 1);
    return std::make_pair(factor, engine::jint32(*entry, "l", unit.level));
}

// Names the row about to enter. At the fresh bottom row of -2 this is appearRow itself, which
// loadFresh has already placed; at -1 it is appearRow + 1, the first new one. The bottom row must
// be raised before the call, because repeating a row in a fresh battle would scale its units'
// stats again.
void CharacterLayer::addMonster() { addMonster(appearRow() + UserData::currentGridRow + 2); }

void CharacterLayer::addMonster(int row) {
    if (row < 0) return;
    for (int column = 0; column < R::GRID_WIDTH; ++column) {
        const auto unit = monsterData.get(cellKey(column, row));
        if (!unit) continue;
        // A boss joins the field hidden, and setting bossSetp to 1 starts the count that
        // countBossDown carries on. enterBoss makes it visible.
        if (unit->charType == R::RACE_BOSS) {
            boss = unit;
            unit->setVisible(false);
            BattleState::bossSetp = 1;
        }
        const auto scale = scaling(*unit);
        if (!isResumed()) {
            unit->showHealth();
            if (scale) {
                const auto [factor, level] = *scale;
                unit->intensity = factor;
                unit->healthMax = scaledStat(unit->healthMax, factor);
                unit->damage = scaledStat(unit->damage, factor);
                unit->health = unit->healthMax;
                unit->level = level;
                unit->showHealth();
            }
            unit->setInstanceName(cellName(unit->code, column, row));
            unit->setLocX(column);
            unit->setLocY(row);
        } else {
            // Only intensity and damage are scaled for a resumed unit. Health, its maximum and the
            // level stay as the saved unit has them, so wounds are kept.
            if (scale) {
                unit->intensity = scale->first;
                unit->damage = scaledStat(unit->damage, scale->first);
            }
            if (unit == boss) {
                const int rows = unit->locY() - UserData::currentGridRow;
                if (rows > kBossInView) {
                    unit->setVisible(false);
                    // The count is rebuilt from the boss's distance. With appearRow 8, a boss 9
                    // rows up gets 8 + 3 - 9 = 2, and each row nearer adds one; the floor of 1
                    // keeps the count running for a boss farther away.
                    BattleState::bossSetp = std::max(1, appearRow() + 3 - rows);
                } else {
                    unit->setVisible(true);
                    BattleState::bossSetp = appearRow() - 3;
                }
            }
            unit->showHealth();
            unit->resetPosition();
        }
        unitIn(unit);
    }
}

void CharacterLayer::unitIn(const std::shared_ptr<Monster>& unit) {
    if (!addChild(unit)) return;
    if (unit->charType == R::RACE_BARRIER) BattleState::barriers.put(unit->name, unit);
    else BattleState::monsters.put(unit->name, unit);
    // Only a locally resolved battle draws a column here; otherwise the unit keeps the one from
    // its cell.
    if (unit->code == R::MONSTER_BLACKWHITE && Config::actionStatus == R::BATTLE_LOCAL) placeBlackWhite(unit);
}

void CharacterLayer::placeBlackWhite(const std::shared_ptr<Monster>& unit) {
    const auto taken = [this](int column) {
        return std::find(blackWhtieXs.begin(), blackWhtieXs.end(), column) != blackWhtieXs.end();
    };
    const auto right = [](int column) { return column + 1 > R::GRID_WIDTH - 1 ? 0 : column + 1; };
    // At most two steps right over columns this batch's other "BlackWhite"s took.
    int column = Rnd::integer(0, 5);
    // With columns 2 and 3 taken, a draw of 2 moves to 3 and then to 4. A step past the last
    // column wraps to 0.
    if (taken(column)) {
        column = right(column);
        if (taken(column)) column = right(column);
    }
    unit->setLocX(column);
    blackWhtieXs.push_back(column);
    initFiers.push_back(unit);
}

// ---- the grid advancing

void CharacterLayer::updateMonster() {
    // Both lists describe a single batch, so they are emptied before addMonster fills them for the
    // new row.
    blackWhtieXs.clear();
    initFiers.clear();
    // The units are gathered into a separate list first, so the walk does not depend on the maps
    // staying unchanged while units move. A boss is left out and does not scroll with the grid.
    std::vector<std::shared_ptr<Character>> movers = BattleState::monsters.values();
    for (const auto& barrier : BattleState::barriers.values()) movers.push_back(barrier);
    for (const auto& unit : movers)
        if (unit && unit->charType != R::RACE_BOSS) unit->forward();
    addMonster();
}

void CharacterLayer::updateEnemys() {
    blackWhtieXs.clear();
    for (const auto& unit : BattleState::monsters.values())
        if (unit) unit->forward();
}

// Counts one step and is true only on the step that reaches appearRow - 2. With appearRow 8 a
// count started at 1 gets there on the fifth call, and later calls pass the value without matching
// it again. Zero means no boss is being counted.
bool CharacterLayer::countBossDown() {
    if (BattleState::bossSetp <= 0) return false;
    ++BattleState::bossSetp;
    return BattleState::bossSetp == appearRow() - 2;
}

double CharacterLayer::enterBoss() {
    if (!boss) return 0;
    // The true position is set first and only y is overridden afterwards, so the boss drops within
    // its own column. The returned seconds tell the caller how long the entry takes; without a
    // clock the boss is put at its landing point directly.
    boss->setTruePosition();
    boss->setVisible(true);
    boss->setY(-kBossLandingY);
    if (auto* clock = BattleScreen::frameClock()) {
        auto drop = clock->tween(boss->container, kBossEntrySeconds);
        drop->animate(R::ANIMATE_Y, kBossLandingY);
        drop->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 10, 4, 0));
    } else {
        boss->setY(kBossLandingY);
    }
    return kBossEntrySeconds;
}

// ---- entrance and exit

void CharacterLayer::herosComeOnStage() {
    lockInput(true);
    double longest = 0;
    for (const auto& hero : BattleState::heros.values()) {
        if (!hero) continue;
        // The destination is stored before setLocY moves the hero to the row below the view, since
        // the reverse order would lose it. At bottom row -2 the heroes start from row -3. Input
        // stays locked until the slowest of them has arrived.
        hero->loc_target = hero->loc;
        hero->setLocY(UserData::currentGridRow - 1);
        longest = std::max(longest, hero->comeOnStage());
    }
    auto* clock = BattleScreen::frameClock();
    if (!clock) {
        onStage();
        return;
    }
    clock->delayCall([self = std::weak_ptr<GameObject>(weak_from_this())] {
        if (auto layer = std::static_pointer_cast<CharacterLayer>(self.lock())) layer->onStage();
    }, longest);
}

void CharacterLayer::onStage() {
    lockInput(false);
    const double delay = initFire();
    if (delay > 0) {
        lockInput(true);
        fireDelayPending_ = true;
        if (auto* clock = BattleScreen::frameClock()) {
            clock->delayCall([self = std::weak_ptr<GameObject>(weak_from_this())] {
                auto layer = std::static_pointer_cast<CharacterLayer>(self.lock());
                if (!layer) return;
                layer->fireDelayPending_ = false;
                lockInput(false);
            }, delay);
        }
    }
    NewbieCheck::battleAction();
    if (BattleState::newbieBattleAction) BattleState::newbieBattleAction();
}

double CharacterLayer::initFire() {
    double delay = 0;
    for (const auto& unit : initFiers) {
        if (!unit) continue;
        // While an earlier wait is still running the units fire, but no delay is reported, so
        // onStage starts no second timer.
        if (!fireDelayPending_) delay = unit->getShootDuration();
        unit->fire();
    }
    initFiers.clear();
    return delay;
}

void CharacterLayer::heroOut() {
    std::vector<std::shared_ptr<Hero>> order = BattleState::heros.values();
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return Misc::compareOut(*a, *b) < 0; });
    std::reverse(order.begin(), order.end());
    std::shared_ptr<Hero> last;
    // Ends up as the living hero latest in walking order, whose climb will trigger the result.
    for (const auto& hero : order)
        if (!hero->isDie) last = hero;
    const auto win = [] {
        if (auto screen = BattleState::instance.lock()) screen->showPVEResult(1);
    };
    auto* clock = BattleScreen::frameClock();
    // Nobody is left to walk off: the win shows at once.
    if (!last || !clock) {
        win();
        return;
    }
    // A dead hero is skipped but keeps its index, which leaves a gap in the column. At index 2 a
    // pause of 0.3 delays the sideways move by 0.6 seconds, and the climb ends at -48 - 2 * 124.8
    // = -297.6.
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& hero = order[i];
        if (hero->isDie) continue;
        hero->disHold();
        hero->HYP = false;
        const double pause = Rnd::floating(0.2, 0.5);
        auto across = clock->tween(hero->container, kOutXSeconds);
        across->animate(R::ANIMATE_X, kOutX);
        across->setProgressFilter(engine::TweenFilter(engine::TweenFilter::Squared, 1, 0, 0));
        across->setDelay(static_cast<double>(i) * pause);
        auto up = clock->tween(hero->container, kOutYSeconds);
        up->animate(R::ANIMATE_Y, kOutTopY - static_cast<float>(i) * kOutStep);
        up->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 10, 10, 0));
        // Only one tween carries the callback, so the result is requested once and not once per
        // hero.
        if (hero == last) up->onComplete = win;
    }
}

// ---- the server-driven engine

bool CharacterLayer::checkForward() {
    std::vector<std::shared_ptr<Hero>> order = BattleState::heros.values();
    // Compared as text: 96 sorts after 864.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return std::to_string(a->y()) < std::to_string(b->y()); });
    // Each hero is checked against the one before it in the sorted order, and the first is given
    // null. One refusal ends the walk. The plain pointer stays valid because order shares
    // ownership of the heroes.
    const Hero* before = nullptr;
    for (const auto& hero : order) {
        if (!hero->checkForward(before)) return false;
        before = hero.get();
    }
    return true;
}

void CharacterLayer::moveHold() {
    for (const auto& hero : BattleState::heros.values()) hero->prance(hero->locX(), hero->locY());
}

double CharacterLayer::heroForward(const std::vector<ForwardEntry>& entries) {
    // New cells and marks are written for all entries before anyone moves, so the loop below
    // already reads the new locations. Unmarked or dead heroes take move, the others prance.
    for (const auto& entry : entries) {
        if (!entry.unit) continue;
        entry.unit->loc = entry.cell;
        entry.unit->canForward = true;
    }
    const bool fight = MainData::gStatus == R::STATE_SCREEN_PVP;
    for (const auto& hero : BattleState::heros.values()) {
        if (hero->isDie || !hero->canForward) {
            hero->move(hero->locX(), hero->locY());
        } else {
            hero->prance(hero->locX(), hero->locY());
            if (fight && UserData::currentGridRow >= 5) hero->move(hero->locX(), hero->locY());
        }
    }
    // Marks are cleared through the entries as well as through heros, because an entry's unit need
    // not be in that map. A mark left behind would make the unit count as advancing in the next
    // call.
    for (const auto& entry : entries)
        if (entry.unit) entry.unit->canForward = false;
    for (const auto& hero : BattleState::heros.values()) hero->canForward = false;
    // Each call counts one step towards the boss and returns 0 until the count is reached. On that
    // step disForward is called before the boss enters, and the caller gets the length of the
    // entry.
    if (!countBossDown()) return 0;
    if (auto layer = actionLayer()) layer->disForward();
    return enterBoss();
}

void CharacterLayer::resetHeroPosition() {
    for (const auto& hero : BattleState::heros.values()) hero->setTruePosition();
}

// ---- every frame

GameObject::Children* CharacterLayer::removeChild(const std::shared_ptr<GameObject>& child) {
    if (child) {
        const HashKey key(child->name);
        // The pointer is compared as well as the name, so removing an old unit cannot drop another
        // one registered under the same name.
        if (BattleState::heros.get(key) == child) BattleState::heros.remove(key);
        if (BattleState::monsters.get(key) == child) BattleState::monsters.remove(key);
        if (BattleState::barriers.get(key) == child) BattleState::barriers.remove(key);
        if (auto unit = std::dynamic_pointer_cast<Character>(child)) unit->fireObject.clear();
    }
    return GameObject::removeChild(child);
}

void CharacterLayer::sortCharacter() {
    // This table leads from a display object back to its unit while sorting, which spares a search
    // through the children for each comparison. As a member it can reuse its storage from frame to
    // frame.
    units_.clear();
    for (const auto& entry : childrens.index())
        if (const auto* unit = dynamic_cast<const BattleObject*>(entry.second.get()))
            units_.emplace_back(entry.second->container.get(), unit);
    // One container per unit: the last entry of an address wins, as a map's assignment would.
    std::stable_sort(units_.begin(), units_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto unitOf = [this](const engine::DisplayObject* d) -> const BattleObject* {
        // upper_bound lands just past the equal addresses, so the step back gives the last of
        // them. A search for B in A, B, B finds the second B.
        auto it = std::upper_bound(units_.begin(), units_.end(), d, [](const engine::DisplayObject* x, const auto& e) {
            return x < e.first;
        });
        return it != units_.begin() && std::prev(it)->first == d ? std::prev(it)->second : nullptr;
    };
    // The first of compareZ is drawn on top, so it goes last in the display list.
    container->sortChildren([&unitOf](const engine::DisplayObjectPtr& a, const engine::DisplayObjectPtr& b) {
        const BattleObject* ua = unitOf(a.get());
        const BattleObject* ub = unitOf(b.get());
        // Display objects without a unit sort first and so lie beneath the units. Two of them
        // compare as equal, which keeps the ordering consistent.
        if (!ua) return ub != nullptr;
        if (!ub) return false;
        return Misc::compareZ(*ua, *ub) > 0;
    });
}

void CharacterLayer::checkGameOver() {
    if (!hasInit || Config::actionStatus != R::BATTLE_LOCAL) return;
    bool won = false;
    // The win is tested first, so it prevails when the last monster and the last hero have both
    // fallen by the same check. A mission with no counted monsters is won at the first check,
    // since 0 >= 0.
    if (BattleState::killNum >= BattleState::monsterCount || BattleState::bossDie) won = true;
    else if (Hero::dieNum != BattleState::heros.size()) return;
    // Clearing hasInit makes the end a single event: later frames return at the top and leave the
    // result as it is.
    hasInit = false;
    BattleState::isOver = true;
    BattleState::isWin = won;
    BaseDialog::clearAll();
}

int CharacterLayer::update() {
    sortCharacter();
    if (MainData::netError) Hero::hasClickSkull = false;
    // Runs before the children update, so a kill made during their update is judged in the next
    // frame.
    checkGameOver();
    return GameObject::update();
}
