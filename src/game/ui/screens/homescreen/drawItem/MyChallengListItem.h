#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class ChallengeMyModel;

// A row of the arena lists (the player's own and the other players'), drawn from one
// ChallengeMyModel: the background "bg_" + arena id takes the touch; over it the name plate with the
// title, the pool, the colour, the fee, the attack count and the time column, none of them touchable.
// The time column shows the arena's whole duration while it runs and the red "challenge_time_out"
// once it is over.
class MyChallengListItem : public CharacterBaseListItem {
public:
    static constexpr std::uint32_t kTextColour = 0xD8CF54;
    static constexpr std::uint32_t kOverColour = 0xFF0000;

    // Milliseconds the arena has left by the server clock (at most its duration); an arena whose
    // creation date could not be read counts as over.
    static std::int64_t timeLeft(const ChallengeMyModel& arena);
    // The time column's text for the arena.
    static std::string timeText(const ChallengeMyModel& arena);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::TextField>& time() const { return time_; }

private:
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> time_;
};
