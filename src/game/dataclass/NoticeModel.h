#pragma once
#include <string>

// One notice of the server's notice list; the home screen's ticker shows its message.
class NoticeModel {
public:
    std::string id;
    std::string type;
    std::string message;
    std::string start_date;
    std::string end_date;
};
