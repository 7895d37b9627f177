/*
 * Supplies the settings that turn the shared tab code into the normal tab: its page, the easy
 * type, its own picture and three exits.
 */
#include "ui/screens/homescreen/missions/Mission.h"

#include "manager/R.h"

Mission::Mission()
    : MissionTab({R::WINDOW_STATUS_MISSION,
                  R::PAGE_MISSION,
                  R::MISSION_TYPE_EASY,
                  "tx_putong",
                  {{{"tx_yingxiong", R::STATE_HEROMISSION},
                    {"tx_huodong", R::WINDOW_STATUS_ACTIVITYCOUNTERPART},
                    {"tx_jingying", R::WINDOW_STATUS_SUPERMISSION}}}},
                 layoutInfo) {}
