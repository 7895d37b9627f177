#pragma once
#include <memory>

namespace engine {
class Sprite;
}

// The home screen's status bar. The account record hands every change of the figures it shows to
// these setters; each does nothing while the bar is not built (`container` null), so the record can
// change at any moment: at sign-in, in a battle, on another screen.
class ShowUserInfo {
public:
    ShowUserInfo() = delete;

    // The bar's display container: set while the bar is built, null before and after.
    static inline std::shared_ptr<engine::Sprite> container;

    static void setUserGold(int value);
    static void setUserMoney(int value);
    static void setUserLevel(int level);
    static void setEnergy(int energy);
    // Redraws the experience bar from the account record.
    static void setExp();
    // The head picture of the team's first hero.
    static void drawUserHead();

    static void reset() { container.reset(); }
};
