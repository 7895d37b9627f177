#pragma once
#include <memory>

#include "engine/Geometry.h"
#include "ui/character/attack/FlightTiming.h"

class Character;
struct FireModel;
class Projectile;

// The frame-volley engine of the kinds that fire from update(): a train of waves (volleys, salvos),
// one every `rate` frames, `count` in all, each wave one sprite per target; one wave carries the
// hits, the middle one ((n + n mod 2) / 2: the 4th of 8, the 3rd of 6, the 4th of 7) or the last
// salvo, and may be left undrawn. A kind keeps its own counters (its public fields) and runs one
// frame with Attack::volleyFrame, which steps them and, when a wave leaves, flies one sprite per
// target; the kind only dresses each sprite (its flags, its points, its local hit).
//
// A sprite of a wave starts on the shooter's attack point or its corner (Rule::start), turned
// towards its aim, at the wave's start scale; it moves and scales to the aim in the shot's flight
// time while it shows and fades (ShowAndFade::pulse over the time less 0.05 s), and dies on arrival.
class FrameVolley {
public:
    FrameVolley() = delete;

    enum class HitWave { Middle, LastSalvo };

    // What a kind's volley is made of; the scale runs from `scaleFrom` to `scaleTo` on every sprite,
    // both multiplied by `waveScale` to the power of the wave number less one (1: every wave alike;
    // 0.5: each wave half the size of the one before).
    struct Rule {
        HitWave hitWave = HitWave::Middle;
        bool drawHitWave = false;
        FlightTiming::From start = FlightTiming::From::AttackPoint;
        float scaleFrom = 1;
        float scaleTo = 1;
        float waveScale = 1;
        // Whether a sprite is turned towards its aim (puffs of a jet keep their own turn).
        bool turned = true;
        // Added to the end scale once per wave after the first (ray swords shrink by steps).
        float endStep = 0;
    };

    // A kind's own counters and working fields, under its own names, that a frame of its volley
    // advances: waves in a shot, frames between waves, frames counted, waves made; the target count,
    // the loop index and the current target of the wave being made.
    struct Counters {
        int count;
        double rate;
        int& current;
        int& made;
        int& len;
        int& index;
        std::weak_ptr<Character>& target;
    };

    // The wave number (from 1) that carries the hits.
    static int hitWave(int count, HitWave rule);
    // One frame of a running volley. When `made` has reached `count`, `running` is cleared and 0 is
    // returned; otherwise a wave leaves on the frames whose `current` is a multiple of `rate` (made
    // goes up and its number is returned), and `current` goes up by 1.
    static int step(int count, double rate, int& current, int& made, bool& running);
    // The start and end scale of the wave's sprites.
    static float startScale(const Rule& rule, int wave);
    static float endScale(const Rule& rule, int wave);
    // Flies one sprite of the wave from `from` to `to` in `seconds`. A sprite of the hit wave that the
    // rule does not draw is never added to the particle layer (its tween still runs). A record is
    // applied on arrival (replayed shots); without one the sprite only ends there.
    static void fly(const std::shared_ptr<Projectile>& sprite, const Rule& rule, int wave, bool carriesHit,
                    engine::Point from, engine::Point to, double seconds, std::shared_ptr<FireModel> record);
};
