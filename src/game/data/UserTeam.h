#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utils/HashMap.h"

class Hero;

// A battle team: six slots of heroes in battle order and an index of the members by `u_id`. A member
// is marked by its `hasSelect` (1 while in the team). The team may have holes between members.
class UserTeam {
public:
    static constexpr int TEAMLEN = 6;
    using Slots = std::array<std::shared_ptr<Hero>, TEAMLEN>;

    Slots teams;
    HashMap<std::shared_ptr<Hero>> herosID;

    // Puts a hero into an empty slot. False for a slot outside 0..5 or a taken one; an empty hero
    // leaves the slot as it is and counts as done.
    bool addMember(const std::shared_ptr<Hero>& hero, int slot);
    // False for a slot outside 0..5 or an empty one.
    bool removeMember(int slot);
    std::shared_ptr<Hero> getMember(int slot) const;
    std::shared_ptr<Hero> getMemberById(std::string_view uid) const;
    bool checkHero(std::string_view uid) const;
    void clearTeam();
    // The number of members, not of slots.
    int length() const;
    std::vector<std::string> getTeamIDs() const;
    const Slots& getTeams() const { return teams; }
};
