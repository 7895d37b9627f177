#pragma once
#include <string>

// A captive's record. The player data keeps a list of them (UserData::userPrisonerDatas), which
// the sign-in reset empties; the game never fills it (captives are held as warehouse records).
struct PrisonerBase {
    std::string code;
    int exp = 0;
    int exp_buff = 0;
    int id = 0;
    std::string race;
    int sale = 0;
    // `short` is a keyword here.
    std::string short_;
    std::string type;
};
