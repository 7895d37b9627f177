#pragma once
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// A row of the more menu: its ground, which takes the touch, an icon and a label.
class MenuListItem : public BaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
