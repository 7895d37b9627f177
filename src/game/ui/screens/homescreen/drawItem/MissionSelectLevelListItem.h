#pragma once
#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class MissionModel;

// The row of a mission (its record: std::shared_ptr<MissionModel>) in the level list of the current
// type. Only the background takes taps, under "bg_" + the mission id; a mission with special drops
// has the red background. Normal, elite and hero rows show the title, the stars of the type, passed
// or new, and the "chapter-place" label; activity rows the title, the weekday the mission is bound
// to (none for every day) and the energy of one battle today.
//
// Drawing sets the record's physicalPower: its energy, or twice that on a day the activity mission is
// not open, which is what the battle then costs.
class MissionSelectLevelListItem : public CharacterBaseListItem {
public:
    // The notice's name on the row.
    static constexpr std::string_view kNoticeName = "leve_enough";

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
    // The row's notice of the level the mission needs, fading in; nothing when it shows one already.
    static void levelLimited(const std::shared_ptr<engine::Sprite>& row, int limited);

    const std::shared_ptr<engine::TextField>& titleText() const { return title_; }
    // Null on activity rows.
    const std::shared_ptr<engine::TextField>& placeText() const { return place_; }
    // Null on normal, elite and hero rows.
    const std::shared_ptr<engine::TextField>& energyText() const { return energy_; }
    const std::vector<std::shared_ptr<engine::Image>>& stars() const { return stars_; }

private:
    void drawShared(const MissionModel& mission, bool red);
    void drawActivity(MissionModel& mission);

    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> place_;
    std::shared_ptr<engine::TextField> energy_;
    std::vector<std::shared_ptr<engine::Image>> stars_;
};
