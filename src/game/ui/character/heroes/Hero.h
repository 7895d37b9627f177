#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dataclass/EquipModel.h"
#include "ui/character/Character.h"

// The player's unit: every hero object of the game (roster, team, shop and prize lists, arena teams,
// the units on the battle grid). It wears one piece of equipment per slot; worn pieces raise its
// stats and are summed in its equipBuff.
class Hero : public Character {
public:
    Hero();

    // A revive prompt is open; one at a time for all heroes.
    static inline bool hasClickSkull = false;
    // Heroes dead in the current battle.
    static inline int dieNum = 0;

    // 1 while the hero is a member of a team.
    int hasSelect = 0;
    // Which grid geometry moves use: battle (true) or team formation (false).
    bool isBattleMove = true;
    // Lower limit of a battle drag.
    int belowLocY = 0;
    // In a formation view that may not be edited.
    bool clickLimit = false;

    // The codes of the six slots in the order weapon, shield, treasure, hat, robe, shoe; "" when empty.
    std::vector<std::string> getEquipsCode() const;
    // Puts the piece into the slot of its equip_type and adds its bonuses; false, with nothing
    // changed, when that slot is taken (or the type names no slot).
    bool takeEquip(const std::shared_ptr<EquipModel>& piece);
    // Takes off the piece of that slot type and removes its bonuses; false when the slot is empty.
    bool disEquip(int equipType);
    // Swaps in the piece: takes off what its slot holds (telling the player when it holds nothing),
    // then puts the piece on.
    void chageEquip(const std::shared_ptr<EquipModel>& piece);

    // A double tap on the battle grid opens the hero's card with its health now; nothing on the
    // replay screen or once the battle is over.
    void onDoubleClickHandler() override;

    // A new hero of this hero's class with its stats, patterns, cell, pieces and effect record
    // (the record is shared); its passive skills are its own, read from the table.
    virtual std::shared_ptr<Hero> clone() const;

    // ---- In battle
    // The level label; none is drawn yet.
    virtual void setLevelInfo() {}
    // The entrance at the start of a battle, from below the view to loc_target: the hero takes its
    // cell at once until it walks; answers the seconds until it has arrived.
    virtual double comeOnStage();
    // The hop of one turn to the cell (its own for a hop in place); the hero does not hop yet.
    virtual void prance(int column, int row) { setLocX(column); setLocY(row); }
    // Whether this hero lets the view advance, given the hero asked before it (or none). A held hero,
    // or one with a monster, a barrier or the stuck hero before it on the cell ahead, cannot step
    // forward (canMove is left so); only such a hero in the lowest row a hero may stand on, the one
    // above the view's bottom row, refuses the advance. A dead hero never refuses.
    bool checkForward(const Hero* before);

    // The bonus of an equipment value on a base value: below 1 a fraction of the base, otherwise the
    // amount itself.
    static double getEquipAddValue(double value, double base);

    // The slot of an EquipType id; null for any other id.
    std::shared_ptr<EquipModel>* slot(int equipType);

private:
    void addEquipBuff(const EquipModel& piece);
    void removeEquipBuff(const EquipModel& piece);
};
