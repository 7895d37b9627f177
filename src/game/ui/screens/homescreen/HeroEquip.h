#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class Hero;

// The hero equipment window. What it shares with the equipment bag lives here for the whole process:
// the set the player is planning, the piece picked for the slot being edited, whose worn set the plan
// was loaded from, and the window itself, whose hero the bag's slot pick reads.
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

    // The hero shown; null while none is chosen.
    std::shared_ptr<Hero> hero;

    static void reset() {
        equipCodeArr.fill("");
        selectEquipCode.reset();
        heroId = -1;
        _this.reset();
    }
};

inline const bool kHeroEquipReset = ResetRegistry::atFresh("HeroEquip", &HeroEquip::reset);
