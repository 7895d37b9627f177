#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "dataclass/FireModel.h"
#include "engine/Geometry.h"
#include "ui/character/attack/AttackSettings.h"
#include "ui/character/attack/FrameVolley.h"
#include "ui/projectiles/ProjectileRoster.h"

namespace engine {
class Tween;
}
class Character;
class Projectile;

// The base of the attack kinds: what stages one unit's shot and decides when, and on whom, each hit
// lands. A unit makes its kind in its constructor, keeps it in attackAction for its life, sets the
// kind's shooter and sprite row, and answers the kind's shot time from getShootDuration; a unit whose
// kind works frame by frame forwards its update.
//
// A local shot (doAction, the battle resolved on the device) computes each hit with the damage
// rules when it lands: through a scanning sprite, an invisible carrier (transparentLaunch) or a
// delayed hit (delayDamager). A replayed shot (playAction) hands each server record to a sprite that
// applies it on arrival, and never scans. Every hit returns the shooter's z to 0.
//
// The kind holds its shooter and its sprites weakly: the unit owns the kind, and the particle layer
// owns the sprites (which hold their shooter). Its tweens and delayed hits run on the battle
// screen's frame clock and end with the screen.
class Attack : public std::enable_shared_from_this<Attack> {
public:
    Attack() = default;
    virtual ~Attack() = default;
    Attack(const Attack&) = delete;
    Attack& operator=(const Attack&) = delete;

    bool near = true;
    std::weak_ptr<Character> shooter;
    // The sprite row the kind throws; null for a kind without sprites.
    const ProjectileRoster::Row* projectileClass = nullptr;
    engine::Point targetPos;
    // Mode of the latest shot: 1 replayed, 2 local (0 before the first).
    int type = 0;
    std::vector<std::weak_ptr<Projectile>> attacks;

    // A replayed shot from the shooter's fireObject. Base: the mode only.
    virtual void playAction();
    // A local shot at the targets (nearest first, barriers after the units). Base: the mode only.
    virtual void doAction(const std::vector<std::shared_ptr<Character>>& targets);
    // The shot time by which the turn engine paces its fire phases: 0.7 s × PT.
    virtual double getShoortTime();
    // Per-frame work of a shot, called by the units that forward their update. Base: nothing.
    virtual void update() {}
    // The settings of the unit's row, given once as the unit binds the kind (after shooter and sprite
    // row, before any shot). Base: kept in `settings`; a kind with settings of its own overrides it
    // to take the fields it knows.
    virtual void configure(const AttackSettings& given) { settings = given; }
    AttackSettings settings;

protected:
    std::weak_ptr<Projectile> projectile;
    std::weak_ptr<Projectile> gProjectile;
    std::weak_ptr<engine::Tween> tween;
    bool hasAttack = false;

    // An invisible carrier named shooter + "trans" + index, from the shooter's place to the aim point
    // in that many seconds; it scans and hits the first opposing unit in reach (local shots only).
    void transparentLaunch(engine::Point aim, double seconds, int index);
    // Lands a local hit on the target after that many seconds, computed then; it lands even on a unit
    // that died or left meanwhile (whose hit intake decides).
    void delayDamager(const std::shared_ptr<Character>& target, double seconds);
    // The targets of a shot, target i first: the unit of the shooter's i-th result (replayed) or the
    // i-th unit of the list (local); a result without a unit, or a unit gone, stays null.
    std::vector<std::shared_ptr<Character>> shotTargets(bool replayed,
                                                        const std::vector<std::shared_ptr<Character>>& list) const;
    std::vector<std::shared_ptr<Character>> shotTargets(bool replayed,
                                                        const std::vector<std::weak_ptr<Character>>& list) const;
    // The shooter's i-th result of the replayed shot; null past the end.
    std::shared_ptr<FireModel> result(size_t i) const;
    // The shot's sprite of the row, with the shooter as its shooter; null without row or shooter.
    std::shared_ptr<Projectile> newSprite(bool withShooter = true) const;
    // A sprite of an aimed shot, neither added nor flying: named shooter_i, placed on the shooter's
    // attack point, turned towards the target's, with its flight there in `seconds` made; the sprite
    // of a replayed shot carries the shooter's i-th result. No sprite without a shooter or a sprite.
    struct AimedSprite {
        std::shared_ptr<Projectile> sprite;
        std::shared_ptr<engine::Tween> flight;
        engine::Point aim;
        double heading = 0;
    };
    AimedSprite aimedSprite(int i, Character& target, double seconds) const;
    // Makes the sprite's arrival end the shot: hasAttack off, then the sprite's own arrival (only
    // that, once the kind is gone).
    void endShotOnArrival(engine::Tween& flight, Projectile& sprite);

    // Readies one sprite of a wave before it flies from `from` to `to` (both the kind's to move):
    // `localHit` says it is of the hit wave of a local shot, whose hit the kind stages.
    using VolleyDress = std::function<void(Projectile& sprite, const std::shared_ptr<Character>& target, bool localHit,
                                           engine::Point& from, engine::Point& to)>;
    // One frame of a frame-volley shot (FrameVolley) while hasAttack holds: steps the counters and, on
    // a frame a wave leaves, flies one new sprite per target present, in order, named shooter_i_wave,
    // from the rule's origin on the shooter to the target's attack point in `seconds`; a sprite of a
    // replayed hit wave applies its result on arrival. Without a shooter, or once the row gives no
    // sprite, the wave ends there.
    void volleyFrame(const FrameVolley::Rule& rule, FrameVolley::Counters counters, double seconds,
                     const std::vector<std::weak_ptr<Character>>& enemys, const VolleyDress& dress);

private:
    // The landing of a delayed hit: the record of that moment, the barrier rule, the hit, the push-back
    // of a survivor, the passed-on hits in order, the shooter's z.
    void takeDamager(const std::shared_ptr<Character>& target);
};
