#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class VitMaterialScroll;

// The evolution-item tab of the captive camp (window state 82): its own tab as a picture, the
// warehouse tab and the back button as buttons (both leave with the list's leave animation), and the
// list of the evolution items the player holds. It changes nothing.
class VitMaterial : public BaseWindow {
public:
    // The items of page "vit_material".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<VitMaterialScroll> list;

protected:
    void onAddedToStage() override;
};
