#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class UIButton;

// The shop (window 3): eleven buttons that slide in from both sides, buying energy, PvP attempts
// and every capacity, or leading to the friendship draw, the race change and the nickname window;
// a tab to the recharge window and the back button. Before it draws it loads, one after the other,
// the shop list, the warehouse (when not loaded) and the hero fragments (when absent).
//
// The purchase buttons take the re-entry latch and do nothing while it is set; every path of a
// purchase releases it. The window's own leave animation (the buttons sliding out and fading) is
// the hook that the window redirect plays.
class Shop : public BaseWindow {
public:
    struct ButtonRow {
        std::string_view picture;
        // The left column slides in from and out to the left.
        bool left;
        double slideIn;
    };
    // The buttons in their order, which the leave animation follows.
    static const std::array<ButtonRow, 11> kButtons;
    // How far a button starts from its place, and how far it leaves.
    static constexpr float kSlideIn = 260;
    static constexpr float kSlideOut = 121;

    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The buttons drawn, in the order of kButtons (null for one the page lacks).
    std::array<std::shared_ptr<UIButton>, 11> buttons;
    // Drawn once the loading chain has ended.
    bool isBuilt = false;

    // The buttons slide out and fade.
    void leave();

protected:
    void onAddedToStage() override;

private:
    void build();
    void onButton(std::string_view picture);
    // One step of hero ("hero_max") or warehouse ("prisoner_max") capacity.
    void ownOffer(std::string_view code, std::string_view contentKey);
    void friendCapacity();
};
