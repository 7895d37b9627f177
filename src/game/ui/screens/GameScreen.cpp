#include "ui/screens/GameScreen.h"

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

namespace {

// Centres a picture on its background; `drop` moves it down by 3 points.
void centreOn(engine::DisplayObject& picture, engine::DisplayObject& bg, bool drop) {
    picture.setX(bg.x() + (bg.width() / 2 - picture.width() / 2));
    picture.setY(bg.y() + (bg.height() / 2 - picture.height() / 2) + (drop ? 3.f : 0.f));
}

}  // namespace

std::shared_ptr<engine::Image> GameScreen::drawUI(std::string_view name,
                                                  const std::shared_ptr<const LayoutModel>& layout) {
    if (!layout) return engine::Image::create(emptyTexture());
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
    if (bg) {
        centreOn(*picture, *bg, layout->bg == "btn_selected");
    } else {
        picture->setX(x);
        picture->setY(y);
    }
    return picture;
}
