/*
 * Sets up the activity tab purely through its constructor, which hands MissionTab the window
 * status, page, mission type, image names and the shared layoutInfo.
 */
#include "ui/screens/homescreen/missions/ActivityMission.h"

#include "manager/R.h"

ActivityMission::ActivityMission()
    : MissionTab({R::WINDOW_STATUS_ACTIVITYCOUNTERPART,
                  R::PAGE_ACTIVITYCOUNTERPART,
                  R::MISSION_TYPE_ACTIVITY,
                  "tx_huodong",
                  {{{"tx_jingying", R::WINDOW_STATUS_SUPERMISSION},
                    {"tx_putong", R::WINDOW_STATUS_MISSION},
                    {"tx_yingxiong", R::STATE_HEROMISSION}}}},
                 layoutInfo) {}
