#pragma once
#include <vector>

#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the masters and slaves: the other party's head and name, its level, rank and score
// (from the held ranking when it is there, else from the relation), and for the master the master
// mark and the button "fight" + the master's user id, for a slave the slave mark and the button
// "free" + the relation's id.
class SocietySlaveListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
