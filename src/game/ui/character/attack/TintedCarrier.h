#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

struct FireModel;
class Character;
class Projectile;

// The slow invisible hit carrier of the trail kinds: a Transparent sprite that shows only as its
// smoke (tinted per channel when a channel is above 0), flying from the shooter to its aim; and the
// periodic spawns thrown off every live carrier of a shot on the frames whose count is a multiple
// of a period (dirt clods here, ice glints elsewhere).
//
// A local carrier keeps its canHit and scans: it hits the first opposing unit or barrier it passes.
// A replayed one carries its record with canHit cleared and only applies it on arrival.
class TintedCarrier {
public:
    TintedCarrier() = delete;

    struct Trail {
        int frequency = 6;
        double drift = 30;
        double endScale = 1;
        // Recorded on the carrier only.
        double startScale = 1;
        double channelR = std::numeric_limits<double>::quiet_NaN();
        double channelG = std::numeric_limits<double>::quiet_NaN();
        double channelB = std::numeric_limits<double>::quiet_NaN();
    };

    // Launches the carrier under the name and starts its flight (replayed: it never scans, and
    // applies the record, when there is one, on arrival); `arrived` runs at the end of the
    // flight before the carrier's own arrival (which applies a record or ends it). Null without a
    // shooter.
    static std::shared_ptr<Projectile> launch(const std::shared_ptr<Character>& shooter, std::string name,
                                              engine::Point from, engine::Point to, double seconds,
                                              const Trail& trail, bool replayed, std::shared_ptr<FireModel> record,
                                              std::function<void()> arrived);
    // On a frame whose count is a multiple of `period`: spawn(carrier, index) for each carrier still
    // alive, in shot order. Answers whether it was such a frame.
    static bool spawnEvery(int count, int period, const std::vector<std::weak_ptr<Projectile>>& carriers,
                           const std::function<void(Projectile&, int)>& spawn);
    // The same over every carrier of the shot, those already gone included: a live carrier's place
    // is noted in `places` on every call, and a gone one spawns at the place last noted there.
    static bool spawnEvery(int count, int period, const std::vector<std::weak_ptr<Projectile>>& carriers,
                           std::vector<engine::Point>& places, const std::function<void(engine::Point, int)>& spawn);
};
