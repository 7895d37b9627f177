/*
 * Makes the hot spot and hangs it on any node; with a null parent the spot is still returned, and
 * the caller holds the one reference to it.
 */
#include "ui/button/EquipSelectBtn.h"

std::shared_ptr<EquipSelectBtn> EquipSelectBtn::create(const std::string& name,
                                                       const std::shared_ptr<GameObject>& parent,
                                                       ClickFun callback, int x, int y, int width,
                                                       int height) {
    auto spot = std::make_shared<EquipSelectBtn>(name, std::move(callback), x, y, width, height);
    if (parent) parent->addChild(spot);
    return spot;
}
