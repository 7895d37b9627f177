#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class MenuScroll;

// The more menu (window states 5 and 32): a back button and the list of the handbook, notices,
// strategy pages, options, about and a new sign-in.
class Menu : public BaseWindow {
public:
    // The items of page "pg_menu".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // Opens the window of the state (after the list's leave animation) unless it is shown already.
    void onBack(int state);

    std::shared_ptr<MenuScroll> list;

protected:
    void onAddedToStage() override;
};
