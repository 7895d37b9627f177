#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/UIButton.h"

class GameScreen;

// An invisible rectangular hot spot on a screen: a touchable black rectangle named like the node, in a
// container of alpha 0. A tap calls clickFun with the hot spot's name.
class SelectRect : public UIButton {
public:
    using ClickFun = std::function<void(const std::string&)>;

    // Makes the hot spot at (x, y) and adds it to the screen; a taken name makes the screen refuse it
    // (it is then neither shown nor updated). The node is returned either way.
    static std::shared_ptr<SelectRect> create(const std::string& name,
                                              const std::shared_ptr<GameScreen>& screen, ClickFun callback,
                                              int x, int y, int width = 86, int height = 86);

    ClickFun clickFun;

    SelectRect(const std::string& name, ClickFun callback, int x, int y, int width, int height);
};
