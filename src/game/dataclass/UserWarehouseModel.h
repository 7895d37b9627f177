#pragma once
#include <string_view>

// The captive warehouse's counts: pooled experience and the captured creatures of each kind.
class UserWarehouseModel {
public:
    int id = 0;
    int user_id = 0;
    int exp = 0;
    int sapodilla = 0;
    int peento1 = 0;
    int peento2 = 0;
    int peento3 = 0;
    int phoenix1 = 0;
    int phoenix2 = 0;
    int phoenix3 = 0;

    // The count a good's code names ("exp", "sapodilla", "peento1" .. "phoenix3", lower case); null
    // for any other code.
    int* count(std::string_view code) {
        if (code == "exp") return &exp;
        if (code == "sapodilla") return &sapodilla;
        if (code == "peento1") return &peento1;
        if (code == "peento2") return &peento2;
        if (code == "peento3") return &peento3;
        if (code == "phoenix1") return &phoenix1;
        if (code == "phoenix2") return &phoenix2;
        if (code == "phoenix3") return &phoenix3;
        return nullptr;
    }
};
