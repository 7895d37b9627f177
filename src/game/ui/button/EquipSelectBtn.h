#pragma once
#include <memory>
#include <string>

#include "ui/button/SelectRect.h"

// The hot spot of SelectRect for any parent node (equipment slots, reward cards and the like).
class EquipSelectBtn : public SelectRect {
public:
    using SelectRect::SelectRect;
    // Makes the hot spot at (x, y) and adds it to the parent; a taken name makes the parent refuse it.
    static std::shared_ptr<EquipSelectBtn> create(const std::string& name,
                                                  const std::shared_ptr<GameObject>& parent,
                                                  ClickFun callback, int x, int y, int width = 86,
                                                  int height = 86);
};
