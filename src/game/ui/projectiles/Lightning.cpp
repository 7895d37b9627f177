/*
 * Strikes with a record stored beforehand instead of searching for a target, and leaves its own
 * die flag alone.
 */
#include "ui/projectiles/Lightning.h"

#include "manager/R.h"
#include "ui/character/Character.h"

Lightning::Lightning(std::shared_ptr<Character> shooter) : Projectile(std::move(shooter)) {
    name = std::string(R::WINDOW_LIGHTNING);
    projectileImage = draw(R::WINDOW_LIGHTNING, R::ATLAS_WEAPON);
}

void Lightning::onTweenComplete() {
    const auto& record = onTweenCompleteArgs;
    if (!record) return;
    if (const auto& unit = record->character) {
        unit->takeDamage(record);
        // The survival test must follow takeDamage to see this hit's result.
        if (record->pushBackPos && !unit->isDie) unit->move(record->pushBackPos->x, record->pushBackPos->y);
    }
    // These hits land even when the record has no unit of its own.
    for (const auto& passed : record->deliverDamager)
        if (passed && passed->character) passed->character->takeDamage(passed);
}
