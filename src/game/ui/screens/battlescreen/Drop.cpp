#include "ui/screens/battlescreen/Drop.h"

#include "utils/ResetRegistry.h"

namespace {
const bool kReset = ResetRegistry::atFresh("Drop", [] { Drop::standIn = nullptr; });
}  // namespace

std::optional<Drop::DropInfo> Drop::getDropInfo(const Character& attacker, const Character& target) {
    return standIn ? standIn(attacker, target) : std::nullopt;
}
