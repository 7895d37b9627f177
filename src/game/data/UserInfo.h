#pragma once
#include <string>

#include "engine/Json.h"

// The signed-in player's account record. The figures the status bar shows have setters that hand
// the new value on to it; everything else is a plain field.
class UserInfo {
public:
    int id = 0;  // other players see it as id + 10000000
    std::string name;
    std::string race;  // "human", "monster" or "god"
    // Experience totals at which the current level began and the next begins (from the level table).
    int currentLevelExp = 0;
    int nextLevelExp = 0;
    int eneygy_max = 0;  // the server's cap; the cap in force is R::UI_ENERGY_MAX
    int leadership = 0;
    int hero_max = 0;
    int prisoner_max = 0;
    int friend_max = 0;
    int backpack_max = 0;  // the server's `equip_max`
    int slave_max = 0;
    int furnace_max = 0;
    int pvp = 0;
    int buy_energy_count = 0;
    // Text fields keep "null" (null in the answer) and "undefined" (missing from it).
    std::string buy_energy_date;
    std::string society_exittime;
    std::string society_jointime;
    int society_pre_rank = 0;
    int society_rank = 0;
    int society_score = 0;
    std::string society_team;
    std::string login_lottery;

    int level() const { return level_; }
    void setLevel(int value);
    // The player's total experience; while the status bar is built its bar is redrawn.
    int currentExp() const { return currentExp_; }
    void setCurrentExp(int value);
    int gold() const { return gold_; }
    void setGold(int value);
    int money() const { return money_; }
    void setMoney(int value);
    int energy() const { return energy_; }
    void setEnergy(int value);
    // Setting friendship ADDS the value to the total, which never goes below 0.
    int friendship() const { return friendship_; }
    void setFriendship(int delta);

    // Fills the record from the sign-in answer: every key in any order; a missing key gives 0 or
    // "undefined", a number may arrive as text. Friendship is added through its setter.
    void fill(const engine::Json& answer);

private:
    int level_ = 0;
    int currentExp_ = 0;
    int gold_ = 0;
    int money_ = 0;
    int energy_ = 0;
    int friendship_ = 0;
};
