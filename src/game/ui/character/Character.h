#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataclass/EquipBuffModel.h"
#include "dataclass/EquipModel.h"
#include "dataclass/FireModel.h"
#include "ui/character/CharacterBuff.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "utils/Cell.h"

// The battle unit, and the record of every hero, monster, boss and barrier of the game: the table
// readers keep one prototype per hero and monster code, and every unit copies its stat block from
// the prototype of its code. This is the record; drawing, firing and hit intake build on it.
class Character : public BattleObject {
public:
    using Pattern = std::vector<std::string>;
    using Cells = std::vector<Cell>;

    Character();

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

    // The unit's name for touch tests and layer keys.
    virtual void setInstanceName(std::string_view instanceName);
    // Copies the prototype of the code, from the table characterType names; nothing when there is none.
    virtual void readCharacterData(std::string_view characterCode);
    // Copies this unit into another of the same kind; every hero clone uses it.
    virtual void copyData(Character& target) const;
    // The unit's skill names; fills skillDesc with the matching descriptions.
    virtual std::vector<std::string> getSkill();

    // Writes or refreshes the unit's change record of the step; the base keeps none yet.
    virtual void addToChange();
    // Ends the unit's hold (R::SKILL_TYPE_HOLD) or hypnosis (R::SKILL_TYPE_HYP) when the lock table's
    // count runs out or a dead hero is released; the base holds neither yet.
    virtual void unlockSkill(int kind);
};
