#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/ComposeListItem.h"

class EquipMaterialModel;

// A row of the equipment fragment list, drawn from one EquipMaterialModel (shared_ptr): the item's
// picture with the fragment mark over it, the item's name, the gold one composition costs, the
// fragments held against those it takes, and a stamp saying whether they suffice.
//
// Touch names: the invisible area over the row is "bg_yes" + id only while the fragments suffice
// (unnamed otherwise), the item picture "head" + code; the divider and the stamp answer nothing.
class EquipMaterialListItem : public ComposeListItem {
public:
    static constexpr std::string_view kComposablePrefix = "bg_yes";

    // The hit area's name for a record: "bg_yes" + id when composable, "" otherwise.
    static std::string areaName(const EquipMaterialModel& record);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::Image>& divider() const { return divider_; }
    const std::shared_ptr<engine::Image>& picture() const { return picture_; }

private:
    std::shared_ptr<engine::Image> divider_;
    std::shared_ptr<engine::Image> picture_;
};
