/*
 * An entry in the table means its unit may not fire: registering replaces the entry with a new
 * count, and ticking lowers the count until the entry is removed.
 */
#include "ui/screens/battlescreen/SkillAttackManager.h"

#include "ui/character/Character.h"

void SkillAttackManager::regsiterSkill(const std::shared_ptr<Character>& unit, int turns) {
    if (!unit) return;
    auto entry = std::make_shared<Entry>();
    entry->c = unit;
    // With 2 turns the count starts at 3, and the third tick removes the entry.
    entry->t = turns + 1;
    skills.put(unit->name, std::move(entry));
}

bool SkillAttackManager::getIsSkillFire(const Character& unit) { return !skills.containsKey(unit.name); }

void SkillAttackManager::refSkill() {
    for (const HashKey& key : skills.keys()) {
        const auto entry = skills.get(key);
        if (!entry) continue;
        if (entry->t == 1) skills.remove(key);
        else --entry->t;
    }
}

void SkillAttackManager::clear() { skills.clear(); }
