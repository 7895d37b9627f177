#pragma once
#include <vector>

#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the society event log: the event's date and time as the server wrote it, in green, over
// the event's sentence.
class SocietyEventListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
