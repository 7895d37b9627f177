#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Json.h"
#include "support/ScreenTestEnv.h"
#include "support/SpriteUnits.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/HashMap.h"

class ActionObject;
class BattleScreen;
class LocalAction;
class GameObject;
class MissionModel;

namespace testing_support {

// The headless battle harness: a mission battle as the battle's parts see it, with no window and no
// wall clock. Every battle test builds on it and extends it.
//
// Each case starts from fresh global state (ScreenTestEnv: null renderer, fake clock, the polled
// touch set and cleared per frame as the game's root does) and then:
// - frames of exactly 1/60 s on the frame clock; callbacks due in one frame run in the order they
//   were scheduled (the juggler's rule);
// - one seeded source of randomness (Rnd, seed kSeed unless the case calls seed);
// - the game's built atlases, so pictures have their real sizes; silent sound that records every
//   play (playedSounds), with every sound of the game known;
// - the screen state of a mission battle, input unlocked (MainData::isPlaying false), and the
//   battle's shared state as a freshly built battle screen leaves it (BattleState::beginScreen and
//   beginCharacterLayer: the bottom row of the view is -2);
// - on the screen a stand-in character layer node "characterLayer", which holds and updates the
//   placed units, and above it a particle layer "particleLayer" (a ParticleLayer) that takes the
//   shared effects, the projectiles and the hold markers in flight.
//
//   hero("TangMonk", 2, 0);                 // TangMonk2_0 in BattleState::heros, on its cell
//   auto snake = monster("Snake", 2, 3);    // a monster two rows ahead
//   runSeconds(0.45);
//   EXPECT_EQ(at(2, 3), snake);             // who the battle finds on that cell
//
// Units are placed by cell: a unit without a name, or still named by its code, is named code +
// column + "_" + row, as the battle names them, takes its cell (and so its place on screen), gets
// its health bars, goes onto the character layer and into its map: heroes into heros, units whose
// charType is "barrier" into barriers, the rest into monsters.
//
// Below the character layer lie a stand-in pattern layer "patternLayer" (its container takes the
// range overlays) and the real pickups layer; the battle screen's and scoreboard's slots of
// BattleState are filled with stand-ins that record what the units ask: shakes, the layers'
// restacking (which really moves the pickups layer above or below the units), pick-up reports,
// monster info overlays and tutorial drop hints; the scoreboard's gold and money counters stand at
// kGoldPos and kMoneyPos.
//
// openBattleScreen builds the real battle screen of the screen state in place of that plain screen,
// as the game's root does on a switch, and the harness then reads and places on its layers: its
// character, pattern, pickups and particle layers stand where the stand-ins stood, and the shakes,
// restacking and pick-up reports go on being recorded as they reach the screen. The mission, the
// hero team and the server settings a battle reads are set with useMission, teamHero and
// setAppearRow:
//
//   setAppearRow(8);
//   teamHero("TangMonk", 2, 1);                       // slot 0 of the hero team
//   useMission({"..s...", "......"});                 // the current mission, rows farthest first
//   openBattleScreen();
//   runSeconds(0.5 + 0.8);                            // the heroes have come on stage
class BattleTestEnv : public ScreenTestEnv {
protected:
    static constexpr std::uint64_t kSeed = 20130506;

    void SetUp() override;
    void TearDown() override;

    // ---- Placing units
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> unit, int column, int row) {
        placeUnit(unit, column, row);
        return unit;
    }
    // Bare units of the code on their cell, drawn with the code's picture: 100 of 100 health, no
    // damage, no armour, no passive skill (an empty CharacterBuff), race "human" for a hero and
    // "monster" for a monster. A boss is a Boss of charType "boss" (its cell is the top left of its
    // 2 x 2 block); a barrier a Barrier of charType and race "barrier".
    std::shared_ptr<Hero> hero(const std::string& code, int column, int row);
    std::shared_ptr<Monster> monster(const std::string& code, int column, int row);
    std::shared_ptr<Monster> boss(const std::string& code, int column, int row);
    std::shared_ptr<Monster> barrier(const std::string& code, int column, int row);
    // Takes every placed unit off the layer and out of the maps (a fresh grid within one case).
    void clearUnits();
    // The game's own monster, hero and equipment tables, as the loading chain reads them.
    static void loadTables();
    // Gives the object a touchable ground picture of the built art, named after the object, so that
    // touches find it.
    static void makeTouchable(GameObject& object);

    // ---- The real battle screen
    // Builds and shows the battle screen of MainData::gStatus; the one shown before is released.
    std::shared_ptr<BattleScreen> openBattleScreen();
    // The battle screen is released as the root releases a screen it leaves; the plain screen comes back.
    void closeBattleScreen();
    const std::shared_ptr<BattleScreen>& battleScreen() const { return battleScreen_; }
    // The action layers the screen builds from now on record what the battle asks of them (their
    // input lock starts off); engineCalls lists it: "lock", "release", "disForward",
    // "playAction", "drag <hero> <x>_<y>[ <swapped>]", "command <move type>", "send <action code>", in
    // order (step counting shows in the layer's amountSetp).
    void recordEngine();
    const std::vector<std::string>& engineCalls() const { return engineCalls_; }
    bool engineLocked() const { return engineLocked_; }
    // The items the last playAction was given.
    const engine::Json& playedItems() const { return playedItems_; }
    // The server settings' monster_appear_row (settings are made when there are none).
    static void setAppearRow(int rows);
    // A mission of the main table (or of the activity table for "activity") with this layout, the
    // farthest row first, made the current mission of that type; its cells as getMissionDetail
    // reads them. Loads the game's tables when they are not loaded.
    static std::shared_ptr<MissionModel> useMission(const std::vector<std::string>& layout, const std::string& map = "plain",
                                                    const std::string& type = "normal", int id = 1, int chapter = 1);
    // A hero of the game's tables with its formation cell, put into the hero team's slot (the next
    // free one by default); its u_id is "u" + the slot.
    static std::shared_ptr<Hero> teamHero(const std::string& code, int column, int row, int slot = -1);

    // ---- Time
    void runFrames(int n = 1) { stage().runFrames(n); }
    void runSeconds(double seconds) { stage().runSeconds(seconds); }
    static void seed(std::uint64_t value);

    // ---- Touch, on a unit's touchable picture (by name) or at a stage point
    bool tapUnit(const std::string& name) { return stage().tapOn(name); }
    bool pressUnit(const std::string& name) { return stage().pressOn(name); }
    void moveTouch(engine::Point to) { stage().move(to); }
    void releaseTouch(engine::Point at) { stage().release(at); }

    // ---- Reading the grid
    // The unit the battle finds on the cell: a living hero, else a monster (a boss on any cell of its
    // block), else a barrier; null when none.
    static std::shared_ptr<Character> at(int column, int row);
    // Names in the map's order.
    template <class V>
    static std::vector<std::string> names(const HashMap<V>& map) {
        std::vector<std::string> out;
        for (const auto& key : map.keys()) out.push_back(key.text());
        return out;
    }
    const std::shared_ptr<GameObject>& characterLayer() const { return characterLayer_; }
    const std::shared_ptr<GameObject>& particleLayer() const { return particleLayer_; }
    const std::shared_ptr<GameObject>& patternLayer() const { return patternLayer_; }
    const std::shared_ptr<AssetsLayer>& assetsLayer() const { return assetsLayer_; }

    // The floating texts now on the particle layer (hits, heals, gold), oldest first.
    std::vector<std::string> shownTexts() const;

    // ---- What the units asked of the screen, the scoreboard and the windows
    static constexpr engine::Point kGoldPos{120, 40};
    static constexpr engine::Point kMoneyPos{320, 40};
    // A pick-up report of the turn engine.
    struct PickUpReport {
        std::string action;
        std::string hero;
        std::string kind;
        Cell cell;
    };
    int shakes() const { return shakes_; }
    // The restacking modes asked for, in order.
    const std::vector<int>& assetDeps() const { return assetDeps_; }
    const std::vector<PickUpReport>& pickUpReports() const { return pickUpReports_; }
    // Units whose info overlay was asked for, by name.
    const std::vector<std::string>& monsterInfos() const { return monsterInfos_; }
    // Tutorial drop hints: kind and pixel point.
    const std::vector<std::pair<std::string, engine::Point>>& newbieDrops() const { return newbieDrops_; }
    // The unit the pattern layer follows.
    std::shared_ptr<Character> patternTarget() const;

    // ---- The local turn engine
    // A LocalAction on the plain screen at the bar's place, as the battle screen places it, with a
    // speech bubble layer above it; it becomes BattleState::actionLayer and the layer of the
    // line-of-fire test.
    std::shared_ptr<LocalAction> localEngine();
    // Taps a command button (R::UI_ACTION_LEFT, ...); false when it is not on the stage.
    bool tapCommand(std::string_view button) { return stage().tapOn(std::string(button)); }
    // Runs frames until the engine's step has ended; false when it still runs after the seconds.
    bool runStep(const std::shared_ptr<ActionObject>& engine, double maxSeconds = 30);
    // Offsets of a pattern, in the order given.
    static std::shared_ptr<const std::vector<Cell>> offsets(std::initializer_list<Cell> cells);
    // Bare units whose row fires a plain sprite of their own (SpriteUnits.h).
    std::shared_ptr<Hero> spriteHero(const std::string& code, int column, int row);
    std::shared_ptr<Monster> spriteMonster(const std::string& code, int column, int row);
    // Binds hero codes and monster map symbols of the game's tables to the sprite-firing classes
    // until the case ends (SpriteUnitBinding).
    void bindSpriteUnits(const std::vector<std::string>& heroCodes, const std::vector<std::string>& monsterSymbols);

private:
    std::vector<std::unique_ptr<SpriteUnitBinding>> spriteBindings_;
    void placeUnit(const std::shared_ptr<Character>& unit, int column, int row);
    void fillSlots();
    void recordScreenSlots();

    std::shared_ptr<BattleScreen> battleScreen_;
    std::vector<std::string> engineCalls_;
    bool engineLocked_ = false;
    engine::Json playedItems_;
    // The stand-in layers while the real screen is shown.
    struct StandIns {
        std::shared_ptr<GameObject> pattern;
        std::shared_ptr<AssetsLayer> assets;
        std::shared_ptr<GameObject> characters;
        std::shared_ptr<GameObject> particles;
    } standIns_;

    std::shared_ptr<GameObject> patternLayer_;
    std::shared_ptr<AssetsLayer> assetsLayer_;
    std::shared_ptr<GameObject> characterLayer_;
    std::shared_ptr<GameObject> particleLayer_;
    int shakes_ = 0;
    std::vector<int> assetDeps_;
    std::vector<PickUpReport> pickUpReports_;
    std::vector<std::string> monsterInfos_;
    std::vector<std::pair<std::string, engine::Point>> newbieDrops_;
    std::weak_ptr<Character> patternTarget_;
};

}  // namespace testing_support
