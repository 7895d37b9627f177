#pragma once
#include <string>

#include "engine/Geometry.h"
#include "ui/newbie/NewbieBase.h"
#include "utils/ResetRegistry.h"

namespace newbie {

// The pickup hint of the battle (the tutorial's, apart from the battle's drop rules of the same name):
// the cell where the first health or the first money pickup lies, with its explanation. A finger put
// down in the hole ends it without taking the pickup. The counters live as long as the process; a
// hint dropped because another overlay stood on the screen never started and counts nothing.
class Drop : public NewbieBase {
public:
    // Armed when the scripted battle is raised.
    static inline bool canAddToStage = false;
    static inline int addHealthNum = 0;
    static inline int addMoneyNum = 0;
    // Where the pickup lies (screen points) and its kind, handed over by the trigger.
    static inline engine::Point arrowPos{};
    static inline std::string dorpcont;
    static void reset();

    void init() override;
    void layout() override;
    int update() override;
};

inline const bool kDropFresh = ResetRegistry::atFresh("newbie::Drop", &Drop::reset);

}  // namespace newbie
