#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/FireModel.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "ui/CentredObject.h"
#include "utils/Cell.h"

namespace engine {
class Juggler;
class Tween;
}  // namespace engine
class Character;

// Every picture that flies or flashes across the battle grid: the units' shots, the invisible hit
// carriers, the lock markers and the smoke puffs of the trails. It lives in the battle's particle
// layer and is updated with it once a frame; its flight is a tween that its launcher starts, made
// with tweenOf so that the positions pass through the setters below.
//
// A launcher constructs it with the shooter (the hit list is taken then), places it, names it
// uniquely in the layer, adds it (launch), sets its flags and starts the flight. A shot lands in one
// of three ways:
// - scanning (canHit and hasTrail): each frame the stuck test, then the hit scan: the first live
//   unit of the hit list whose aim point lies within reach (48 px, 96 for a boss) takes the damage
//   rules' record, and the shot ends. A shot that has left its start and stands still on three
//   frames (counted over its whole life) ends without a hit;
// - carried record: onTweenComplete applies onTweenCompleteArgs on arrival;
// - pure effect: the arrival without a record only ends it.
// Every ending sets die (the layer removes it) and returns the shooter's z to 0.
//
// Positions are whole pixels: x, y are the top-left corner of the 96-px cell box, and the pictures
// hang on a centring sprite at its middle, about which scale and rotation turn them.
class Projectile : public CentredObject {
public:
    explicit Projectile(std::shared_ptr<Character> shooter = nullptr);
    ~Projectile() override;

    // Called at every hit scan with the unit it is about to hit (null for none), before the hit is
    // applied (tests that follow the scans of whole fights).
    static inline std::function<void(const Projectile&, const Character*)> scanned;

    // The particle layer of the battle shown (null without one), and its frame clock.
    static std::shared_ptr<GameObject> layer();
    static engine::Juggler* clock();

    // ---- Fields, in the order of the class
    Cell loc;
    // The flight recorded by start. Nothing reads it back; held weakly, as the flight holds the
    // projectile.
    std::weak_ptr<engine::Tween> tween;
    // Smoke tint per channel as a fraction of full intensity; not above 0 (or unset) leaves it.
    double channelR;
    double channelG;
    double channelB;
    bool hasTrail = false;
    engine::Point targetPoint;
    double trailDrift = 30;
    // Recorded only: puffs start at scale 1.
    double trailStartScale = 1;
    double trailEndScale = 1;
    int trailFrequency = 99999;
    bool canHit = false;
    int gLength = 0;
    int tickCounter = 0;
    std::shared_ptr<Character> shooter;
    std::shared_ptr<engine::Image> projectileImage;
    std::shared_ptr<FireModel> onTweenCompleteArgs;
    // A hypnosis shot: its hit also hypnotises the unit hit.
    bool HYP = false;
    // A lock marker's picture name, kept when the hold throw renames it.
    std::string lockToolName;
    // Stuck test: last-seen and start positions (0 is not yet seen), still frames counted.
    int lx = 0;
    int ly = 0;
    int ix = 0;
    int iy = 0;
    int clearTime = 0;
    std::vector<std::shared_ptr<Character>> hitObjects;
    // The sprites of the table that turn on their own: radians added each frame, and whether they
    // do so only while hasRotation is on.
    double spin = 0;
    bool spinSwitched = false;
    bool hasRotation = false;

    // ---- Cell, position and transform
    double locX() const { return loc.x; }
    double locY() const { return loc.y; }
    // Places the projectile on the cell at once, both axes recomputed.
    void setLocX(double column);
    void setLocY(double row);
    // Setting a position also takes the stuck test's start point (the first non-zero value).
    void setX(int value) override;
    void setY(int value) override;
    // Moves projectileImage so that its top edge lies `heights` picture heights above the pivot,
    // its horizontal middle on it. Nothing without a picture.
    void anchorImage(double heights);
    const std::shared_ptr<engine::Sprite>& centre() const { return handleCenter; }

    // ---- The flight
    enum class Channel { X, Y, ScaleX, ScaleY, Rotation, Alpha };
    // A tween over this projectile (it keeps it alive) whose channels go through the setters above;
    // not started.
    std::shared_ptr<engine::Tween> tweenOf(double seconds);
    Projectile& animate(engine::Tween& tween, Channel channel, float endValue);
    // Adds the projectile to the particle layer; false when there is none or the layer refuses the
    // name (logged in debug builds).
    bool launch();
    // Starts the tween on the frame clock and records it.
    void start(const std::shared_ptr<engine::Tween>& flight);

    // ---- The shot
    // Arrival: applies the stored record, or ends the projectile when there is none.
    virtual void onTweenComplete();
    // Applies a hit record: the hypnosis flag, the barrier rule, the hit, the push-back, the passed-on
    // hits in order, the shooter's z, and the end.
    void applyHit(const std::shared_ptr<FireModel>& record);
    // One puff on the frames whose count is a multiple of trailFrequency: at the projectile's place,
    // alpha 0.75, named name + "_smoke_" + the frame count, fading out over 1 s while it drifts
    // across by up to trailDrift and down by trailDrift / 2 to trailDrift, grows to trailEndScale and
    // turns by up to 0.3 rad; tinted by the channels set above 0. Puffs are reused (SmokePuff).
    void doTrailSmoke();
    // The turn of a spinning sprite, then the stuck test and hit scan (scanning shots), the trail,
    // and the children.
    int update() override;

protected:
    // The latest puff.
    std::shared_ptr<Projectile> smoke;

    // The shooter's z back to 0, when there is a shooter.
    void clearShooterZ();

private:
    // Scan scratch, reused every frame.
    engine::Point projectilePos;
    engine::Point gPoint;
    int distance = 0;
    std::shared_ptr<FireModel> damage;
    std::shared_ptr<Character> mEnemy;
    int judgeDistance = 0;

    void takeHitList();
    void stuckTest();
    void hitScan();
};
