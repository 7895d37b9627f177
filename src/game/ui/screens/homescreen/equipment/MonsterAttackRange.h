#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/Cell.h"

class Character;

// The attack chart of the monster card, drawn when its container joins the stage: its page's title,
// the 9 x 9 board of 70-point squares at (7, 95), the ground picture on the centre square (the
// unit's own cell), one translucent red square per pattern point (x, y) at column 4 + x, row 4 + y
// (the unit faces down the screen, as monsters face the heroes), and the unit's picture on its
// ground. A boss's 11-row attack pattern loses its first and last rows, leaving the whole board.
// MonsterMovesRange draws the move pattern the same way.
class MonsterAttackRange : public BaseWindow {
public:
    static constexpr int rectWidth = 70;
    static constexpr float kBoardX = 7, kBoardY = 95;
    static constexpr float kGroundX = 274, kGroundY = 362;
    static constexpr int kCentreX = 287, kCentreY = 375;
    static constexpr int kBossRowCells = 9;

    explicit MonsterAttackRange(std::shared_ptr<Character> unit = nullptr);

    std::shared_ptr<Character> currentHero;

    // The points the chart lights for the unit.
    virtual std::vector<Cell> points() const;
    // The attack points of a unit: a boss's without its first and last nine.
    static std::vector<Cell> attackPoints(const Character& unit);

    const std::shared_ptr<engine::Sprite>& rangeSprite() const { return rangeSprite_; }
    // The top-left corners of the lit squares, in the panel.
    const std::vector<engine::Point>& litSquares() const { return lit_; }
    const std::shared_ptr<engine::DisplayObject>& ground() const { return ground_; }
    const std::shared_ptr<engine::DisplayObject>& unitPicture() const { return picture_; }

protected:
    void onAddedToStage() override;
    virtual std::string_view pageName() const;
    virtual std::string_view titleName() const;

private:
    std::shared_ptr<engine::Sprite> rangeSprite_;
    std::shared_ptr<engine::DisplayObject> ground_;
    std::shared_ptr<engine::DisplayObject> picture_;
    std::vector<engine::Point> lit_;
    bool drawn_ = false;
};
