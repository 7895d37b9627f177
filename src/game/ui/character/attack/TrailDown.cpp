/*
 * Turns a unit into a diving sprite that harms opponents on its way down and takes the unit out of
 * battle at the end. Both entry points set type and call shootFX, which starts two tweens, one for
 * each axis. From the moment the weave starts, update passes the sprite to strikeLocal (type 2) or
 * sendReplayed (type 1). When the fall completes, the weak projectile reference is cleared, which
 * ends the strikes.
 */
#include "ui/character/attack/TrailDown.h"

#include <string>

#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Transparent.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/Rnd.h"

namespace {
// Dividing by 1000.0 keeps the fraction: with 96-point cells, 960 / 1000.0 * 5 = 4.8, where
// whole-number division would give 0.
constexpr double kDive = R::GRID_SIZE * 10 / 1000.0 * 5;
constexpr float kBottom = 12 * R::GRID_SIZE;
constexpr float kWeave = 30;
constexpr float kWeaves = 10;
constexpr int kReach = 45;
constexpr double kStrikeAfter = 0.2;
constexpr double kTrailDownCarrierDelay = 0.1;
}  // namespace

void TrailDown::doAction(const std::vector<std::shared_ptr<Character>>&) {
    if (hasAttack) return;
    type = 2;
    shootFX();
}

void TrailDown::playAction() {
    if (hasAttack) return;
    type = 1;
    shootFX();
}

double TrailDown::getShoortTime() { return Config::actionStatus == R::BATTLE_LOCAL ? 0 : kDive * MainData::PT; }

void TrailDown::shootFX() {
    const auto unit = shooter.lock();
    if (!unit) return;
    // Set only once the shooter is known to exist, so a call without one does not use up the dive.
    hasAttack = true;
    firied.clear();
    shooted.clear();
    ++BattleState::killNum;
    unit->container->setVisible(false);
    auto sprite = newSprite();
    if (!sprite) return;
    sprite->canHit = false;
    sprite->name = unit->name + "_pro";
    sprite->setX(unit->attackPosX());
    sprite->setY(unit->attackPosY());
    sprite->launch();
    projectile = sprite;
    const double seconds = kDive * MainData::PT;
    auto weave = sprite->tweenOf(seconds);
    sprite->animate(*weave, Projectile::Channel::X, static_cast<float>(unit->x()));
    // The sine belongs to the X tween alone; on a tween shared with Y it would make the fall waver
    // too.
    weave->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, kWeave, kWeaves, 0));
    weave->onStart = [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<TrailDown>(weak.lock())) self->hasInit = true;
    };
    auto fall = sprite->tweenOf(seconds);
    sprite->animate(*fall, Projectile::Channel::Y, kBottom);
    Projectile* d = sprite.get();
    fall->onComplete = [weak = weak_from_this(), d] {
        d->die = true;
        auto self = std::static_pointer_cast<TrailDown>(weak.lock());
        if (!self) return;
        self->projectile.reset();
        if (auto u = self->shooter.lock()) {
            // Marked dead before addToChange, so the flag is already set when the change is
            // recorded.
            u->die = true;
            u->addToChange();
        }
    };
    sprite->start(fall);
    sprite->start(weave);
}

void TrailDown::update() {
    if (!hasInit) return;
    const auto sprite = projectile.lock();
    if (!sprite) return;
    if (type == 2) strikeLocal(*sprite);
    else if (type == 1) sendReplayed(*sprite);
}

void TrailDown::strikeLocal(Projectile& sprite) {
    const auto unit = shooter.lock();
    if (!unit) return;
    // Filled on the first pass and then reused; while there are no opponents the list stays empty
    // and is asked for again on each update.
    if (enems.empty())
        for (const auto& enemy : unit->getEnemyArray()) enems.push_back(enemy);
    starPos = {static_cast<float>(sprite.x()), static_cast<float>(sprite.y())};
    len = static_cast<int>(enems.size());
    for (i = 0; i < len; ++i) {
        const auto enemy = enems[static_cast<size_t>(i)].lock();
        if (!enemy) continue;
        endPos = FlightTiming::corner(*enemy);
        // The fraction is dropped before the comparison, so 45.9 becomes 45 and still counts as
        // within reach.
        distance = static_cast<int>(Misc::distance(starPos, endPos));
        if (distance > kReach) continue;
        gCharacter = enemy;
        if (firied.count(enemy->name) != 0) return;
        // Keyed by name, so an enemy that stays in reach for many updates is struck once.
        firied[enemy->name] = true;
        delayDamager(enemy, kStrikeAfter);
        return;
    }
}

void TrailDown::sendReplayed(Projectile& sprite) {
    const auto unit = shooter.lock();
    if (!unit) return;
    for (const auto& record : unit->fireObject) {
        if (!record || record->hasAttack || !record->character) continue;
        const auto& target = record->character;
        // y grows downwards: for a target at 288 the record goes out once the sprite is at 289 or
        // more.
        if (sprite.y() <= target->y()) continue;
        // Marked before the carrier leaves, or the next update would send the same record again.
        record->hasAttack = true;
        auto carrier = std::make_shared<Transparent>(unit);
        carrier->canHit = false;
        carrier->name = unit->name + "_T" + engine::numberText(Rnd::random());
        carrier->setX(sprite.x());
        carrier->setY(sprite.y());
        carrier->onTweenCompleteArgs = record;
        carrier->launch();
        auto flight = carrier->tweenOf(kStrikeAfter);
        // The record lands 0.1 + 0.2 = 0.3 s after the sprite has passed.
        flight->setDelay(kTrailDownCarrierDelay);
        carrier->animate(*flight, Projectile::Channel::X, static_cast<float>(target->attackPosX()))
            .animate(*flight, Projectile::Channel::Y, static_cast<float>(target->attackPosY()));
        Projectile* c = carrier.get();
        flight->onComplete = [c] { c->onTweenComplete(); };
        carrier->start(flight);
        return;
    }
}
