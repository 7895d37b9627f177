/*
 * Moves a projectile, finds what it hits and applies the result. A hit comes about in two ways:
 * hitScan meets a unit from the list taken at construction and has Damage work out the record, or
 * the flight ends and onTweenComplete uses a stored record. Both go through applyHit, which deals
 * the damage and sets die. The update call drives spin, scan and smoke, while tweens started on
 * the battle clock drive the movement.
 */
#include "ui/projectiles/Projectile.h"

#include <cmath>
#include <limits>

#include "data/Config.h"
#include "data/UserData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Channels.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Damage.h"
#include "ui/projectiles/SmokePuff.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/DebugManager.h"
#include "utils/Rnd.h"

namespace {
// Columns lie one pixel closer together than a full cell, while rows use the whole GRID_SIZE.
constexpr int kColumnStep = R::GRID_SIZE - 1;
constexpr int kStillFrames = 3;
constexpr double kPuffSeconds = 1;
constexpr float kPuffAlpha = 0.75f;
constexpr double kPuffTurn = 0.3;

template <class Map>
void append(std::vector<std::shared_ptr<Character>>& list, const Map& map) {
    // The shared pointers are copied, so the list is a snapshot: units that join the battle later
    // are not in it.
    for (const auto& entry : map.index()) list.push_back(entry.second);
}
}  // namespace

Projectile::Projectile(std::shared_ptr<Character> shooterUnit)
    : channelR(std::numeric_limits<double>::quiet_NaN()),
      channelG(std::numeric_limits<double>::quiet_NaN()),
      channelB(std::numeric_limits<double>::quiet_NaN()),
      shooter(std::move(shooterUnit)) {
    // Without a shooter, or outside a local battle, the list stays empty and hitScan finds
    // nothing.
    if (shooter && Config::actionStatus == R::BATTLE_LOCAL) takeHitList();
}

Projectile::~Projectile() = default;

std::shared_ptr<GameObject> Projectile::layer() { return ParticleHost::get(); }

engine::Juggler* Projectile::clock() { return BattleScreen::frameClock(); }

void Projectile::takeHitList() {
    const bool hypnotised = shooter->HYP;
    if (shooter->allegiance == R::ALLEGIANCE_ENEMY && !hypnotised) append(hitObjects, BattleState::heros);
    // Decided after the rule above, so a hypnotised hero still aims at the monsters.
    if (shooter->allegiance == R::ALLEGIANCE_FRIEND || (shooter->allegiance == R::ALLEGIANCE_ENEMY && hypnotised))
        append(hitObjects, BattleState::monsters);
    // Barriers come last, and hitScan takes the first match in list order, so a unit within reach
    // is hit before a barrier.
    append(hitObjects, BattleState::barriers);
}

void Projectile::setLocX(double column) {
    // The fraction is cut off, so 2.9 becomes column 2.
    loc.x = static_cast<int>(column);
    setX(loc.x * kColumnStep + R::CHARACTER_EXCURSION);
    // Screen y grows downward: a row equal to currentGridRow lands at (GRID_HEIGHT - 1) *
    // GRID_SIZE, and each row above it lies one GRID_SIZE higher.
    setY((R::GRID_HEIGHT - 1 - (loc.y - UserData::currentGridRow)) * R::GRID_SIZE);
}

void Projectile::setLocY(double row) {
    loc.y = static_cast<int>(row);
    setX(loc.x * kColumnStep + R::CHARACTER_EXCURSION);
    setY((R::GRID_HEIGHT - 1 - (loc.y - UserData::currentGridRow)) * R::GRID_SIZE);
}

void Projectile::setX(int value) {
    GameObject::setX(value);
    // Zero stands for not yet set. The first other value becomes both the start and the last
    // position that stuckTest compares with.
    if (lx == 0) {
        ix = value;
        lx = value;
    }
}

void Projectile::setY(int value) {
    GameObject::setY(value);
    if (ly == 0) {
        iy = value;
        ly = value;
    }
}

// The offset is counted in picture heights: 0.5 centres the picture on the origin and 1 rests its
// lower edge there. A picture of 100 by 40 with 0.5 goes to (-50, -20).
void Projectile::anchorImage(double heights) {
    if (!projectileImage) return;
    const float h = projectileImage->height();
    projectileImage->setPosition(-projectileImage->width() / 2, static_cast<float>(-heights * h));
}

std::shared_ptr<engine::Tween> Projectile::tweenOf(double seconds) {
    return std::make_shared<engine::Tween>(shared_from_this(), seconds);
}

Projectile& Projectile::animate(engine::Tween& flight, Channel channel, float endValue) {
    // The tween keeps this projectile alive, so its channels may hold it by address.
    Projectile* p = this;
    switch (channel) {
        case Channel::X:
            // Positions are whole pixels, so the tween's value is cut. A very slow flight can
            // therefore stay on one pixel for several frames, which stuckTest counts as standing
            // still.
            flight.animate([p] { return static_cast<float>(p->x()); }, [p](float v) { p->setX(static_cast<int>(v)); },
                           endValue);
            break;
        case Channel::Y:
            flight.animate([p] { return static_cast<float>(p->y()); }, [p](float v) { p->setY(static_cast<int>(v)); },
                           endValue);
            break;
        case Channel::ScaleX:
            flight.animate([p] { return p->scaleX(); }, [p](float v) { p->setScaleX(v); }, endValue);
            break;
        case Channel::ScaleY:
            flight.animate([p] { return p->scaleY(); }, [p](float v) { p->setScaleY(v); }, endValue);
            break;
        case Channel::Rotation:
            flight.animate([p] { return p->rotation(); }, [p](float v) { p->setRotation(v); }, endValue);
            break;
        case Channel::Alpha:
            flight.animate([p] { return p->alpha(); }, [p](float v) { p->setAlpha(v); }, endValue);
            break;
    }
    return *this;
}

bool Projectile::launch() {
    auto host = layer();
    if (!host) return false;
    // shared_from_this needs a shared_ptr that already owns the projectile, so a launch from a
    // constructor or of a stack object fails.
    if (host->addChild(shared_from_this())) return true;
    if (Config::DEBUG) DebugManager::console().writeln("粒子层拒绝了对象 " + name);
    return false;
}

void Projectile::start(const std::shared_ptr<engine::Tween>& flight) {
    if (!flight) return;
    // The tween is kept even when there is no clock, but then nothing here advances it.
    tween = flight;
    if (auto* j = clock()) j->add(flight);
}

void Projectile::clearShooterZ() {
    if (shooter) shooter->z = 0;
}

void Projectile::onTweenComplete() {
    // A flight that ends without a record is a miss: the projectile ends and no unit is touched.
    if (!onTweenCompleteArgs) {
        die = true;
        clearShooterZ();
        return;
    }
    applyHit(onTweenCompleteArgs);
}

void Projectile::applyHit(const std::shared_ptr<FireModel>& record) {
    if (!record) return;
    // The flag has to be on the record before takeDamage receives it.
    if (HYP) record->HYP = true;
    const auto& unit = record->character;
    if (unit) {
        const bool breaks = shooter && (shooter->break_barrier != 0 ||
                                        (shooter->equipBuff && shooter->equipBuff->break_barrier != 0));
        // calculateDamage has a like rule, but stored records reach this point without passing
        // through it. The record itself is changed.
        if (unit->charType == R::RACE_BARRIER && !breaks) record->damage = 1;
        // Damage comes before the push, so that isDie already reflects this hit and a killed unit
        // is not moved.
        unit->takeDamage(record);
        if (record->pushBackPos && !unit->isDie) unit->move(record->pushBackPos->x, record->pushBackPos->y);
    }
    for (const auto& passed : record->deliverDamager)
        if (passed && passed->character) passed->character->takeDamage(passed);
    clearShooterZ();
    die = true;
}

void Projectile::stuckTest() {
    const int px = x();
    const int py = y();
    // Not counted before it leaves its start (its flight may wait for a delay).
    if (px == ix && py == iy) return;
    if (px == lx && py == ly) {
        // Nothing here resets the count, so still frames add up even with movement between them,
        // and the third ends the flight.
        ++clearTime;
        if (clearTime == kStillFrames) {
            die = true;
            clearShooterZ();
        }
    }
    lx = px;
    ly = py;
}

void Projectile::hitScan() {
    if (!shooter) return;
    // The length is fixed at the first scan that finds a non-empty list, so entries appended later
    // are not tested. The minimum below keeps the index valid if the list has shrunk.
    if (gLength == 0) gLength = static_cast<int>(hitObjects.size());
    projectilePos = {static_cast<float>(x()), static_cast<float>(y())};
    const int count = std::min<int>(gLength, static_cast<int>(hitObjects.size()));
    // The wider type keeps the squared differences from overflowing an int.
    const long long px = x(), py = y();
    // Whole-pixel points: the whole-pixel distance is below the reach exactly when the squared
    // distance is below the squared reach, so no root is taken.
    constexpr long long kBossReach = R::GRID_SIZE, kReach = R::GRID_SIZE / 2;
    for (int i = 0; i < count; ++i) {
        const auto& unit = hitObjects[static_cast<size_t>(i)];
        if (!unit || unit->isDie) continue;
        const long long ux = unit->attackPosX(), uy = unit->attackPosY();
        const long long d2 = (ux - px) * (ux - px) + (uy - py) * (uy - py);
        // The larger reach is tested first, so the type is compared only for units that are near.
        // A boss is hit within one GRID_SIZE, other units within half of it.
        if (d2 >= kBossReach * kBossReach) continue;
        const long long reach = unit->charType == R::RACE_BOSS ? kBossReach : kReach;
        if (d2 >= reach * reach) continue;
        // The callback runs before the damage is worked out, and it gets null at the end of a scan
        // that hit nothing.
        if (scanned) scanned(*this, unit.get());
        judgeDistance = static_cast<int>(reach);
        gPoint = {static_cast<float>(ux), static_cast<float>(uy)};
        distance = static_cast<int>(Misc::distance(projectilePos, gPoint));
        mEnemy = unit;
        damage = Damage::calculateDamage(shooter, mEnemy);
        applyHit(damage);
        // One scan hits one unit at most, the first in list order and not the nearest.
        return;
    }
    if (scanned) scanned(*this, nullptr);
}

void Projectile::doTrailSmoke() {
    // Zero turns the trail off and must be tested first, since the remainder by zero is undefined.
    // With 3, a puff appears on ticks divisible by 3.
    if (trailFrequency == 0 || tickCounter % trailFrequency != 0) return;
    auto host = layer();
    if (!host || !clock()) return;
    auto puff = SmokePuff::take();
    puff->setX(x());
    puff->setY(y());
    puff->setAlpha(kPuffAlpha);
    puff->name.assign(name).append("_smoke_").append(std::to_string(tickCounter));
    smoke = puff;
    // The puff drifts to either side but only downward: a trailDrift of 10 gives up to 10 pixels
    // sideways and 5 to 10 down.
    const float toX = static_cast<float>(x() + Rnd::integer(-trailDrift, trailDrift));
    const float toY = static_cast<float>(y() + Rnd::integer(trailDrift / 2, trailDrift));
    const float turn = static_cast<float>(Rnd::floating(-kPuffTurn, kPuffTurn));
    if (!host->addChild(puff)) {
        // A puff the layer refuses goes back at once, since no fade is started for it.
        SmokePuff::giveBack(puff);
        return;
    }
    if (const auto& picture = puff->picture()) {
        // Channels start as NaN, and any comparison with NaN is false, so an unset channel leaves
        // the picture's colour alone, as zero does.
        if (channelR > 0) Channels::setChannel(picture, Channels::R, channelR);
        if (channelG > 0) Channels::setChannel(picture, Channels::G, channelG);
        if (channelB > 0) Channels::setChannel(picture, Channels::B, channelB);
    }
    puff->fade(toX, toY, static_cast<float>(trailEndScale), turn, kPuffSeconds);
}

int Projectile::update() {
    // The turn is added once per update, so its speed follows the frame rate. With spinSwitched
    // set, it also needs hasRotation.
    if (spin != 0 && (!spinSwitched || hasRotation)) setRotation(rotation() + static_cast<float>(spin));
    ++tickCounter;
    if (hasTrail) {
        // Scanning sits inside the trail branch, so a projectile without a trail does not look for
        // targets here. The scan still runs in the frame in which stuckTest sets die.
        if (canHit) {
            stuckTest();
            hitScan();
        }
        doTrailSmoke();
    }
    return GameObject::update();
}
