/*
 * Binds each map symbol of a mission layout to a recipe for an enemy unit and runs that recipe on
 * request. The constructor walks the fixed symbol table once and asks UnitRoster for the unit row
 * of each code; a code with a row is built through UnitRoster::makeMonster, one without falls back
 * to standardMonster. Both kinds of recipe are stored in types under the symbol, so create only
 * has to look up and call. A new enemy therefore needs a line in the symbol table, and a unit row
 * as well if the standard build is not enough.
 */
#include "ui/character/monsters/MonsterFactory.h"

#include "data/CharacterBaseData.h"
#include "manager/R.h"
#include "ui/character/monsters/Barrier.h"
#include "ui/character/monsters/Boss.h"
#include "ui/character/UnitRoster.h"

namespace {

// One line of the symbol table. The views point at string literals, which live as long as the
// program, so the table owns no memory. Two symbols may name the same code, as 孙 and 空 both do
// with SonGoku; each still gets an entry of its own.
struct Binding {
    std::string_view symbol;
    std::string_view code;
};

// Monsters, barriers and bosses by map symbol.
constexpr Binding kBindings[] = {
    {"A", "BlackBear"}, {"B", "IceDragon"}, {"W", "Wolf"}, {"G", "SpiderGreen"}, {"R", "SpiderRed"},
    {"D", "Taoist"}, {"H", "Fox"}, {"Z", "Mouse"}, {"M", "Gnome"}, {"X", "Soldiers"},
    {"N", "Smonster"}, {"E", "Omonkey"}, {"V", "Hunter"}, {"Q", "Robber"}, {"C", "Police"},
    {"S", "Spalpeen"}, {"I", "Guards"}, {"J", "Fish"}, {"Y", "Generals"}, {"T", "Turtle"},
    {"F", "ForceMonk"}, {"O", "Leopard"}, {"U", "Stoner"}, {"8", "Oogway"}, {"a", "SkeletonArchers"},
    {"b", "Boar"}, {"c", "Cateran"}, {"d", "TaoChild"}, {"e", "Servant"}, {"f", "BlackWhite"},
    {"g", "FireDragon"}, {"h", "StrangeTree"}, {"i", "SkeletonWarrior"}, {"j", "DapengBird"},
    {"k", "Skeletons"}, {"l", "Lobster"}, {"m", "Monkey"}, {"o", "Scorpion"}, {"p", "TigerPioneer"},
    {"q", "Millipedes"}, {"r", "CrabWill"}, {"s", "Snake"}, {"t", "Tiger"}, {"u", "Bull"},
    {"v", "Vampire"}, {"w", "WhiteSnake"}, {"x", "Bat"}, {"y", "GreenSnake"}, {"z", "SpiderMonster"},
    {"@", "Monk"}, {"Peento1", "Peento1"}, {"Peento2", "Peento2"}, {"Peento3", "Peento3"},
    {"参", "Sapodilla"}, {"凤", "Phoenix1"}, {"凰", "Phoenix2"}, {"金", "Phoenix3"}, {"n", "Rock"},
    {"%", "Moss"}, {"|", "Tree"}, {"┬", "Mushrooms"}, {"#", "Grass"}, {"+", "Flowerpot"},
    {"0", "Seashell"}, {"_", "Seaweed"}, {"$", "Statues"}, {"~", "StoneGrass"}, {":", "Bone"},
    {"=", "Stump"}, {"/", "Fence"}, {"塔", "TuoDaPop"}, {"蟒", "Boa"}, {"西", "WdragonKing"},
    {"东", "EdragonKing"}, {"君", "XiongShanjun"}, {"熊", "BlackBearsFine"}, {"士", "TrevorChuShi"},
    {"军", "GeneralYin"}, {"孙", "SonGoku"}, {"混", "DevilIncarnate"}, {"龙", "WhiteDragon"},
    {"池", "JinChiElders"}, {"秀", "WhiteShowNow"}, {"凌", "LingXuSon"}, {"猪", "Pigsy"},
    {"风", "YellowWinder"}, {"沙", "MonkSha"}, {"镇", "TownYuantaFairy"}, {"村", "Peasant"},
    {"妪", "VillageWoman"}, {"丈", "VillageMan"}, {"白", "WhiteBoneDemon"}, {"野", "BoarKing"},
    {"精", "BlackFoxFine"}, {"豹", "LeopardFairy"}, {"雷", "Thunder"}, {"细", "FineGhost"},
    {"俐", "GoodBug"}, {"巴", "BashanTiger"}, {"倚", "LeanOnDragon"}, {"九", "TailedFox"}, {"七", "Fox7"},
    {"银", "SilverHornKing"}, {"角", "GoldenHornKing"}, {"青", "LionLiBlame"}, {"孩", "RedBoy"},
    {"鳖", "TurtleDragon"}, {"虎", "TigerForceBigFairy"}, {"鹿", "BigFairyLuLi"},
    {"羊", "SheepForceBigFairy"}, {"灵", "InspiredByTheKing"}, {"意", "RuyiIsFairy"},
    {"琵", "PipaEssence"}, {"铁", "PrincessIronFan"}, {"玉", "JadeFacePrincess"}, {"牛", "BullDemonKing"},
    {"奔", "RushAboutSonBa"}, {"灞", "BaWaveSonRan"}, {"头", "NineHeadWorm"}, {"孤", "LoneStraightMale"},
    {"子", "VolleySon"}, {"拂", "BarbaryBlowsCloud"}, {"劲", "JingJieGrandpa"}, {"杏", "ApricotFairy"},
    {"眉", "EyebrowKing"}, {"元", "NineLingYuanSAN"}, {"春", "Spring13Niang"}, {"猫", "KongFuPanda"},
    {"毛", "GoldFurDog"}, {"红", "SpiderRed_b"}, {"蓝", "SpiderBlue_b"}, {"紫", "SpiderPurple_b"},
    {"粉", "SpiderPowder_b"}, {"绿", "SpiderGreen_b"}, {"橙", "SpiderOrange_b"}, {"黄", "SpiderYellow_b"},
    {"百", "BeholderJun"}, {"狮", "GreenLionLord"}, {"象", "WhiteElephantLord"}, {"鹏", "DapengLord"},
    {"威", "FromLord"}, {"吼", "ShoutLordFairy"}, {"面", "WhiteFox"}, {"寿", "WhiteDeerFairy"},
    {"地", "PourLady"}, {"钱", "TheKingOfLeopard"}, {"四", "YellowLionFine"}, {"狻", "Lion"},
    {"猱", "NaoLion"}, {"泽", "BaiZe"}, {"伏", "DogLion"}, {"抟", "StoreLikeALion"}, {"雪", "SnowLion"},
    {"寒", "RamhornCold"}, {"暑", "RamhornHot"}, {"尘", "RamhornDust"}, {"兔", "RabbitFairy"},
    {"鼋", "Tortoise"}, {"独", "GreenOx"}, {"太", "TopTaoist"}, {"如", "Buddha"}, {"二", "Erlang"},
    {"狼", "StarWolf"}, {"猕", "SixEarMonkeys"}, {"阎", "TheYan"}, {"圣", "JdragonKing"}, {"三", "Peento1"},
    {"六", "Peento2"}, {"万", "Peento3"}, {"空", "SonGoku"},
};

}  // namespace

// The factory is built on the first call, and only then are the unit rows looked up. The roster
// must be able to answer by that time, because a code found without a row keeps the standard build
// from then on.
MonsterFactory& MonsterFactory::getInstance() {
    static MonsterFactory factory;
    return factory;
}

MonsterFactory::MonsterFactory() {
    for (const Binding& b : kBindings) {
        const std::string code(b.code);
        const UnitRow* row = UnitRoster::monster(code);
        // The choice between the two builds is made here once, not at each create. Both lambdas
        // are wrapped in the same std::function type because the conditional operator needs one
        // common type. The first keeps the bare row pointer, so the row must stay at its address
        // as long as the factory is used; the second keeps its own copy of the code.
        auto make = row ? std::function<std::shared_ptr<Monster>()>([row] { return UnitRoster::makeMonster(*row); })
                        : std::function<std::shared_ptr<Monster>()>([code] { return standardMonster(code); });
        types.put(std::string(b.symbol), std::make_shared<const MonsterClass>(MonsterClass{code, std::move(make)}));
    }
}

// The order matters: the class is chosen first, then the texture name is set, the table row is
// read, and the unit is drawn last. create is given characterTexture and not code, so a name
// changed while the row was read would be the one passed on.
std::shared_ptr<Monster> MonsterFactory::standardMonster(const std::string& code) {
    // The row's type picks the base: its ground is drawn by the constructor.
    const auto row = CharacterBaseData::getCharacterData(code, R::ALLEGIANCE_MONSTER);
    // A missing table row gives an empty kind instead of a read through null.
    const std::string kind = row ? row->charType : std::string();
    std::shared_ptr<Monster> unit;
    if (kind == R::RACE_BOSS) unit = std::make_shared<Boss>();
    else if (kind == R::RACE_BARRIER) unit = std::make_shared<Barrier>();
    else unit = std::make_shared<Monster>();
    unit->characterTexture = code;
    unit->readCharacterData(code);
    unit->create(unit->characterTexture);
    return unit;
}

// Symbols are matched as whole strings, so a caller has to pass all the bytes of a character such
// as 参, or the full Peento1. For example W leads to Wolf, but w to WhiteSnake.
std::shared_ptr<Monster> MonsterFactory::create(std::string_view symbol) const {
    if (symbol.empty()) return nullptr;
    const std::shared_ptr<const MonsterClass> kind = types.get(std::string(symbol));
    // Calling an empty std::function would throw, so an entry without a constructor is answered
    // like an unbound symbol.
    if (!kind || !kind->construct) return nullptr;
    return kind->construct();
}
