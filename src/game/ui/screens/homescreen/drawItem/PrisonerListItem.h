#pragma once
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class UserWarehouseListModel;

// A warehouse row (one creature piece, or the pooled experience), drawn from a
// UserWarehouseListModel: the background "bg_" + id (also the row's name), the item's picture in a
// white frame, its experience, its price and its name. Where it is drawn decides the rest: the
// read-only camp (window 8) shows no check box; every other list draws the check box with the tick
// "enter", shown when the id is among the picks. The captive camp's sale list (16) also keeps the
// price in digits in an invisible text "gold"; the feed picker (23) darkens the rows that are not
// picked once six are.
class PrisonerListItem : public CharacterBaseListItem {
public:
    // What the row sells for: the creature's table price, or the whole pooled experience at the
    // server's gold per point, rounded down.
    static int price(const UserWarehouseListModel& row);
    // The picks at which the feed picker darkens every other row.
    static constexpr size_t kFeedCap = 6;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    std::shared_ptr<ParticleBox> frame;
    std::shared_ptr<engine::TextField> expText;
    std::shared_ptr<engine::TextField> priceText;
    std::shared_ptr<engine::TextField> nameText;
    std::shared_ptr<engine::Image> tick;
    std::shared_ptr<engine::TextField> goldText;
};
