#pragma once
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class Image;
class MovieClip;
class Sprite;
}  // namespace engine
class UIButton;

// The hub, the window of window state 0: the home scene, whose buildings lead to the main windows.
// Three of them open from a player level that the server settings give; "new" badges mark unread
// mail and claimable tasks; a crane and three clouds drift across the scene. Built, it raises the
// tutorial's first step for a new player; once its data chain has ended it offers a pending daily
// login reward (LoginReward), unless that step starts instead.
class Home : public BaseWindow {
public:
    Home();
    ~Home() override;

    // The hub on the stage; null once it has left. The mail poll and the task checks reach the badges
    // through it.
    static inline std::shared_ptr<Home> home;

    // The levels from which the society (with the stoves) and the challenge buildings open.
    int societyLevel = 25;
    int challengeLevel = 30;

    std::shared_ptr<UIButton> challengeBtn;
    std::shared_ptr<UIButton> societyBtn;
    std::shared_ptr<UIButton> elixirBtn;
    // The badges, null until shown.
    std::shared_ptr<engine::Image> taskNew;
    std::shared_ptr<engine::Image> emailNew;

    // The ambience.
    std::shared_ptr<engine::Sprite> ambience;
    std::shared_ptr<engine::MovieClip> crane;
    std::vector<std::shared_ptr<engine::Image>> clouds;
    bool isBuilt = false;
    int frameCount = 10;

    // The ambience step, then the children.
    int update() override;
    void exit() override;
    // Show the badges when due; nothing while no hub is up.
    static void newTask();
    static void newEmail();

protected:
    void onAddedToStage() override;

private:
    void onRemoved();
    void readGates();
    void addHomeUI();
    void addBuildings();
    void addAmbience();
    void startDataChain();
    void showStatusNew();
    void fly();
    void later(int ms, void (Home::*step)());
    void showBadge(std::shared_ptr<engine::Image>& badge, std::string_view name, float x, float y);

    std::vector<engine::TimerId> timers_;
    engine::ListenerId removedListener_ = 0;
};
