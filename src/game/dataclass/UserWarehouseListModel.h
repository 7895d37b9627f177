#pragma once
#include <string>

// One warehouse row: a summary row (a code and its count) or a display row (one sellable piece, or
// the pooled experience as a whole).
class UserWarehouseListModel {
public:
    int id = 0;
    std::string code;
    // The whole amount on the experience row, 1 on a creature row, the count on a summary row.
    int count = 0;
    // Experience the row gives when fed to a hero.
    int exp = 0;
    // Gold the row sells for; 0 on the experience row.
    int sale = 0;
};
