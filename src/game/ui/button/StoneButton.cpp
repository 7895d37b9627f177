#include "ui/button/StoneButton.h"

StoneButton::StoneButton(std::string_view prefix, std::string_view label, int& counter) : counter_(&counter) {
    ++counter;
    name = std::string(prefix) + std::to_string(counter);
    bgImage = draw(R::UI_COMMON_BUTTON_BG, R::ATLAS_UI_2, true);
    if (bgImage) bgImage->setName(name);
    image = draw(label, R::ATLAS_UI_2, false);
    if (image && bgImage) {
        image->setX((bgImage->width() - image->width()) / 2);
        image->setY((bgImage->height() - image->height()) / 2);
    }
}

int StoneButton::update() {
    // A button that goes with its dialog never has its own die set, so in practice counts only grow.
    if (die) --*counter_;
    return UIButton::update();
}
