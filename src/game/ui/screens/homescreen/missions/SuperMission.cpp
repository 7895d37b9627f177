/*
 * Supplies the base tab with its window state, page, mission type and pictures, three of them
 * paired with another window state, plus the static layout.
 */
#include "ui/screens/homescreen/missions/SuperMission.h"

#include "manager/R.h"

SuperMission::SuperMission()
    : MissionTab({R::WINDOW_STATUS_SUPERMISSION,
                  R::PAGE_SUPERMISSION,
                  R::MISSION_TYPE_NORMAL,
                  "tx_jingying",
                  {{{"tx_putong", R::WINDOW_STATUS_MISSION},
                    {"tx_huodong", R::WINDOW_STATUS_ACTIVITYCOUNTERPART},
                    {"tx_yingxiong", R::STATE_HEROMISSION}}}},
                 layoutInfo) {}
