#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class EquipBase;

// A row of the pre-battle window's piece list, drawn from one bag entry: the background "bg_" + code
// (takes taps), the stone frame with the item's picture "head" + code, the item's name, the spare count
// "count" under the picture, an invisible "storageName" with the code, and either the red note that the
// hero's quality is too low or, unless the code is the marker, the wear button (which takes no touch:
// a tap on it is a tap on the row).
class WarReadyEquipListItem : public CharacterBaseListItem {
public:
    static constexpr float kWidth = 400, kHeight = 110;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
    // The count shown and the wear button, anew from the entry and the marker.
    static void change(const std::shared_ptr<engine::Sprite>& row, const EquipBase& entry, const std::string& marker);
};
