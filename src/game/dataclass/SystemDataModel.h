#pragma once
#include "engine/Json.h"

// The server settings of the current sign-in. Numbers that did not arrive as numbers are NaN, whole
// numbers 0; the groups stay decoded JSON (null when absent) for their readers to pick keys from.
struct SystemDataModel {
    double hero_exp_explode = 0;
    double exp_to_gold = 0;
    double upgrade_per_gold = 0;
    double race_exp = 0;
    int unlock_hero = 0;
    engine::Json resume_hero;
    engine::Json hero_level_type;
    double race_damage = 0;
    engine::Json star;
    engine::Json price;
    int refresh_hero_pubs = 0;       // `money.refresh_hero_pubs`
    int refresh_hero_pubs_rent = 0;  // `money.refresh_hero_pubs_rent`
    int monster_appear_row = 0;
    engine::Json mission;
    double society_join_intertime = 0;  // `society.join_intertime`, hours
    int min_player_level = 0;           // `society.min_player_level`
    int slave_intertime = 0;            // `society.slave_intertime`, hours
    engine::Json challenge;
    engine::Json furnace;
    engine::Json society;

    // A record from the `item` object of the settings answer.
    static SystemDataModel fromItem(const engine::Json& item);
};
