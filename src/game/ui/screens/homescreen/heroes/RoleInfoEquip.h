#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/GlowFilter.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class Character;
class ParticleBox;

// The equipment page of the hero card: the portrait and name between two columns of the six slot
// frames (weapon, shield, treasure on the left, hat, robe, shoe on the right), and under them the
// selected piece's description and its first two attribute lines.
//
// Drawn when the container joins the stage; the frames and pieces follow once the equipment table is
// built (at once when it already is). Each worn piece is a touchable picture "equip" + slot + code
// centred in its frame's 92-point square; the first worn slot glows and shows its piece. Empty slots
// have no named picture, so only worn slots can be picked by touch.
class RoleInfoEquip : public BaseWindow {
public:
    static constexpr int kSlots = 6;
    // The square a piece stands in, from its frame's top-left corner.
    static constexpr float kSquareInset = 6;
    static constexpr float kSquareSide = 84;
    // The slot frames in slot order (weapon, shield, treasure, hat, robe, shoe).
    static const std::array<std::string_view, kSlots> kFrames;

    explicit RoleInfoEquip(std::shared_ptr<Character> hero = nullptr);

    // The items of page "pg_characterequip".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<Character> currentHero;
    std::shared_ptr<engine::GlowFilter> glow;
    // The six frames in slot order; empty until the equipment table is built.
    std::vector<std::shared_ptr<engine::Image>> bgContainerArr;

    virtual void gethero() {}
    // Moves the glow to frame `index` and shows the piece worn there; nothing before the table is
    // built, for the slot already selected or for an index outside 0..5.
    void setGolw(int index);

    int selectedSlot() const { return index_; }
    const std::shared_ptr<engine::TextField>& descriptionText() const { return desc_; }
    const std::shared_ptr<engine::TextField>& firstAttributeText() const { return firstAttribute_; }
    const std::shared_ptr<engine::TextField>& secondAttributeText() const { return secondAttribute_; }

protected:
    void onAddedToStage() override;

private:
    void drawSlots();
    void showInfo(const std::string& code);

    std::shared_ptr<ParticleBox> portrait_;
    std::shared_ptr<engine::TextField> desc_;
    std::shared_ptr<engine::TextField> firstAttribute_;
    std::shared_ptr<engine::TextField> secondAttribute_;
    int index_ = -1;
    bool tableReady_ = false;
    bool drawn_ = false;
};
