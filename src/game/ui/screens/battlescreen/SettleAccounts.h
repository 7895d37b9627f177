#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/screens/GameScreen.h"
#include "utils/ResetRegistry.h"

namespace engine {
class DelayedCall;
class Image;
}

// The result overlay that the battle screen lays over the field when a battle ends: a dark veil that
// takes every touch under the overlay's name, the win or loss banner, and 0.8 s later the award (the
// stars of a mission battle, or the score and slave of a society fight) with the way out: the result
// window after a mission battle, the society or arena list after a fight. A tap leaves once the
// award is shown; without one the overlay leaves by itself 4 s (a fight: 30 s) after the award.
//
// Its timers run on the battle screen's clock, so they end with the screen.
class SettleAccounts : public GameScreen {
public:
    // Seconds from the award to leaving by itself, after a mission battle and after a fight.
    static constexpr double DELAY_TIME = 4;
    static constexpr double kFightDelay = 30;
    static constexpr double kBannerSeconds = 0.3;
    static constexpr double kAwardDelay = 0.8;
    static constexpr double kLightSeconds = 4;
    // The banner's middle once it has landed, and of the win light: below the rows a fight's
    // defenders stand on (down to y 288) and above the star arc and the award (from y 545). Units that
    // have marched off their rows may still lie under it, dimmed by the veil.
    static constexpr float kBannerX = 320, kBannerY = 410;
    // The five star places (middle points), outer left, outer right, inner left, inner right, centre.
    struct StarPlace {
        float x, y, full, empty;
    };
    static constexpr StarPlace kStarPlaces[5] = {
        {130, 560, 0.5f, 0.5f}, {510, 560, 0.5f, 0.5f}, {215, 610, 0.75f, 0.7f}, {425, 610, 0.75f, 0.7f}, {320, 650, 1, 1},
    };
    // The score and slave places of a fight's award (middle points).
    static constexpr float kScoreX = 220, kSlaveX = 420, kAwardY = 590;

    // Of the overlay last built: 1 won, 0 lost; 1 mission battle (stars), 2 fight (score).
    static inline int gameResult = 0;
    static inline int battleType = 1;
    // The stars of the last won mission battle, which the result window's gold follows.
    static inline int starAmount = 0;

    SettleAccounts(int result, int type);
    ~SettleAccounts() override;

    void show();
    int update() override;
    void dispose() override;

    // The way out a tap takes now; empty until the award is shown.
    bool canLeave() const { return static_cast<bool>(leave_); }
    // The leaves.
    void goFinish();
    void goSocietyList();

    static void reset() {
        starAmount = 0;
        gameResult = 0;
        battleType = 1;
    }

private:
    std::function<void()> leave_;
    std::shared_ptr<engine::DelayedCall> pending_;

    void showResult();
    void showStar();
    void showScore();
    void leaveLater(double seconds);
    void cancelPending();
    std::shared_ptr<engine::Image> placed(std::string_view picture, float x, float y, float scale);
};

inline const bool kSettleAccountsReset = ResetRegistry::atFresh("SettleAccounts", &SettleAccounts::reset);
