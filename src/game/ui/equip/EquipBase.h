#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "ui/screens/battlescreen/BattleObject.h"

// The token of one equipment code with a holding count: the player's equipment holdings are a list of
// these, and every window and battle drop shows equipment through them. The factory makes one per
// code, named and drawn by the code; the stats of a piece live in its equipment record.
class EquipBase : public BattleObject {
public:
    // The picture drawn last.
    std::shared_ptr<engine::Image> equipImage;
    std::string code;
    int count = 1;
    int id = 0;
    int sale = 0;
    bool isdelete = false;
    int cost = 0;
    int equip_type = 0;
    int level_type = 0;
    std::string cname;
    // The name of the picture drawn last: none until the first draw names it; set to "" it makes
    // every later draw an empty picture.
    std::optional<std::string> texture;
    // 1 draws the large picture (the name followed by "_l").
    int size = 0;

    // Draws the picture of the name from the equipment atlas ("Material" from the hero atlas),
    // centred in the token's 96-point cell box, and answers it; the atlas and the offsets given are
    // not used. A picture the atlas lacks is an empty one.
    std::shared_ptr<engine::Image> draw(std::string_view picture = "", std::string_view atlas = "",
                                        bool touchable = false, int dx = 0, int dy = 0) override;

    // Setting the token's size also stretches the picture to it (the token itself is not scaled).
    void setWidth(float value) override;
    void setHeight(float value) override;
};
