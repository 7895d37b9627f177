/*
 * Draws pictures and buttons at the places a layout entry gives. Both methods work alike: with a
 * background named, it is drawn and placed first and the picture is centred on it; without one,
 * the picture itself takes the layout's position. drawUI draws on the screen and returns only the
 * picture, while drawBtn draws inside a new button and keeps both parts there.
 */
#include "ui/screens/GameScreen.h"

#include <string>

#include "data/Config.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

namespace {

// Centres a picture on its background; `drop` moves it down by 3 points.
void centreOn(engine::DisplayObject& picture, engine::DisplayObject& bg, bool drop) {
    // A picture 50 wide on a background 80 wide at x 100 lands at 100 + (40 - 25) = 115; a picture
    // larger than its background overhangs it equally on both sides.
    picture.setX(bg.x() + (bg.width() / 2 - picture.width() / 2));
    picture.setY(bg.y() + (bg.height() / 2 - picture.height() / 2) + (drop ? 3.f : 0.f));
}

}  // namespace

std::shared_ptr<engine::Image> GameScreen::drawUI(std::string_view name,
                                                  const std::shared_ptr<const LayoutModel>& layout) {
    if (!layout) {
        if (Config::DEBUG) Misc::showConfirmationDialog("ERROR:找不到纹理:" + std::string(name) + "在layoutModel");
        // An image of the empty texture stands in for the missing picture, so callers can use the
        // result without a null test.
        return engine::Image::create(emptyTexture());
    }
    const float x = static_cast<float>(layout->x), y = static_cast<float>(layout->y);
    std::shared_ptr<engine::Image> bg;
    if (!layout->bg.empty()) {
        bg = draw(layout->bg, layout->assets, false);
        if (bg) {
            bg->setX(x);
            bg->setY(y);
        }
    }
    auto picture = draw(name, layout->assets, false);
    if (!picture) return engine::Image::create(emptyTexture());
    // A background that failed to draw is treated like none, and the picture falls back to the
    // layout's own position.
    if (bg) {
        centreOn(*picture, *bg, layout->bg == "btn_selected");
    } else {
        picture->setX(x);
        picture->setY(y);
    }
    return picture;
}

std::shared_ptr<UIButton> GameScreen::drawBtn(std::string_view name, const std::shared_ptr<const LayoutModel>& layout) {
    auto button = std::make_shared<UIButton>();
    // Without a layout the button comes back unnamed, empty and not added to the screen, but never
    // null.
    if (!layout) return button;
    button->name = std::string(name);
    addChild(button);
    const float x = static_cast<float>(layout->x), y = static_cast<float>(layout->y - my);
    if (!layout->bg.empty()) {
        // The background takes the touch, so it carries the button's name.
        auto bg = button->draw(layout->bg, layout->assets, true);
        if (bg) {
            bg->setName(std::string(name));
            bg->setX(x);
            bg->setY(y);
        }
        button->bgImage = bg;
        auto face = button->draw(name, layout->assets, false);
        // Reads the background's position, so it must come after the background is placed. The
        // 3-point drop goes with "btn_unselected" here, but with "btn_selected" in drawUI.
        if (face && bg) centreOn(*face, *bg, layout->bg == "btn_unselected");
        button->image = face;
    } else {
        // With no background the face takes the touch itself, and so it carries the button's name.
        auto face = button->draw(name, layout->assets, true);
        if (face) {
            face->setName(std::string(name));
            face->setX(x);
            face->setY(y);
        }
        button->image = face;
    }
    return button;
}
