#pragma once
#include <functional>
#include <memory>

#include "ui/screens/homescreen/StartChain.h"

class MissionModel;

// The checks every battle start runs the same way, for the start chains of the pre-battle and the
// result windows; each window adds its own steps around them.
class BattleStartSteps {
public:
    // The bag holds more pieces than it may: the bag offer.
    static StartChain::Step bag();
    // Too little energy for the mission: the energy offer.
    static StartChain::Step energy(std::function<std::shared_ptr<MissionModel>()> mission);
    // The player is below the mission's level: the notice, and the chain stops.
    static StartChain::Step level(std::function<int()> limit);
    // A rented hero of the team is on its last use: the re-hire question, whose way to the team
    // window runs `toTeam` before it switches there.
    static StartChain::Step tenancy(std::function<void()> toTeam);
};
