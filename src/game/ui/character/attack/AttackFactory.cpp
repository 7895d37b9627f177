/*
 * Turns the attack name in a unit's row into a new attack object. A fixed table pairs each name
 * with a function that builds one class, and create scans it in order. What comes back is bare:
 * its shooter, sprite row and settings are still to be given, in that order, before the first
 * shot.
 */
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
#include "ui/character/attack/IceScrystaAttack.h"
#include "ui/character/attack/Jet.h"
#include "ui/character/attack/RaySwordAttack.h"
#include "ui/character/attack/SpiderLight.h"
#include "ui/character/attack/LeopardAttack.h"
#include "ui/character/attack/RayBurst.h"
#include "ui/character/attack/HandAttack.h"
#include "ui/character/attack/TornadoAttact.h"
#include "ui/character/attack/Treatment.h"
#include "ui/character/attack/BoarAttack.h"
#include "ui/character/attack/TrailDown.h"
#include "ui/character/attack/JetLiquid.h"
#include "ui/character/attack/SpiderAttack.h"

namespace {
using Make = std::shared_ptr<Attack> (*)();

// Gives the different classes one function signature, so their addresses fit the table. Building
// through make_shared matters: Attack's delayed hits and arrival handlers use weak_from_this,
// which needs a shared owner.
template <class K>
std::shared_ptr<Attack> make() {
    return std::make_shared<K>();
}

// The size is written out and must follow the list: more pairs than 25 do not compile, while fewer
// leave trailing entries whose maker is null. The strings are lookup keys and have to match the
// rows letter for letter, including spellings such as BearAttatck.
constexpr std::array<std::pair<std::string_view, Make>, 25> kKinds{{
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
    // Ice carriers, jets, ray swords, lights, claws, bursts, hands, winds, healing, charge, dive,
    // spit and silk.
    {"IceScrystaAttack", make<IceScrystaAttack>},
    {"Jet", make<Jet>},
    {"RaySwordAttack", make<RaySwordAttack>},
    {"SpiderLight", make<SpiderLight>},
    {"LeopardAttack", make<LeopardAttack>},
    {"RayBurst", make<RayBurst>},
    {"HandAttack", make<HandAttack>},
    {"TornadoAttact", make<TornadoAttact>},
    {"Treatment", make<Treatment>},
    {"BoarAttack", make<BoarAttack>},
    {"TrailDown", make<TrailDown>},
    {"JetLiquid", make<JetLiquid>},
    {"SpiderAttack", make<SpiderAttack>},
}};
}  // namespace

std::shared_ptr<Attack> AttackFactory::create(std::string_view name) {
    // Exact, case-sensitive comparison; if a name stood twice, the first entry would win.
    for (const auto& [kind, build] : kKinds)
        if (kind == name) return build();
    return nullptr;
}

// Builds an object and drops it at once, so asking costs an allocation and runs the class's
// constructor.
bool AttackFactory::has(std::string_view name) { return create(name) != nullptr; }
