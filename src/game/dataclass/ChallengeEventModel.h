#pragma once
#include <string>

// One attack on an arena, from its history.
class ChallengeEventModel {
public:
    int id = 0;
    int user_id = 0;  // the attacker
    int challenge_id = 0;
    std::string name;  // the attacker's name
    int gold = 0;
    int result = 0;  // 1: the attacker won
    int status = 0;
    std::string created;  // as the server wrote it
    // `created` as epoch milliseconds; NaN when it does not read as a date.
    double eventTime = 0;
};
