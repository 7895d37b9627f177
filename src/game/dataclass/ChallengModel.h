#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "data/UserTeam.h"
#include "dataclass/SocietyTeamModel.h"
#include "utils/HashMap.h"

class Hero;

// One PvP hero team as the client edits and shows it: an arena's defence team of one colour, the
// player's attack team of one colour, or the player's society team. The chosen heroes are the
// roster's own objects; the pieces on the formation grid are clones of them. A list that is absent
// has never been built (a board not laid out, positions never read or saved).
class ChallengModel {
public:
    // A saved team text has been decoded into this model (the decoder runs once per model); the
    // defence-formation window also sets it once the arena's team is stored on the server.
    bool isSet = false;
    // The positions as last sent to or received from the server, one per piece, in piece order.
    std::optional<std::vector<std::shared_ptr<SocietyTeamModel>>> teamPoint;
    // The placed pieces, each with its formation cell and its reset cell (old_loc).
    std::optional<std::vector<std::shared_ptr<Hero>>> teamArr;
    // The same pieces by node name; the formation drag reads it through ChallengeData::heros.
    std::shared_ptr<HashMap<std::shared_ptr<Hero>>> heros;
    // Clones of the team as last confirmed, by slot: what an undo restores. Absent until saved.
    std::shared_ptr<UserTeam> tempSelectTeam;
    // The chosen heroes by slot; the PvP team picker edits it. Never null.
    std::shared_ptr<UserTeam> selectTeam = std::make_shared<UserTeam>();
};
