#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dataclass/EquipBuffModel.h"
#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Image;
class TextField;
}
class Hero;
class ParticleBox;

// Window 17: one owned hero with its six slots in a row (weapon, shield, treasure, hat, robe, shoe),
// its stats and, in green, the bonuses of the set the player is planning. A slot tap sends the player
// to the equipment bag to pick a piece for that slot; picks of several slots accumulate in the plan
// and go on together with put-on. Quick dress puts the best allowed spare piece into each slot; take
// off empties every slot. Each change is saved with hero_equip and, once the server has taken it,
// mirrored in the bag counts and the hero's slots and stats.
//
// What the window shares with the bag and the hero picker lives in the statics below, for the whole
// process. Leaving for the bag from a slot keeps the hero, the plan and the pick; leaving for the bag
// by its tab keeps only heroId; leaving for the picker keeps only the plan; any other way out clears
// all of them.
//
// One hero_equip of this window at a time (isDress), and it holds the re-entry latch. The request
// layer releases the latch on a refused or failed answer without calling the window back, so an
// action that finds isDress set but the latch free takes the earlier request as refused and goes on.
class HeroEquip : public BaseWindow {
public:
    // One code per slot (weapon, shield, treasure, hat, robe, shoe); "" for an empty slot.
    static inline std::array<std::string, 6> equipCodeArr;
    // The code picked for the slot being edited; "" leaves the slot empty, null is no pick at all.
    static inline std::optional<std::string> selectEquipCode;
    // The hero whose worn set equipCodeArr was last loaded from; -1 for none.
    static inline int heroId = -1;
    // The equipment window last added to the stage. Held, not watched: the bag reads its hero after
    // the window has left the stage.
    static inline std::shared_ptr<HeroEquip> _this;
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The slot row: frames at x 26, 126, .. 526 on y 606, each with an 86-point hot spot.
    static constexpr float headBgY = 606;
    static constexpr float kSlotX = 26;
    static constexpr float kSlotDx = 100;
    static constexpr int kHotSpot = 86;
    // The hero picture is centred in this area.
    static constexpr float kHeroX = 60, kHeroY = 320, kHeroW = 178, kHeroH = 179;
    static constexpr std::string_view kQuickDress = "tx_putonfast";

    // ---- rules without a window

    // The slot index (0..5) of a touch at stage x: (x - 26) / 100 cut toward zero, kept inside the row.
    static int slotAt(float stageX);
    // Screen position 1..6 to equip type, and equip type to slot number 1..6; 0 for anything else.
    static int getEqupType(int position);
    static int getEqupCode(int type);
    // The hero's worn codes in slot order, "" for an empty slot.
    static std::array<std::string, 6> getHeroEquipCode(const Hero& hero);
    // The bonuses of a planned set for the hero: health, damage and shots as integers cut toward zero
    // at each addition, armor and self-heal as fractions.
    static EquipBuffModel setHeroEquipBuff(const Hero& hero, const std::array<std::string, 6>& codes);
    // The best spare piece of the type the hero may wear (highest quality first, none above the
    // hero's, for a doctor none with damage or freezer); "" when none qualifies.
    static std::string getEquipFormLevelType(const Hero& hero, int type);
    // Quick dress's six codes in slot order; a doctor's weapon slot is always "".
    static std::array<std::string, 6> quickDressCodes(const Hero& hero);
    // The bag holds a spare piece of the type.
    static bool isHaveEquip(int type);

    HeroEquip();
    ~HeroEquip() override;

    // The hero shown; null while none is chosen.
    std::shared_ptr<Hero> hero;
    bool isCanClick = false;
    bool isDress = false;
    bool dressOrUnsnatch = false;
    EquipBuffModel equipBuff;
    bool haveWeapon = false, haveShield = false, haveTreasure = false;
    bool haveCap = false, haveClothes = false, haveShoes = false;

    // ---- actions
    void selectHero();
    // A touch ended on a slot hot spot; the slot is read from the touch's stage x.
    void weaponClick(const std::string& spotName);
    void dressEquip();
    void dressQuick();
    void unsnatchEquip();

    // ---- what the window shows (tests)
    const std::array<std::shared_ptr<engine::Image>, 6>& slotIcons() const { return icons_; }
    const std::array<std::shared_ptr<engine::TextField>, 6>& slotTexts() const { return slotTexts_; }
    // level, health, leadership, damage, armor, shots, self-heal
    const std::array<std::shared_ptr<engine::TextField>, 7>& statTexts() const { return stats_; }
    // health, damage, armor, shots, self-heal
    const std::array<std::shared_ptr<engine::TextField>, 5>& bonusTexts() const { return bonus_; }
    bool loaded() const { return loaded_; }

    static void reset() {
        equipCodeArr.fill("");
        selectEquipCode.reset();
        heroId = -1;
        _this.reset();
        layoutInfo.reset();
    }

protected:
    void onAddedToStage() override;

private:
    std::shared_ptr<const LayoutModel> item(std::string_view name) const;
    void initWindow();
    void checkEquipNum();
    void drawSlots();
    void drawEmptyHead();
    void drawHero();
    void drawStats();
    void showStats();
    void showAddText();
    void clearAddText();
    void dress(int slot, const std::string& code);
    void removeDress(int slot);
    void dressAll();
    void dropAllEquip();
    bool requestUnderWay();
    void heroDressEquip();
    void removeThis();

    std::weak_ptr<HeroEquip> weakSelf() { return std::static_pointer_cast<HeroEquip>(shared_from_this()); }

    std::array<std::shared_ptr<engine::Image>, 6> frames_;
    std::array<std::shared_ptr<engine::Image>, 6> icons_;
    std::array<std::shared_ptr<engine::TextField>, 6> slotTexts_;
    std::array<std::shared_ptr<engine::TextField>, 7> stats_;
    std::array<std::shared_ptr<engine::TextField>, 5> bonus_;
    std::shared_ptr<engine::Sprite> iconLayer_;
    bool loaded_ = false;
    engine::ListenerId removedListener_ = 0;
};

inline const bool kHeroEquipReset = ResetRegistry::atFresh("HeroEquip", &HeroEquip::reset);
