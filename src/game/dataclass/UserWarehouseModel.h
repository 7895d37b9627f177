#pragma once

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
};
