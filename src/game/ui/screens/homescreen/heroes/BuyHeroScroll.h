#pragma once
#include <memory>
#include <string>

#include "engine/TextField.h"
#include "ui/screens/homescreen/heroes/TavernScroll.h"

class Hero;

// The tavern's sale list: unlocked heroes first, then by price and quality; a tap on a lock unlocks
// the kind for gold, up to six unlocked heroes are chosen and bought together for money (after the
// roster capacity offer when the camp lacks room), and the list is renewed for money.
//
// Opening: the unlocked codes, the sale list, the order, the task list and the shop list, each loaded
// when not held, then the rows 20 ms later. The latch is held from a request's start to its answer;
// meanwhile choosing, unlocking and cancelling do nothing, the hero card still opens.
class BuyHeroScroll : public TavernScroll {
public:
    // The countdown text, made at the first opening; kept for the process.
    static inline std::shared_ptr<engine::TextField> timeText;
    // Where the list reopens; back to 0 on a new sign-in.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The countdown's text, written by the root's timer.
    static void refurbishTimeString(const std::string& text);
    // The order of the rows: the unlock marks, then unlocked first, dearest first, best first.
    static void sortHeroes();
    // The gold price of an unlock and the money price of a renewal, from the server settings.
    static int unlockPrice();
    static int renewalPrice();

    static std::shared_ptr<BuyHeroScroll> create(const std::string& listName, const std::shared_ptr<GameObject>& window);

    BuyHeroScroll();

    // The id of the row whose lock was tapped, and its code.
    int unlockId = 0;
    std::string unLockHeroCode;

    // A tap on the lock of the row with that id.
    void pubClick(int id);
    // The buy button.
    void buyClick();
    // The renewal button.
    void refurbishHero();

protected:
    void mouseUpClick() override;

private:
    void build();
    void draw();
    void bought(const std::vector<int>& ids, int total);
};
