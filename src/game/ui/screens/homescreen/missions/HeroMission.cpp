/*
 * Supplies the settings that turn the shared tab code into the hero tab: its page, the hard type,
 * its own picture and three exits.
 */
#include "ui/screens/homescreen/missions/HeroMission.h"

#include "manager/R.h"

HeroMission::HeroMission()
    : MissionTab({R::STATE_HEROMISSION,
                  R::PAGE_HEROMISSION,
                  R::MISSION_TYPE_HARD,
                  "tx_yingxiong",
                  {{{"tx_jingying", R::WINDOW_STATUS_SUPERMISSION},
                    {"tx_putong", R::WINDOW_STATUS_MISSION},
                    {"tx_huodong", R::WINDOW_STATUS_ACTIVITYCOUNTERPART}}}},
                 layoutInfo) {}
