#include "ui/button/HotSpot.h"

#include "engine/Quad.h"
#include "ui/UIButton.h"

namespace hot_spot {

void build(UIButton& button, const std::string& name, int width, int height) {
    button.name = name;
    auto rect = engine::Quad::create(static_cast<float>(width), static_cast<float>(height), 0x000000);
    rect->setName(name);
    rect->setTouchable(true);
    button.container->addChild(rect);
    // Invisible and still hit: hit tests ignore alpha.
    button.setAlpha(0);
}

}  // namespace hot_spot
