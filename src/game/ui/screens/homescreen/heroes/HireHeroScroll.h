#pragma once
#include <memory>
#include <string>

#include "engine/TextField.h"
#include "ui/screens/homescreen/heroes/TavernScroll.h"

// The tavern's rent list, in the order the server gives: up to six heroes chosen and rented together
// for gold (after the roster capacity offer when the camp lacks room, and a gold check before the
// question), each for three battles; the list is renewed for money. The latch is held from a
// request's start to its answer; meanwhile choosing and cancelling do nothing, the hero card still
// opens.
class HireHeroScroll : public TavernScroll {
public:
    static inline std::shared_ptr<engine::TextField> timeText;
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static void refurbishTimeString(const std::string& text);
    static int renewalPrice();

    static std::shared_ptr<HireHeroScroll> create(const std::string& listName, const std::shared_ptr<GameObject>& window);

    HireHeroScroll();

    // The rent button.
    void buyClick();
    void refurbishHero();

protected:
    void mouseUpClick() override;

private:
    void build();
};
