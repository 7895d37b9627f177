/*
 * Runs the battle step by step: a command or drag takes the input lock, heroes move, monsters
 * move, heroes fire, monsters fire, and the lock is released. action_status names the phase due;
 * update() runs it, and the phase clears it and schedules its successor, at once or through the
 * frame clock. Units changed during a step gather in BattleState::actionCharacters and are merged
 * into statuses at the release. syncData() sends these with the gains since the previous record,
 * hasSyncBattle marking it in flight, and verifyCallBack() settles what was sent. Once the battle
 * is over, that answer leads on to the result.
 */
#include "ui/screens/battlescreen/LocalAction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Base64.h"
#include "engine/SafeCall.h"
#include "engine/Juggler.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/Drop.h"
#include "ui/screens/battlescreen/GroundLayer.h"
#include "ui/screens/battlescreen/Scoreboard.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

// Phases of the chain that only the engine schedules: the lock released at the end of a step.
constexpr int kStatusRelease = 5;

bool isBoss(const Character& unit) { return unit.charType == R::RACE_BOSS; }

// A boss fills two columns by two rows, its loc being the left cell of the upper row: at (2, 7) it
// covers (2, 7), (3, 7), (2, 6) and (3, 6).
bool bossCovers(const Character& boss, const Cell& cell) {
    return (cell.x == boss.locX() || cell.x == boss.locX() + 1) && (cell.y == boss.locY() || cell.y == boss.locY() - 1);
}

// These two need their way free of units as well as barriers; shotBreak() and monsterTarget() ask
// for it.
bool isCharger(const Character& unit) { return unit.code == R::MONSTER_BULL || unit.code == R::MONSTER_BOAR; }

// Either source is enough by itself, and a missing equipBuff counts as 0.
bool breaksBarriers(const Character& unit) {
    const double equip = unit.equipBuff ? unit.equipBuff->break_barrier : 0;
    return unit.break_barrier > 0 || equip > 0;
}

// The sum of both sources. At exactly 0 the hero's shot has to pass shotBreak() in heroTarget().
double barrierBreak(const Character& unit) {
    return unit.break_barrier + (unit.equipBuff ? unit.equipBuff->break_barrier : 0);
}

// The offset's text as the fire phases compare offsets: "(x=dx, y=dy)".
std::string offsetText(const Cell& c) { return "(x=" + std::to_string(c.x) + ", y=" + std::to_string(c.y) + ")"; }

// Text order is not number order: "(x=0, y=10)" comes before "(x=0, y=2)", and x=-1 before x=0. It
// settles which offset the fire phases try first.
bool textOrder(const Cell& a, const Cell& b) { return offsetText(a) < offsetText(b); }

// The offset's length, measured from ten times the offset as the move choice measures it.
double offsetLength(const Cell& c) { return std::hypot(c.x * 10.0, c.y * 10.0); }

bool lengthOrder(const Cell& a, const Cell& b) { return offsetLength(a) < offsetLength(b); }

}  // namespace

LocalAction::LocalAction() {
    name = "LocalAction";
    buildBar([this](int moveType) { command(moveType); });
    // A resumed battle's gold was reported before it was left.
    currentSyncGold = BattleState::lastBattleGold;
    // Room for the lists that are refilled step after step, so that filling them seldom allocates.
    nearMisses_.reserve(16);
    stuck_.reserve(8);
    order_.reserve(8);
    fireHeros.reserve(8);
    fireMonsters.reserve(64);
}

// The new layer becomes the one the static getShotBreak() asks. instance holds it weakly, so the
// caller has to keep it alive.
std::shared_ptr<LocalAction> LocalAction::create() {
    auto layer = std::make_shared<LocalAction>();
    instance = layer;
    return layer;
}

std::shared_ptr<CharacterLayer> LocalAction::characterLayer() const { return BattleState::characerLayer.lock(); }

// ---------------------------------------------------------------- the input lock

bool LocalAction::isPlaying() const { return MainData::isPlaying; }

// Taking the lock just hides the bar. Releasing it closes the step: skills are refreshed, the
// step's changes are merged into the record and the bar comes back.
void LocalAction::setIsPlaying(bool value) {
    MainData::isPlaying = value;
    if (value) {
        hideBar(kBarHide);
        return;
    }
    // After the battle the bar stays hidden, and update() sees to the last record.
    if (BattleState::isOver) return;
    SkillAttackManager::refSkill();
    SkillUnlockManager::logic();
    readySyncData();
    showBar(kBarShow);
}

// Clears both flags that command() and doDragAction() test, so that the next command is accepted.
void LocalAction::endStep() {
    stepRunning_ = false;
    setIsPlaying(false);
}

// ---------------------------------------------------------------- commands

void LocalAction::command(int moveType) {
    // The two flags are not the same: verifyCallBack() takes the lock after a victory with no step
    // running.
    if (isPlaying() || stepRunning_ || BattleState::isOver) return;
    setActionType(moveType);
}

// Makes no check of its own: command() has refused a busy or finished battle before. stepID counts
// the steps since the last record was sent, and syncData() sets it back to 0.
void LocalAction::setActionType(int command) {
    stepRunning_ = true;
    setIsPlaying(true);
    ++stepID;
    gMoveType = command;
    setupCommand();
}

// Shared by commands and drags. A drag comes with command 0 and has no hero move phase, so
// action_status is left for doDragAction() to schedule.
void LocalAction::setupCommand() {
    if (gMoveType != 0) {
        action_status = STATUS_HERO_MOVE;
        // A resumed battle stands rows ahead of the formation's own rows: uploading it would move
        // every later battle's heroes up by as much.
        if (!isSavaTeam && !BattleState::isGoOnBattle) uploadTeam();
        setStepGoOn();
    }
    // A refused advance leaves this set, which would keep the new step out of the record.
    disAction = false;
    if (BattleState::clearPattern) BattleState::clearPattern();
    if (auto bubbles = BattleState::dialogLayer.lock()) bubbles->clear();
}

// A drag is a whole step without the hero move phase: the hero is noted as changed, and the chain
// starts at the monsters' move after kDragWait. A null hero or a busy or finished battle changes
// nothing.
void LocalAction::doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) {
    (void)cell;
    (void)swapped;
    if (!hero || isPlaying() || stepRunning_ || BattleState::isOver) return;
    hero->pickUp();
    stepRunning_ = true;
    setIsPlaying(true);
    ++stepID;
    hero->addToChange();
    gMoveType = 0;
    setupCommand();
    if (amountSetp) ++BattleState::stepNum;
    schedule(STATUS_MONSTER_MOVE, kDragWait);
}

// Sends the heroes' cells as the team's formation. The flag is set before the request goes, so a
// failed upload is not repeated by the next command. The callback keeps its own copy of the list:
// the saved formation gets the cells that were sent, even if heroes have moved by the time the
// answer arrives.
void LocalAction::uploadTeam() {
    isSavaTeam = true;
    engine::Json members = engine::Json::array();
    for (const auto& [key, hero] : BattleState::heros.index()) {
        if (!hero) continue;
        engine::Json member = engine::Json::object();
        member["id"] = hero->u_id;
        member["code"] = hero->code;
        member["x"] = hero->locX();
        member["y"] = hero->locY();
        members.push_back(std::move(member));
    }
    teams = members;
    DataBridge::set_team2(engine::Json{{"team", engine::toJsonText(members)}}, [kept = members](const URLRequestOperation& op) {
        // Without data in the answer the saved formation stays as it was.
        if (op.data().is_null()) return;
        for (const engine::Json& entry : engine::asList(kept)) {
            const std::string id = engine::jstr(entry, "id");
            if (!UserData::team.checkHero(id)) continue;
            const auto member = UserData::team.getMemberById(id);
            if (!member) continue;
            member->setLocX(engine::jint32(entry, "x"));
            member->setLocY(engine::jint32(entry, "y"));
        }
    });
}

// ---------------------------------------------------------------- the chain

void LocalAction::schedule(int status, double seconds) {
    // With no wait, or no clock to wait on, the phase is set directly and runs at the next
    // update(), not inside this call.
    auto* clock = BattleScreen::frameClock();
    if (seconds <= 0 || !clock) {
        action_status = status;
        return;
    }
    // The weak reference keeps a pending call from prolonging the layer's life; a layer gone or
    // released by then is left alone.
    clock->delayCall([weak = std::weak_ptr<GameObject>(weak_from_this()), status] {
        if (auto self = std::static_pointer_cast<LocalAction>(weak.lock()); self && !self->isReleased())
            self->action_status = status;
    }, seconds);
}

// Runs at most one phase per call. The phases set action_status to 0 before scheduling, so nothing
// runs while a delayed call is pending.
int LocalAction::update() {
    switch (action_status) {
    case STATUS_HERO_MOVE: heroMove(); break;
    case STATUS_MONSTER_MOVE: monsterMove(); break;
    case STATUS_HERO_FIRE: herosFire(); break;
    case STATUS_MONSTER_FIRE: monstersFire(); break;
    case kStatusRelease:
        // Cleared first, or the next update() would end the step a second time.
        action_status = 0;
        endStep();
        break;
    default: break;
    }
    // The battle is over: its last record, with what the phase just did, goes out as soon as
    // nothing is in flight.
    if (BattleState::isOver && !requestOver) readySyncData();
    return GameObject::update();
}

// The registration is withdrawn only if it is still this layer's, since a newer layer may have
// taken it over. Dropping the lists lets go of the units they share.
void LocalAction::dispose() {
    if (instance.lock().get() == this) instance.reset();
    if (ownsFailureWatch_) URLRequestOperation::failureWatch = nullptr;
    ownsFailureWatch_ = false;
    gHeros.clear();
    fireHeros.clear();
    fireMonsters.clear();
    order_.clear();
    ActionObject::dispose();
}

// ---------------------------------------------------------------- hero moves

void LocalAction::heroMove() {
    // gHeros is filled from the roster when it is empty and then kept between steps, so the movers
    // below have to skip the dead themselves.
    action_status = 0;
    if (gHeros.empty())
        for (const auto& [key, hero] : BattleState::heros.index())
            if (hero) gHeros.push_back(hero);
    if (gMoveType == MOVE_TYPE_ADVANCE) {
        // A refused advance has ended the step already and a boss entry schedules its own release;
        // going on would start the monsters' move as well.
        if (!advanceHeroes()) return;
    } else {
        moveHeroes();
    }
    afterHeroMove();
}

// The hero furthest towards the side they move to goes first, so the one behind tests the next
// cell after the front one was told to move. With heroes in columns 1 and 2 moving left, column 1
// is handled before column 2.
void LocalAction::moveHeroes() {
    order_.assign(gHeros.begin(), gHeros.end());
    if (gMoveType == MOVE_TYPE_LEFT) {
        std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a->locX() < b->locX(); });
    } else if (gMoveType == MOVE_TYPE_RIGHT) {
        std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a->x() > b->x(); });
    }
    // Other commands give 0: the heroes prance on the spot and nothing is noted as changed.
    const int step = gMoveType == MOVE_TYPE_LEFT ? -1 : gMoveType == MOVE_TYPE_RIGHT ? 1 : 0;
    for (const auto& hero : order_) {
        if (hero->hasLock || hero->isDie) continue;
        if (step == 0) {
            hero->prance(hero->locX(), hero->locY());
            continue;
        }
        const int edge = step < 0 ? 0 : kLastColumn;
        // On the edge column (0 to the left, kLastColumn to the right) the hero does not even
        // prance.
        if (hero->locX() == edge) continue;
        const Cell next{hero->locX() + step, hero->locY()};
        // An occupied cell, whether by hero, monster or barrier, keeps the hero where he is, with
        // no change to record.
        if (getPosCharacter(next)) {
            hero->prance(hero->locX(), hero->locY());
            continue;
        }
        hero->setInitPos();
        hero->prance(next.x, next.y);
        hero->addToChange();
    }
    order_.clear();
}

// A trial run that moves nobody. It goes from the top row down, so a hero ahead has been judged
// before the one behind him asks. The advance is refused only when a stuck hero stands on the
// lowest row; others who are stuck are simply left behind.
bool LocalAction::checkAdvance() {
    order_.assign(gHeros.begin(), gHeros.end());
    std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a->locY() > b->locY(); });
    // With currentGridRow 4 the lowest row is 5. A hero stuck on row 7 holds nobody back yet; two
    // advances later currentGridRow is 6, his row is the lowest and the next advance is refused.
    const int lowest = UserData::currentGridRow + 1;
    stuck_.clear();
    for (const auto& hero : order_) {
        if (hero->isDie) continue;
        const Cell ahead{hero->locX(), hero->locY() + 1};
        bool stuck = hero->hasLock || checkPosMonster(ahead) || checkPosBarrier(ahead);
        // A hero ahead is an obstacle only if he is stuck himself; otherwise he makes room in the
        // same advance.
        if (!stuck && checkPosHero(ahead)) stuck = std::find(stuck_.begin(), stuck_.end(), ahead) != stuck_.end();
        hero->canMove = !stuck;
        if (!stuck) continue;
        stuck_.push_back(hero->loc);
        if (hero->locY() == lowest) {
            if (auto bubbles = BattleState::dialogLayer.lock()) bubbles->addDialogBubble(hero, Misc::lang("wait_me"));
            order_.clear();
            return false;
        }
    }
    order_.clear();
    return true;
}

// Returns true if the ordinary chain should go on, false if the step was refused or a boss entry
// has taken it over.
bool LocalAction::advanceHeroes() {
    if (!checkAdvance()) {
        // Has to be set before endStep(), whose readySyncData() then leaves the refused step out
        // of the record.
        disAction = true;
        endStep();
        return false;
    }
    // Raised after the check has passed, as a refused advance must leave the row, the ground and
    // the units alone.
    ++UserData::currentGridRow;
    if (auto ground = BattleState::groundLayer.lock()) ground->scroll();
    order_.assign(gHeros.begin(), gHeros.end());
    // Top row first again: the cell ahead is tested after the hero standing there was told to
    // move.
    std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a->locY() > b->locY(); });
    for (const auto& hero : order_) {
        const Cell ahead{hero->locX(), hero->locY() + 1};
        // Heroes who are locked, dead or blocked are sent to their own cell while the ground
        // slides, and are not noted as changed.
        if (hero->hasLock || hero->isDie || getPosCharacter(ahead)) {
            hero->move(hero->locX(), hero->locY());
            continue;
        }
        hero->setInitPos();
        hero->prance(ahead.x, ahead.y);
        hero->addToChange();
    }
    order_.clear();
    if (auto pickups = BattleState::assetsLayer.lock()) pickups->forward();
    auto layer = characterLayer();
    if (layer) layer->updateMonster();
    // The boss entry takes the rest of this step: no monster move or fire phase follows, and the
    // step is not added to stepNum.
    if (layer && layer->countBossDown()) {
        bossEntry();
        return false;
    }
    return true;
}

// Keeps the lock through the whole entrance: after kBossWait, enterBoss() gives the seconds it
// takes and the release is scheduled behind them. Without a clock the entrance starts at once.
void LocalAction::bossEntry() {
    auto* clock = BattleScreen::frameClock();
    const auto enter = [weak = std::weak_ptr<GameObject>(weak_from_this())] {
        auto self = std::static_pointer_cast<LocalAction>(weak.lock());
        if (!self || self->isReleased()) return;
        self->disForward();
        const auto layer = self->characterLayer();
        self->schedule(kStatusRelease, layer ? layer->enterBoss() : 0);
    };
    if (clock) clock->delayCall(enter, kBossWait);
    else enter();
}

// kHeroMoveWait leaves time for the heroes' moves before the monsters choose theirs.
void LocalAction::afterHeroMove() {
    if (amountSetp) ++BattleState::stepNum;
    schedule(STATUS_MONSTER_MOVE, kHeroMoveWait);
}

// ---------------------------------------------------------------- occupancy

bool LocalAction::inRoster(const Character& unit, const Cell& cell) {
    // A boss holds its four cells for as long as it is in the roster; other units give up their
    // cell with isDie.
    if (isBoss(unit)) return bossCovers(unit, cell);
    return !unit.isDie && unit.loc == cell;
}

std::shared_ptr<Character> LocalAction::checkPosMonster(const Cell& cell) {
    for (const auto& [key, unit] : BattleState::monsters.index())
        if (unit && inRoster(*unit, cell)) return unit;
    return nullptr;
}

std::shared_ptr<Hero> LocalAction::checkPosHero(const Cell& cell) {
    for (const auto& [key, unit] : BattleState::heros.index())
        if (unit && inRoster(*unit, cell)) return unit;
    return nullptr;
}

std::shared_ptr<Character> LocalAction::checkPosBarrier(const Cell& cell) {
    for (const auto& [key, unit] : BattleState::barriers.index())
        if (unit && inRoster(*unit, cell)) return unit;
    return nullptr;
}

// Heroes come before monsters and monsters before barriers; null means the cell is free.
std::shared_ptr<Character> LocalAction::getPosCharacter(const Cell& cell) {
    if (auto hero = checkPosHero(cell)) return hero;
    if (auto monster = checkPosMonster(cell)) return monster;
    return checkPosBarrier(cell);
}

// Looks at the rows strictly between the two, counting up from the target, so it expects the
// shooter above it. Shooter on row 9 and target on row 5 give rows 6, 7 and 8; neighbouring rows
// give none.
bool LocalAction::checkPosMonsterByY(int column, int shooterRow, int targetRow) {
    const int between = std::abs(targetRow - shooterRow) - 1;
    for (int row = targetRow + 1; row <= targetRow + between; ++row)
        if (checkPosMonster({column, row})) return true;
    return false;
}

// ---------------------------------------------------------------- line of fire

bool LocalAction::getShotBreak(const Character& shooter, const Cell& target) {
    // Without a living layer nothing is reported in the way.
    auto layer = instance.lock();
    return layer && layer->shotBreak(shooter, target);
}

// Tells whether the line from the shooter to t is broken. Barriers break it for everybody but an
// assassin; for a charger heroes and monsters do too. Blockers are measured by their loc. The
// monsters' move choice uses the same test for the way to a new cell.
bool LocalAction::shotBreak(const Character& shooter, const Cell& t) {
    if (shooter.charType == R::CHAEER_ASSASSIN) return false;
    const Cell s = shooter.loc;
    const bool charger = isCharger(shooter);
    nearMisses_.clear();
    bool blocked = false;
    const auto test = [&](const Character& blocker) {
        if (blocked) return;
        const int bx = blocker.locX(), by = blocker.locY();
        // Along a row or column a blocker must stand strictly between the ends: from column 1 to
        // column 4 only columns 2 and 3 count.
        if (s.y == t.y) {
            if (by == s.y && bx > std::min(s.x, t.x) && bx < std::max(s.x, t.x)) blocked = true;
            return;
        }
        if (s.x == t.x) {
            if (bx == s.x && by > std::min(s.y, t.y) && by < std::max(s.y, t.y)) blocked = true;
            return;
        }
        // On a slanted line, blockers outside the rectangle spanned by the two ends cannot matter.
        if (bx < std::min(s.x, t.x) || bx > std::max(s.x, t.x) || by < std::min(s.y, t.y) || by > std::max(s.y, t.y))
            return;
        // The blocker's distances from the line along a row and along a column are |n| / |dY| and
        // |n| / |dX|: compared in whole numbers, halves and ones come out exact.
        const std::int64_t dX = std::abs(std::int64_t{t.x} - s.x), dY = std::abs(std::int64_t{t.y} - s.y);
        // The cross product of the blocker's offset and the line's. From (0, 0) to (2, 4) a
        // blocker at (1, 1) gives |1*4 - 1*2| = 2.
        const std::int64_t n = std::abs((std::int64_t{bx} - s.x) * (std::int64_t{t.y} - s.y) -
                                        (std::int64_t{by} - s.y) * (std::int64_t{t.x} - s.x));
        // Half a cell or less, along the row or the column, breaks the line: in that example 2 * 2
        // <= 4, a distance of exactly 0.5. A distance of exactly one cell is kept as a near miss
        // for the pair test below.
        if (2 * n <= dY || 2 * n <= dX) blocked = true;
        else if (n == dY || n == dX) nearMisses_.push_back({bx, by});
    };
    for (const auto& [key, unit] : BattleState::barriers.index())
        if (unit) test(*unit);
    if (charger) {
        for (const auto& [key, unit] : BattleState::heros.index())
            if (unit) test(*unit);
        for (const auto& [key, unit] : BattleState::monsters.index())
            if (unit) test(*unit);
    }
    if (blocked) return true;
    // Two near misses touching corner to corner close the line together. From (0, 0) to (3, 3),
    // barriers at (1, 0) and (0, 1) both have n = 3 and distance 1: one by itself lets the shot
    // through, the pair does not.
    for (size_t i = 0; i < nearMisses_.size(); ++i)
        for (size_t j = i + 1; j < nearMisses_.size(); ++j)
            if (std::abs(nearMisses_[i].x - nearMisses_[j].x) == 1 && std::abs(nearMisses_[i].y - nearMisses_[j].y) == 1)
                return true;
    return false;
}

// ---------------------------------------------------------------- monster moves

void LocalAction::sortAttackPos(Character& unit) {
    // The list sits behind a shared pointer, so a sorted copy takes its place; sorting it where it
    // is would reorder it for other holders too. Once it is sorted, later calls cost just the
    // check.
    if (!unit.attackPos || std::is_sorted(unit.attackPos->begin(), unit.attackPos->end(), textOrder)) return;
    auto sorted = std::make_shared<Character::Cells>(*unit.attackPos);
    std::stable_sort(sorted->begin(), sorted->end(), textOrder);
    unit.attackPos = std::move(sorted);
}

// Shortest moves first, equal lengths in their given order. getMonsterMovePos() relies on this to
// settle ties.
void LocalAction::sortMovePos(Character& unit) {
    if (!unit.movePos || std::is_sorted(unit.movePos->begin(), unit.movePos->end(), lengthOrder)) return;
    auto sorted = std::make_shared<Character::Cells>(*unit.movePos);
    std::stable_sort(sorted->begin(), sorted->end(), lengthOrder);
    unit.movePos = std::move(sorted);
}

void LocalAction::monsterMove() {
    action_status = 0;
    if (auto layer = characterLayer()) {
        // A positive answer puts the move off: the phase returns after those seconds plus 0.1 and
        // asks again, and monsters move once the answer is no longer positive.
        const double first = layer->initFire();
        if (first > 0) {
            schedule(STATUS_MONSTER_MOVE, first + 0.1);
            return;
        }
    }
    bool moved = false;
    Cell target;
    for (const auto& [key, unit] : BattleState::monsters.index()) {
        // A monster killed this step may stay in the roster until the next frame: moving it would
        // write a dead unit's move into the step record.
        if (!unit || isBoss(*unit) || unit->charType == R::RACE_BARRIER || unit->hasLock || unit->die) continue;
        // target is written only when a move is found, so it must not be read after a false.
        if (!getMonsterMovePos(*unit, target)) continue;
        unit->setInitPos();
        unit->move(target.x, target.y);
        unit->addToChange();
        moved = true;
    }
    // If nobody moved there is nothing to wait for, and the heroes fire from the next update().
    schedule(STATUS_HERO_FIRE, moved ? kMonsterMoveWait : 0);
}

// Picks the free cell from which the most heroes are in reach. A monster that has a hero on one of
// its attack cells stays put. Monsters' offsets count downwards, so y is subtracted: offset (0, 2)
// from (3, 8) means (3, 6).
bool LocalAction::getMonsterMovePos(Character& monster, Cell& out) {
    sortMovePos(monster);
    const int x = monster.locX(), y = monster.locY();
    if (monster.attackPos)
        for (const Cell& a : *monster.attackPos)
            if (checkPosHero({x + a.x, y - a.y})) return false;
    if (!monster.movePos) return false;
    const int cur = UserData::currentGridRow;
    int best = 0;
    for (const Cell& m : *monster.movePos) {
        const Cell c{x + m.x, y - m.y};
        // The monster may stand on rows currentGridRow to currentGridRow + kRowsAhead, both
        // included, while heroes below are counted strictly inside those rows.
        if (c.x < 0 || c.x > kLastColumn || c.y < cur || c.y > cur + kRowsAhead) continue;
        if (checkPosMonster(c) || checkPosHero(c) || checkPosBarrier(c)) continue;
        if (shotBreak(monster, c)) continue;
        int count = 0;
        if (monster.attackPos) {
            for (const Cell& a : *monster.attackPos) {
                const Cell h{c.x + a.x, c.y - a.y};
                if (h.x < 0 || h.x > kLastColumn || h.y <= cur || h.y >= cur + kRowsAhead) continue;
                if (checkPosHero(h)) ++count;
            }
        }
        // A later cell must be strictly better, so the shortest move wins a tie: if (0, 1) and (0,
        // 2) both bring two heroes into reach, (0, 1) is taken. Starting from 0 rules out cells
        // that reach nobody.
        if (count > best) {
            best = count;
            out = c;
        }
    }
    return best >= 1;
}

// ---------------------------------------------------------------- fire phases

int LocalAction::rankQuickDraw(const Character& a, const Character& b) {
    // Negative places a before b, but the fire lists are taken from the back: doctors, ranked
    // last, fire first, followed by the others from the highest quickDraw down. Doctors tie among
    // themselves, whatever their quickDraw.
    const bool da = a.charType == R::CAREER_DOCTOR, db = b.charType == R::CAREER_DOCTOR;
    if (da != db) return da ? 1 : -1;
    if (da) return 0;
    if (a.quickDraw < b.quickDraw) return -1;
    if (a.quickDraw > b.quickDraw) return 1;
    return 0;
}

namespace {

// Filled in reverse roster order and sorted stably: taken from the end, equal keys fire in roster
// order.
template <class Map>
void fillFireList(std::vector<std::shared_ptr<Character>>& list, const Map& roster) {
    // With quickDraw A 5, B 5, C 9 in roster order, the reversed list is C, B, A and sorting makes
    // it B, A, C; taken from the back they fire as C, A, B.
    list.clear();
    for (const auto& [key, unit] : roster.index())
        if (unit) list.push_back(unit);
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return LocalAction::rankQuickDraw(*a, *b) < 0; });
}

}  // namespace

// Answers only whether the hero has something to fire at. Doctors look for wounded heroes,
// hypnotized heroes (HYP) for other heroes, the rest for monsters; heroes' offsets count upwards,
// so y is added.
bool LocalAction::heroTarget(Character& hero) {
    sortAttackPos(hero);
    if (!hero.attackPos) return false;
    const bool doctor = hero.charType == R::CAREER_DOCTOR;
    const bool breaker = !hero.HYP && breaksBarriers(hero);
    for (const Cell& a : *hero.attackPos) {
        const Cell c{hero.locX() + a.x, hero.locY() + a.y};
        std::shared_ptr<Character> target;
        if (doctor) {
            auto h = checkPosHero(c);
            if (h && h->health < h->healthMax) target = h;
        } else if (hero.HYP) {
            target = checkPosHero(c);
        } else {
            target = checkPosMonster(c);
        }
        // A barrier is second choice, for a cell that gave no other target, and only for a breaker
        // who is not hypnotized.
        if (!target && breaker) target = checkPosBarrier(c);
        // The hero's own cell may be among the offsets; he is no target for himself.
        if (!target || target.get() == &hero) continue;
        if (isBoss(*target) && !target->visible()) continue;
        // A non-zero break value shoots regardless of what stands between. The line runs to the
        // target's loc, not to the cell c: a boss at (2, 7) found through (3, 6) is tested at (2,
        // 7).
        if (barrierBreak(hero) == 0 && shotBreak(hero, target->loc)) continue;
        return true;
    }
    return false;
}

// The first hero in reach with a clear line decides, and later offsets are not tried. holds is
// then set if a charger has another monster in its column on the rows between; the result is still
// true, so the caller must look at both.
bool LocalAction::monsterTarget(Character& monster, bool& holds) {
    sortAttackPos(monster);
    holds = false;
    if (!monster.attackPos) return false;
    for (const Cell& a : *monster.attackPos) {
        const Cell c{monster.locX() + a.x, monster.locY() - a.y};
        auto hero = checkPosHero(c);
        if (!hero || shotBreak(monster, hero->loc)) continue;
        holds = isCharger(monster) && checkPosMonsterByY(monster.locX(), monster.locY(), hero->locY());
        return true;
    }
    return false;
}

// Lets one hero have his turn per call. fireHeros is filled when empty and keeps the remaining
// heroes between calls; the last one hands over to the monsters.
void LocalAction::herosFire() {
    action_status = 0;
    gNumber = 0;
    if (fireHeros.empty()) fillFireList(fireHeros, BattleState::heros);
    while (!fireHeros.empty()) {
        auto hero = std::move(fireHeros.back());
        fireHeros.pop_back();
        // Locked heroes are passed over within the same call and cost no wait.
        if (hero->hasLock) {
            if (fireHeros.empty()) {
                schedule(STATUS_MONSTER_FIRE, 0);
                return;
            }
            continue;
        }
        // The list may be several shots old, so death is asked about again here. Without a target
        // gNumber stays 0 and the next turn comes at the next update().
        if (!hero->isDie && heroTarget(*hero)) {
            gNumber = hero->getShootDuration();
            hero->fire();
        }
        schedule(fireHeros.empty() ? STATUS_MONSTER_FIRE : STATUS_HERO_FIRE, gNumber);
        return;
    }
    schedule(STATUS_MONSTER_FIRE, 0);
}

// The heroes' pattern again, but the end of the list ends the step. The -1 in gNumber means no
// wait, as schedule() treats zero and less alike.
void LocalAction::monstersFire() {
    action_status = 0;
    gNumber = -1;
    if (fireMonsters.empty()) fillFireList(fireMonsters, BattleState::monsters);
    if (fireMonsters.empty()) {
        endStep();
        return;
    }
    while (!fireMonsters.empty()) {
        auto monster = std::move(fireMonsters.back());
        fireMonsters.pop_back();
        // Locked monsters and a boss not yet visible lose their turn.
        if (monster->hasLock || (isBoss(*monster) && !monster->visible())) {
            if (fireMonsters.empty()) {
                endStep();
                return;
            }
            continue;
        }
        bool holds = false;
        if (monsterTarget(*monster, holds) && !holds) {
            gNumber = monster->getShootDuration();
            monster->fire();
        }
        // The last monster's shot is waited out before the release, so no command starts during
        // it.
        schedule(fireMonsters.empty() ? kStatusRelease : STATUS_MONSTER_FIRE, gNumber);
        return;
    }
    endStep();
}

// ---------------------------------------------------------------- step sync

namespace {

// A whole number stays an integer in the record's text.
engine::Json numberOf(double value) {
    // Below 9.0e15 a double still holds whole numbers exactly, so the cast loses nothing: 3.0
    // becomes 3, while 2.5 stays as it is.
    const double whole = std::floor(value);
    if (whole == value && std::abs(value) < 9.0e15) return static_cast<std::int64_t>(whole);
    return value;
}

}  // namespace

// Merges the step's changes into statuses, one entry per unit, and sends a record when one is due.
void LocalAction::readySyncData() {
    if (requestOver || disAction) return;
    // Set at once, so that the finished battle passes through here a single time although update()
    // asks on each call.
    if (BattleState::isOver) requestOver = true;
    for (const auto& [key, change] : BattleState::actionCharacters.index()) {
        const std::string unit = engine::jstr(change, "name", key.text());
        if (unit.empty()) continue;
        auto& entry = statuses[unit];
        // The start cell is taken from a unit's first change and later ones move just the end:
        // from column 2 to 3 and then to 4 the entry reads x0 = 2, x1 = 4.
        if (!entry.is_object()) {
            entry = engine::Json::object();
            entry["name"] = unit;
            entry["x0"] = engine::jint32(change, "x0");
            entry["x1"] = engine::jint32(change, "x");
            entry["y0"] = engine::jint32(change, "y0");
            entry["y1"] = engine::jint32(change, "y");
        } else {
            entry["x1"] = engine::jint32(change, "x");
            entry["y1"] = engine::jint32(change, "y");
        }
        const int health = engine::jint32(change, "health");
        // Health below 1 is written as 0, which syncData() reads as dead.
        entry["health"] = health < 1 ? 0 : health;
        entry["hypnotized"] = engine::jint32(change, "hypnotized");
        entry["freezed_type"] = engine::jstr(change, "freezed_type");
        entry["freezed"] = engine::jint32(change, "freezed");
    }
    // The changes now live in statuses; left here they would be merged again after the next step.
    BattleState::actionCharacters.clear();
    if (requestOver) {
        if (!BattleState::hasSyncBattle) syncData();
        return;
    }
    // Due when the steps since the last record are a multiple of SYNC_TIMER. If a record is still
    // in flight the steps keep counting until the next multiple. While tipFirstRequst is set
    // nothing is sent, and the first pass clears it.
    canSend = stepID % SYNC_TIMER == 0;
    if (canSend && !tipFirstRequst && !BattleState::hasSyncBattle) syncData();
    tipFirstRequst = false;
}

// Builds a record of what has happened since the previous one and sends it. hasSyncBattle goes up
// first, keeping readySyncData() from sending another before the answer.
void LocalAction::syncData() {
    canSend = false;
    BattleState::hasSyncBattle = true;
    engine::Json record = engine::Json::object();
    record["gridrow"] = UserData::currentGridRow - BattleState::initGridRow;
    int gold = 0;
    // Gold is sent as a gain: 150 collected with 120 already counted gives 30. Soul works the same
    // way.
    if (tempSyncGold == 0) {
        gold = BattleState::goldNum - currentSyncGold;
        currentSyncGold = BattleState::goldNum;
        tempSyncGold = gold;
    }
    record["gold"] = gold;
    int soul = 0;
    if (tempSyncSoul == 0) {
        soul = Drop::getSoul() - currentSyncSoul;
        currentSyncSoul = Drop::getSoul();
        tempSyncSoul = soul;
    }
    record["soul"] = soul;
    resumeGold = BattleState::resumeGoldAmount;
    record["resume_gold"] = resumeGold;
    // syncStepAmount carries the steps of a record that was not confirmed: 3 unconfirmed steps and
    // 2 new ones are sent as 5. verifyCallBack() puts it back to 0.
    const int step = syncStepAmount + stepID;
    syncStepAmount = step;
    record["step"] = step;
    // Revivals not yet confirmed. resumeSendTime grows only with the answer, so a failed record's
    // count is sent again.
    currentSendTime = BattleState::resumeAmount - resumeSendTime;
    record["hero_resume"] = currentSendTime;
    // The first id is the clock's milliseconds or, in a resumed battle with a known last id, that
    // id plus the steps. Later ids grow by the steps taken: 1000 and 3 steps give 1003.
    if (actionID == 0) {
        actionID = BattleState::isGoOnBattle && BattleState::lastActionID != 0
                       ? BattleState::lastActionID + stepID
                       : static_cast<double>(HttpRequest::epochMs());
    } else {
        actionID += stepID;
    }
    record["action_id"] = numberOf(actionID);
    engine::Json items = engine::Json::array();
    for (const auto& [unit, entry] : statuses.items()) {
        // A dead unit is reported in this record and dropped once it is confirmed. For the living,
        // the end cell sent is remembered as their next start.
        if (engine::jint32(entry, "health") < 1) removeStatus.insert(unit);
        else syncDatas[unit] = Cell{engine::jint32(entry, "x1"), engine::jint32(entry, "y1")};
        items.push_back(entry);
    }
    record["item"] = std::move(items);
    // Action and text are kept because onRequestFailed() recognises the request by them, so they
    // must be set before it goes.
    inFlightAction_ = "process";
    inFlightData_ = engine::toJsonText(record);
    watchFailures();
    const std::weak_ptr<GameObject> self = weak_from_this();
    DataBridge::verifyAction(inFlightData_, UserData::currentMissionID, [self](const URLRequestOperation&) {
        auto layer = std::static_pointer_cast<LocalAction>(self.lock());
        if (layer && !layer->isReleased()) layer->verifyCallBack();
    });
    // The steps now belong to the record just sent.
    stepID = 0;
}

void LocalAction::reSyncData() { syncData(); }

// Runs when the record is answered: it drops the dead, moves the start cells up and frees the way
// for the next record, or, with the battle over, goes on to the result.
void LocalAction::verifyCallBack() {
    inFlightAction_.clear();
    const bool over = BattleState::isOver;
    for (const auto& unit : removeStatus) statuses.erase(unit);
    if (!over) {
        // The new start is the cell that was sent, not the latest one: a unit sent as 2 to 4 that
        // has since reached 5 keeps x1 = 5 and gets x0 = 4.
        for (const auto& [unit, cell] : syncDatas) {
            if (!statuses.contains(unit)) continue;
            statuses[unit]["x0"] = cell.x;
            statuses[unit]["y0"] = cell.y;
        }
    }
    removeStatus.clear();
    syncDatas.clear();
    if (currentSendTime > 0) resumeSendTime += currentSendTime;
    currentSendTime = 0;
    // Subtracted, not zeroed, so that an amount added while the record was travelling stays for
    // the next one.
    BattleState::resumeGoldAmount -= resumeGold;
    tempSyncGold = 0;
    tempSyncSoul = 0;
    resumeGold = 0;
    BattleState::hasSyncBattle = false;
    syncStepAmount = 0;
    canSend = true;
    if (!over) return;
    // No record goes out any more.
    requestOver = true;
    // Raised again for the result request: onRequestFailed() ignores failures while it is down,
    // and missionOver() lowers it.
    BattleState::hasSyncBattle = true;
    // A loss is sent at once and without statistics; a victory waits kResultDelay first.
    if (!BattleState::isWin) {
        inFlightAction_ = "result";
        inFlightData_.clear();
        sendResult();
        return;
    }
    if (auto board = BattleState::scoreboard.lock()) board->statistics();
    setIsPlaying(true);
    engine::Json statistics = Drop::makeStatistics();
    statistics["hero_resume"] = BattleState::resumeAmount;
    statistics["step"] = BattleState::stepNum;
    inFlightAction_ = "result";
    // The text is fixed before the delay, so what is sent is the state at this moment.
    inFlightData_ = engine::toJsonText(statistics);
    auto* clock = BattleScreen::frameClock();
    const auto later = [self = std::weak_ptr<GameObject>(weak_from_this())] {
        auto layer = std::static_pointer_cast<LocalAction>(self.lock());
        if (layer && !layer->isReleased()) layer->sendResult();
    };
    if (clock) clock->delayCall(later, kResultDelay);
    else later();
}

// Winner is the player's id for a victory and 0 for a loss. The mission's own id is used when the
// mission is loaded, otherwise currentMissionID.
void LocalAction::sendResult() {
    const engine::Json battle = UserData::currentMission ? engine::Json(UserData::currentMission->id)
                                                         : engine::Json(UserData::currentMissionID);
    const engine::Json winner = BattleState::isWin ? engine::Json(UserData::userInfo.id) : engine::Json(0);
    watchFailures();
    const std::weak_ptr<GameObject> self = weak_from_this();
    DataBridge::missionOver(battle, winner, BattleState::isWin ? inFlightData_ : std::string(),
                            [self](const URLRequestOperation& op) {
                                auto layer = std::static_pointer_cast<LocalAction>(self.lock());
                                if (layer && !layer->isReleased()) layer->missionOver(op.data());
                            });
}

void LocalAction::missionOver(const engine::Json& answer) {
    inFlightAction_.clear();
    BattleState::hasSyncBattle = false;
    // An answer without a gameover object leaves the earlier pathMissionData in place.
    if (engine::jset(answer, "gameover") && engine::jget(answer, "gameover").is_object())
        UserData::pathMissionData = engine::jget(answer, "gameover");
    // After a victory the heroes leave the field first and no result screen is opened from here;
    // without a character layer it is shown directly. 1 stands for won, 0 for lost.
    if (BattleState::isWin) {
        if (auto layer = characterLayer()) {
            layer->heroOut();
            return;
        }
        if (auto screen = BattleState::instance.lock()) screen->showPVEResult(1);
        return;
    }
    if (auto screen = BattleState::instance.lock()) screen->showPVEResult(0);
}

// There is a single failureWatch for all requests, so it is set anew before each one sent here;
// ownsFailureWatch_ tells dispose() to clear it.
void LocalAction::watchFailures() {
    ownsFailureWatch_ = true;
    URLRequestOperation::failureWatch = [self = std::weak_ptr<GameObject>(weak_from_this())](
                                            const URLRequestOperation& op, bool ioError) {
        auto layer = std::static_pointer_cast<LocalAction>(self.lock());
        if (layer && !layer->isReleased()) layer->onRequestFailed(op, ioError);
    };
}

// The watch is not tied to one request, so the failed one is compared with what is in flight and
// others are ignored.
void LocalAction::onRequestFailed(const URLRequestOperation& op, bool ioError) {
    if (inFlightAction_.empty() || !BattleState::hasSyncBattle) return;
    // Parameters are compared in plain text; one that does not decode as Base64 is taken as it
    // stands.
    const auto decoded = [&op](std::string_view key) {
        const std::string raw = engine::jstr(op.params(), key);
        auto plain = engine::base64Decode(raw);
        return plain ? *plain : raw;
    };
    if (decoded("action") != inFlightAction_ || decoded("type") != "pve") return;
    // The result of a loss carries no statistics: its action alone names it.
    if (inFlightAction_ == "process" && decoded("data") != inFlightData_) return;
    inFlightAction_.clear();
    if (ioError) {
        // The shell's network handler decides, knowing it was the record or result in flight.
        BattleState::syncRequestFailed = true;
        // hasSyncBattle stays up, so the steps send no further record until it is lowered
        // elsewhere.
        return;
    }
    // The next due step may send again, and statuses still holds its entries, as only
    // verifyCallBack() drops them. After the battle no step follows, so the error is shown.
    BattleState::hasSyncBattle = false;
    if (BattleState::isOver) BattleScreen::showNetError();
}
