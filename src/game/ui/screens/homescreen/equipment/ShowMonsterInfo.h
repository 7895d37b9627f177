#pragma once
#include <memory>
#include <string_view>

#include "ui/screens/homescreen/ShowInfoBase.h"

class Character;
class IllustratedMosterInfo;
class MonsterAttackRange;

// The monster card: one unit of the monster table (from the handbook) or a live enemy (a double tap
// in battle) on three swipeable pages over the current screen, closed by its close button. It sends
// nothing and changes nothing; each page is built anew each time it comes into view, with the unit's
// values as they are then.
//
//   panel 0 IllustratedMosterInfo (attributes and skills), 1 MonsterAttackRange, 2 MonsterMovesRange
//
// A touch that begins on "skill" + index + name selects that skill of the attribute page at once (the
// index is every digit after "skill"). The node is named "ShowMonsterInfo": a screen shows one card.
class ShowMonsterInfo : public ShowInfoBase {
public:
    static constexpr std::string_view kName = "ShowMonsterInfo";

    explicit ShowMonsterInfo(std::shared_ptr<Character> unit);
    ~ShowMonsterInfo() override;

    std::shared_ptr<Character> character;
    // The page built last, of each kind; null until one is built.
    std::shared_ptr<IllustratedMosterInfo> attributePage;
    std::shared_ptr<MonsterAttackRange> rangePage;

    // Adds a card for the unit to the current screen; null, with nothing changed, without a unit or a
    // screen or while a card is open.
    static std::shared_ptr<ShowMonsterInfo> show(const std::shared_ptr<Character>& unit);

    void dispose() override;

protected:
    void addInfoPanel() override;
    void addPanel() override;
    void onMouseDown(const std::string& name) override;

private:
    std::shared_ptr<engine::Sprite> buildPage(int panel);
};
