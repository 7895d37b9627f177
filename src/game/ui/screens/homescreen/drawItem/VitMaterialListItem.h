#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the evolution-item list, drawn from one BuddhaBeads (shared_ptr): the row background and
// the item's picture, both touchable and named by the item's code, the count on the name plate under
// the picture and the item's name. The five elixirs' pictures come from the equipment atlas, every
// other item's from the hero atlas.
class VitMaterialListItem : public CharacterBaseListItem {
public:
    // The atlas of an item's picture.
    static std::string_view atlasOf(std::string_view code);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::Image>& picture() const { return picture_; }
    const std::shared_ptr<engine::TextField>& countText() const { return countText_; }
    const std::shared_ptr<engine::TextField>& nameField() const { return nameField_; }

private:
    std::shared_ptr<engine::Image> picture_;
    std::shared_ptr<engine::TextField> countText_;
    std::shared_ptr<engine::TextField> nameField_;
};
