#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class UIButton;

// The arena creation form (state 77): the colour of the arena (one button per colour, a colour with
// a live arena of the player's greyed and refused), the prize pool on its ladder, the fee in per
// cent, the hours, and the creation cost. The form sends nothing: the next button asks to confirm
// pool plus cost, tests the player's gold, writes the values into ChallengeData and opens the
// defence formation in its new-arena mode. Every value starts from its default on each entry, and
// no exit but the confirmed next button writes anything.
class ChallengeSet : public BaseWindow {
public:
    static constexpr int goldMin = 100000;
    static constexpr int goldRate = 10000;
    static constexpr int payMin = 10, payMax = 30, payStep = 5;
    static constexpr int timeMin = 12, timeMax = 72, timeStep = 1;
    // The colour words in the order the form tests them and builds their buttons.
    static constexpr std::array<std::string_view, 6> kColours = {"white", "green", "blue", "purple", "orange", "golden"};
    // The hot spots of the value rows.
    static constexpr std::string_view kPlusGold = "plusGold", kMinusGold = "minusGold";
    static constexpr std::string_view kPlusPay = "plusPay", kMinusPay = "minusPay";
    static constexpr std::string_view kPlusTime = "plusTime", kMinusTime = "minusTime";

    // The step of the pool's ladder at that pool.
    static int setGoldStep(int pool);
    // Some own arena of the colour is still running by the server clock.
    static bool getChallenge(std::string_view colour);
    // The button picture of a colour word.
    static std::string_view buttonOf(std::string_view colour);

    std::optional<std::string> currentLevelType;
    int gold = goldMin;
    int goldStep = 50000;
    int pay = 20;
    int time = 24;
    int createPay = 0;
    int goldShrink = 10;

    void plusGold();
    void minusGold();
    void plusPay();
    void minusPay();
    void plusTime();
    void minusTime();
    // A colour button pressed.
    void changeBtn(std::string_view colour);
    // The next button: the confirmation, then goFormation.
    void nextStep();
    // The confirmation's OK: the gold test, saveInfo and the formation window.
    void goFormation();

    const std::shared_ptr<engine::TextField>& titleText() const { return title_; }
    const std::shared_ptr<engine::TextField>& goldText() const { return goldText_; }
    const std::shared_ptr<engine::TextField>& payText() const { return payText_; }
    const std::shared_ptr<engine::TextField>& timeText() const { return timeText_; }
    const std::shared_ptr<engine::TextField>& costText() const { return costText_; }
    std::shared_ptr<UIButton> colourButton(std::string_view colour) const;
    const std::shared_ptr<UIButton>& nextButton() const { return next_; }

protected:
    void onAddedToStage() override;

private:
    void drawColours();
    void drawValues();
    void drawTitle();
    void writeValues();
    void onHotSpot(const std::string& name);
    void saveInfo();

    std::array<std::shared_ptr<UIButton>, 6> colourBtns_;
    std::shared_ptr<UIButton> prevBtn_;
    std::shared_ptr<UIButton> next_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> goldText_;
    std::shared_ptr<engine::TextField> payText_;
    std::shared_ptr<engine::TextField> timeText_;
    std::shared_ptr<engine::TextField> costText_;
};
