#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// One grid row of a handbook tab, drawn from an IllustratedScroll::Row for the tab of the window
// state: the cells of entries row x col to row x col + col - 1, each a sprite `cells()[c]` at its
// x. Heroes and monsters: head base, quality frame with the picture, name plate and name, 119 apart.
// Others: the creature standing in a stone box, name plate and name. Equipment: chain members 157
// apart with an arrow after each of the first three, other items 94 apart; empty fillers draw
// nothing. Treasures: as heroes without the frame; the bookkeeping entries end the row.
// Only the picture (and for heroes and monsters the frame) is touchable, named by the entry's code.
class EquipModel;

class IllustratedListItem : public BaseListItem {
public:
    static constexpr float kPitch = 119;
    static constexpr float kChainPitch = 157;
    static constexpr float kItemPitch = 94;
    static constexpr float kArrowDx = 99, kArrowY = 33;
    static constexpr float kCell = 91;
    static constexpr float kOtherX = 12, kOtherGap = 28;
    static constexpr float kPlateY = 92;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    // The cells drawn, in column order (a filler's cell is an empty sprite).
    const std::vector<std::shared_ptr<engine::Sprite>>& cells() const { return cells_; }
    // The arrows drawn after chain members.
    const std::vector<std::shared_ptr<engine::DisplayObject>>& arrows() const { return arrows_; }

private:
    std::shared_ptr<engine::Sprite> framedCell(const std::string& code, const std::string& cname, int quality);
    std::shared_ptr<engine::Sprite> otherCell(int column, const std::string& code);
    std::shared_ptr<engine::Sprite> equipCell(int column, const EquipModel& entry);
    std::shared_ptr<engine::Sprite> treasureCell(const std::string& code);
    void addName(const std::shared_ptr<engine::Sprite>& cell, float x, float width, const std::string& text);

    std::vector<std::shared_ptr<engine::Sprite>> cells_;
    std::vector<std::shared_ptr<engine::DisplayObject>> arrows_;
};
