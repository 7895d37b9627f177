#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dataclass/LayoutModel.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class MissionModel;

// The chapter list of the four mission tabs: the open chapters of the tab's type (UserData::userMission,
// newest first; the activity tab every activity chapter in table order). From its creation until it is
// drawn MainData::isLoaderComplete is false, which keeps the tabs' buttons inert.
//
// Before it draws it loads, one after the other: the task list, the hero fragments, the mission
// tables of the type (with the stars and today's counts); then it lists the chapters and draws them
// into the window. The chain holds the list and its window weakly: when it ends after the window has
// gone it draws nothing but still marks the loading complete, so that the next window's buttons are
// not left inert. A refused request ends the chain: nothing is drawn and the flag stays false. An
// empty chapter list draws nothing either.
//
// The normal, elite and hero tabs reopen on the page and at the offset they were left at, until the
// next sign-in; the activity tab always opens at the top of its first page.
class MissionScroll : public ScrollPanel {
public:
    // Where each type's list was left: offset and page.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;
    static inline double superMissionY = 0;
    static inline int superMissionCurrentPanel = 0;
    static inline double heroMissionY = 0;
    static inline int heroMissionCurrentPanel = 0;

    // A list for the window, which holds it: it loads, then draws itself into the window's container and
    // joins the window's children under `listName`.
    static std::shared_ptr<MissionScroll> create(const std::string& listName,
                                                 std::shared_ptr<const LayoutModel> layout,
                                                 const std::shared_ptr<GameObject>& window);

    // ---- the rules the rows and taps follow
    // The next playable mission id of a shared type (a lower id is passed); 0 for "activity" and others.
    static int nextPlayableId(std::string_view type);
    // The energy one battle of a shared type costs (the server's mission settings); 0 for others.
    static int energyOf(std::string_view type);
    // Every mission of the chapter is passed on that type.
    static bool isPassed(const MissionModel& chapter, std::string_view type);
    // Why a tap on the chapter in the window state is refused (the dialog's text), or none. The elite
    // tab opens a chapter once the normal progress has left it, the hero tab once the elite progress
    // has; the other tabs refuse nothing.
    static std::optional<std::string> gateRefusal(int chapterId, int windowState);
    // The record id in a row background's name ("bg_" and the id); none for any other name.
    static std::optional<int> rowId(std::string_view touchedName);

    MissionScroll();

    // Drawn once the chain has ended with chapters to show.
    bool isBuilt = false;

    // A tap on a chapter's row: its id becomes the chosen chapter, then the gate, then the level window.
    void onClickMission(std::string_view touchedName);

protected:
    void mouseUpClick() override;

private:
    void load();
    void build();
    // The list leaves the stage: its place is kept for its type.
    void removeThis();

    std::string listName_;
    std::shared_ptr<const LayoutModel> layout_;
    std::weak_ptr<GameObject> window_;
};
