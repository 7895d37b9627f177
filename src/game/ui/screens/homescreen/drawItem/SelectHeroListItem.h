#pragma once
#include <memory>
#include <vector>

#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// The hero picker's row: the standard hero row, and a green mark at its right for a hero that stands
// at its quality's cap and can evolve.
class SelectHeroListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    std::shared_ptr<engine::TextField> evolutionMark;
};
