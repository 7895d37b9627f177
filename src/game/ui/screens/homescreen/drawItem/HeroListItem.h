#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the decomposition list: the shared hero row, the battles left of a rented hero in red,
// and either the hero's experience with a check box (a hero that may be decomposed) or the one
// reason it may not. Only a row with a check box can be ticked.
class HeroListItem : public CharacterBaseListItem {
public:
    // A bought hero outside the team and the society formation, wearing nothing.
    static bool isDecomposable(const Hero& hero);
    // The language key of why the hero may not be decomposed, the first that applies: in the team,
    // rented, wearing equipment, in the society formation; "" for a decomposable hero.
    static std::string_view heldBy(const Hero& hero);

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    // Null for a hero that may not be decomposed.
    const std::shared_ptr<engine::Image>& tick() const { return tick_; }
    // The experience, or the reason.
    const std::shared_ptr<engine::TextField>& stateText() const { return stateText_; }

private:
    std::shared_ptr<engine::Image> tick_;
    std::shared_ptr<engine::TextField> stateText_;
};
