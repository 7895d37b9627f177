/*
 * Switches a button's taps, click sound and grey look, and still records the state when no button
 * is set.
 */
#include "ui/screens/homescreen/furnaces/FurnaceSwitch.h"

#include "engine/ColorMatrixFilter.h"
#include "ui/UIButton.h"

void FurnaceSwitch::enable(bool on) {
    on_ = on;
    if (!button) return;
    // Saved only once, or a second switch-off would store the silenced, empty sound.
    if (!click_) click_ = button->clickSound;
    button->clickSound = on ? *click_ : std::string();
}

void FurnaceSwitch::set(bool on, bool grey) {
    enable(on);
    grey_ = grey;
    if (!button) return;
    const auto filter = grey ? engine::ColorMatrixFilter::saturation(-1) : nullptr;
    for (const auto& picture : {button->image, button->bgImage})
        if (picture) picture->setFilter(filter);
}
