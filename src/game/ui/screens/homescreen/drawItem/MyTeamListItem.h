#pragma once
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

// A row of the hero team list: the shared hero row, the battles left of a rented hero in red, the
// check box with its tick (shown while the hero is picked) and the hero's leadership cost. The list
// dims the row while six others are picked.
class MyTeamListItem : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    const std::shared_ptr<engine::Image>& tick() const { return tick_; }
    // Null for a bought hero.
    const std::shared_ptr<engine::TextField>& hireText() const { return hireText_; }
    const std::shared_ptr<engine::TextField>& leadershipText() const { return leadershipText_; }

    // The rented-hero text of both hero camp lists: null for a bought hero.
    static std::shared_ptr<engine::TextField> drawHireNum(const std::shared_ptr<engine::Sprite>& row, const Hero& hero);

private:
    std::shared_ptr<engine::Image> tick_;
    std::shared_ptr<engine::TextField> hireText_;
    std::shared_ptr<engine::TextField> leadershipText_;
};
