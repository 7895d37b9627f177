#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Sprite;
class Tween;
}
class ActionObject;
class AssetsLayer;
class BattleScreen;
class CharacterLayer;
class DialogueLayer;
class GroundLayer;
class ParticleLayer;
class PatternLayer;
class RedLine;
class Scoreboard;
class UIButton;

// The battle's shared state: the battle screen's statics and the character layer's unit maps,
// through which the battle's parts and the units reach each other. It outlives every battle
// screen: the links to the last battle's layers are weak, and the counters keep their values
// after the screen is left.
//
// Nothing here is cleared wholesale when a battle starts. The mission data writes the resume
// fields (isGoOnBattle, the lastBattle... counters, lastActionID, lastBattleMonsters, battleHeros)
// before the screen is built, and the screen takes them over; each field is reset only at the point
// where the battle resets it: beginScreen (the screen's construction), beginCharacterLayer (the
// character layer's), and the calls that end or leave a battle. The sign-out reset clears it all.
struct BattleState {
    BattleState() = delete;

    // Seconds of one ground scroll.
    static constexpr double SCROLLTIME = 0.45;
    // Rows in view: turns a pixel y back into a row.
    static constexpr int GLOBLEGRIDSIZE = 10;
    // The bottom row of a fresh mission battle.
    static constexpr int initGridRow = -2;

    // ---- The last battle's screen and layers (weak: the screen owns them)
    static inline std::weak_ptr<BattleScreen> battleScreen;
    static inline std::weak_ptr<BattleScreen> instance;
    static inline std::weak_ptr<GroundLayer> groundLayer;
    static inline std::weak_ptr<PatternLayer> patternLayer;
    static inline std::weak_ptr<AssetsLayer> assetsLayer;
    static inline std::weak_ptr<CharacterLayer> characerLayer;
    static inline std::weak_ptr<ParticleLayer> particleLayer;
    static inline std::weak_ptr<RedLine> redLine;
    static inline std::weak_ptr<RedLine> belowLine;
    static inline std::weak_ptr<ActionObject> actionLayer;
    static inline std::weak_ptr<Scoreboard> scoreboard;
    static inline std::weak_ptr<DialogueLayer> dialogLayer;
    static inline std::weak_ptr<UIButton> backBtn;
    static inline std::weak_ptr<UIButton> raceInfoBtn;
    // The last shake.
    static inline std::weak_ptr<engine::Tween> tween;

    // ---- The battle's counters and flags
    // The battle has ended: grid objects on the mission battle screen ignore touches.
    static inline bool isOver = false;
    static inline bool isWin = false;
    // This battle continues one saved on the server.
    static inline bool isGoOnBattle = false;
    // A resumed battle's saved step count, premium currency, gold, soul, revives used and allowed.
    static inline int lastBattleSetp = 0;
    static inline int lastBattleMoney = 0;
    static inline int lastBattleGold = 0;
    static inline int lastBattleSoul = 0;
    static inline int lastBattleHeroResume = 0;
    static inline int lastResumeMax = 0;
    // A resumed battle's last step id.
    static inline double lastActionID = 0;
    // A resumed battle's monsters by cell key ("x_y").
    static inline HashMap<std::shared_ptr<Monster>> lastBattleMonsters;
    // Revives allowed in this battle and revives used so far.
    static inline int resumeMax = 0;
    static inline int resumeTime = 0;
    // Rows of the mission's layout.
    static inline int distance = 0;
    // Non-barrier monsters of the mission.
    static inline int monsterCount = 0;
    static inline int bossSetp = 0;
    // Units changed since the last step sync: unit name to change record.
    static inline HashMap<engine::Json> actionCharacters;
    // A step-sync request is under way.
    static inline bool hasSyncBattle = false;
    // The request that just failed on an I/O error was the record or result in flight; the shell's
    // network handler takes it.
    static inline bool syncRequestFailed = false;
    static inline std::string actionType = std::string(R::ACTION_TYPE_NULL);
    // Set by the mission unlock after a win.
    static inline bool isNextMission = false;
    static inline std::string missionType;
    static inline int unlockHeroMissionId = 0;

    // ---- The character layer's units
    // The hero rows of a resumed battle, as the mission data received them.
    static inline engine::Json battleHeros = engine::Json::array();
    // Unit name to unit, in the order placed: the player's heroes (dead ones stay), the mission's
    // monsters and bosses, the barriers. In a fight: the attacking and the defending side.
    static inline HashMap<std::shared_ptr<Hero>> heros;
    static inline HashMap<std::shared_ptr<Character>> monsters;
    static inline HashMap<std::shared_ptr<Character>> barriers;

    // ---- What the units ask of the battle screen, its layers and its scoreboard. The screen, the
    // scoreboard and the turn engine fill the slots as they are built; an empty slot does nothing.
    // The screen jumps aside and back (a hit lands).
    static inline std::function<void()> shake;
    // Restacks the layers: 1 puts the pickups above the units (a pickup is dragged), 0 below them.
    static inline std::function<void(int mode)> setAssetDeps;
    // The pattern layer: its container takes the range overlays; clearPattern takes every overlay
    // off, setPatternTarget makes the layer follow the unit whose range it shows.
    static inline std::weak_ptr<engine::Sprite> patternContainer;
    static inline std::function<void()> clearPattern;
    static inline std::function<void(const std::shared_ptr<Character>&)> setPatternTarget;
    // The turn engine's report of a pick-up: action code, hero, pickup kind, cell. The engine of a
    // battle resolved on the device takes no action on it.
    static inline std::function<void(std::string_view action, const std::shared_ptr<Character>& hero,
                                     std::string_view kind, const Cell& cell)>
        sendDonAction;
    // The scoreboard: enemies killed or scrolled off, gold and premium currency collected, and where
    // its gold and money texts stand (in the pickups layer's space).
    static inline int killNum = 0;
    static inline int goldNum = 0;
    static inline int moneyNum = 0;
    // Steps taken and revives made in the battle.
    static inline int stepNum = 0;
    static inline int resumeAmount = 0;
    // Gold paid for revives and not yet reported.
    static inline int resumeGoldAmount = 0;
    static inline std::function<engine::Point()> getGoldPos;
    static inline std::function<engine::Point()> getMoneyPos;
    // The character layer: names of the monsters and barriers killed or scrolled off, and a boss
    // killed (the battle is won at the layer's next game-over check).
    static inline std::vector<std::string> dieMonsters;
    static inline std::vector<std::string> dieBarrier;
    static inline bool bossDie = false;
    // Taken in place of the monster card of a double tap when set (tests), and told of every health or
    // money drop after the tutorial's trigger (the drop's pixel point and kind).
    static inline std::function<void(const std::shared_ptr<Character>&)> showMonsterInfo;
    static inline std::function<void(engine::Point, std::string_view)> newbieDrops;
    // Told after the tutorial's trigger when the heroes stand at the start of a battle.
    static inline std::function<void()> newbieBattleAction;

    // The resets of a battle screen's construction, in its order: no revive used (a resumed battle
    // takes over its saved revives and allowance, which are then zeroed); a fresh battle's bottom
    // row (0 in a fight, initGridRow otherwise) and revive allowance (the server's
    // resume_hero.max_count); the skill cooldown and lock tables emptied; the layout's row count of
    // a mission battle; the boss countdown, the result record, the change records and the
    // step-sync flag cleared; the scoreboard's counters at 0.
    static void beginScreen();
    // The resets of the character layer's construction: three empty unit maps, isOver and isWin
    // cleared, no dead hero counted and no revive prompt open, no monster, barrier or boss killed.
    static void beginCharacterLayer();

    // Everything back to its start-up value (the sign-out reset and tests).
    static void reset();

private:
    // What beginScreen and reset both zero: the boss countdown, the change records and step-sync
    // flags, and the scoreboard's counters.
    static void clearStepRecords();
    // What beginCharacterLayer and reset both clear: the unit maps, the battle's end, the kills.
    static void clearUnits();
};

inline const bool kBattleStateReset = ResetRegistry::atFresh("BattleState", &BattleState::reset);
inline const bool kBattleStateRelogin = ResetRegistry::atRelogin("BattleState", &BattleState::reset);
