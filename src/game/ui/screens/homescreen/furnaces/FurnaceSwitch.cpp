#include "ui/screens/homescreen/furnaces/FurnaceSwitch.h"

#include "engine/ColorMatrixFilter.h"
#include "ui/UIButton.h"

void FurnaceSwitch::set(bool on, bool grey) {
    on_ = on;
    grey_ = grey;
    if (!button) return;
    const auto filter = grey ? engine::ColorMatrixFilter::saturation(-1) : nullptr;
    for (const auto& picture : {button->image, button->bgImage})
        if (picture) picture->setFilter(filter);
}
