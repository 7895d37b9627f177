#pragma once
#include <memory>

#include "ui/newbie/NewbieBase.h"
#include "utils/ResetRegistry.h"

class Hero;

// The hint at the tombstone of the first hero that dies while the next open mission is below 6: the
// tombstone's cell with its explanation; a finger put down there taps the tombstone (the revive
// prompt, with the hero's own refusals) and ends the hint. Shown at most once per process.
class HeroDie : public NewbieBase {
public:
    // The hero whose tombstone is shown (weak: the hint never keeps a battle's unit alive).
    static inline std::weak_ptr<Hero> dieHero;
    static inline int dieNum = 0;
    static void reset() {
        dieHero.reset();
        dieNum = 0;
    }

    void init() override;
    void layout() override;

private:
    void tap();
};

inline const bool kHeroDieFresh = ResetRegistry::atFresh("HeroDie", &HeroDie::reset);
