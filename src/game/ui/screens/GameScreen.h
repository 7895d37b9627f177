#pragma once
#include <memory>
#include <string_view>

#include "dataclass/LayoutModel.h"
#include "ui/GameObject.h"

class UIButton;

// The base of every screen. The game root shows one at a time, chosen by the screen state.
class GameScreen : public GameObject {
public:
    GameScreen();
    ~GameScreen() override;

    // Vertical offset of the screen's content.
    int my = 0;

    // Draws the picture `name` of the item's atlas into the screen at the item's place, or centred on
    // the item's background picture. Without an item: an empty picture that is not on screen.
    std::shared_ptr<engine::Image> drawUI(std::string_view name, const std::shared_ptr<const LayoutModel>& layout);
    // A button named `name`, added to the screen, whose touchable picture (its background when the
    // item has one, else the picture `name`) bears that name; the caller sets its click handler.
    // Without an item: a new unnamed button, not added. A taken name leaves it unattached.
    std::shared_ptr<UIButton> drawBtn(std::string_view name, const std::shared_ptr<const LayoutModel>& layout);
};

using GameScreenPtr = std::shared_ptr<GameScreen>;
