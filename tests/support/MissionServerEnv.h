#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "support/ServerHomeEnv.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/missions/WarReady.h"

namespace testing_support {

// The mission road signed in over loopback: the hub's missions, the seeded player's cleared chapter 1
// and its mission 5 up to the pre-battle window, with the list lookup, the wait for a window state
// and a tap that lets the window answer.
class MissionServerEnv : public ServerHomeEnv {
protected:
    using ServerHomeEnv::shown;
    // The list the current window shows; null while none is drawn.
    template <class List>
    std::shared_ptr<List> list() const {
        auto screen = home();
        auto w = screen ? screen->currentWindow : nullptr;
        return w ? std::dynamic_pointer_cast<List>(w->getChildByName("bg_captal")) : nullptr;
    }
    // The home screen came to the window of that state and nothing loads.
    bool shown(int state) {
        return runUntil([&] { return home() && home()->lastState == state && !MainData::isLoading; });
    }
    void tap(const std::string& name) {
        ASSERT_TRUE(h->tapOn(name)) << name;
        h->runSeconds(0.4);
    }
    // From the level list shown, mission 5's pre-battle window, its data loaded.
    void pickMission5() {
        tap("bg_5");
        ASSERT_TRUE(shown(R::WINDOW_STATUS_WARREADY));
        ASSERT_TRUE(runUntil([&] {
            auto w = shown<WarReady>();
            return w && w->list && !MainData::isLoading;
        }));
        h->runSeconds(0.5);
    }
    // Mission 5 of the seeded player's cleared chapter 1 from the hub, its pre-battle window loaded.
    void openMission5() {
        tap("mission");
        ASSERT_TRUE(runUntil([&] { return list<MissionScroll>() != nullptr; }));
        h->runSeconds(0.5);
        tap("bg_1");
        ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));
        ASSERT_TRUE(runUntil([&] { return list<SelectMissionLevelScroll>() != nullptr; }));
        h->runSeconds(0.5);
        pickMission5();
    }
};

}  // namespace testing_support
