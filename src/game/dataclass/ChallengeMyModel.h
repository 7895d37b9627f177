#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataclass/ChallengeEventModel.h"

// One arena, the player's own or another player's, as the arena lists carry it.
class ChallengeMyModel {
public:
    int id = 0;
    int user_id = 0;  // the owner
    // The colour word ("white" .. "golden"): the quality its defence team has.
    std::string level_type;
    // The owner's name followed by the colour name in "【" and "】".
    std::string title;
    int gold = 0;  // the prize pool
    int pay = 0;   // the fee each attacker pays
    int time = 0;  // running time in hours
    // As the server wrote it ("2013-05-06 12:30:00").
    std::string created;
    // `created` as epoch milliseconds; NaN when it does not read as a date (the arena counts as over).
    double createTime = 0;
    int total = 0;  // attacks so far
    // The ids of the players who have beaten the arena, each after a ",".
    std::string winner;
    std::vector<std::string> winnerArr;
    int lose = 0;
    int status = 0;
    int score = 0;
    // The owner's picture in the hero atlas.
    std::string image;
    // The attack history, newest first; absent until fetched.
    std::optional<std::vector<std::shared_ptr<ChallengeEventModel>>> eventArr;
};
