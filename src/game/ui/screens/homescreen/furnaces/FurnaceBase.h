#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/Sprite.h"
#include "ui/screens/homescreen/BaseWindow.h"

class MyStoveModel;

// A furnace page: the picture of one furnace kind between a back and a front layer, and the figures
// of the slaves that work a stove of the kind around it. The kind classes (Furnace1 .. Furnace6) only
// name the layout page and item of their picture.
//
// Nothing is drawn until the page is on the stage: then the three layers, the six seats when isShowBg
// is set (touchable, "selectBg0" .. "selectBg5", above the layers), then the picture. initSlave may
// come before or after that; figures never take touches.
class FurnaceBase : public BaseWindow {
public:
    struct Place {
        float seatX, seatY;
        float figureX, figureY;
        std::string_view pose;
        bool mirrored;
        bool back;  // behind the furnace
    };
    static const std::array<Place, 6> kPlaces;

    explicit FurnaceBase(bool showBg = false);

    bool isShowBg = false;
    std::shared_ptr<engine::Sprite> backLayer;
    std::shared_ptr<engine::Sprite> furnaceContainer;
    std::shared_ptr<engine::Sprite> frontLayer;

    // One figure per slave of the stove, the first six only, at their places in order.
    void initSlave(const std::shared_ptr<MyStoveModel>& stove);

    // The page class of that name ("Furnace1" .. "Furnace6"); a plain page without a picture for any
    // other name.
    static std::shared_ptr<FurnaceBase> create(std::string_view className, bool showBg);

protected:
    void onAddedToStage() override;
    // The layout page the kind reads and the item it draws from it; none on the plain page.
    virtual std::string_view layoutPage() const { return {}; }
    virtual std::string_view pictureItem() const { return layoutPage(); }

private:
    void makeLayers();
    bool drawn_ = false;
};
