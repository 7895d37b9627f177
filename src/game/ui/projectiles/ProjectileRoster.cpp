/*
 * Turns a class name into a sprite ready for its launcher. The name is looked up in one constant
 * table, and its row then either picks a class of its own or fills a plain Projectile through
 * dress. RedThunder, SpriderLightProject and Stick call find and dress from their own constructors
 * and use the result of find unchecked, so their rows must stay in the table under exactly those
 * names. The table is the only state here and never changes, so references and pointers to its
 * rows stay valid.
 */
#include "ui/projectiles/ProjectileRoster.h"

#include <numbers>
#include <string>

#include "manager/R.h"
#include "ui/projectiles/BlackWhiteProjectile.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/RedThunder.h"
#include "ui/projectiles/SpriderLightProject.h"
#include "ui/projectiles/Stick.h"

namespace {

// Class, picture, anchor, trail frequency, end scale, start scale, drift, spin degrees, switched.
constexpr std::array<ProjectileRoster::Row, ProjectileRoster::kRows> kTable{{
    {"Arrow", R::WEAPON_ARROW, 0.5, 3, 0.7, 0.3, 30, 0, false},
    {"Axe", R::WEAPON_AXE, 1.5, 0, 1, 1, 30, 30, true},
    {"Bamboo", R::WEAPON_BAMBOO, 0.5, 0, 1, 1, 30, 0, false},
    {"Bart_a", R::WEAPON_BART_A, 0.5, 2, 1, 1, 30, 30, false},
    {"BatBart", R::WEAPON_BATDART, 0.5, 2, 1, 1, 30, 30, false},
    {"Beads", R::WEAPON_BEADS, 0.5, 0, 1, 1, 30, 30, false},
    {"BearClaw", R::WEAPON_BEARCLAW, 0.5, 0, 1, 1, 30, 0, false},
    {"BlackWhiteProjectile", R::MONSTER_BLACKWHITE, 0.5, 0, 1, 1, 30, 0, false},
    {"BlueBall", R::WEAPON_BLUEBALL, 0.5, 2, 2, 1, 120, 0, false},
    {"Broadsword", R::WEAPON_BROADSWORD, 1, 0, 1, 1, 30, 0, false},
    {"Crescent", R::WEAPON_CRESCENT, 0.5, 2, 1, 1, 30, 30, true},
    {"Dart", R::WEAPON_DART, 0.5, 2, 1, 1, 30, 30, false},
    {"Dragoncane", R::WEAPON_DRAGONCANE, 0.5, 0, 1, 1, 30, 0, false},
    {"Drips", R::WEAPON_DRIPS, 0.5, 0, 1, 1, 30, 0, false},
    {"FireBall", R::WEAPON_FIREBALL, 0.5, 0, 1, 1, 30, 0, false},
    {"Fireball_2", R::WEAPON_FIREBALL_2, 0.5, 2, 1, 1, 30, 0, false},
    {"Fireball_3", R::WEAPON_FIREBALL_3, 0.5, 0, 1, 1, 30, 0, false},
    {"FireRang", R::WEAPON_FIREBALL, 0.5, 2, 1, 1, 30, 0, false},
    {"FireSpear", R::WEAPON_FIRESPEAR, 0.5, 0, 1, 1, 30, 0, false},
    {"Fish_p", R::WEAPON_FISH, 0.5, 0, 1, 1, 30, 0, false},
    {"Fork", R::WEAPON_DEMONFORK, 0.5, 3, 1, 1, 30, 0, false},
    {"Fox", R::WEAPON_FOX, 0.5, 0, 1, 1, 30, 0, false},
    {"Generals_p", R::WEAPON_GENERALS_P, 0.75, 0, 1, 1, 30, 0, false},
    {"Gnome_p", R::WEAPON_GNOME, 0.5, 0, 1, 1, 30, 0, false},
    {"Goldencudgel", R::WEAPON_GOLDENCUDGEL, 0.5, 3, 1, 1, 30, 30, false},
    {"Guards_p", R::WEAPON_GUARDS_P, 0.5, 0, 1, 1, 30, 0, false},
    {"Hand", R::WEAPON_HAND, 0.5, 0, 1, 1, 30, 0, false},
    {"HeavenEarthRing", R::WEAPON_HEAVENEARTHRING, 0.5, 3, 0.7, 0.3, 30, 22, false},
    {"Horseshoe", R::WEAPON_HORSESHOE, 0.5, 2, 1, 1, 30, 0, false},
    {"Hunter_p", R::WEAPON_HUNTER_P, 0.5, 0, 1, 1, 30, 0, false},
    {"IceCrystal", R::WEAPON_ICECRYSTAL, 0.5, 0, 1, 1, 30, 0, false},
    {"Leaf", R::WEAPON_LEAF, 0.5, 0, 1, 1, 30, 0, false},
    {"Leopard_p", R::WEAPON_LEOPARD, 0.5, 0, 1, 1, 30, 0, false},
    {"LionDemonKing_P", R::WEAPON_LIONDEMONKING_P, 1, 0, 1, 1, 30, 0, false},
    {"Mace", R::WEAPON_MACE, 0.5, 3, 1, 1, 30, 30, true},
    {"MightyMiracleGod_p", R::WEAPON_HAMMER, 1.2, 0, 1, 1, 30, 0, false},
    {"MixedIron", R::WEAPON_MIXEDIRON, 0.5, 2, 1, 1, 30, 0, false},
    {"MonkeySword", R::WEAPON_MONKEYSWORD, 1.2, 0, 1, 1, 30, 0, false},
    {"NoseRing", R::WEAPON_NOSERING, 0.5, 3, 1, 1, 30, 0, false},
    {"Omonkey_p", R::WEAPON_OMONKEY, 0.5, 0, 1, 1, 30, 22, false},
    {"Oogway_p", R::WEAPON_OOGWAY_P, 0.5, 0, 1, 1, 30, 0, false},
    {"Pagoda", R::WEAPON_PAGODA, 0.5, 0, 1, 1, 30, 0, false},
    {"Peacock", R::WEAPON_PEACOCK, 0.5, 3, 1, 1, 30, 0, false},
    {"Pestle", R::WEAPON_PESTLE, 0.5, 0, 1, 1, 30, 30, false},
    {"Pestle1", R::WINDOW_PESTLE1, 0.5, 3, 1, 1, 30, 0, false},
    {"Pliers", R::WEAPON_PLIERS, 1.5, 0, 1, 1, 30, 0, false},
    {"Police_p", R::WEAPON_POLICE_P, 0.5, 0, 1, 1, 30, 0, false},
    {"Purplegas", R::WEAPON_PURPLEGAS, 0.5, 0, 1, 1, 30, 0, false},
    {"Rakes", R::WEAPON_RAKES, 1, 3, 1, 1, 30, 0, false},
    {"RayCircle", R::WEAPON_RAYCIRCLE, 0.5, 0, 1, 1, 30, 0, false},
    {"RayRain", R::WEAPON_RAYRAIN, 0.5, 0, 1, 1, 30, 0, false},
    {"RaySword", R::WEAPON_RAYSWORD, 0.5, 0, 1, 1, 30, 0, false},
    {"RayWave", R::WEAPON_RAYWAVE, 0.5, 0, 1, 1, 30, 0, false},
    {"RedThunder", R::WEAPON_REDTHUNDER, 0.5, 0, 1, 1, 30, 0, false},
    {"Skeletons_p", R::WEAPON_SKELETONS_P, 1.2, 0, 1, 1, 30, 0, false},
    {"Skeletonwarrior_p", R::WEAPON_SKELETONWARRIOR_P, 1.2, 0, 1, 1, 30, 0, false},
    {"Skull", R::WEAPON_SKULL, 0.5, 2, 1, 1, 30, 0, false},
    {"Skullmagicrod", R::WEAPON_SKULLMAGICROD, 0.5, 0, 1, 1, 30, 0, false},
    {"Smoke", R::WEAPON_SMOKE, 0.5, 0, 1, 1, 30, 0, false},
    {"Smonster_p", R::WEAPON_SMONSTER, 0.5, 0, 1, 1, 30, 0, false},
    {"Soldiers_p", R::WEAPON_SOLDIERS_P, 1, 0, 1, 1, 30, 0, false},
    {"Spalpeen_p", R::WEAPON_SPALPEEN_P, 1.5, 0, 1, 1, 30, 0, false},
    {"SpiderMonster_p", R::WEAPON_SPIDER_MONSTER, 0.5, 0, 1, 1, 30, 0, false},
    {"SpriderLightProject", "black_sl", -1, 0, 1, 1, 30, 0, false},
    {"Stick", R::WEAPON_STICK, 0.5, 3, 0.7, 0.3, 30, 0, false},
    {"Stone", R::WEAPON_STONE, 0.5, 0, 1, 1, 30, 30, false},
    {"Stump", R::WEAPON_STUMP, 0.5, 2, 1, 1, 30, 0, false},
    {"TheYanPro", R::WEAPON_THEYAN, 0.5, 0, 1, 1, 30, 0, false},
    {"ThreeEdges", R::WEAPON_THREEEDGES, 0.5, 1, 0.7, 0.3, 30, 0, false},
    {"TigerClaws", R::WEAPON_TIGERCLAWS, 2, 0, 1, 1, 30, 0, false},
    {"Toptaoist_p", R::WEAPON_TOPTAOIST_P, 0.5, 0, 1, 1, 30, 0, false},
    {"TreeClaw", R::WEAPON_TREECLAW, 1.5, 0, 1, 1, 30, 0, false},
    {"Tusks", R::WEAPON_TUSKS, 0.5, 2, 1, 1, 30, 0, false},
    {"Tusks_big", R::WEAPON_TUSKS_BIG, 0.5, 2, 1, 1, 30, 0, false},
    {"Vampire_p", R::WEAPON_VAMPIRE_P, 0.5, 3, 0.7, 0.3, 30, 0, false},
    {"Venom", R::WEAPON_VENOM, 0.5, 0, 1, 1, 30, 0, false},
    {"Whitdeerfine_p", R::WEAPON_WHITEDEERFINE_P, 0.5, 0, 1, 1, 30, 0, false},
    {"Wind", R::WEAPON_WIND, 0.5, 0, 1, 1, 30, -15, false},
    {"Wolf", R::WEAPON_WOLF, 0.5, 0, 1, 1, 30, 0, false},
    {"Xiongshanjun_p", R::WEAPON_XIONGSHANJUN, 0.5, 0, 1, 1, 30, 0, false},
}};

}  // namespace

const std::array<ProjectileRoster::Row, ProjectileRoster::kRows>& ProjectileRoster::rows() { return kTable; }

// Scans the table from the top and returns a pointer into it, so the caller owns nothing and the
// first of two equal names would win. The match is exact, including case.
const ProjectileRoster::Row* ProjectileRoster::find(std::string_view className) {
    for (const auto& row : kTable)
        if (row.className == className) return &row;
    return nullptr;
}

// An unknown name ends here with null and constructs nothing, so the result needs a check before
// it is placed or launched.
std::shared_ptr<Projectile> ProjectileRoster::create(std::string_view className, std::shared_ptr<Character> shooter) {
    const Row* row = find(className);
    return row ? create(*row, std::move(shooter)) : nullptr;
}

// Picks the class by the row's name alone. RedThunder, SpriderLightProject and Stick look their
// table row up again by name, so for them the other values of the row passed in are not read.
std::shared_ptr<Projectile> ProjectileRoster::create(const Row& row, std::shared_ptr<Character> shooter) {
    if (row.className == "RedThunder") return std::make_shared<RedThunder>(std::move(shooter));
    if (row.className == "SpriderLightProject") return std::make_shared<SpriderLightProject>(std::move(shooter));
    if (row.className == "Stick") return std::make_shared<Stick>(std::move(shooter));
    if (row.className == "BlackWhiteProjectile") return std::make_shared<BlackWhiteProjectile>(std::move(shooter));
    // A row without a class of its own differs from the base only in the values that dress copies
    // into it.
    auto sprite = std::make_shared<Projectile>(std::move(shooter));
    dress(*sprite, row);
    return sprite;
}

// Meant for a newly built sprite: it draws a picture without taking an earlier one off, and an
// anchor of 0.5 or a trail frequency of 0 sets nothing, so a second row would not fully replace
// the first.
void ProjectileRoster::dress(Projectile& sprite, const Row& row) {
    // Only a starting name, and not a unique one: FireBall and FireRang share a picture and so
    // begin with the same name. The layer can refuse a name, so the launcher renames the sprite
    // before adding it.
    sprite.name = std::string(row.picture);
    sprite.projectileImage = sprite.draw(row.picture, R::ATLAS_WEAPON);
    // Must follow the draw, since anchorImage moves projectileImage and does nothing without one.
    // With a picture 40 px high, 1.5 puts its top edge 60 px above the pivot and its bottom edge
    // 20 px above it; -1 puts the top edge 40 px below.
    if (row.anchor != 0.5) sprite.anchorImage(row.anchor);
    // A row's 3 gives a puff on frames 3, 6, 9 and so on. A 0 leaves the base's 99999, which at 60
    // frames a second is first reached after nearly 28 minutes, so such a shot shows no trail.
    if (row.trailFrequency != 0) sprite.trailFrequency = row.trailFrequency;
    // Puffs begin at scale 1, so the 0.7 of Arrow or Stick shrinks them as they fade, while the 2
    // of BlueBall doubles them.
    sprite.trailEndScale = row.trailEndScale;
    sprite.trailStartScale = row.trailStartScale;
    // BlueBall's 120 lets a puff drift up to 120 px across and 60 to 120 px down; the usual 30
    // gives up to 30 across and 15 to 30 down.
    sprite.trailDrift = row.trailDrift;
    // The table holds degrees and the sprite turns in radians per frame: 30 becomes about 0.524, a
    // full turn in 12 frames, and Wind's -15 turns the other way in 24.
    sprite.spin = row.spinDegrees * std::numbers::pi / 180;
    // Axe, Crescent and Mace stay still until something turns hasRotation on, as it starts false.
    sprite.spinSwitched = row.spinSwitched;
}
