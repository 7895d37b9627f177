/*
 * Builds an invisible tap area whose click passes its own name to the callback, so one callback
 * can serve many areas. The click handler reads clickFun at the moment of the tap, so replacing it
 * later takes effect, and an empty one does nothing.
 */
#include "ui/button/SelectRect.h"

#include "ui/button/HotSpot.h"
#include "ui/screens/GameScreen.h"

SelectRect::SelectRect(const std::string& nodeName, ClickFun callback, int x, int y, int width, int height)
    : clickFun(std::move(callback)) {
    hot_spot::build(*this, nodeName, width, height);
    // Copies: the callback may replace clickFun or rename the node.
    clickHandler = [this] {
        if (auto fn = clickFun) fn(std::string(name));
    };
    setX(x);
    setY(y);
}

std::shared_ptr<SelectRect> SelectRect::create(const std::string& name,
                                               const std::shared_ptr<GameScreen>& screen, ClickFun callback,
                                               int x, int y, int width, int height) {
    auto spot = std::make_shared<SelectRect>(name, std::move(callback), x, y, width, height);
    if (screen) screen->addChild(spot);
    return spot;
}
