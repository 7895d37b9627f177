#pragma once
#include <memory>
#include <string_view>

class Attack;

// The attack kinds by name, as the unit rows name them ("Sabrecut", "Rain", "Lightning", ...): a new
// kind of that name, with neither shooter nor sprite row yet (the unit binds both); null for a name
// that no kind bears, without error. Kinds added later register their own rows here.
class AttackFactory {
public:
    AttackFactory() = delete;

    static std::shared_ptr<Attack> create(std::string_view name);
    static bool has(std::string_view name);
};
