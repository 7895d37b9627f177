#pragma once
#include <functional>
#include <memory>

#include "ui/UIButton.h"

// The invisible tap catcher over the whole stage: one at a time, on the screen that was current when it
// was made. A tap anywhere that nothing touchable covers plays the click, runs clickFun once and ends
// the catcher.
class MaskButton : public UIButton {
public:
    // The catcher, made (and added to the current screen) when there is none.
    static std::shared_ptr<MaskButton> getInstance();
    // Sets the catcher's function, making the catcher first when there is none.
    static void show(std::function<void()> fn);
    // (The static clear of the catcher: a node's clear() is already taken.)
    // Ends the catcher: its screen drops it on the next pass and the single instance is forgotten.
    static void clearInstance();

    std::function<void()> clickFun;

    MaskButton();

private:
    // Weak: the screen owns the catcher; a catcher whose screen went is simply gone.
    static inline std::weak_ptr<MaskButton> instance_;
};
