#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class SelectSwallowCaptiveScroll;

// Window 23: the feed picker of the level-up window, with its title, back button and the list of
// warehouse goods. It always returns to the level-up window.
class SelectSwallowCaptive : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    std::shared_ptr<SelectSwallowCaptiveScroll> list;

    // Back to the level-up window, with the list's leave animation.
    static void onBack();

protected:
    void onAddedToStage() override;
};

inline const bool kSelectSwallowCaptiveReset =
    ResetRegistry::atFresh("SelectSwallowCaptive", [] { SelectSwallowCaptive::layoutInfo.reset(); });
