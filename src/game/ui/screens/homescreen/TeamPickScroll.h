#pragma once
#include <functional>
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"

// The multi-select list a team of heroes is picked from: one MyTeamListItem a hero, fifteen to a
// page, whole rows only in the band above the page and capacity labels; at most six picks, the
// unpicked rows dimmed at six; the bar stays open when the last pick is undone; a tap on a portrait
// shows that hero. The picker classes add what they count, refuse and send.
class TeamPickScroll : public MultiSelectScroll {
public:
    static constexpr int kTeamCap = 6;

    TeamPickScroll();

protected:
    // The shared settings, the bar placed by `page`: `confirm` and `countLabel` are the bar's
    // pictures, and its buttons run onConfirm and onCancel.
    void configureTeam(std::shared_ptr<const PageLayout::Page> page, std::string confirm, std::string countLabel,
                       std::function<void()> onConfirm, std::function<void()> onCancel);

    // A step of the list as a button's handler that holds the list weakly: nothing once it has gone.
    template <class List>
    std::function<void()> call(void (List::*step)()) {
        std::weak_ptr<GameObject> weak = weak_from_this();
        return [weak, step] {
            if (auto list = std::static_pointer_cast<List>(weak.lock())) (list.get()->*step)();
        };
    }
};
