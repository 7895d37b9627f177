#include "ui/button/EquipSelectBtn.h"

#include "ui/button/HotSpot.h"

EquipSelectBtn::EquipSelectBtn(const std::string& nodeName, ClickFun callback, int x, int y, int width,
                               int height)
    : clickFun(std::move(callback)) {
    hot_spot::build(*this, nodeName, width, height);
    // Copies: the callback may replace clickFun or rename the node.
    clickHandler = [this] {
        if (auto fn = clickFun) fn(std::string(name));
    };
    setX(x);
    setY(y);
}

std::shared_ptr<EquipSelectBtn> EquipSelectBtn::create(const std::string& name,
                                                       const std::shared_ptr<GameObject>& parent,
                                                       ClickFun callback, int x, int y, int width,
                                                       int height) {
    auto spot = std::make_shared<EquipSelectBtn>(name, std::move(callback), x, y, width, height);
    if (parent) parent->addChild(spot);
    return spot;
}
