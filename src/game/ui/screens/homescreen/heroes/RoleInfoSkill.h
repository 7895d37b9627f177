#pragma once
#include <memory>
#include <vector>

#include "dataclass/AttackRangeModel.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/Cell.h"

class Character;
class ParticleBox;

// The attack-range page of the hero card: a 9 x 9 board of 70-point squares with the hero in its
// centre cell, the cells in range as translucent red squares, the shot count, and six pictures of the
// hero in the frames of the six qualities, "heroImg0" (white) to "heroImg5" (golden).
//
// Drawn when the container joins the stage. The page always opens on quality 1 with its picture
// glowing: the hero's own range and count are drawn first and then replaced by the attack-range
// table's white entry of its code. A hero the table lacks keeps its own range, and its quality
// pictures only move the glow.
class RoleInfoSkill : public BaseWindow {
public:
    static constexpr int rectWidth = 70;
    static constexpr int kQualities = 6;
    static constexpr float kBoardX = 5, kBoardY = 84;
    static constexpr float kQualityX = 20, kQualityY = 726, kQualityStep = 102;

    explicit RoleInfoSkill(std::shared_ptr<Character> hero = nullptr);

    // The items of page "pb_characterfanwei".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<Character> currentHero;
    // The hero's row of the attack-range table; null when the table has none for its code.
    std::shared_ptr<AttackRangeModel> rangeRow;
    // The quality pictures, white to golden.
    std::vector<std::shared_ptr<ParticleBox>> heroImgArr;

    // Quality picture `index` (0..5) selected: its glow, and with a table row that entry's count and
    // cells. Nothing for the quality already selected or an index outside 0..5.
    void bgClick(int index);
    virtual void gethero() {}

    int selectedQuality() const { return selected_; }
    const std::shared_ptr<engine::TextField>& shotText() const { return shotText_; }
    // The cell offsets drawn now.
    const std::vector<Cell>& shownCells() const { return cells_; }
    // The sprite that holds the range squares drawn last.
    const std::shared_ptr<engine::Sprite>& rangeSprite() const { return rangeSprite_; }

protected:
    void onAddedToStage() override;

private:
    void drawHero();
    void drawQualities();
    void setAttackPos(const std::vector<Cell>& cells);
    void showShots(int shots);
    const AttackRangeModel* entry(int index) const;

    std::shared_ptr<engine::TextField> shotText_;
    std::shared_ptr<engine::Sprite> rangeSprite_;
    std::vector<Cell> cells_;
    int selected_ = 0;
    bool drawn_ = false;
};
