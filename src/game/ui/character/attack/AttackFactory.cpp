#include "ui/character/attack/AttackFactory.h"

#include <array>
#include <utility>

#include "ui/character/attack/AreaTrail.h"
#include "ui/character/attack/BearAttatck.h"
#include "ui/character/attack/CharacterAttack.h"
#include "ui/character/attack/CollectAttack.h"
#include "ui/character/attack/DirtAttack.h"
#include "ui/character/attack/FlashAttack.h"
#include "ui/character/attack/HorizontalAttack.h"
#include "ui/character/attack/Lightning.h"
#include "ui/character/attack/MagicBullet.h"
#include "ui/character/attack/Rain.h"
#include "ui/character/attack/RayCircleAttack.h"
#include "ui/character/attack/Sabrecut.h"

namespace {
using Make = std::shared_ptr<Attack> (*)();

template <class K>
std::shared_ptr<Attack> make() {
    return std::make_shared<K>();
}

constexpr std::array<std::pair<std::string_view, Make>, 12> kKinds{{
    {"Sabrecut", make<Sabrecut>},
    {"BearAttatck", make<BearAttatck>},
    {"CharacterAttack", make<CharacterAttack>},
    {"MagicBullet", make<MagicBullet>},
    {"CollectAttack", make<CollectAttack>},
    {"RayCircleAttack", make<RayCircleAttack>},
    {"DirtAttack", make<DirtAttack>},
    {"Rain", make<Rain>},
    {"AreaTrail", make<AreaTrail>},
    {"Lightning", make<attack::Lightning>},
    {"HorizontalAttack", make<HorizontalAttack>},
    {"FlashAttack", make<FlashAttack>},
}};
}  // namespace

std::shared_ptr<Attack> AttackFactory::create(std::string_view name) {
    for (const auto& [kind, build] : kKinds)
        if (kind == name) return build();
    return nullptr;
}

bool AttackFactory::has(std::string_view name) { return create(name) != nullptr; }
