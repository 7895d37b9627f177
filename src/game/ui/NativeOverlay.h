#pragma once
#include <cstddef>
#include <memory>

#include "engine/DisplayObject.h"
#include "engine/Sprite.h"

// The layer of platform-style objects laid over the game, the text-input fields above all: one sprite
// on the stage, above the game's root, in stage coordinates. Whoever puts a field over the stage puts
// it here, so that a network failure can take them all away at once.
class NativeOverlay {
public:
    NativeOverlay() = delete;

    // The layer; made on first use, on the running game's stage once there is one.
    static const std::shared_ptr<engine::Sprite>& layer();
    // Puts the object on top of the layer (moving it there if it was elsewhere).
    static void add(const std::shared_ptr<engine::DisplayObject>& object);
    // Takes the object off the layer; its owner keeps it.
    static void remove(const std::shared_ptr<engine::DisplayObject>& object);
    // Takes every object off, the last added first. Text fields lose their focus; nothing is disposed,
    // since the windows that made them still hold them.
    static void clear();
    static std::size_t size();

    // The layer taken off and forgotten (tests).
    static void reset();

private:
    static void attach();
    static inline std::shared_ptr<engine::Sprite> layer_;
};
