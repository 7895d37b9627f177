#pragma once
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Json.h"
#include "ui/GameObject.h"

namespace engine {
class Image;
class TextField;
}
class SetpInfoBox;

// The head-up display at the top of the battle screen (screen state 3) and of the replayed fight
// (state 7), named "scoreboard"; the battle screen builds one per battle. Its counts live in
// BattleState, where the units, the pickups and the turn engine add to them; the setters here
// write them and refresh their texts, and each frame the board shows what others wrote meanwhile
// (a changed count pulses once). On the battle screen a press on the step plate or the top bar
// shows the step info box while the finger stays down.
class Scoreboard : public GameObject {
public:
    // Places of the texts, in the board's space.
    static constexpr float kStepX = 64, kGoldX = 336, kMoneyX = 506, kCountY = 28;
    static constexpr float kCountWidth = 110, kCountHeight = 30;
    // The kill bar lies along the top bar's bottom edge.
    static constexpr float kBarY = 66;
    static constexpr float kBarScaleY = 0.4f;

    Scoreboard();

    int stepNum() const;
    void setStepNum(int value);
    int killNum() const;
    void setKillNum(int value);
    int goldNum() const;
    void setGoldNum(int value);
    int moneyNum() const;
    void setMoneyNum(int value);
    int progress() const { return progress_; }
    void setProgress(int value);
    int resumeAmount() const;
    void setResumeAmount(int value);
    void addGold(int amount) { setGoldNum(goldNum() + amount); }
    void addRoundTime();
    int roundTime() const { return roundTime_; }

    // Where flying gold and money end, in the stage's space.
    engine::Point getGoldPos() const;
    engine::Point getMoneyPos() const;

    // The star rule of a won battle: the local result record, stored as the mission's result.
    engine::Json statistics();
    // The star flags ("1,0,1,1,0") and their count for a win with those revives and steps over a
    // mission of that many rows.
    static std::string starFlags(int revives, int steps, int distance, int& count);

    int update() override;
    // The step info box outlives the board: it is detached, not released.
    void dispose() override;

    const std::shared_ptr<engine::TextField>& stepText() const { return stepText_; }
    const std::shared_ptr<engine::TextField>& goldText() const { return goldText_; }
    const std::shared_ptr<engine::TextField>& moneyText() const { return moneyText_; }
    const std::shared_ptr<engine::TextField>& roundText() const { return roundText_; }
    const std::shared_ptr<engine::Image>& bar() const { return bar_; }

private:
    bool battle_ = true;
    int progress_ = 1;
    int roundTime_ = 0;
    // The counts last shown.
    int shownStep_ = 0, shownGold_ = 0, shownMoney_ = 0, shownKill_ = 0;
    std::shared_ptr<engine::Image> bar_;
    std::shared_ptr<engine::TextField> stepText_, goldText_, moneyText_, roundText_, titleText_;

    void buildBattle();
    void buildFight();
    void show(const std::shared_ptr<engine::TextField>& text, int value, bool pulse);
    void pollInfoBox();
};
