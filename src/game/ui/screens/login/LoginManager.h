#pragma once
#include <memory>

#include "engine/Event.h"
#include "engine/Image.h"
#include "ui/screens/GameScreen.h"
#include "utils/ResetRegistry.h"

// The sign-in screen: the login background and one layer chosen by the sign-in status (a LoginStatus
// value): the sign-in form, the registration form or the server line. Anybody may change the status;
// the screen builds the matching layer on its next frame.
class LoginManager : public GameScreen {
public:
    // The wanted sign-in status; -1 = no layer. It outlives the screen: a new sign-in screen starts
    // with the value the last one left.
    static inline int status = -1;

    // The status for which the current layer was made.
    int currentStatus = 0;
    // Placed on the stage (until then update does nothing).
    bool hasAdded = false;
    std::shared_ptr<GameScreen> currentLayer;
    std::shared_ptr<engine::Image> background;

    LoginManager();
    ~LoginManager() override;
    // The screen, ready to go on the stage (what the game root builds for the sign-in state).
    static std::shared_ptr<LoginManager> create();

    int update() override;

    static void reset() { status = -1; }

private:
    void onAdded();
    void switchLayer();

    engine::ListenerId addedListener_ = 0;
};

inline const bool kLoginManagerReset = ResetRegistry::atFresh("LoginManager", &LoginManager::reset);
