/*
 * Launches smoke-trailed hit carriers and spawns effects from them at a fixed frame interval.
 * `launch` returns the carrier, and callers pass weak handles to their carriers to `spawnEvery`
 * with a running frame count. One overload skips carriers that are gone; the other remembers their
 * last places in a list the caller keeps between calls.
 */
#include "ui/character/attack/TintedCarrier.h"

#include "engine/Tween.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Transparent.h"

std::shared_ptr<Projectile> TintedCarrier::launch(const std::shared_ptr<Character>& shooter, std::string name,
                                                  engine::Point from, engine::Point to, double seconds,
                                                  const Trail& trail, bool replayed,
                                                  std::shared_ptr<FireModel> record,
                                                  std::function<void()> arrived) {
    if (!shooter) return nullptr;
    auto carrier = std::make_shared<Transparent>(shooter);
    carrier->name = std::move(name);
    carrier->hasTrail = true;
    carrier->trailDrift = trail.drift;
    carrier->trailFrequency = trail.frequency;
    carrier->trailEndScale = trail.endScale;
    carrier->trailStartScale = trail.startScale;
    carrier->channelR = trail.channelR;
    carrier->channelG = trail.channelG;
    carrier->channelB = trail.channelB;
    carrier->setX(static_cast<int>(from.x));
    carrier->setY(static_cast<int>(from.y));
    auto flight = carrier->tweenOf(seconds);
    carrier->animate(*flight, Projectile::Channel::X, to.x).animate(*flight, Projectile::Channel::Y, to.y);
    carrier->launch();
    // Only a replayed shot takes the record over; for a local one the argument is ignored and
    // `canHit` stays as it was.
    if (replayed) {
        carrier->onTweenCompleteArgs = std::move(record);
        carrier->canHit = false;
    }
    Projectile* p = carrier.get();
    flight->onComplete = [p, arrived = std::move(arrived)] {
        if (arrived) arrived();
        p->onTweenComplete();
    };
    carrier->start(flight);
    return carrier;
}

bool TintedCarrier::spawnEvery(int count, int period, const std::vector<std::weak_ptr<Projectile>>& carriers,
                               const std::function<void(Projectile&, int)>& spawn) {
    // With a period of 6, counts 0, 6 and 12 spawn and 7 does not. A period of 0 or less never
    // spawns, which also avoids dividing by zero.
    if (period <= 0 || count % period != 0) return false;
    for (size_t i = 0; i < carriers.size(); ++i)
        if (auto carrier = carriers[i].lock()) spawn(*carrier, static_cast<int>(i));
    return true;
}

bool TintedCarrier::spawnEvery(int count, int period, const std::vector<std::weak_ptr<Projectile>>& carriers,
                               std::vector<engine::Point>& places,
                               const std::function<void(engine::Point, int)>& spawn) {
    // Resizing keeps the places noted by earlier calls, which carriers now gone depend on.
    places.resize(carriers.size());
    for (size_t i = 0; i < carriers.size(); ++i)
        if (auto carrier = carriers[i].lock())
            places[i] = {static_cast<float>(carrier->x()), static_cast<float>(carrier->y())};
    // Checked only after the places are noted: a carrier that dies between two spawn frames would
    // otherwise spawn from where it was on the last one.
    if (period <= 0 || count % period != 0) return false;
    for (size_t i = 0; i < places.size(); ++i) spawn(places[i], static_cast<int>(i));
    return true;
}
