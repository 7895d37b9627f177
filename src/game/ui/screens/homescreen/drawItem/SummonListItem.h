#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// One offer of the summon list: its picture (the tap target, "bg_" + id) and its price.
class SummonListItem : public CharacterBaseListItem {
public:
    // An offer: 1 one draw, 2 ten draws, 3 the material draw, with its price as the settings give it.
    struct Offer {
        int id = 0;
        std::string money;
    };

    // The picture of each offer.
    static std::string_view pictureOf(int id);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    std::shared_ptr<engine::Image> picture;
    std::shared_ptr<engine::TextField> priceText;
};
