#pragma once
#include <memory>
#include <vector>

#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the slave picker, drawn from one master-slave relation (SlaveModel): the touchable row
// background "bg_" + the relation id (the only touchable part), the other player's name on its
// plate, the portrait framed white where the head picture names a hero, the relation ("master" or
// "slave") and the check box with its tick.
class SelectSlaveListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::Image>& tick() const { return tick_; }

private:
    std::shared_ptr<engine::Image> tick_;
};
