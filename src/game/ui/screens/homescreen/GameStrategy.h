#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class GameStrategyScroll;

// The strategy guide (state 57): a title, Back to the more menu, and the guide's one long row in a
// list that reopens where the player left it.
class GameStrategy : public BaseWindow {
public:
    // The items of page "pg_strategy".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<GameStrategyScroll> list;

protected:
    void onAddedToStage() override;
};
