#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/LayoutModel.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/ScrollPanel.h"

class MissionModel;

// The level list: the missions of the chosen chapter (UserData::currentSelectType) of the current type
// that the player has reached, newest first (activity missions by weekday), with the chapter's title
// and text below the rows. Before it draws it loads the task list and the hero fragments, and, when no
// chapter list has been built since the sign-in, the chapters of the type.
//
// A tap on a row checks, in order, today's battles against the daily cap, the chapter gate and the
// player's level; a mission that passes all three becomes the current one (UserData::currentMission)
// and the pre-battle window opens. The list opens at the top of the page it was left on last.
class SelectMissionLevelScroll : public ScrollPanel {
public:
    using Mission = std::shared_ptr<MissionModel>;

    // The page the list was left on, for every type and chapter; the list always opens at the top.
    static inline int keepCurrentPanel = 0;
    static inline double keepPrevY = 0;

    // A list for the window, which holds it: it loads, then draws itself into the window's container and
    // joins the window's children under `listName`.
    static std::shared_ptr<SelectMissionLevelScroll> create(const std::string& listName,
                                                            std::shared_ptr<const LayoutModel> layout,
                                                            const std::shared_ptr<GameObject>& window);

    // ---- the rules the list and its rows follow
    struct Listing {
        Mission chapter;                // null when the chosen chapter is not among the chapters
        std::vector<Mission> missions;  // in the order shown
    };
    // What the list shows of the chapters for the chosen chapter id and type: the chapter's missions up
    // to the type's reach (the next playable id; for activity the last mission of the chapter at that
    // position), activity missions by weekday, the others newest first.
    static Listing listMissions(const std::vector<Mission>& chapters, int selectType, std::string_view type);
    // The id of the chapter among UserData::userMission that holds the mission; 1 when none does.
    static int getPrevMissionType(int missionId);
    // Whether an activity mission with that weekday rule is open on the day (0 Sunday .. 6 Saturday).
    static bool isOpenOn(int openWeek, int day);
    // The energy an activity mission costs on the day: its own, twice that on a day it is not open.
    static int activityEnergy(const MissionModel& mission, int day);
    // "chapter-place": the chapter id, a hyphen and the mission's place in its chapter.
    static std::string placeLabel(const MissionModel& mission);
    // The best stars on the type, at most the five places of a row.
    static int starsOf(const MissionModel& mission, std::string_view type);

    SelectMissionLevelScroll();

    // The missions listed, in their order.
    std::vector<Mission> tempUserMissionArr;
    std::string missionDec;
    std::shared_ptr<engine::TextField> titleText;
    std::shared_ptr<engine::TextField> decText;
    bool isBuilt = false;

    // A tap on a mission's row.
    void onClick(std::string_view touchedName);
    // The listed record of the id becomes the current mission; false when it is not listed.
    bool setCurrentMission(int missionId);
    // The row of the mission (the first row of the page when none) shows the level it needs, once.
    void levelLimited(int missionId, int limited);
    // The chapter text slides in below the rows; out again when the list leaves.
    void addDec();
    void removeDec();

protected:
    void mouseUpClick() override;

private:
    void load();
    void iniSelectMissionLevelData();

    std::string listName_;
    std::shared_ptr<const LayoutModel> layout_;
    std::weak_ptr<GameObject> window_;
};
