/*
 * Lists the sound names and derives from a name both its file path and whether it is music.
 * SoundManager walks the list at loading time and asks the other two methods about each entry.
 */
#include "manager/Mp3Assets.h"

#include "manager/DataAssets.h"

namespace {

// A name is both the key that playSound() looks up and the stem of the file name, so odd spellings
// such as "deat_monster" must stay the same here, in the callers and on disk.
constexpr std::string_view kNames[] = {
    "damage", "shooter", "die", "gold", "bottle", "click", "snake", "cateran", "tiger", "death_human",
    "pig", "hit_stick", "hit_dart5", "hit_smite3", "deat_monster", "hit_light3", "hit_sword",
    "hit_sword2", "hit_sword4", "hit_monter1", "hit_monter2", "hit_arrow", "hit_arrow2", "hit_arrow3",
    "hit_gas", "hit_light", "hit_light2", "vampire", "bull", "dragon", "rock", "rock_break", "hit_whip",
    "hit_dart", "spit", "spider", "blackwhite", "fly_mace", "fly_broadsword", "hit_throw", "hit_dart2",
    "shadow", "snake_boss", "wolf", "rake", "image_ball", "throw_broadsword", "hit_lightning",
    "hit_image", "hit_image3", "hit_image4", "hit_image5", "hit_image7", "hit_image9", "hit_boxing2",
    "fox", "fly_rod", "wind2", "fly_bamboo", "lion", "lion2", "elephant", "fly_crutch", "eagle",
    "eagle_death", "fireball", "bear", "hit_water", "hit_taoist", "taoist", "horse", "health",
    "fly_ironrod", "palm", "hit_smite2", "throw_bell", "ghost", "main", "start", "mission", "battle",
    "hero_drag", "hero_drop", "health_recover", "card", "bottle_pick", "death_hero", "levelup",
    "upgrade", "evolve", "rewards", "pk_win", "pk_fail", "lottery", "buy", "compose_success",
    "compose_fail", "prance", "treasure", "death_bull", "event", "hit_light7", "hit_whip2", "arrow",
};

}  // namespace

std::span<const std::string_view> Mp3Assets::names() { return kNames; }

// Goes by exact name, so a new background track must be added here as well as to the list;
// otherwise it is loaded as an effect.
bool Mp3Assets::isMusic(std::string_view name) {
    return name == "main" || name == "start" || name == "mission" || name == "battle";
}

// Does not check the name or the file: "gold" gives "/sound/gold.wav" under the generated folder,
// and an unlisted name gives a path just as readily.
std::string Mp3Assets::path(std::string_view name) {
    return DataAssets::generatedDir() + "/sound/" + std::string(name) + ".wav";
}
