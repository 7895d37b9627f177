#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/TeamPickScroll.h"

class Hero;

// The hero team list: the roster (bar used-up rented heroes, unless still in the saved team), the
// saved team first, each row ticked while its hero is picked. It opens with the saved team picked,
// on its first page at the top, and is the multi-select list with these settings:
//   - at most six picks, and a pick that would take the summed leadership past the account's limit
//     is refused with "many_leadership" (the bar opens even then); at six the other rows dim;
//   - the bar counts the picks and shows the leadership sum against the limit; it stays open when
//     the last pick is undone.
// Confirming sends the picks as the new team: at least one pick and one bought hero among them.
// The saved team changes only on the server's answer, slot i taking the i-th hero sent, even when
// the window has gone meanwhile; while the request is under way row taps, Cancel and a second
// confirm do nothing. Cancel (and Back) put the picks back to the saved team.
class MyTeamScroll : public TeamPickScroll {
public:
    static std::shared_ptr<MyTeamScroll> create(const std::string& itemName, std::shared_ptr<engine::Sprite> windowContainer,
                                                GameObject::Children& windowChildren,
                                                std::shared_ptr<const PageLayout::Page> page, bool fromWarReady,
                                                std::function<void()> goToHome);

    // The list's heroes in list order.
    static std::vector<std::shared_ptr<Hero>> setHeroData();
    // The leadership cost of the roster hero with that id; 0 when there is none.
    static int getHeroLeadership(int id);

    MyTeamScroll();

    bool fromWarReady = false;
    std::function<void()> goToHome;

    // The summed leadership of the picks.
    int leadership() const { return static_cast<int>(total()); }
    // The picks := the saved team in slot order.
    void prevSelect();
    // Some pick is a bought hero.
    bool isHaveForeverHero() const;
    // The confirm button: the checks, then the request.
    void selectEnter();
    void cancelSelect();
    void onBack();

private:
    void configure(std::shared_ptr<const PageLayout::Page> page);
    void confirm();
    // After a saved team: the list anew with the team first, at the top of its first page.
    void revert();
    static std::vector<int> savedTeamIds();
};
