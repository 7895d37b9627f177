#pragma once
// The home fixture for the tutorial's steps over loopback: its overlay, and one sub-step taken as the
// player takes it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "engine/Geometry.h"
#include "support/GameHarness.h"
#include "support/ServerHomeEnv.h"
#include "ui/newbie/NewbieBase.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

class TutorialServerEnv : public ServerHomeEnv {
protected:
    // The tutorial's overlay on the current screen, null when none.
    std::shared_ptr<NewbieBase> overlay() const {
        auto screen = h ? h->currentScreen() : nullptr;
        return screen ? std::dynamic_pointer_cast<NewbieBase>(screen->getChildByName(NewbieBase::kName)) : nullptr;
    }
    bool loading() const {
        auto screen = h->currentScreen();
        return MainData::loadingNum > 0 || (screen && screen->getChildByName(HttpRequest::kLoadDialogName));
    }
    // Waits until the window of the state is up under the overlay's hole with nothing loading, saves
    // the picture at that path, and puts a finger down and up in the middle of the hole.
    void tapSubStep(int state, const std::string& shot) {
        SCOPED_TRACE(shot);
        int quiet = 0;
        ASSERT_TRUE(runUntil([&] {
            const bool ready = home() && home()->lastState == state && MainData::wStatus() == state && overlay() &&
                               overlay()->clickRect && !loading();
            quiet = ready ? quiet + 1 : 0;
            return quiet >= 40;
        })) << "window " << (home() ? home()->lastState : -1) << " state " << MainData::wStatus() << " overlay "
            << (overlay() != nullptr) << " hole " << (overlay() && overlay()->clickRect) << " loading " << loading();
        EXPECT_TRUE(h->stage().saveScreenshot(shot));
        const engine::Rect r = *overlay()->clickRect;
        h->stage().press({r.x + r.width / 2, r.y + r.height / 2});
        h->stage().release({r.x + r.width / 2, r.y + r.height / 2});
    }
};

}  // namespace testing_support
