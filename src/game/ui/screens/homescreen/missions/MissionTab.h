#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class MissionScroll;

// The base of the four mission tabs (normal 1, elite 25, hero 64, activity 26): the bottom menu shown,
// the tab's own picture, the three other tabs and the back button (to the hub) as buttons, and a
// moment later the chapter list of the tab's type. The buttons act only while no request is in flight
// and the last chapter list has been drawn.
class MissionTab : public BaseWindow {
public:
    struct Tab {
        std::string_view picture;
        int state;
    };
    // What tells one tab from another.
    struct Settings {
        int state;
        std::string_view page;
        std::string_view type;  // what UserData::missionLevel becomes
        std::string_view ownTab;
        std::array<Tab, 3> otherTabs;
    };

    // Whether a tab or back button leading to the state acts now.
    static bool canLeaveTo(int state);

    const Settings settings;
    // Null until the list is created.
    std::shared_ptr<MissionScroll> list;

protected:
    // `layoutInfo` is the tab's own static, filled with its page on entry.
    MissionTab(const Settings& settings, std::shared_ptr<const PageLayout::Page>& layoutInfo);
    void onAddedToStage() override;

private:
    void addList();

    std::shared_ptr<const PageLayout::Page>& layoutInfo_;
};
