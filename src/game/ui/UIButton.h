#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "ui/GameObject.h"

// A control that fires on the polled touch: when this frame's touch has ended and the object on which it
// began bears the button's name. There is no hit test against the button's box, so a touch that began on
// the button fires it wherever it is lifted. The first button that fires takes the touch end, so one touch
// end fires one button.
//
// The button's name must also be the name of a touchable picture inside it (the makers see to that).
class UIButton : public GameObject {
public:
    UIButton();

    // Run when tapped; a button without one never fires and never takes the touch end.
    std::function<void()> clickHandler;
    // Played through the sound gate when the button fires; "" makes it silent.
    std::string clickSound;
    // The label or icon picture and the background picture, when the maker made them.
    std::shared_ptr<engine::Image> image;
    std::shared_ptr<engine::Image> bgImage;

    int update() override;
};
