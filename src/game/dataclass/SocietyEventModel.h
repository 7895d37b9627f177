#pragma once
#include <string>

#include "engine/Json.h"

// One line of the society event log.
class SocietyEventModel {
public:
    // As the server wrote it ("2013-05-06 12:30:00"); shown unchanged.
    std::string created;
    // The decoded event description; its first element is used.
    engine::Json event;
    int id = 0;
    int user_id = 0;
    // The sentence shown in the log.
    std::string evenStr;
    // `created` as epoch milliseconds; the sort key.
    double time = 0;
};
