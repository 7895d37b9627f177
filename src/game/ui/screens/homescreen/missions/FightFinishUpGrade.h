#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// Window state 44: the result window's level-up page as a page of its own, the experience bar and
// the attribute panel of page "战斗结束升级界面" and nothing more. Nothing in the game opens it.
class FightFinishUpGrade : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

protected:
    void onAddedToStage() override;
};
