#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the equipment bag: one kind of the bag (an EquipBase: its count is shown) or one piece (a
// UserEquipModel: count 1). The item's picture in its quality frame is "head" + code and opens its
// card; the background "bg_" + id takes the list's taps. The tick "enter" shows for the code the slot
// pick holds, or, in the other uses, for the ids the list has picked. In a slot pick an item above the
// hero's quality is marked in red; in the sale window the price is written out.
//
// Hidden texts the list reads back: "equipCode" (the code) and "gold" (one piece's sale price from the
// equipment table); the shown count is "count".
class EquipBagListItem : public CharacterBaseListItem {
public:
    static constexpr int kMaxSkillIcons = 6;

    EquipBagScroll::Mode mode = EquipBagScroll::Mode::Sale;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::TextField>& countText() const { return countText_; }
    const std::shared_ptr<engine::TextField>& qualityNote() const { return qualityNote_; }
    const std::shared_ptr<engine::TextField>& priceText() const { return priceText_; }
    const std::shared_ptr<engine::Image>& tick() const { return tick_; }
    const std::vector<std::shared_ptr<engine::Image>>& skillPictures() const { return skills_; }

private:
    std::shared_ptr<engine::TextField> countText_;
    std::shared_ptr<engine::TextField> qualityNote_;
    std::shared_ptr<engine::TextField> priceText_;
    std::shared_ptr<engine::Image> tick_;
    std::vector<std::shared_ptr<engine::Image>> skills_;
};
