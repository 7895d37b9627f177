#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "ui/screens/battlescreen/BattleObject.h"

class Character;

// A pickup on the battle grid: gold, premium currency or a health stone that a killed monster left
// on its cell. It belongs to the pickups layer (AssetsLayer), which counts gold and money at once and
// lets their tokens fly to the scoreboard; a health stone stays until a hero lands on its cell or the
// player drags it onto a living hero between steps.
class Asset : public BattleObject {
public:
    std::shared_ptr<engine::Image> assetImg;
    // The kind: "gold", "health" or "money".
    std::string assetName;
    // Gold, premium currency or health points.
    int value = 0;

    // The picture and the token take the name, so that a touch on the picture reaches the token.
    void setTouchImageName(std::string_view touchName);
    // Grows to three times its size while fading out in 0.2 s, then leaves its layer.
    void disappear();
    // The end of a drag: the token lands on the cell under it and heals a living hero standing
    // there; with none, it slides back to its own cell.
    void resetPosition() override;
    // A hero reaches the token. The base only tells the turn engine, which takes no action on it.
    virtual void pickUp(const std::shared_ptr<Character>& hero);
    // Slides with the grid to its cell's new place; leaves the layer once below the view.
    void forward();
    // Keeps the pickups above the units while the token is dragged, centred under the finger.
    void followTouch() override;

protected:
    Asset(std::string_view kind, std::string_view picture, std::string_view atlas, bool touchable);

private:
    bool vanishing_ = false;
};
