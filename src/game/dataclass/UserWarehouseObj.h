#pragma once
#include <string>

// The picture and display name of a warehouse item.
class UserWarehouseObj {
public:
    std::string code;   // picture name
    std::string cname;  // display name
};
