#pragma once
#include "ui/newbie/NewbieBase.h"
#include "utils/ResetRegistry.h"

// The first evolution, led from the upgrade window after the upgrade that brought one hero to the
// quality-1 level cap: the evolution tab (1), the evolution window's hero head (2), the selector's
// first row (3, which always picks that hero), then the evolve button (4) or, when a bead is
// missing, the first empty bead slot with where to get it. Between sub-steps the mask is gone for
// 2/60 s while the next window is built; sub-step 4 appears only over the evolution window, once it
// has drawn its hero and beads (before that its bead test cannot tell a missing bead).
class Evolution : public NewbieBase {
public:
    // The hero that reached the cap, handed over by the trigger.
    static inline int heroID = 0;
    static void reset() { heroID = 0; }
    static constexpr double kSettle = 2.0 / 60;

    int subStep() const { return subStep_; }
    // The bead slot of the missing-bead hint: the first slot of the evolution window whose bead the
    // player owns none of (the green beads when the window shows none; 0 when none is missing).
    int vitIndex = 0;
    // Sub-step 4 points at a bead slot rather than the evolve button.
    bool missingBead = false;

    void init() override;
    void layout() override;

private:
    void hole(const engine::Rect& rect, float alpha);
    void settleThen(int next);
    void enter(int next);
    void tap();
    int subStep_ = 1;
};

inline const bool kEvolutionFresh = ResetRegistry::atFresh("Evolution", &Evolution::reset);
