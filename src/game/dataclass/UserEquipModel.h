#pragma once
#include <string>

// One row of the equipment bag's sale list: one owned piece.
struct UserEquipModel {
    // Running number in the list, from 1.
    int id = 0;
    std::string code;
    std::string cname;
    int sale = 0;
    int count = 1;
    // The row was chosen for sale.
    bool isdelete = false;
    int cost = 0;
    int equip_type = 0;
    int level_type = 0;
};
