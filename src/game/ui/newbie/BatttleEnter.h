#pragma once
#include "ui/newbie/NewbieBase.h"
#include "utils/ResetRegistry.h"

// Step 7, on the pre-battle window with a team set: the start button is the hole; its tap starts the
// battle as the button would (the window's own checks included), but only while the pre-battle window
// is the one shown. Shown once per sign-in: each layout counts in `amount`.
class BatttleEnter : public NewbieBase {
public:
    static inline int amount = 0;
    static void reset() { amount = 0; }

    void init() override;
    void layout() override;

private:
    void tap();
};

inline const bool kBatttleEnterRelogin = ResetRegistry::atRelogin("BatttleEnter", &BatttleEnter::reset);
inline const bool kBatttleEnterFresh = ResetRegistry::atFresh("BatttleEnter", &BatttleEnter::reset);
