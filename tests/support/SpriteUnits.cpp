/*
 * Swaps entries in the shared hero and monster factories for creators that build units from their
 * own table row and fire a plain sprite. The binding's constructor saves what it replaces as undo
 * steps and its destructor runs them, so units must be created through the factories while the
 * binding lives.
 */
#include "support/SpriteUnits.h"

#include <string_view>

#include "ui/character/heroes/HeroFactory.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/ProjectileRoster.h"

namespace testing_support {

namespace {

constexpr std::string_view kPlainSprite = "Arrow";

template <class T>
std::shared_ptr<T> readRow(const std::string& code) {
    // The unit has to be owned by a shared_ptr, because getProjectile calls shared_from_this. The
    // texture is set before the row is read, and create takes the field as the read leaves it.
    auto unit = std::make_shared<T>();
    unit->characterTexture = code;
    unit->readCharacterData(code);
    unit->create(unit->characterTexture);
    return unit;
}

}  // namespace

std::shared_ptr<Projectile> SpriteHero::getProjectile() {
    return ProjectileRoster::create(kPlainSprite, std::static_pointer_cast<Character>(shared_from_this()));
}

std::shared_ptr<Projectile> SpriteMonster::getProjectile() {
    return ProjectileRoster::create(kPlainSprite, std::static_pointer_cast<Character>(shared_from_this()));
}

SpriteUnitBinding::SpriteUnitBinding(const std::vector<std::string>& heroCodes,
                                     const std::vector<std::string>& monsterSymbols) {
    auto& heroes = HeroFactory::getInstance().types;
    for (const auto& code : heroCodes) {
        // The old entry is captured before the put below replaces it; afterwards it could no
        // longer be fetched.
        restores_.push_back([code, was = heroes.get(code)] { HeroFactory::getInstance().types.put(code, was); });
        heroes.put(code, std::make_shared<const HeroFactory::HeroClass>(HeroFactory::HeroClass{
                             code, [code] { return std::shared_ptr<Hero>(readRow<SpriteHero>(code)); }}));
    }
    auto& monsters = MonsterFactory::getInstance().types;
    for (const auto& symbol : monsterSymbols) {
        const auto was = monsters.get(symbol);
        if (!was) continue;
        restores_.push_back([symbol, was] { MonsterFactory::getInstance().types.put(symbol, was); });
        // A monster's map symbol and its table code are separate keys: the entry stays under the
        // symbol, while the new unit reads the row of the code taken from the replaced class.
        const std::string code = was->code;
        monsters.put(symbol, std::make_shared<const MonsterFactory::MonsterClass>(MonsterFactory::MonsterClass{
                                 code, [code] { return std::shared_ptr<Monster>(readRow<SpriteMonster>(code)); }}));
    }
}

SpriteUnitBinding::~SpriteUnitBinding() {
    // Undone newest first. If a code was listed twice, the second step holds the first
    // replacement, and only the reverse order ends with the original entry.
    for (auto it = restores_.rbegin(); it != restores_.rend(); ++it) (*it)();
}

}  // namespace testing_support
