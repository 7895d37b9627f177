#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"

class Hero;
class UIButton;

// What the tavern's sale and rent lists share: the geometry, the renewal button with the countdown
// beside it, drawing the rows (also after a renewal when the list opened empty), the chosen heroes'
// codes for a request and the removal of the heroes bought or rented.
//
// A renewal takes the latch, checks the money (too little offers the recharge window), asks, sends;
// on success the money is taken off and the list class redraws. Every way out releases the latch.
class TavernScroll : public MultiSelectScroll {
public:
    using Heroes = UserData::List<Hero>;

    TavernScroll();

    // The hero list of the window was drawn, with rows or with the cue only.
    bool isBuilt = false;
    std::shared_ptr<UIButton> refreshButton;

    static std::vector<ListRecord> records(const Heroes& heroes);
    // The codes of the chosen heroes in the order they were chosen, joined by ",".
    std::string pickedCodes(const Heroes& heroes) const;
    // Takes the heroes of the ids off the list.
    static void removeHeroes(Heroes& heroes, const std::vector<int>& ids);

protected:
    // The renewal button from the window's page and the countdown text beside it (made once, kept in
    // timeText across openings).
    void placeRefresh(const std::shared_ptr<GameObject>& window, std::string_view page,
                      std::shared_ptr<engine::TextField>& timeText);
    // The rows of the list; a list that opened empty is opened again now that it has rows.
    void show(const Heroes& heroes, double* keepPrevY, int* keepCurrentPanel);
    // Redraws the rows from the list at that offset.
    void redraw(const Heroes& heroes, double offset);
    void renewal(int price, std::function<void(std::function<void()>)> send, std::function<void()> done);
    // While the page number lies in the ticker's band, the ticker is held hidden, until the number
    // leaves the stage with its window.
    void holdTickerUnderPage();

    std::string listName_;
    std::weak_ptr<GameObject> window_;
};
