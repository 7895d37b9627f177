/*
 * Builds a box of ten text lines on demand and hands out the same one on later calls, or a new one
 * if the kept box was released. Each call rewrites the first four lines from BattleState; the
 * other six keep the text they got in build.
 */
#include "ui/screens/battlescreen/SetpInfoBox.h"

#include <string>

#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/ResetRegistry.h"

namespace {

// Initializing this constant registers reset under the box's name; its value is not used further.
const bool kReset = ResetRegistry::atFresh("SetpInfoBox", &SetpInfoBox::reset);

constexpr float kTextX = 30;
constexpr float kIndentX = 50;
constexpr float kTextY = 18;
constexpr float kTextWidth = 420;

}  // namespace

std::shared_ptr<SetpInfoBox> SetpInfoBox::getInstance() {
    (void)kReset;
    // A box released with a screen that was torn down around it is made anew.
    if (!instance_ || instance_->isReleased()) {
        instance_ = std::make_shared<SetpInfoBox>();
        instance_->build();
    }
    instance_->reSetSetp();
    return instance_;
}

void SetpInfoBox::build() {
    name = "SetpInfoBox";
    draw(R::UI_COMMON_WINDOW_1, R::ATLAS_UI_2);
    setX(static_cast<int>(kX));
    setY(static_cast<int>(kY));
    for (int i = 0; i < kLines; ++i) {
        // The fifth line is indented. The lines run down from 18 to 18 + 28 * 9 = 270.
        const float x = i == 4 ? kIndentX : kTextX;
        auto line = Misc::creatText(container, Misc::lang("battle_top_" + std::to_string(i + 1)), x,
                                    kTextY + kLineStep * static_cast<float>(i), 18, 0xFFFFFF, kTextWidth, 28, "left");
        if (line) line->setFontName("Verdana");
        lines_[static_cast<size_t>(i)] = line;
    }
}

void SetpInfoBox::reSetSetp() {
    // The order must match the labels battle_top_1 to battle_top_4, since the index picks both.
    const int counts[] = {BattleState::distance, BattleState::stepNum, BattleState::goldNum, BattleState::moneyNum};
    for (int i = 0; i < 4; ++i)
        if (auto& line = lines_[static_cast<size_t>(i)])
            line->setText(Misc::lang("battle_top_" + std::to_string(i + 1)) + std::to_string(counts[i]));
}

void SetpInfoBox::reset() { instance_.reset(); }
