#pragma once
#include <memory>
#include <string>

#include "engine/DisplayObject.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// The row the fragment lists share: an invisible area over the row, a divider along its foot, a
// picture with the fragment mark over it, the name, the gold one composition costs, the fragments
// held against those it takes, and a stamp saying whether they suffice, drawn in that order. The row
// classes draw their own picture and choose the names and touches.
class ComposeListItem : public BaseListItem {
public:
    static constexpr float kWidth = 551;
    static constexpr float kHeight = 98;

    const std::shared_ptr<engine::DisplayObject>& hitArea() const { return hitArea_; }
    const std::shared_ptr<engine::Image>& stamp() const { return stamp_; }
    const std::shared_ptr<engine::TextField>& nameText() const { return nameText_; }
    const std::shared_ptr<engine::TextField>& costText() const { return costText_; }
    const std::shared_ptr<engine::TextField>& progressText() const { return progressText_; }

protected:
    // Where the picture's box starts; the mark covers its corner.
    static constexpr float kPictureX = 6, kPictureY = 3;

    // The area over the whole row; an empty name names nothing.
    void drawArea(std::string name);
    std::shared_ptr<engine::Image> drawDivider(bool touchable);
    void drawMark();
    // The name in a box nameWidth wide, the cost and the progress in boxes textWidth wide.
    void drawTexts(const std::string& title, int cost, int count, int total, float nameWidth, float textWidth);
    // With a name the stamp is touchable and bears it; without, it takes no touch.
    void drawStamp(bool composable, std::string name = "");

private:
    std::shared_ptr<engine::DisplayObject> hitArea_;
    std::shared_ptr<engine::Image> stamp_;
    std::shared_ptr<engine::TextField> nameText_;
    std::shared_ptr<engine::TextField> costText_;
    std::shared_ptr<engine::TextField> progressText_;
};
