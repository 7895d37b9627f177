#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "utils/Cell.h"

// The server's answer to an arena or society fight, read once into what the PvP battle screen plays:
// both sides' units, the replay steps and the outcome. The managers keep the answer itself (in
// UserData::societyBattleData) and only ask whether it is a whole record; the screen reads it here.
//
// Units are named by their code, starting column, "_" and starting row ("WhiteHorse0_0"); steps name
// units only so. A unit row whose code is unknown places no unit, so the entries naming it are
// dropped; so are actions of codes the replay does not play and entries or actions of the wrong
// shape. Numbers may arrive as text.
struct PvpFightRecord {
    struct Unit {
        std::string code;
        int level = 0;
        int level_type = 0;
        int health_max = 0;  // full health; the unit starts at it
        int id = 0;
        std::string u_id;
        int x = 0;  // starting column 0..5
        int y = 0;  // starting row, from the bottom row of the view
        std::string name;
    };

    // One action on a unit. Which members a code fills:
    //   AT  damage (a dodge, sent below 0, reads as 0 with `dodge`), dies, asset, count (1 when absent)
    //   ATS target (the unit the hit spreads to), damage, dies
    //   PB MF ML MR HD MV ITC   cell
    //   HL HLS   amount          PC   kind, amount          MSG   key
    //   HYP UHYP MTR FRZ UFRZ BLK MS   nothing
    struct Action {
        std::string code;
        engine::Json args = engine::Json::array();  // the arguments as sent
        int damage = 0;
        bool dodge = false;
        bool dies = false;
        std::string asset;
        int count = 1;
        std::string target;
        Cell cell;
        int amount = 0;
        std::string kind;
        std::string key;
    };

    struct Entry {
        std::string unit;  // the affected unit's name
        std::vector<Action> actions;
    };

    // The unit whose shot or skill causes a step's effects, and the cell it acts from (which the
    // replay uses only for a unit whose name begins with "BlackWhite").
    struct Actor {
        std::string name;
        Cell cell;
        bool known = false;  // it names a unit of the record
    };

    struct Step {
        std::optional<Actor> actor;  // none for the trigger "" (the moves of either side)
        std::vector<Entry> entries;
        // The scoreboard counts a turn at a step that names no unit on the grid.
        bool opensTurn() const { return !actor || !actor->known; }
        bool hasForward() const;  // a step holding "MF" scrolls the view one row
    };

    std::vector<Unit> attacker;  // the player's side
    std::vector<Unit> defender;  // the opponent's side
    std::string defender_name;
    std::vector<Step> items;
    // `gameover`: the winner's user id as text, and the society scores and slave of its `items`.
    std::string winner;
    int master_addscore = 0;
    int slave_addscore = 0;
    std::string slave;

    // The player of that id won: `winner` compared as text.
    bool isWinner(int userId) const { return winner == std::to_string(userId); }
    // A slave was taken ("" and "0" mean none).
    bool tookSlave() const { return !slave.empty() && slave != "0"; }
    const Unit* unit(std::string_view name) const;

    // Whether the answer holds what a fight needs: a `gameover` object and the lists `attacker`,
    // `defender` and `items`. An answer without them is a refusal that came as a success.
    static bool isComplete(const engine::Json& answer);
    // A hero code has a prototype to clone (the hero table's, unless a test gives its own list).
    using KnownCode = std::function<bool(std::string_view code)>;
    // The record, or nothing for an answer that is not complete.
    static std::optional<PvpFightRecord> read(const engine::Json& answer, const KnownCode& known = {});
    // The action codes a replay plays.
    static bool isReplayCode(std::string_view code);
};
