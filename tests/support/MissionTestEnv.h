#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"

class ScrollPanel;

namespace testing_support {

// The mission windows on a home screen (HomeTestEnv) with everything their lists load already at
// hand, so that a list draws as soon as it is made: the task list, the hero fragments, the stars and
// today's counts, a shared chapter table of the case's making (installChapters; by default chapters 1
// to 3 of 4, 5 and 5 missions: 1-4, 5-9, 10-14) and the embedded activity tables. The server's mission
// settings: 10 battles a day, energy 5, 10 and 15. The player is at level 10.
class MissionTestEnv : public HomeTestEnv {
protected:
    void SetUp() override;

    // A shared table of chapters of these many missions each, ids counted on from 1; mission m of a
    // chapter is titled after the chapter with its place, needs level 1, costs energy 4, and every
    // third mission has special drops. No stars and no battles today.
    static void installChapters(const std::vector<int>& missionsPerChapter);

    // The window of the state on a new home screen, its list drawn and slid in.
    std::shared_ptr<BaseWindow> open(int state);
    template <class Window>
    std::shared_ptr<Window> window() const;
    // The list the current window shows under "bg_captal"; null when none is drawn.
    template <class List>
    std::shared_ptr<List> list() const;
    // The names (record ids) of the rows of the page shown, top first.
    static std::vector<std::string> rows(const ScrollPanel& list);
    // The message of the open confirmation dialog; "" when none is open.
    std::string dialogText() const;
    // Closes every dialog.
    void closeDialogs();
};

template <class Window>
std::shared_ptr<Window> MissionTestEnv::window() const {
    return home() ? std::dynamic_pointer_cast<Window>(home()->currentWindow) : nullptr;
}

template <class List>
std::shared_ptr<List> MissionTestEnv::list() const {
    auto w = home() ? home()->currentWindow : nullptr;
    return w ? std::dynamic_pointer_cast<List>(w->getChildByName("bg_captal")) : nullptr;
}

}  // namespace testing_support
