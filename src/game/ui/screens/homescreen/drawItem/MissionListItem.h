#pragma once
#include <memory>
#include <vector>

#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// The row of a chapter (its record: std::shared_ptr<MissionModel>) in the chapter list of the tab
// shown (UserData::missionLevel). Only the background takes taps, under "bg_" + the chapter id. The
// activity tab shows the title alone; the others the title, the energy of one battle of the type and
// "已通关" once every mission of the chapter is passed, else "新开启".
class MissionListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::TextField>& titleText() const { return title_; }
    // Null on the activity tab.
    const std::shared_ptr<engine::TextField>& energyText() const { return energy_; }
    const std::shared_ptr<engine::TextField>& statusText() const { return status_; }

private:
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> energy_;
    std::shared_ptr<engine::TextField> status_;
};
