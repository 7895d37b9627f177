#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/EquipBuffModel.h"
#include "dataclass/EquipModel.h"
#include "dataclass/FireModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Image.h"
#include "engine/QuadBatch.h"
#include "engine/Sound.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "manager/R.h"
#include "ui/character/CharacterBuff.h"
#include "ui/projectiles/ProjectileRoster.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "utils/Cell.h"

// The battle unit, and the record of every hero, monster, boss and barrier of the game: the table
// readers keep one prototype per hero and monster code, and every unit copies its stat block from
// the prototype of its code.
//
// A unit draws itself on its picture holder, which sits on the middle of its cell: the ground of
// its kind (drawn by the constructor, before anything else), its picture and race badge (create),
// and, once placed on a grid, its two-layer health bar (showHealth). A hit (takeDamage) tints it,
// crops the bar at once and lets the back bar follow 400 ms later, shows its number, and writes
// the unit's change record of the step; a kill leaves the drop on the pickups layer. What a unit
// asks of the battle screen, its layers and its scoreboard goes through BattleState.
class Attack;
class Projectile;
struct UnitRow;
namespace engine {
class Tween;
}

class Character : public BattleObject {
public:
    using Pattern = std::vector<std::string>;
    using Cells = std::vector<Cell>;

    // The ground picture a kind stands on: a picture of an atlas, shifted from the middle of the
    // cell. A table's prototype is a record that is never shown, and stands on none.
    struct Ground {
        std::string_view picture;
        std::string_view atlas;
        int dx;
        int dy;
    };
    static constexpr Ground kHeroGround{R::HERO_GROUND, R::ATLAS_HERO, 0, 0};
    static constexpr Ground kNoGround{};

    explicit Character(const Ground& ground = kHeroGround);

    // Table row id; an owned hero carries the server's hero-instance id.
    int id = 0;
    int level = 1;
    int level_up_health = 0;
    // Which prototype table readCharacterData reads: R::ALLEGIANCE_HERO or R::ALLEGIANCE_MONSTER.
    std::string characterType;
    // The unit's own passive skill values.
    std::shared_ptr<CharacterBuff> buff;
    // 1 when a hero stands at the top level of its quality and must evolve first.
    int isEvolution = 0;
    // 1 for an owned hero, 0 for a hired one.
    int isBuyHero = 0;
    // Identity of a hero instance (hired heroes: "r_" + id); key of the hero team.
    std::string u_id;
    // Quality 1 (white) to 6 (golden).
    int level_type = 1;
    int health_base = 0;
    int damage_base = 0;
    // -1 owned; above 0 hired, battles left; 0 hired and used up.
    int use_count = 0;
    std::string way;
    std::string weapon;
    // "melee", "remote", "doctor", "boss", "barrier", "resource", "assassin".
    std::string charType;
    std::string cname;
    std::string race;
    // One-character map symbol of a monster (`short` is a keyword here).
    std::string short_;
    int exp = 0;
    int weight = 0;
    int shotFrequency = 0;
    int leadership = 0;
    bool pushback = false;
    int damage = 0;
    double break_barrier = 0;
    // Armour as a fraction (0.06 = 6 %).
    double base_armor = 0;
    bool isHero = false;
    // Firing order within a side (higher fires earlier).
    double quickDraw = 0;
    // The table's `type`, kept apart from charType.
    std::string type;
    // Descriptions filled by getSkill, parallel to its result.
    std::vector<std::string> skillDesc;
    int num_shots = 0;
    double level_up_damage = 0;
    double level_up_armor = 0;
    double level_up_num_shots = 0;
    int unlock_mission = 0;
    int healthMax = 0;
    int health = 0;
    std::string description;
    int cost = 0;
    int cost_rent = 0;
    int cost_recover = 0;
    int sale = 0;
    // A hero fallen in this battle.
    bool isDie = false;
    // The unit can move at all (its move pattern has a cell).
    bool canmove = false;
    // Texture name of the unit picture, normally the code.
    std::string characterTexture;
    // Target cell of a hero's drop, hop or walk on stage.
    Cell loc_target;
    std::string code;
    // 1 friend, -1 enemy, 0 neutral.
    int allegiance = 0;
    // The results of the replayed shot being played.
    std::vector<std::shared_ptr<FireModel>> fireObject;
    std::string takeDanagerSound;
    std::string shooterSound;
    std::string dieSound;
    bool canForward = false;
    bool hasLock = false;
    int lockTime = 0;
    int HYPTime = 0;
    std::shared_ptr<EquipModel> equipWeapon;
    std::shared_ptr<EquipModel> equipShield;
    std::shared_ptr<EquipModel> equipTreasure;
    std::shared_ptr<EquipModel> equipHat;
    std::shared_ptr<EquipModel> equipRobe;
    std::shared_ptr<EquipModel> equipShoe;
    int unLockStatus = 0;
    // Health, damage and armour before equipment: the bases of fractional equipment bonuses.
    int healthTotal = 0;
    int damageTotal = 0;
    // Armour as a whole percentage, for display.
    int armorTotal = 0;
    double oldArmor = 0;
    bool HYP = false;
    bool canFire = false;
    double intensity = 0;
    std::string holdProName;
    int IPX = -1;
    int IPY = -1;
    // Range patterns (rows of nine characters, "X" in range) and their cells relative to the unit.
    // Shared with the prototype and every unit copied from it; nothing changes them in place.
    std::shared_ptr<const Pattern> attackPattern;
    std::shared_ptr<const Pattern> movePattern;
    std::shared_ptr<const Cells> attackPos;
    std::shared_ptr<const Cells> movePos;
    // The slots in the order weapon, shield, treasure, hat, robe, shoe.
    std::array<std::shared_ptr<EquipModel>, 6> equipArr;
    // Summed effects of the equipment worn; never null.
    std::shared_ptr<EquipBuffModel> equipBuff;

    // ---- Display
    std::shared_ptr<engine::Image> characterImg;
    // The touchable ground under the unit; it bears the unit's name, so that a tap finds the unit.
    std::shared_ptr<engine::Image> background;
    // The attack-range overlay, built on the first tap and kept for the unit's life.
    std::shared_ptr<engine::QuadBatch> attackPatternContainer;
    // The hit tint: its red offset (0..255), and trnTyp above 0 while it runs. The filter adds light
    // only, so that the renderer draws it as an additive silhouette and a new offset costs nothing.
    int red = 0;
    int trnTyp = -1;
    std::shared_ptr<engine::ColorMatrixFilter> colorMatrixFilter;
    // What a tap does: renderAttackRange, or formatiOnClickHandler (nothing) on a formation board.
    void (Character::*onClickHandlerFun)() = &Character::renderAttackRange;

    // Where projectiles and effects aim: the unit's position (a boss: the middle of its block).
    virtual int attackPosX();
    virtual int attackPosY();
    // The view advanced one row (the bottom row is already raised): the unit slides down with the
    // grid, and one that falls below the view leaves it; a monster counts as killed, a barrier is
    // listed apart.
    virtual void forward();
    // Draws the unit's picture (characterTexture) and its race badge, and takes the name; a barrier
    // draws no badge and hides its ground (it cannot be tapped).
    virtual void create(std::string_view instanceName);
    // Renames the unit and its ground together; nothing before the ground is drawn.
    virtual void setInstanceName(std::string_view instanceName);
    // The health bars, back bar first, showing the current health.
    virtual void showHealth();
    // The attack kind's frame first for a row that passes its frames on; then the hit tint, the fire
    // sound stopped once the unit is removed, and the touch handling.
    int update() override;
    void onClickHandler() override;
    void formatiOnClickHandler() {}
    // Shows the attack cells on the battle's pattern layer: a red square per cell, pointing up the
    // screen for a hero and down for an enemy.
    virtual void renderAttackRange();
    // The same chart in 70-point squares at (x, y) of an info window's container; not kept.
    virtual void renderAttackRange2(const std::vector<Cell>& cells, const std::shared_ptr<engine::Sprite>& target,
                                    int x, int y);

    // Applies a hit: 100, or 0 (nothing changes) once the unit has left the grid.
    virtual int takeDamage(const std::shared_ptr<FireModel>& model);
    // The cell at the start of the action: IPX, IPY.
    virtual void setInitPos();
    // The effects of a hit (none for a hit of 0): tint, screen shake, smoke, glint, hurt sound.
    virtual void hitFX(const FireModel* model);
    // Changes health (cut to a whole number, kept within 0 and healthMax) and both bars at once.
    // A heal on the mission battle screen writes the change record, so that the step reports it.
    virtual void setHealth(double change);
    // Starts the hit tint; ignored while it runs.
    virtual void turnRed();
    // The dodge: a swing of a third of a cell toward the middle of the grid and back in 0.2 s.
    virtual void flashFire();
    // Heals by the amount plus the equipment's healthRecovery share, with a green number and ten heal
    // particles that rise a cell, fading in and out, 1/30 s apart.
    virtual void cureByMyself(int amount);

    // The unit's name for touch tests and layer keys.
    // Copies the prototype of the code, from the table characterType names; nothing when there is none.
    virtual void readCharacterData(std::string_view characterCode);
    // Copies this unit into another of the same kind; every hero clone uses it.
    virtual void copyData(Character& target) const;
    // The unit's skill names; fills skillDesc with the matching descriptions.
    virtual std::vector<std::string> getSkill();

    // Writes or refreshes the unit's change record of the step in BattleState::actionCharacters:
    // name, x0 and y0 (the cell at the start of the action, kept from the step's first record), x,
    // y, health, hypnotized, freezed_type and freezed. Nothing in a battle resolved by the server.
    virtual void addToChange();
    // ---- The unit's row
    // The row the unit was built from (UnitRoster); null for a bare unit. Its sprite, shot time,
    // frame forwarding and special behaviour follow it.
    const UnitRow* unitRow = nullptr;
    // The plain sprite flown per target, resolved from the row when the unit was bound.
    const ProjectileRoster::Row* plainSprite = nullptr;

    // ---- Holds and hypnosis
    // The lock marker a holder throws (its class name: "HoldRope", "Acane", "Icecake" or
    // "SpiderWeb"); empty for a unit that is not a holder.
    std::string_view holdMarker;
    // The unit the hold or hypnosis attacks are bound to for its life; set by the unit's class.
    std::shared_ptr<Attack> attackAction;

    // Casts a hold on the target; answers the seconds of the marker's flight (0 when none flies).
    // A unit wearing a treasure holds the target at once, and throws a rope for the treasures
    // "Cymbals" and "Rope". A holder then registers the hold for its freezer turns, holds the target
    // and throws its own marker. A unit that is not a holder registers its treasure's hold the same
    // way, so that every hold ends when its turns run out.
    virtual double holdCharacter(const std::shared_ptr<Character>& target);
    // The arrived marker: a dead hero releases what the lock table holds for it and drops the marker;
    // any other unit is held, names its hold by the marker's kind word and wears the marker centred
    // (a name it already wears is refused). The change record is refreshed.
    virtual void hasHold(const std::shared_ptr<Projectile>& marker);
    // Ends the unit's hold (R::SKILL_TYPE_HOLD: disHold) or hypnosis (R::SKILL_TYPE_HYP: HYP cleared)
    // when the lock table's count runs out or a dead hero is released.
    virtual void unlockSkill(int kind);
    // Ends every hold at once: not held, no hold named; each marker worn fades out in 0.3 s and goes.
    virtual void disHold();
    // Re-attaches the marker of a resumed battle's hold kind ("ice", "silk", "vine", "cord", "rope",
    // "cymbals", or a marker's picture name); any other kind attaches nothing.
    virtual void initLock(std::string_view kind);
    // The hold kind word a marker's picture names: "ice", "silk", "vine", "rope"; "" for another.
    static std::string_view holdKind(std::string_view markerPicture);
    // A new marker for a resume kind, a marker's picture or class name; null for any other word.
    static std::shared_ptr<Projectile> makeMarker(std::string_view kind);
    // ---- Firing
    // One local shot: the candidates nearest first, each taken when one of the attack cells aims at
    // it and the line to it is clear; at most one target spent on a ready hold or hypnosis skill; one
    // sprite per remaining shot when the unit launches sprites; then the attack kind. Nothing once
    // the unit has left the grid or the battle is over.
    virtual void fire();
    // The replayed shot's records name their targets: two units that shot at each other would keep
    // each other alive past the battle.
    void dispose() override;
    // The skill shot on the target: a hold and/or a hypnosis carrier.
    virtual void skillFire(const std::shared_ptr<Character>& target);
    // Stages a replayed shot of the given results, after the delay on the battle's clock.
    virtual void playFire(const std::vector<std::shared_ptr<FireModel>>& models, double delay = 0);
    // The attack kind plays: the replayed shot in a fight replay or a network battle, else the local
    // shot at the targets. Nothing without a kind. A charging row (Bull) first runs to the row in
    // front of its first target, recording the move, and swings when it arrives; a row whose blade
    // turns about its handle moves the blade so once the swing has started.
    virtual void addProjectileFX(const std::vector<std::shared_ptr<Character>>& targets = {});
    // A new sprite of plainSprite for one shot (spinning or unseen as the row says); none for a unit
    // whose attack kind stages its shots.
    virtual std::shared_ptr<Projectile> getProjectile();
    // The seconds the turn engine waits after this unit's shot: the row's rule (the unit default,
    // the bound kind's time, or a constant); the unit default for a unit without a row.
    virtual double getShootDuration();
    static constexpr double kShootDuration = 96 * 5 / 1000.0;
    // Who a shot may aim at, in the character layer's order: hurt heroes for a doctor, heroes for an
    // enemy or a hypnotised hero, monsters (bosses included) for a hero or a hypnotised enemy.
    std::vector<std::shared_ptr<Character>> getEnemyArray() const;
    // -1 when a stands nearer to this unit than b, else 1 (never 0): sort with distanceSort(a, b) < 0.
    int distanceSort(const Character& a, const Character& b) const;

protected:
    std::shared_ptr<engine::Image> frontHealth;
    std::shared_ptr<engine::Image> downHealth;
    std::shared_ptr<engine::Texture> frontHealthTexture;
    std::shared_ptr<engine::Texture> downHealthTexture;
    // Full length of the front bar, and the height of its crop.
    int healthLen = 0;
    int healthHeight = 5;
    // The channel of the last fire sound.
    std::optional<engine::SoundChannel> fireSound;

    // A picture of the atlas on the holder (as draw), or an invisible empty one when the atlas
    // lacks it, so that the unit works the same without its art.
    std::shared_ptr<engine::Image> drawAlways(std::string_view texture, std::string_view atlas, bool touchable = false,
                                              int dx = 0, int dy = 0);
    // The bars of that atlas, top-left corner at (left, top) from the middle of the cell, back bar
    // under the front bar; bars drawn before are taken off.
    void drawHealthBars(std::string_view front, std::string_view back, std::string_view atlas, float left, float top);
    // The front bar cropped to the health; the back bar scaled at once, or after 400 ms over 0.3 s.
    void showHealthShare(bool trail);

private:
    std::shared_ptr<engine::Image> raceImage;
    int tickCounter = 0;
    int gIndex = 0;
    bool gIsAdd = false;

    // The running charge of a charging row; a new charge replaces it.
    std::weak_ptr<engine::Tween> chargeTween;
    void charge(const std::vector<std::shared_ptr<Character>>& targets);

    void initBackground(const Ground& ground);
    void healParticles();
    void runTint();
    void endTint();
    // The floating number of a hit or heal, over the unit's cell.
    void popNumber(const std::string& text, std::uint32_t colour, double delay = 0);
    // What a killed enemy leaves: a pickup, or an item shown for a moment.
    void makeDrop(const std::string& asset, int amount);
};
