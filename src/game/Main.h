#pragma once
#include <memory>

#include "engine/Geometry.h"

namespace engine {
class Application;
class Sprite;
}  // namespace engine
class Game;

// The entry object: puts up the splash, fits the 640 x 960 stage into the screen, starts the game
// root and loads the language table. Afterwards it only removes the splash when the sign-in screen
// has drawn its own background.
//
// The splash lies in a layer above the game's display (it hides everything the game draws until it
// is removed) and lets touches through to the game.
class Main {
public:
    static inline Main* main = nullptr;

    explicit Main(engine::Application& app);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The start-up steps; runs once.
    void start();
    // The frame routine of the application: the game root's frame.
    static void frame();

    // Removes the splash; a second call finds nothing to remove.
    static void clearBackground();

    // Where the stage lies on a screen of w x h pixels: all of it, undistorted, centred.
    static engine::Rect letterboxView(int screenWidth, int screenHeight);

    // The entry object's layer, above the game's display; its first child is the splash.
    std::shared_ptr<engine::Sprite> container;
    // The splash, or null once removed.
    std::shared_ptr<engine::Sprite> background;

    Game* game() const { return game_.get(); }

private:
    void drawSplash();
    void readStartParameters();

    engine::Application& app_;
    std::unique_ptr<Game> game_;
    bool started_ = false;
    int activateConnection_ = 0;
    int deactivateConnection_ = 0;
};
