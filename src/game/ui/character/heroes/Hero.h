#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dataclass/EquipModel.h"
#include "ui/character/Character.h"

namespace engine {
class TextField;
}
class Skull;

// The player's unit: every hero object of the game (roster, team, shop and prize lists, arena teams,
// the units on the battle grid). It wears one piece of equipment per slot; worn pieces raise its
// stats and are summed in its equipBuff.
//
// It works in one of two modes, chosen by the function fields below: on the scrolling battle grid
// (the default) it hops each turn and may be dragged to a cell, which costs a step; on a formation
// board (set once by Misc::addSocietyTeamHero, for a clone that lives only on that board) it is
// dragged between rows 3 and 6 and nothing is a step. In a monster battle a dead hero stays on its
// cell as a tombstone (Skull) that the player taps to revive it; one revive prompt, purchase or
// message at a time for all heroes (hasClickSkull).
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
    // A grid move tween of this hero runs; a move asked for meanwhile is dropped.
    bool hasMove = false;
    // What touching, dragging and dropping do: the battle variants, or the formation ones.
    void (Hero::*onBeginClickFun)() = &Hero::battleOnBeginClick;
    void (Hero::*followTouchFun)() = &Hero::battleFollowTouch;
    void (Hero::*resetPositionFun)() = &Hero::battleResetPosition;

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

    // ---- Touch: each calls the function of its field
    void onBeginClick() override;
    void followTouch() override;
    void resetPosition() override;
    // Nothing on the replay screen or once the battle is over; otherwise the hero settles back to
    // scale 1 and onClickHandlerFun runs (the range overlay in battle).
    void onClickHandler() override;
    // The touch swells the hero; nothing on the replay screen or once the battle is over.
    void battleOnBeginClick();
    // The touch lifts the hero above the board and swells it; a board that may not be edited says so.
    void formationOnBeginClick();
    // The hero follows the finger within rows 3 to 6 and columns 0 to 5 of the board; a finger that
    // slips off the hero drops it at once.
    void formationFollowTouch();
    // The dragged hero takes the cell under it (a hero standing there takes its old cell); on a row
    // below 3 or on its own cell it goes back.
    void formationResetPosition();
    // The dragged hero follows the finger between y 480 and the lowest row it may be dropped on
    // (y 672 at the start of a battle, 768 from the first advance on), with the drag zone's guide
    // lines and its range overlay. Nothing while held, on the replay screen, once the battle is over
    // or while a step runs.
    void battleFollowTouch();
    // The drop: outside the drag zone (x from -15 to 561, y from 432 to 816), on a monster, a boss's
    // cell, a barrier, outside columns 0 to 5 or on a row at or below currentGridRow the hero goes
    // back. On a living hero the two swap. On another cell the hero stands there at once and the
    // battle's action layer runs the drag step.
    void battleResetPosition();

    // ---- Grid moves: answer 0.45 when a tween starts, 0 when refused (one already runs).
    // Starts the move of the hero's mode; the duration is always 0.45 s. Answers 0.
    double move(int column, int row, double seconds = 0.45) override;
    double battleMove(int column, int row);
    double formationMove(int column, int row);

    // A new hero of this hero's class with its stats, patterns, cell, pieces and effect record
    // (the record is shared); its passive skills are its own, read from the table.
    virtual std::shared_ptr<Hero> clone() const;

    // ---- In battle
    // The level label "LV:" + level in the quality's colour at the bottom left of the unit; drawn
    // again, it replaces the one drawn before.
    virtual void setLevelInfo();
    // The entrance at the start of a battle: from where the hero stands (one row below the view) up
    // to the row of loc_target, 0.2 s later for each column, wobbling on the way; the hero takes the
    // row when it arrives. Answers the seconds until then.
    virtual double comeOnStage();
    // The hop of one turn to the cell (its own for a hop in place): 0.45 s forward, else a random
    // 0.35 to 0.45 s; the picture swells and the hero rises and lands. A hop to a new cell heals a
    // wounded hero with a passive health recovery when it ends (on the battle screen only); at the
    // end the hero picks up what lies on its cell. A dead hero does not hop in a hold step.
    virtual void prance(int column, int row);
    // Takes every pickup on the hero's cell: 1 when there was one, else 0 (and always 0 when dead).
    int pickUp();
    // The tombstone of a dead hero, made in its first frame dead, then the unit update.
    int update() override;
    // The hit; a martyr row that falls by it in a battle resolved on the device then heals every
    // living hero of the grid to full.
    int takeDamage(const std::shared_ptr<FireModel>& model) override;
    // The tap on the tombstone: ignored on the replay screen, once the battle is over, while a
    // prompt is open or a step runs, when the tombstone's row is leaving the grid, or while a living
    // hero or a monster stands on its cell. Otherwise the revive prompt for gold, or, with no revive
    // left, the offer to buy revives with the premium currency.
    void onClickSckull();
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
    void setSkull();
    static void clickSkullCancel();
    void buyRevive();
    void buyReviveCall();
    void revive();
    void reviveAction();
    void firstresume();
    std::shared_ptr<Hero> self();

    std::shared_ptr<Skull> skull;
    std::shared_ptr<engine::TextField> levelLabel;
};
