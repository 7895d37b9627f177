#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class ChallengeEvent;
class UIButton;

// The details of the arena in focus (state 74): pool, fee, attacks, a live countdown and the attack
// history. It shows the arena as the player's own exactly when it was entered from the my-arenas
// window (72), whoever owns it. On another's live arena it offers the attack (or "已战胜" once
// the player has beaten it); on an own live arena nobody has attacked yet, the cancel with its
// refund. The action is chosen once, when the window is built.
//
// The countdown steps one second a frame at most, once 1000 ms have passed since the last step,
// however long the gap. At 0 it shows "已结束" for an attacked arena, else "时间到"; an arena of
// the player's own (its owner id is the player's) then loses its defence model.
class ChallengeInfo : public BaseWindow {
public:
    static constexpr std::string_view kCountdownName = "challengeCountdown";

    // An element of the arena's winners other than "," is the player's id.
    static bool isWiner();
    // Pool less pool x challenge.cancel, the fraction cut off.
    static int refundOf(int pool);

    bool isOwn = false;
    std::int64_t timeLeft = 0;
    std::optional<std::int64_t> lastStepMs;
    std::string timeText;
    int refund = 0;
    std::shared_ptr<ChallengeEvent> history;

    void onFight();
    void cancelChallenge();

    int update() override;
    const std::shared_ptr<engine::TextField>& countdown() const { return countdown_; }
    const std::shared_ptr<UIButton>& fightButton() const { return fight_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }

protected:
    void onAddedToStage() override;

private:
    void showChallengeInfo();
    void setTimeText();
    void timeEnded();
    void cancelConnect();
    void challengeCancelCall();

    std::shared_ptr<engine::TextField> countdown_;
    std::shared_ptr<UIButton> fight_;
    std::shared_ptr<UIButton> cancel_;
};
