#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class SelectMissionLevelScroll;

// The level window (window state 40): the missions of the chosen chapter of the current mission type,
// on the page layout of that type, with the four tabs and the back button (to the tab of the list's
// type). The tabs lead away at any time but the hero tab, which, like the tabs' own buttons, waits
// until no request is in flight and the last chapter list has been drawn.
class SelectMissionLevel : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    // The five star places of a level row, from the top left corner of its star background.
    static inline std::vector<engine::Point> starPos;

    // The page layout of a mission type; the normal one for any other text.
    static std::string_view pageOf(std::string_view type);
    // The window state of the back button for the list's type.
    static int backTarget();

    std::shared_ptr<SelectMissionLevelScroll> list;

protected:
    void onAddedToStage() override;
};
