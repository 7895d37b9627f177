#pragma once
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the tavern's rent list: the standard hero row with its check box, the rent in gold and the
// three battles it serves. The hidden text "gold" holds the rent.
class HireHeroListItem : public CharacterBaseListItem {
public:
    // Battles a rented hero serves, whatever the list says.
    static constexpr int kBattles = 3;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    std::shared_ptr<engine::Image> tick;
    std::shared_ptr<engine::TextField> priceText;
    std::shared_ptr<engine::TextField> battlesText;
};
