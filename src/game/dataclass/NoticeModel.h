#pragma once
#include <cstdint>
#include <string>

// One notice of the server's notice list, or one of the game's own tips (id and type 0); the home
// screen's ticker shows its message.
class NoticeModel {
public:
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string message;
    std::string start_date;
    std::string end_date;
};
