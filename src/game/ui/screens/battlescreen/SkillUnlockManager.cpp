/*
 * Keeps two independent countdowns per unit name and calls the unit when one runs out. Registering
 * sets the table's count and the unit's own turn counter together, and logic() lowers both.
 */
#include "ui/screens/battlescreen/SkillUnlockManager.h"

#include "manager/R.h"
#include "ui/character/Character.h"

void SkillUnlockManager::regsiterLock(const std::shared_ptr<Character>& target, int turns, int kind,
                                      const std::shared_ptr<Character>& locker) {
    if (!target) return;
    // The freezer decides for both kinds, so a skill shot's hypnosis lasts its shooter's freezer.
    if (locker) {
        // A locker overrides the turns passed in, even with 0 when it has neither value.
        const int equipped = locker->equipBuff ? locker->equipBuff->freezer : 0;
        turns = equipped > 0 ? equipped : (locker->buff ? locker->buff->buff_freezer : 0);
    }
    // An existing entry is reused, so a new hold leaves a running hypnosis count as it was.
    auto entry = lockCharacters.get(target->name);
    if (!entry) {
        entry = std::make_shared<Entry>();
        lockCharacters.put(target->name, entry);
    }
    entry->c = target;
    if (kind == R::SKILL_TYPE_HOLD) {
        // For 2 turns the count is 3 and lockTime 2: lockTime reaches 0 at the second tick, the
        // release comes at the third.
        entry->hold = turns + 1;
        target->lockTime = turns;
    } else {
        entry->hyp = turns + 1;
        if (kind == R::SKILL_TYPE_HYP) target->HYPTime = turns;
    }
    target->addToChange();
}

void SkillUnlockManager::logic() {
    for (const HashKey& key : lockCharacters.keys()) {
        const auto entry = lockCharacters.get(key);
        if (!entry) continue;
        const auto unit = entry->c.lock();
        if (entry->hold == 1 && unit) unit->unlockSkill(R::SKILL_TYPE_HOLD);
        if (entry->hyp == 1 && unit) unit->unlockSkill(R::SKILL_TYPE_HYP);
        if (entry->hold > 0) --entry->hold;
        if (entry->hyp > 0) --entry->hyp;
        // The entry is removed only if it is still the one stored under the key. A unit that is
        // gone does not stop its counts from running down.
        if (entry->hold < 1 && entry->hyp < 1 && lockCharacters.get(key) == entry) lockCharacters.remove(key);
        if (!unit) continue;
        if (unit->lockTime > 0) --unit->lockTime;
        if (unit->HYPTime > 0) --unit->HYPTime;
    }
}

void SkillUnlockManager::unLockSkill(std::string_view name) {
    const auto entry = lockCharacters.get(name);
    if (!entry) return;
    const auto unit = entry->c.lock();
    if (!unit) return;
    if (entry->hold > 0) unit->unlockSkill(R::SKILL_TYPE_HOLD);
    if (entry->hyp > 0) unit->unlockSkill(R::SKILL_TYPE_HYP);
}

void SkillUnlockManager::clear() { lockCharacters.clear(); }
