#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"

namespace testing_support {

// Units whose row fires a plain sprite ("Arrow") of their own, as the roster classes will, so that
// a battle played in a test shows shots in flight and lands hits through them.
class SpriteHero : public Hero {
public:
    std::shared_ptr<Projectile> getProjectile() override;
};

class SpriteMonster : public Monster {
public:
    std::shared_ptr<Projectile> getProjectile() override;
};

// Binds hero codes and monster map symbols of the game's tables to those classes in the hero and
// monster factories (each unit reads its own row) for the binding's life; the classes bound before
// come back when it ends. Symbols without a class are left alone.
class SpriteUnitBinding {
public:
    SpriteUnitBinding(const std::vector<std::string>& heroCodes, const std::vector<std::string>& monsterSymbols);
    ~SpriteUnitBinding();
    SpriteUnitBinding(const SpriteUnitBinding&) = delete;
    SpriteUnitBinding& operator=(const SpriteUnitBinding&) = delete;

private:
    std::vector<std::function<void()>> restores_;
};

}  // namespace testing_support
