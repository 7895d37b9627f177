#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/screens/homescreen/ShowInfoBase.h"

class Character;
class Hero;
class RaceGrams;
class RoleInfoAttribute;
class RoleInfoEquip;
class RoleInfoSkill;

// The hero card: one hero on two or three swipeable pages over the current screen (the home screen or
// the battle screen), closed by its close button. It sends nothing and changes nothing of the hero or
// the battle; each page is built anew each time it comes into view, so it shows the hero as it is then.
//
//   panel   3 pages             2 pages
//   0       RoleInfoAttribute   RoleInfoAttribute
//   1       RoleInfoEquip       RoleInfoSkill
//   2       RoleInfoSkill       -
//
// Touches are routed by the name of the object a touch begins on: "skill" + index + name selects a
// skill of the attribute page (the index is all the digits after "skill"), "equip" + slot + code a
// slot of the equipment page, "heroImg0".."heroImg5" a quality of the attack-range page, "race" puts a
// new race chart over the card and "close_race" takes it off; while the chart shows, the pages do not
// follow the finger. The close button is the base's.
//
// Openers: showFromList for a hero row's portrait in any list (the lists pass their head taps here),
// showBattleHero for a hero's double tap on the battle grid.
class ShowHeroInfo : public ShowInfoBase {
public:
    static constexpr std::string_view kName = "ShowHeroInfo";

    enum class PageKind { Attribute, Equip, AttackRange, None };

    explicit ShowHeroInfo(std::shared_ptr<Character> hero, int pages = 3);
    ~ShowHeroInfo() override;

    std::shared_ptr<Character> character;
    // The page of each kind built last; null until one is built.
    std::shared_ptr<RoleInfoAttribute> attributePage;
    std::shared_ptr<RoleInfoEquip> equipPage;
    std::shared_ptr<RoleInfoSkill> attackRange;
    // The race chart opened last.
    std::shared_ptr<RaceGrams> raceGrams;

    // The page kind of a panel for a card of that many pages.
    static PageKind pageAt(int panel, int pages);
    // The page kind shown now.
    PageKind shownPage() const { return pageAt(currentPanel, panelNum); }

    // A tap on a hero row's portrait: `id` is what follows "head" in its name. The hero is the one of
    // that id in the list of the window state (Misc::gethero); the tavern lists and the hero handbook
    // show two pages, every other list three, and every list but the handbook ignores touches until
    // the card closes. Null, with nothing changed, when there is no such hero or no screen.
    static std::shared_ptr<ShowHeroInfo> showFromList(const std::string& id);
    // A hero's double tap on the battle grid: three pages for the hero with the health it has now.
    // Null on the replay screen of a fight the server resolved, once the battle is over, or while a
    // card is already open.
    static std::shared_ptr<ShowHeroInfo> showBattleHero(const std::shared_ptr<Hero>& hero, int health);

    // The routing of a touch that begins on a named object.
    void showHeroAttackRange(int index);
    void showEquipInfo(int slot);
    void raceInfoPage();
    void closeRaceInfo();

    // The digits right after the prefix, as a number; -1 when there are none.
    static int indexAfter(std::string_view name, std::string_view prefix, bool allDigits);

    void dispose() override;

protected:
    void addInfoPanel() override;
    void addPanel() override;
    void onMouseDown(const std::string& name) override;

private:
    std::shared_ptr<engine::Sprite> buildPage(PageKind kind);
    void releasePages();

    std::optional<int> shownHealth_;
};
