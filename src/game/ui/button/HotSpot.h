#pragma once
#include <string>

class UIButton;

namespace hot_spot {
// The invisible touch rectangle shared by the hot spots and the tap catcher: a black rectangle of the
// given size, touchable and named like the button, in the button's container made fully transparent.
void build(UIButton& button, const std::string& name, int width, int height);
}  // namespace hot_spot
