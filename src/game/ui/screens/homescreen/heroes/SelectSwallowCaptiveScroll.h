#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"
#include "utils/ResetRegistry.h"

class GameObject;

// The feed picker's list: every warehouse row (the pool, then one row per creature unit, phoenix
// units included), picked by hand up to six. Its OK writes the picks into the shared selection;
// cancel and back leave the shared selection as it was at entry.
//
// The shared selection outlives the list: the one list of ids through which the selection windows
// pass a multiple choice to each other (the feed picker's goods, as warehouse-list ids; for
// strengthening, the main item's entry id and then the copies).
class SelectSwallowCaptiveScroll : public MultiSelectScroll {
public:
    // Ids in the order they were chosen; empty when nothing is chosen.
    static inline std::vector<int> selectSwallowPrisonerArr;
    // The page the list reopens at (back to 0 on a new sign-in); the offset is kept but not used.
    static inline int keepCurrentPanel = 0;
    static inline double keepPrevY = 0;

    static void reset() {
        selectSwallowPrisonerArr.clear();
        keepCurrentPanel = 0;
        keepPrevY = 0;
    }

    // The list for the window: once the warehouse is there it draws itself into the window's
    // container and joins the window's children under `listName`. `back` returns to the level-up
    // window.
    static std::shared_ptr<SelectSwallowCaptiveScroll> create(const std::string& listName,
                                                              const std::shared_ptr<GameObject>& window,
                                                              std::function<void()> back);

    SelectSwallowCaptiveScroll();

    bool isBuilt = false;
    // OK or cancel has run.
    bool isEnter = false;

    void selectEnter();
    void cancelSwallowPrisoner();
    void onBack();

    void dispose() override;

private:
    void build();

    std::string listName_;
    std::weak_ptr<GameObject> window_;
    std::function<void()> back_;
    engine::TimerId fillTimer_ = 0;
};

inline const bool kSelectSwallowCaptiveScrollReset =
    ResetRegistry::atFresh("SelectSwallowCaptiveScroll", &SelectSwallowCaptiveScroll::reset);
inline const bool kSelectSwallowCaptiveScrollRelogin = ResetRegistry::atRelogin(
    "SelectSwallowCaptiveScroll", [] { SelectSwallowCaptiveScroll::keepCurrentPanel = 0; });
