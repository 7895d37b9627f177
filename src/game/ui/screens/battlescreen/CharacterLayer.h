#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "ui/GameObject.h"
#include "utils/Cell.h"
#include "utils/HashMap.h"

class BattleObject;
class Character;
class Hero;
class Monster;

// The battle screen's layer of units: the player's heroes, the mission's monsters, bosses and
// barriers, through the maps of BattleState (heros, monsters, barriers), in which the turn engines
// and the units find each other. A unit's name is its key there and the name of its touchable
// picture: code + column + "_" + row of its starting cell in a mission battle and in a fight, the
// saved name in a resumed battle.
//
// init loads the battle of the screen state: a fight's two sides from the fight answer, a resumed
// battle from the saved heroes and monsters, or a fresh one from the hero team and the mission's
// layout (rows 0 to monster_appear_row; every advance brings in the next row, monster_appear_row + 2
// rows above the bottom of the view). A boss stands hidden from the moment its row is loaded until
// it drops in. Every frame the units are restacked (Misc::compareZ, the first on top) and, in a
// mission battle, the local game-over check runs once it is armed: won when the kills reach the
// mission's monster count or a boss died, lost when every hero is dead.
class CharacterLayer : public GameObject {
public:
    // The boss's drop: from three rows above the screen to y 288 in 1.1 s.
    static constexpr double kBossEntrySeconds = 1.1;
    static constexpr int kBossLandingY = 288;
    // The heroes' march off the field after a win.
    static constexpr double kOutXSeconds = 1.2;
    static constexpr double kOutYSeconds = 2.2;

    // A hero's new cell in a server-driven advance.
    struct ForwardEntry {
        std::shared_ptr<Character> unit;
        Cell cell;
    };

    // Empty maps, the battle not over, no hero dead.
    CharacterLayer();

    // Every unit of this battle's layout, by its layout cell "x_y"; rows are taken from it as they
    // come into reach.
    HashMap<std::shared_ptr<Monster>> monsterData;
    // Non-barrier units of the mission's layout.
    int monsterCount = 0;
    std::shared_ptr<Monster> boss;
    // The local game-over check is armed.
    bool hasInit = false;
    // "BlackWhite" monsters placed in the current batch of rows: they fire first; their columns.
    std::vector<std::shared_ptr<Monster>> initFiers;
    std::vector<int> blackWhtieXs;

    void init();
    // The heroes walk in from below the view; when the last has arrived, onStage.
    void herosComeOnStage();
    // The entrance is over: input released, the queued "BlackWhite" monsters fire, the tutorial's hook.
    void onStage();
    // A resumed battle's kill recount, once the scoreboard exists.
    void setCharacterPro();

    // Loads one layout row; without a row, the one monster_appear_row + 2 rows above the bottom of
    // the view. A negative row loads nothing.
    void addMonster(int row);
    void addMonster();
    // The view rose one row: every monster and barrier but a boss moves down with it, then the next
    // row comes in.
    void updateMonster();
    // A fight's version: every unit of the defending side moves down.
    void updateEnemys();
    // Raises the boss countdown after an advance, while it runs; true when it has reached
    // monster_appear_row - 2, the advance at which the boss enters.
    bool countBossDown();
    // The boss drops in; answers the seconds it takes (0 without a boss).
    double enterBoss();
    // The queued "BlackWhite" monsters fire; answers the shot time of the last one (0 when none, or
    // while the delay of an earlier volley is still pending).
    double initFire();
    // After a won battle: the living heroes march off the field, and the win shows when the last one
    // has gone (at once when none lives).
    void heroOut();

    // ---- The server-driven engine
    // Whether every hero may advance, asked in the order of their screen y read as text.
    bool checkForward();
    // Every hero hops in place.
    void moveHold();
    // The listed heroes take their new cells and hop there; the others walk to their cells' places.
    // Then the boss countdown: the seconds of the boss's entrance when it is due, else 0.
    double heroForward(const std::vector<ForwardEntry>& entries);
    // Every hero stands on its cell at once.
    void resetHeroPosition();

    // Also takes the unit's name out of the three maps.
    Children* removeChild(const std::shared_ptr<GameObject>& child) override;
    int update() override;

private:
    void loadFight();
    void loadResumed();
    void loadFresh();
    void placeFreshHeroes();
    void placeFightSide(const engine::Json& rows, bool defender);
    void sortCharacter();
    void checkGameOver();
    // The monster scaling of the unit's map symbol: p, times the mission type's difficulty factor.
    static std::optional<std::pair<double, int>> scaling(const Monster& unit);
    void placeBlackWhite(const std::shared_ptr<Monster>& unit);
    void unitIn(const std::shared_ptr<Monster>& unit);
    static int appearRow();

    // A volley's delay is pending: later volleys answer no delay of their own.
    bool fireDelayPending_ = false;
    // Each unit's container and the unit, by container address: sortCharacter's list, kept between
    // frames so that the sort allocates nothing.
    std::vector<std::pair<const engine::DisplayObject*, const BattleObject*>> units_;
};
