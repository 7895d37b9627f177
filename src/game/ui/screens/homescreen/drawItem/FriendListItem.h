#pragma once
#include <memory>

#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class FriendModel;

// A row of the friend list, drawn from one FriendModel: the row background "bg_" + relation id, the
// portrait of the player's hero in a white frame with the player's level on its plate (only where the
// record's image names a hero prototype), the race, the shown name (the remark where set) as the text
// "heroName", and the level line.
class FriendListItem : public CharacterBaseListItem {
public:
    static constexpr std::string_view kNameTextName = "heroName";
    static constexpr float kNameWidth = 180;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::TextField>& shownName() const { return name_; }

protected:
    // What friend rows and application rows share: background, frame picture, portrait and race.
    void drawPlayer(const FriendModel& player);
    // The name centred on the frame picture, shrunk to fit the width.
    std::shared_ptr<engine::TextField> drawName(const std::string& text, float width);

    std::shared_ptr<engine::TextField> name_;
};
