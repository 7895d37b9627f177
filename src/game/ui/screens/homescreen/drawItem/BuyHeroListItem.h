#pragma once
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

class Hero;

// A row of the tavern's sale list: the standard hero row, then either the lock (a tap unlocks the kind
// for gold) with the unlock price, or the check box with the price in money. The hidden text "gold"
// of an unlocked row holds its price.
class BuyHeroListItem : public CharacterBaseListItem {
public:
    // Drawn as unlocked: unlocked for gold, or its unlocking mission cleared. A kind without a mission
    // (0) stays locked until it is unlocked for gold.
    static bool drawnUnlocked(const Hero& hero);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    std::shared_ptr<engine::Image> lock;
    std::shared_ptr<engine::Image> tick;
    std::shared_ptr<engine::TextField> priceText;
};
