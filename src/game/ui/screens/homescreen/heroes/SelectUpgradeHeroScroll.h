#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/screens/homescreen/ScrollPanel.h"
#include "utils/ResetRegistry.h"

class Hero;
class GameObject;

// The hero picker's list: the owned heroes of the roster (rented ones never), ready-to-evolve
// heroes first for the evolution window, team members first for the others. A tap on a row's
// background picks its hero once; for the level-up window a hero that must evolve first is refused
// with a hint and the player stays. A tap on a portrait opens the hero's card instead.
class SelectUpgradeHeroScroll : public ScrollPanel {
public:
    // Always back to the first page, from the top, when the list leaves.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static std::shared_ptr<SelectUpgradeHeroScroll> create(const std::string& listName,
                                                           std::shared_ptr<engine::Sprite> windowContainer,
                                                           GameObject::Children& windowChildren, int whichWindow,
                                                           std::function<void()> goBack);

    SelectUpgradeHeroScroll();

    // The owned heroes in the order the caller's window state asks for.
    static std::vector<std::shared_ptr<Hero>> listFor(int lastState);

    std::vector<std::shared_ptr<Hero>> upgradeHeroArr;
    // A pick is under way.
    bool isEnter = false;
    int whichWindow = -1;
    // The hero the level-up test looked at last.
    std::shared_ptr<Hero> cachedHero;

    // A tap on a row's background: the pick.
    void pick(int id);
    // A tap on a row's portrait.
    static void showHeroInfo(const std::string& id);

protected:
    void mouseUpClick() override;

private:
    std::function<void()> goBack_;
};

inline const bool kSelectUpgradeHeroScrollReset = ResetRegistry::atFresh("SelectUpgradeHeroScroll", [] {
    SelectUpgradeHeroScroll::keepPrevY = 0;
    SelectUpgradeHeroScroll::keepCurrentPanel = 0;
});
