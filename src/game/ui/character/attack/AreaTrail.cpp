/*
 * Sends a purely visual fan of sprites from the shooter's attack point across the columns it
 * attacks. Local and replayed shots meet in playAction, which leaves the base's mode and hasAttack
 * untouched, since no hit hangs on them. Each sprite gets two one-second tweens: one carries it to
 * its end point and then marks it dead, the other changes its alpha and rotation.
 */
#include "ui/character/attack/AreaTrail.h"

#include <string>

#include "data/UserData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
constexpr double kAreaTrailShotTime = 1;
constexpr double kSpray = 1;
// Seconds per cell index: cell 0 leaves at once, cell 3 after 0.06 s, so its sprites arrive at
// 1.06 s.
constexpr double kCellLag = 0.02;
// Rows from the shooter's row to the spray's end: up for a friend, down for any other.
constexpr int kReach = 5;
constexpr int kTurn = 6;
}  // namespace

void AreaTrail::doAction(const std::vector<std::shared_ptr<Character>>&) { playAction(); }

double AreaTrail::getShoortTime() { return kAreaTrailShotTime; }

void AreaTrail::playAction() {
    const auto unit = shooter.lock();
    if (!unit || !unit->attackPos) return;
    auto* clock = Projectile::clock();
    const engine::Point from = FlightTiming::attackPoint(*unit);
    const bool friendly = unit->allegiance == R::ALLEGIANCE_FRIEND;
    const auto& cells = *unit->attackPos;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Only the cell's x counts, so two attack cells in one column each send their five sprites
        // there.
        const int column = cells[i].x + unit->locX();
        for (int j = 1; j <= kPerCell; ++j) {
            auto sprite = newSprite();
            if (!sprite) return;
            sprite->name = unit->name + "_ATFX_" + std::to_string(i) + "_" + std::to_string(j);
            sprite->launch();
            sprite->setX(static_cast<int>(from.x));
            sprite->setY(static_cast<int>(from.y));
            sprite->setRotation(static_cast<float>(Rnd::integer(-kTurn, kTurn)));
            const double u = Rnd::floating(0, 1);
            // Spreads the end points over one cell's width: u = 0 gives the edge with the higher
            // x, 0.5 the centre, 1 the lower edge.
            const double toX = column * R::GRID_SIZE + R::CHARACTER_EXCURSION + R::GRID_SIZE / 2.0 +
                               (R::GRID_SIZE / 2.0 - u * R::GRID_SIZE);
            const double r = Rnd::floating(-0.5, 0.5);
            // Subtracting from GRID_HEIGHT turns rows counted upwards into y growing downwards.
            // For a friend two rows past currentGridRow and r = 0 this gives GRID_HEIGHT - 7 rows.
            const double rows = R::GRID_HEIGHT - (unit->locY() - UserData::currentGridRow) + (friendly ? -kReach : kReach) + r;
            const int toY = static_cast<int>(rows * R::GRID_SIZE);
            auto move = sprite->tweenOf(kSpray);
            move->setDelay(static_cast<double>(i) * kCellLag);
            move->setValueFilter(engine::TweenFilter(engine::TweenFilter::Exponent, 1, 0.5f, 1));
            sprite->animate(*move, Projectile::Channel::X, static_cast<float>(toX))
                .animate(*move, Projectile::Channel::Y, static_cast<float>(toY));
            Projectile* p = sprite.get();
            move->onComplete = [p] { p->die = true; };
            // Has no delay, so in later cells it starts before the sprite moves and ends first;
            // removal therefore hangs on the move.
            auto drift = sprite->tweenOf(kSpray);
            sprite->animate(*drift, Projectile::Channel::Alpha, static_cast<float>(Rnd::floating(0.3, 0.8)))
                .animate(*drift, Projectile::Channel::Rotation, static_cast<float>(Rnd::integer(-kTurn, kTurn)));
            sprite->start(move);
            if (clock) clock->add(drift);
        }
    }
}
