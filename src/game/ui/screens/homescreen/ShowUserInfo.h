#pragma once
#include <memory>

#include "manager/R.h"

namespace engine {
class Image;
class Sprite;
class TextField;
class Texture;
}  // namespace engine

// The home screen's status bar: the head of the team's first hero, name, level, leadership, the two
// currencies, energy as a bar and a text, and the experience bar. Static only, so that the account
// record and a few windows can push a change from anywhere; every setter does nothing while the bar
// is not built (`container` null), and the values wait in the account record for the next drawing.
class ShowUserInfo {
public:
    ShowUserInfo() = delete;

    // The container the bar is drawn into (the home screen's window layer); null while none shows it.
    static inline std::shared_ptr<engine::Sprite> container;

    static inline std::shared_ptr<engine::TextField> nameText;
    static inline std::shared_ptr<engine::TextField> userLevelText;
    static inline std::shared_ptr<engine::TextField> leadershipText;
    static inline std::shared_ptr<engine::TextField> userGoldText;
    static inline std::shared_ptr<engine::TextField> userMoneyText;
    static inline std::shared_ptr<engine::TextField> energyText;

    // The values shown last.
    static inline double userGold = 0;
    static inline int userLevel = 0;
    static inline double userMoney = 0;
    // The energy shown as a full bar, whatever the account's energy cap.
    static constexpr int energyUp = R::UI_ENERGY_MAX;

    // Remembers the container and makes the six texts from the account record.
    static void draw(std::shared_ptr<engine::Sprite> target);
    // The head of the first filled slot of the hero team.
    static void drawUserHead();
    // Recomputes and shows the experience bar.
    static void setExp();
    static void setEnergy(int energy);
    static void setUserGold(int value);
    static void setUserMoney(int value);
    static void setUserLevel(int level);
    static void setLeadership();
    static void changeUserName();

    // The bar's pictures are kept for the process: they leave the container before it is released,
    // and the bar is detached (container null) until it is drawn again.
    static void detach();

    // The pictures as shown now (tests read their crop); null before their first use.
    static std::shared_ptr<engine::Image> expBar();
    static std::shared_ptr<engine::Image> energyBar();
    static std::shared_ptr<engine::Image> headImage();

    static void reset();
};
