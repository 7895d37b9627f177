/*
 * Holds the heroes, monsters, barriers and bosses as one table and builds units from it. Make
 * writes a row as a chain of calls, buildRows copies the finished rows into a vector, and rows()
 * keeps that vector for the whole run. A caller looks a row up by code and passes it to makeHero
 * or makeMonster; both go through drawn, which creates the unit, loads its data and picture, then
 * calls bind to attach sounds, sprite and attack kind. Units keep a pointer to their row, so the
 * table must stay unchanged once built.
 */
#include "ui/character/UnitRoster.h"

#include <string>

#include "data/Config.h"
#include "manager/R.h"
#include "ui/character/attack/Attack.h"
#include "ui/character/attack/AttackFactory.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Barrier.h"
#include "ui/character/monsters/Boss.h"
#include "ui/character/monsters/Monster.h"
#include "ui/projectiles/ProjectileRoster.h"
#include "ui/projectiles/SpriderLightProject.h"

namespace {

using Kind = UnitRow::Kind;
using Special = UnitRow::Special;
using Time = UnitRow::ShotTime;

// One row written as its class, code and the few values that differ from the class's defaults.
struct Make {
    // The row being written. A value that no setter in the chain names keeps UnitRow's own
    // default.
    UnitRow s;
    // Kind and code are what a row cannot do without: the kind picks the class in makeMonster, the
    // code is what findRow compares and what readCharacterData receives.
    Make(Kind kind, std::string_view code) {
        s.kind = kind;
        s.code = code;
    }
    // The comma operator assigns first and then yields the Make itself, which is what lets the
    // calls be chained.
    Make& picture(std::string_view v) { return s.picture = v, *this; }
    // Passing an empty text is not the same as leaving the call out. Buddha's shot("") is a set
    // value, so bind overwrites the unit's sound with nothing and ShotFlight::replay plays none;
    // the boss KongFuPanda has no shot() and keeps the sound it had.
    Make& shot(std::string_view v) { return s.shotSound = v, *this; }
    Make& hurt(std::string_view v) { return s.hurtSound = v, *this; }
    Make& death(std::string_view v) { return s.deathSound = v, *this; }
    // The plain sprite, kept apart from the sprite of an attack kind. A row may give both: the
    // hero PrincessIronFan has Leaf as its plain sprite and passes Leaf to AreaTrail as well.
    Make& sprite(std::string_view v) { return s.sprite = v, *this; }
    // bind does not copy this to the unit, nor unseen, forwardsUpdate, martyr, shotTime or
    // seconds; they stay on the row, where the unit's unitRow reaches them.
    Make& spin() { return s.spin = true, *this; }
    Make& unseen() { return s.unseen = true, *this; }
    // A kind paces the shot unless the row says otherwise.
    Make& kind(std::string_view name, std::string_view sprite = {}) {
        // The name has to be one AttackFactory::create can make, or bind leaves the unit without
        // an attackAction. With no sprite given, as for Treatment, the kind's projectileClass is
        // null.
        s.attack = name;
        s.attackSprite = sprite;
        // Overwrites any earlier choice of time, so unitTime() and time() belong after kind() in a
        // chain: kind(...).unitTime() ends as Unit, the reverse order as Kind.
        s.shotTime = Time::Kind;
        return *this;
    }
    // Undoes the pacing that kind() has just set. The boss GreenLionLord does so with Lightning
    // and RedThunder, while the hero Thunder, with the same kind and sprite, keeps the kind's
    // time.
    Make& unitTime() { return s.shotTime = Time::Unit, *this; }
    Make& time(double seconds) {
        // The mode and its value are written together, since seconds alone would not switch the
        // row to a constant time. The boss Peasant's time(0.6) stores Constant and 0.6.
        s.shotTime = Time::Constant;
        s.seconds = seconds;
        return *this;
    }
    // Has to be said row by row, since the kind does not imply it: with TornadoAttact and Wind,
    // the hero YellowWinder calls it and the boss YellowWinder does not.
    Make& forwards() { return s.forwardsUpdate = true, *this; }
    Make& holds(std::string_view marker) { return s.holdMarker = marker, *this; }
    Make& martyr() { return s.martyr = true, *this; }
    // A row has one special value, so a second call replaces the first. bind itself looks for Boar
    // alone.
    Make& special(Special v) { return s.special = v, *this; }
    // The arguments are all ints, so swapped ones would still compile: jet(2, 20, 5) sets
    // trailInterval 2, trailNum 20 and rateNum 5. Jet rows that skip the call, such as FireDragon,
    // keep the default settings.
    Make& jet(int interval, int count, int rate) {
        s.settings.trailInterval = interval;
        s.settings.trailNum = count;
        s.settings.rateNum = rate;
        return *this;
    }
    // Rate first, then count. Millipedes gives its RayCircleAttack rings(6, 6), while the hero
    // BeholderJun uses the same kind and sprite with the default settings.
    Make& rings(double rate, int count) {
        s.settings.shootRate = rate;
        s.settings.shootCount = count;
        return *this;
    }
    // Kept in the settings, so it reaches the kind through configure at the end of bind. Each
    // SpiderLight row in the table gives one.
    Make& colour(std::string_view v) { return s.settings.colour = v, *this; }
    // Both arguments are string_views, so the compiler cannot tell them apart: texture first,
    // atlas second, as SpiderMonster does.
    Make& line(std::string_view texture, std::string_view atlas) {
        s.settings.lineTexture = texture;
        s.settings.lineAtlas = atlas;
        return *this;
    }
};

// These short names serve the table alone. Inside UnitRoster's own methods, hero and monster mean
// the class's lookups, which return a row pointer and not a Make.
Make hero(std::string_view code) { return Make(Kind::Hero, code); }
Make monster(std::string_view code) { return Make(Kind::Monster, code); }
Make barrier(std::string_view code) { return Make(Kind::Barrier, code); }
Make boss(std::string_view code) { return Make(Kind::Boss, code); }
// The seven treasure monsters bind nothing but their code and picture.
Make treasure(std::string_view code) { return Make(Kind::Monster, code); }
// A spider boss: spits, hurts with the spider's cry, holds with a web.
Make spiderBoss(std::string_view code) {
    // The chain ends in a reference to a temporary that dies with this statement. The returned
    // Make is built from it before that, and std::move lets it move where a plain return would
    // copy.
    return std::move(boss(code).shot("spit").hurt("spider").holds("SpiderWeb"));
}
// A spider boss with the SpiderLight kind, so code and colour are all that differ between such
// rows. No attack sprite is given, and bind therefore leaves projectileClass null.
Make lightSpider(std::string_view code, std::string_view colour) {
    return std::move(spiderBoss(code).kind("SpiderLight").colour(colour).unitTime());
}

// Runs once, for rows(). Kind and sprite names are plain text that the compiler cannot check, so a
// new row has to spell them as AttackFactory and ProjectileRoster do.
std::vector<UnitRow> buildRows() {
    using P = SpriderLightProject;
    // The array copies each finished chain, so setters may come in any order unless two write the
    // same field. A code may appear once among the heroes and once among the rest, as Fox and
    // Gnome do; repeated within either group, the later row would be hidden from findRow.
    const Make rows[] = {
        // ---- Heroes
        hero("Avalokitesvara").shot("health").kind("Treatment").unitTime().martyr(),
        hero("BeholderJun").shot("hit_light3").kind("RayCircleAttack", "RayCircle").forwards(),
        hero("BlackBearsFine").shot("hit_dart3").kind("BearAttatck", "BearClaw"),
        hero("BodhisattvaLingji").shot("hit_image9").sprite("Dragoncane"),
        hero("Buddha").shot("").kind("HandAttack", "Hand"),
        hero("BullDemonKing").shot("fly_ironrod").sprite("MixedIron"),
        hero("Dryad").shot("hit_whip").kind("Sabrecut", "TreeClaw").holds("Acane"),
        hero("Erlang").shot("hit_light2").kind("Rain", "RayRain"),
        hero("Fox").shot("health").kind("Treatment").unitTime(),
        hero("Gnome").shot("hit_smite3").kind("FlashAttack", "Gnome_p"),
        hero("GoldenHornKing").shot("hit_image9").kind("MagicBullet", "BlueBall").forwards(),
        hero("GreatWhitePlanet").shot("hit_taoist").kind("DirtAttack", "BlueBall").forwards(),
        hero("HouYi").shot("arrow").sprite("Arrow"),
        hero("InspiredByTheKing").shot("hit_water").kind("Rain", "Drips"),
        hero("JadeEmperor").shot("hit_light3").kind("Rain", "RayRain"),
        hero("LionDemonKing").shot("lion").kind("Sabrecut", "LionDemonKing_P"),
        hero("MasterPuti").shot("hit_taoist").kind("DirtAttack", "BlueBall").forwards(),
        hero("MightyMiracleGod").shot("hit_smite2").kind("Sabrecut", "MightyMiracleGod_p"),
        hero("MonkSha").shot("throw_broadsword").sprite("Crescent"),
        hero("Nezha").shot("throw_bell").sprite("HeavenEarthRing"),
        hero("Peacock").shot("hit_light7").sprite("Peacock"),
        hero("Pigsy").shot("rake").kind("HorizontalAttack", "Rakes").forwards(),
        // Its leaves carry the hits; the kind's shower of leaves hurts nobody.
        hero("PrincessIronFan").shot("wind2").sprite("Leaf").kind("AreaTrail", "Leaf").forwards(),
        hero("ProudCapital").shot("hit_sword2").kind("MagicBullet", "ThreeEdges").forwards(),
        hero("RedBoy").shot("fly_spear").sprite("FireSpear"),
        hero("SilverHornKing").shot("hit_image9").kind("MagicBullet", "BlueBall").forwards(),
        hero("SixEarMonkeys").shot("fly_rod").sprite("Goldencudgel"),
        hero("SonGoku").shot("hit_dart2").sprite("Goldencudgel").holds("Icecake"),
        // The same kind and sprite as YellowRobeBlame, but its frames are not passed on.
        hero("StarWolf").shot("wolf").kind("CharacterAttack", "Wolf"),
        hero("TangMonk").shot("health").kind("Treatment").unitTime(),
        hero("TheYan").shot("ghost").sprite("TheYanPro"),
        hero("Thunder").shot("hit_lightning").kind("Lightning", "RedThunder").forwards(),
        hero("TownYuantaFairy").shot("hit_image").kind("RaySwordAttack", "RaySword").forwards().holds("HoldRope"),
        hero("TuoDaPop").shot("hit_image7").sprite("Pagoda"),
        hero("WhiteBoneDemon").shot("hit_boxing2").sprite("Skull"),
        hero("WhiteDeerFine").shot("fly_crutch").sprite("Whitdeerfine_p"),
        hero("WhiteHorse").shot("horse").kind("CollectAttack", "Horseshoe").martyr(),
        hero("YellowRobeBlame").shot("wolf").kind("CharacterAttack", "Wolf").forwards(),
        hero("YellowWinder").shot("image_ball").kind("TornadoAttact", "Wind").forwards(),
        hero("YuTu").shot("hit_whip2").sprite("Pestle1"),

        // ---- Monsters
        monster("Bat").shot("hit_dart").death("death_bat").sprite("BatBart"),
        monster("BlackBear").shot("bear").sprite("FireSpear"),
        monster("BlackWhite").shot("blackwhite").kind("TrailDown", "BlackWhiteProjectile").forwards()
            .special(Special::BlackWhite),
        // The kind in a battle on the device; the plain tusks in a server-driven one.
        monster("Boar").shot("pig").death("dead_pig").kind("BoarAttack", "Tusks").sprite("Tusks").unitTime()
            .special(Special::Boar),
        monster("Bull").shot("bull").death("death_bull").kind("Sabrecut", "Axe").special(Special::Bull),
        monster("Cateran").shot("cateran").death("death_human").kind("Sabrecut", "Axe"),
        monster("CrabWill").shot("hit_sword").death("death_crabwill").kind("Sabrecut", "Pliers"),
        monster("DapengBird").shot("eagle").death("eagle_death").kind("MagicBullet", "BlueBall").forwards(),
        monster("FireDragon").shot("dragon").death("death_dragon").kind("Jet", "FireBall").forwards(),
        monster("Fish").shot("hit_sword2").death("death_bat").sprite("Fork"),
        monster("ForceMonk").shot("hit_sword").sprite("Broadsword"),
        // Bound to Wolf's kind, but it keeps the unit's time.
        monster("Fox").shot("hit_image9").kind("CharacterAttack", "Fox").unitTime().forwards(),
        monster("Generals").shot("hit_stick").death("death_human").kind("Sabrecut", "Generals_p")
            .special(Special::BladeOnHandle),
        monster("Gnome").shot("hit_dart").kind("FlashAttack", "Gnome_p"),
        monster("GreenSnake").shot("hit_gas").death("death_snake").kind("Jet", "Purplegas").jet(2, 20, 5).forwards(),
        monster("Guards").shot("hit_dart").death("death_bat").sprite("Guards_p"),
        monster("Hunter").shot("hit_arrow3").sprite("Hunter_p"),
        monster("IceDragon").shot("shadow").death("dead_pig").kind("IceScrystaAttack", "IceCrystal").unitTime()
            .forwards().holds("Icecake"),
        monster("Leopard").shot("hit_dart3").kind("LeopardAttack", "Leopard_p"),
        monster("Lobster").shot("hit_sword2").death("deat_monster").sprite("Fork"),
        monster("Millipedes").shot("hit_light").death("death_millipedes").kind("RayCircleAttack", "RayCircle")
            .rings(6, 6).forwards(),
        monster("Monk").shot("hit_stick").death("death_human").kind("Sabrecut", "Stick").special(Special::BladeOnHandle),
        monster("Monkey").shot("hit_sword4").death("death_monkey").sprite("MonkeySword"),
        monster("Mouse").shot("hit_dart").death("death_bat").sprite("Bart_a"),
        monster("Omonkey").shot("hit_dart").death("death_bat").sprite("Omonkey_p"),
        monster("Oogway").shot("hit_image9").death("dead_pig").sprite("Oogway_p"),
        treasure("Peento1"),
        treasure("Peento2"),
        treasure("Peento3"),
        treasure("Phoenix1"),
        treasure("Phoenix2"),
        treasure("Phoenix3"),
        monster("Police").shot("hit_dart").death("death_bat").sprite("Police_p"),
        monster("Robber").shot("hit_dart").death("death_bat").sprite("Xiongshanjun_p"),
        treasure("Sapodilla"),
        monster("Scorpion").shot("hit_gas").death("death_scorpion").kind("Jet", "Purplegas").jet(2, 20, 5).forwards(),
        monster("Servant").shot("hit_dart5").death("death_human").sprite("Stick"),
        monster("SkeletonArchers").shot("hit_arrow3").death("deat_monster").sprite("Arrow"),
        monster("Skeletons").shot("hit_monter2").death("death_skeletons").kind("Sabrecut", "Skeletons_p"),
        monster("SkeletonWarrior").shot("hit_smite3").death("deat_monster").kind("Sabrecut", "Skeletonwarrior_p")
            .forwards(),
        monster("Smonster").shot("hit_dart").death("death_bat").sprite("Smonster_p"),
        monster("Snake").shot("snake").kind("JetLiquid", "Venom").forwards(),
        monster("Soldiers").shot("hit_sword2").death("death_bat").kind("Sabrecut", "Soldiers_p"),
        monster("Spalpeen").shot("hit_sword").death("death_human").kind("Sabrecut", "Spalpeen_p"),
        monster("SpiderGreen").hurt("spider").kind("SpiderLight").colour(P::COLOR_GREEN).unitTime().holds("SpiderWeb"),
        monster("SpiderMonster").shot("spit").hurt("spider").death("death_spider").kind("SpiderAttack", "SpiderMonster_p")
            .line(R::WEAPON_SPIDER_MONSTER_LINE, R::ATLAS_HERO).unitTime().forwards().holds("SpiderWeb"),
        monster("SpiderRed").shot("spit").hurt("spider").kind("SpiderLight").colour(P::COLOR_RED).unitTime()
            .holds("SpiderWeb"),
        // Unseen stones carry the hits under the kind's shower, which hurts nobody.
        monster("Stoner").shot("hit_dart").death("death_bat").sprite("Stone").unseen().kind("AreaTrail", "Stone")
            .forwards().special(Special::Stoner),
        monster("StrangeTree").shot("hit_whip").death("death_strangetree").kind("Sabrecut", "TreeClaw").holds("Acane"),
        monster("TaoChild").shot("hit_light3").death("death_monster_human").kind("MagicBullet", "BlueBall").forwards(),
        monster("Taoist").shot("taoist").kind("DirtAttack", "Dart").forwards(),
        monster("Tiger").shot("tiger").death("death_tiger").kind("Sabrecut", "TigerClaws"),
        monster("TigerPioneer").shot("hit_smite3").death("death_tigerpioneer").kind("Sabrecut", "Axe"),
        monster("Turtle").sprite("Fork"),
        monster("Vampire").shot("vampire").death("death_vampire").sprite("Vampire_p"),
        monster("WhiteSnake").shot("hit_gas").death("death_snake").kind("Jet", "Purplegas").jet(2, 20, 5).forwards(),
        monster("Wolf").shot("wolf").kind("CharacterAttack", "Wolf").forwards(),

        // ---- Barriers: the base's "rock" and "rock_break" unless the row says otherwise
        barrier("Bone").hurt("damage_stone"),
        barrier("Fence"),
        barrier("Flowerpot"),
        barrier("Grass"),
        barrier("Moss").hurt("damage_stone"),
        barrier("Mushrooms"),
        barrier("Rock"),
        barrier("Seashell"),
        barrier("Seaweed"),
        barrier("StoneGrass"),
        barrier("Statues"),
        barrier("Stump"),
        barrier("Tree").hurt("damage_stone"),

        // ---- Bosses that fly a plain sprite
        boss("ApricotFairy").shot("fly_bamboo").sprite("Stump"),
        boss("BarbaryBlowsCloud").shot("throw_stump").sprite("Stump"),
        boss("BashanTiger").shot("fly_broadsword").sprite("Broadsword"),
        boss("BaWaveSonRan").shot("hit_monter2").sprite("Fish_p"),
        boss("BigFairyLuLi").shot("fly_crutch").sprite("Whitdeerfine_p"),
        boss("BlackBearsFine").shot("hit_arrow").sprite("FireSpear"),
        boss("Boa").shot("hit_gas").death("dead_pig").sprite("Tusks_big"),
        boss("BoarKing").shot("shadow").death("dead_pig").sprite("Tusks_big"),
        boss("BullDemonKing").shot("fly_ironrod").sprite("MixedIron"),
        boss("DogLion").shot("lion").sprite("Axe"),
        boss("EyebrowKing").shot("hit_image9").sprite("Mace"),
        boss("GeneralYin").shot("hit_throw").sprite("Axe").spin().time(0.5),
        boss("GreenOx").shot("hit_image9").sprite("NoseRing"),
        boss("JdragonKing").shot("shadow").death("dead_pig").sprite("Tusks_big"),
        boss("JinChiElders").shot("hit_monter1").sprite("Beads").time(0.5),
        boss("JingJieGrandpa").shot("throw_stump").sprite("Stump"),
        boss("KongFuPanda").sprite("Bamboo"),
        boss("LeopardFairy").sprite("Mace").spin(),
        boss("LionLiBlame").shot("hit_throw").sprite("Axe").spin(),
        boss("LoneStraightMale").shot("throw_stump").sprite("Stump"),
        boss("MonkSha").shot("throw_broadsword").sprite("Crescent"),
        boss("NaoLion").shot("lion").sprite("Crescent"),
        boss("NineHeadWorm").shot("fly_broadsword").sprite("Crescent"),
        boss("Peasant").shot("hit_boxing2").sprite("Stone").time(0.6),
        boss("Pigsy").shot("rake").sprite("Rakes"),
        boss("PrincessIronFan").shot("wind2").sprite("Leaf"),
        boss("RabbitFairy").shot("hit_whip2").sprite("Pestle1"),
        boss("RamhornHot").shot("fireball").sprite("FireRang"),
        boss("RedBoy").shot("fly_spear").sprite("FireSpear"),
        boss("RushAboutSonBa").shot("hit_monter2").sprite("Fish_p"),
        boss("SixEarMonkeys").shot("fly_rod").sprite("Pestle"),
        boss("SonGoku").shot("hit_dart2").sprite("Goldencudgel"),
        boss("StoreLikeALion").shot("lion").sprite("Axe"),
        boss("TheKingOfLeopard").shot("fly_rod").sprite("Pestle1"),
        boss("TheYan").shot("ghost").sprite("TheYanPro"),
        boss("TigerForceBigFairy").shot("fly_broadsword").sprite("Broadsword"),
        boss("TrevorChuShi").shot("fly_broadsword").sprite("Broadsword"),
        boss("TuoDaPop").shot("hit_image7").death("dead_pig").sprite("Pagoda"),
        boss("VillageMan").shot("hit_arrow3").sprite("Skullmagicrod"),
        boss("VillageWoman").shot("hit_boxing2").sprite("Skull"),
        boss("VolleySon").shot("throw_stump").sprite("Stump"),
        boss("WhiteDeerFairy").shot("fly_crutch").sprite("Dragoncane"),
        boss(R::MONSTER_WHITEHORSE).shot("dragon").sprite("Fireball_3"),
        boss("WhiteElephantLord").shot("elephant").sprite("Fireball_3"),
        boss("XiongShanjun").shot("fly_mace").sprite("Xiongshanjun_p"),
        boss("YellowLionFine").shot("fly_broadsword").sprite("Crescent"),

        // ---- Bosses whose kind stages the shot
        boss("BaiZe").shot("lion").kind("IceScrystaAttack", "IceCrystal").forwards(),
        boss("BeholderJun").shot("hit_light3").kind("RayCircleAttack", "RayCircle").forwards(),
        boss("BlackFoxFine").shot("fox").kind("CharacterAttack", "Fox").forwards(),
        boss("Buddha").shot("").kind("HandAttack", "Hand"),
        boss("DapengLord").shot("eagle").kind("RayBurst", "Lightning").forwards(),
        boss("DevilIncarnate").shot("shadow").kind("CharacterAttack", "Skull").forwards(),
        boss("EdragonKing").shot("hit_image5").death("dead_pig").kind("Rain", "Drips"),
        boss("Erlang").shot("hit_light2").kind("Rain", "RayRain"),
        boss("FineGhost").shot("hit_light3").kind("RayCircleAttack", "RayCircle").forwards(),
        boss("Fox7").shot("hit_image9").kind("CharacterAttack", "Fox").forwards(),
        boss("FromLord").shot("lion2").kind("RayCircleAttack", "RayWave").forwards(),
        boss("GoldenHornKing").shot("hit_image9").kind("MagicBullet", "BlueBall").forwards(),
        boss("GoldFurDog").shot("lion").kind("MagicBullet", "BlueBall").forwards(),
        boss("GoodBug").shot("hit_arrow3").kind("RayCircleAttack", "RayCircle").forwards(),
        boss("GreenLionLord").shot("lion2").kind("Lightning", "RedThunder").unitTime(),
        boss("InspiredByTheKing").shot("hit_water").kind("Rain", "Drips"),
        boss("JadeFacePrincess").shot("fox").kind("CharacterAttack", "Fox").forwards(),
        boss("LeanOnDragon").shot("dragon").kind("Jet", "FireBall").forwards(),
        boss("LingXuSon").shot("fly_mace").kind("Sabrecut", "MixedIron"),
        boss("Lion").shot("lion").kind("Jet", "Smoke").forwards(),
        boss("NineLingYuanSAN").shot("hit_light7").kind("RaySwordAttack", "RaySword").forwards(),
        boss("PipaEssence").shot("hit_image4").kind("RaySwordAttack", "RaySword").forwards(),
        boss("PourLady").shot("wind").kind("Jet", "Purplegas").forwards(),
        boss("RamhornCold").shot("fireball").kind("TornadoAttact", "Wind"),
        boss("RamhornDust").shot("fireball").kind("MagicBullet", "Fireball_2").forwards(),
        boss("RuyiIsFairy").shot("hit_light7").kind("RaySwordAttack", "RaySword").forwards(),
        boss("SheepForceBigFairy").shot("hit_image9").kind("MagicBullet", "BlueBall").forwards(),
        boss("ShoutLordFairy").shot("lion").kind("RayCircleAttack", "RayWave").forwards(),
        boss("SilverHornKing").shot("hit_image9").kind("MagicBullet", "BlueBall").forwards(),
        boss("SnowLion").shot("lion").kind("IceScrystaAttack", "IceCrystal").forwards(),
        lightSpider("SpiderBlue_b", P::COLOR_BLUE),
        lightSpider("SpiderGreen_b", P::COLOR_GREEN),
        lightSpider("SpiderOrange_b", P::COLOR_ORANGE),
        spiderBoss("SpiderPowder_b").kind("Jet", "Venom").forwards(),
        lightSpider("SpiderPurple_b", P::COLOR_PURPLE),
        lightSpider("SpiderRed_b", P::COLOR_RED),
        lightSpider("SpiderYellow_b", P::COLOR_YELLOW),
        lightSpider("Spring13Niang", P::COLOR_BLACK),
        boss("StarWolf").shot("wolf").kind("CharacterAttack", "Wolf").forwards(),
        boss("TailedFox").shot("fox").kind("CharacterAttack", "Fox").forwards(),
        boss("Thunder").shot("hit_lightning").kind("Lightning", "RedThunder").unitTime(),
        boss("TopTaoist").shot("hit_image9").kind("DirtAttack", "Toptaoist_p").forwards(),
        boss("Tortoise").shot("hit_water").kind("Rain", "Drips"),
        boss("TownYuantaFairy").shot("hit_image").kind("RaySwordAttack", "RaySword").forwards(),
        boss("TurtleDragon").shot("dragon").kind("Jet", "FireBall").forwards(),
        boss("WdragonKing").shot("hit_image5").death("dead_pig").kind("Rain", "Drips"),
        boss("WhiteBoneDemon").shot("hit_image3").kind("HandAttack", "Skull"),
        boss("WhiteFox").shot("fox").kind("CharacterAttack", "Fox").forwards(),
        boss("WhiteShowNow").shot("hit_gas").death("death_snake").kind("Jet", "Purplegas").jet(2, 20, 5).forwards(),
        boss("YellowWinder").shot("image_ball").kind("TornadoAttact", "Wind"),
    };
    std::vector<UnitRow> out;
    // One allocation for the whole table; std::size follows the array, so adding a row needs no
    // count changed.
    out.reserve(std::size(rows));
    // Takes just the UnitRow out of each Make. The array is local and goes when the function
    // returns; the vector lives on.
    for (const Make& m : rows) out.push_back(m.s);
    return out;
}

// T needs a default constructor and Character as a base. make_shared matters beyond ownership:
// ShotFlight::replay asks the unit for weak_from_this(), which is empty unless a shared_ptr owns
// the unit.
template <class T>
std::shared_ptr<T> drawn(const UnitRow& row, int mode) {
    auto unit = std::make_shared<T>();
    // Picture and data are separate inputs: the texture comes from pictureName(), the data from
    // the code on the next line. The name is stored first because create reads it back from the
    // unit.
    unit->characterTexture = std::string(row.pictureName());
    unit->readCharacterData(row.code);
    unit->create(unit->characterTexture);
    // Bound last, so that the row's sounds, marker and sprite stand over whatever the constructor,
    // the data and create put there.
    UnitRoster::bind(unit, row, mode);
    return unit;
}

// A linear search in table order, where the first match wins. The code alone does not settle it:
// Gnome is a hero with the sound hit_smite3 and a monster with hit_dart, and heroTable picks
// between them. The match is exact, so SpiderGreen and SpiderGreen_b are different units.
const UnitRow* findRow(std::string_view code, bool heroTable) {
    for (const UnitRow& row : UnitRoster::rows())
        if (row.heroRow() == heroTable && row.code == code) return &row;
    // An unknown code gives null, which the caller has to test before going on, as makeHero and
    // makeMonster take a reference.
    return nullptr;
}

}  // namespace

// Fixed once at start-up, so a later change of Config::actionStatus would not reach the heroes. In
// bind the mode matters to the Boar row alone, which is a monster.
const int UnitRoster::kBuildMode = Config::actionStatus;

const std::vector<UnitRow>& UnitRoster::rows() {
    // Built at the first call, by one thread even if several arrive together. The vector is const
    // and stays put, which keeps the row pointers given out by findRow and stored in units valid
    // while the program runs.
    static const std::vector<UnitRow> table = buildRows();
    return table;
}

// Searches the rows whose heroRow() is true; monster searches all the others, so barriers and
// bosses share one set of codes with the monsters.
const UnitRow* UnitRoster::hero(std::string_view code) { return findRow(code, true); }
const UnitRow* UnitRoster::monster(std::string_view code) { return findRow(code, false); }

std::shared_ptr<Hero> UnitRoster::makeHero(const UnitRow& row) {
    // A row from outside the hero table gives null, not a Hero filled with another unit's data.
    if (!row.heroRow()) return nullptr;
    return drawn<Hero>(row, kBuildMode);
}

std::shared_ptr<Monster> UnitRoster::makeMonster(const UnitRow& row, int battleMode) {
    // Boss and Barrier units go back as Monster pointers, so this is where their real class is
    // chosen. With no default, a compiler that reports unhandled enumerators will point here when
    // a kind is added.
    switch (row.kind) {
        case Kind::Boss: return drawn<Boss>(row, battleMode);
        case Kind::Barrier: return drawn<Barrier>(row, battleMode);
        case Kind::Monster: return drawn<Monster>(row, battleMode);
        // The counterpart of the test in makeHero: a hero row leaves the switch and ends at the
        // null below.
        case Kind::Hero: break;
    }
    return nullptr;
}

// Fits a unit to a row. Binding the same unit again replaces its row, marker, plain sprite and
// kind, but a sound the new row leaves unset and a pushback set earlier carry over. A null unit is
// ignored.
void UnitRoster::bind(const std::shared_ptr<Character>& unit, const UnitRow& row, int battleMode) {
    if (!unit) return;
    Character& u = *unit;
    // Keeps the address, not a copy, so the row has to outlive the unit. Those from rows() do; a
    // UnitRow on a caller's stack might not.
    u.unitRow = &row;
    // Each sound is replaced on its own and only when the row sets it: the barrier Tree changes
    // its hurt sound to damage_stone and keeps its other sounds.
    if (row.shotSound) u.shooterSound = std::string(*row.shotSound);
    if (row.hurtSound) u.takeDanagerSound = std::string(*row.hurtSound);
    if (row.deathSound) u.dieSound = std::string(*row.deathSound);
    // Assigned without a test, unlike the sounds, so a row without holds() puts UnitRow's default
    // in place of any marker the unit had.
    u.holdMarker = row.holdMarker;
    // The boar takes its kind in a battle on the device and its plain tusks in a server-driven one.
    const bool local = battleMode == R::BATTLE_LOCAL;
    const bool boar = row.special == Special::Boar;
    // Set for the boar in both modes, before the mode decides between kind and tusks.
    if (boar) u.pushback = true;
    // The whole || is the condition of the ?:. For the Boar row a local battle gives a null
    // plainSprite and goes on to create BoarAttack; in any other mode the lookup of Tusks is
    // stored and the test below returns with no kind. Other rows ignore the mode.
    u.plainSprite = row.sprite.empty() || (boar && local) ? nullptr : ProjectileRoster::find(row.sprite);
    // Cleared before the returns below, so a unit bound a second time cannot keep the kind of its
    // former row.
    u.attackAction = nullptr;
    if (row.attack.empty() || (boar && !local)) return;
    std::shared_ptr<Attack> kind = AttackFactory::create(row.attack);
    // With no kind made, the unit is left with its plain sprite, if it has one, and a null
    // attackAction.
    if (!kind) return;
    kind->shooter = unit;
    // A lookup of its own, since the row's two sprite names are independent: Stoner names Stone in
    // both, while the hero Fox names neither and gets null here as well as in plainSprite.
    kind->projectileClass = row.attackSprite.empty() ? nullptr : ProjectileRoster::find(row.attackSprite);
    // Last, so that a kind may read its shooter and sprite row as it takes the settings.
    kind->configure(row.settings);
    // Handed over after configure, so attackAction is either null or a kind that already has its
    // shooter and settings.
    u.attackAction = std::move(kind);
}
