#pragma once
#include <array>
#include <memory>

#include "ui/GameObject.h"

namespace engine {
class TextField;
}

// The step info box: the mission's distance, the battle's steps, gold and money, and the star rule,
// on one box made at the first press and kept for the process. The scoreboard attaches it while the
// step plate or the top bar is pressed.
class SetpInfoBox : public GameObject {
public:
    static constexpr float kX = 130, kY = 100;
    static constexpr int kLines = 10;
    static constexpr float kLineStep = 28;

    // The box, made at the first call and refreshed (reSetSetp) at every later one.
    static std::shared_ptr<SetpInfoBox> getInstance();
    // Lines 1 to 4 with the current mission's distance and the current counts.
    void reSetSetp();

    const std::array<std::shared_ptr<engine::TextField>, kLines>& lines() const { return lines_; }

    static void reset();

private:
    static inline std::shared_ptr<SetpInfoBox> instance_;
    std::array<std::shared_ptr<engine::TextField>, kLines> lines_;
    void build();
};
