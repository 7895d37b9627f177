#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/screens/homescreen/StartChain.h"

class MissionModel;

// The checks every battle start runs the same way, for the start chains of the pre-battle and the
// result windows; each window adds its own steps around them.
class BattleStartSteps {
public:
    // More heroes than the camp holds: the camp offer, with the text (none: the offer's own).
    static StartChain::Step heroCapacity(std::string text);
    // The prison is full (an absent warehouse record holds nothing): the prison offer with the text. Its sale
    // runs `toSale` before it switches to the sale window; its cancel runs `cancelled` (if any);
    // both stop the chain, and an expansion bought goes on.
    static StartChain::Step captives(std::string text, std::function<void()> toSale,
                                     std::function<void()> cancelled = nullptr);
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
