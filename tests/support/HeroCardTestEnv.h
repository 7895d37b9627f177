#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"

namespace testing_support {

// The hero card over a home screen: HomeTestEnv with the more menu open beneath, the game's hero and
// attack-range tables read, the equipment windows' equipment table installed and an empty roster.
//
//   auto hero = rosterHero("SonGoku", 7, 4);   // into UserData::heroDatas
//   auto card = openCard(hero);                 // three pages, the first one drawn
//   swipe(-60);                                 // one page on, the new page drawn
class HeroCardTestEnv : public HomeTestEnv {
protected:
    void SetUp() override;

    // A roster hero of the game's table: the prototype's clone with that id, quality and level, its
    // stats worked out as the roster loader does. Added to UserData::heroDatas.
    static std::shared_ptr<Hero> rosterHero(const std::string& code, int id, int quality = 1, int level = 5);
    // The card added to the home screen as the openers add it, run until its first page is drawn.
    std::shared_ptr<ShowHeroInfo> openCard(const std::shared_ptr<Character>& hero, int pages = 3);
    // A horizontal drag on the card from x0 by the steps given and the release where it stands, then
    // time for any page turn to end.
    void drag(float x0, const std::vector<float>& steps, float y = 500);
    // Three steps adding up to dx, the last one still moving.
    void swipe(float dx) { drag(320, {dx / 3, dx / 3, dx / 3}); }
    // A touch that begins and ends on the first node of that name.
    bool touch(const std::string& name);
};

}  // namespace testing_support
