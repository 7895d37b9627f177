/*
 * Turns a window state number into the window shown for it. A fixed table, indexed by the state
 * itself, gives a class name and a function that makes the window; a second array of the same
 * length holds factories set at run time, which win over the table. create checks the range, then
 * the override, then the table, and falls back to an UnbuiltWindow for a named row without a
 * factory. Lookups test the range before touching either array, so an unknown state yields null,
 * an empty name or false. Overrides last until they are replaced or reset clears them.
 */
#include "ui/screens/homescreen/WindowRegistry.h"

#include <array>
#include <string>

#include "manager/R.h"
#include "ui/screens/homescreen/ChangeNickName.h"
#include "ui/screens/homescreen/DeveloperLogo.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/friends/MailBox.h"
#include "ui/screens/homescreen/friends/Friend.h"
#include "ui/screens/homescreen/friends/FriendAdd.h"
#include "ui/screens/homescreen/GameStrategy.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/Menu.h"
#include "ui/screens/homescreen/NetNotice.h"
#include "ui/screens/homescreen/friends/ReadMail.h"
#include "ui/screens/homescreen/SystemSet.h"
#include "ui/screens/homescreen/shop/Achievement.h"
#include "ui/screens/homescreen/shop/TaskDaily.h"
#include "ui/screens/homescreen/shop/TaskNewbie.h"
#include "ui/screens/homescreen/shop/TaskNormal.h"
#include "ui/screens/homescreen/equipment/EquipBag.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/equipment/EquipJoin.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/Menu.h"
#include "ui/screens/homescreen/equipment/SelectEquip.h"
#include "ui/screens/homescreen/equipment/SellEquip.h"
#include "ui/screens/homescreen/UnbuiltWindow.h"
#include "ui/screens/homescreen/missions/ActivityMission.h"
#include "ui/screens/homescreen/missions/HeroMission.h"
#include "ui/screens/homescreen/missions/Mission.h"
#include "ui/screens/homescreen/missions/MissionInfo.h"
#include "ui/screens/homescreen/missions/SelectMissionLevel.h"
#include "ui/screens/homescreen/missions/SuperMission.h"
#include "ui/screens/homescreen/shop/AwardFriendShip.h"
#include "ui/screens/homescreen/shop/AwardFriendShipEffect.h"
#include "ui/screens/homescreen/shop/AwardLifeStone.h"
#include "ui/screens/homescreen/shop/AwardLifeStoneEffect.h"
#include "ui/screens/homescreen/arena/ActivityArena.h"
#include "ui/screens/homescreen/arena/Arena.h"
#include "ui/screens/homescreen/arena/ChallengeFight.h"
#include "ui/screens/homescreen/arena/ChallengeFormation.h"
#include "ui/screens/homescreen/arena/ChallengeInfo.h"
#include "ui/screens/homescreen/arena/ChallengeList.h"
#include "ui/screens/homescreen/arena/ChallengeMy.h"
#include "ui/screens/homescreen/arena/ChallengeSet.h"
#include "ui/screens/homescreen/arena/ChallengeSetFormation.h"
#include "ui/screens/homescreen/arena/PutArena.h"
#include "ui/screens/homescreen/shop/PrisonersCamp.h"
#include "ui/screens/homescreen/shop/Recharge.h"
#include "ui/screens/homescreen/shop/SaleCaptive.h"
#include "ui/screens/homescreen/shop/Shop.h"
#include "ui/screens/homescreen/heroes/ChangeRace.h"
#include "ui/screens/homescreen/heroes/RaceGrams.h"
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"
#include "ui/screens/homescreen/heroes/RoleInfoSkill.h"
#include "ui/screens/homescreen/heroes/MyTeam.h"
#include "ui/screens/homescreen/heroes/HeroHomeSell.h"
#include "ui/screens/homescreen/heroes/HeroMaterialJoin.h"
#include "ui/screens/homescreen/missions/WarReady.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/missions/FightFinishUpGrade.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptive.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"
#include "ui/screens/homescreen/heroes/BuyHero.h"
#include "ui/screens/homescreen/heroes/HireHero.h"
#include "ui/screens/homescreen/heroes/Summon.h"
#include "ui/screens/homescreen/equipment/EquipIllustrated.h"
#include "ui/screens/homescreen/equipment/EquipMaterial.h"
#include "ui/screens/homescreen/equipment/Illustrated.h"
#include "ui/screens/homescreen/equipment/MonsterIllustrated.h"
#include "ui/screens/homescreen/equipment/OtherIllustrated.h"
#include "ui/screens/homescreen/equipment/TreasureIllustrated.h"
#include "ui/screens/homescreen/equipment/VitMaterial.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/furnaces/FurnaceMy.h"
#include "ui/screens/homescreen/furnaces/FurnaceFriend.h"
#include "ui/screens/homescreen/furnaces/FurnaceCreate.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeam.h"
#include "ui/screens/homescreen/arena/SocietyFight.h"
#include "ui/screens/homescreen/arena/SocietyEvent.h"
#include "ui/screens/homescreen/arena/SocietyFormation.h"
#include "ui/screens/homescreen/arena/SocietyList.h"
#include "ui/screens/homescreen/arena/SocietySlave.h"
#include "utils/ResetRegistry.h"

namespace {

// One table entry. Lookups go by position in kWindows, so a row's place must equal its state: row
// 46, for instance, answers for the options window. className views a string literal, which lives
// as long as the program, so the table needs no copy. An empty className marks a state that has no
// window at all, while a named row with a null make gets the placeholder; create tells the two
// cases apart.
struct Row {
    int state;
    std::string_view className;
    WindowRegistry::Factory make;
};

// A factory that fits the table, for a Window that has a default constructor and derives from
// BaseWindow. It is given no state, so Menu (rows 5 and 32) and Arena (rows 2 and 33) are made the
// same way whichever of their rows was asked for.
template <class Window>
std::shared_ptr<BaseWindow> make() {
    // The window must be owned by a shared_ptr from the start: SystemSet, for one, calls
    // weak_from_this and shared_from_this when it reaches the stage, and those need a shared
    // owner.
    return std::make_shared<Window>();
}

// One row per window state, in state order. A null factory: the class is not written yet.
const Row kWindows[] = {
    {R::WINDOW_STATUS_HOME, "Home", make<Home>},
    {R::WINDOW_STATUS_MISSION, "Mission", make<Mission>},
    {R::WINDOW_STATUS_BATTLE, "Arena", make<Arena>},
    {R::WINDOW_STATUS_SHOP, "Shop", make<Shop>},
    {R::WINDOW_STATUS_FRIEND, "Friend", make<Friend>},
    {R::WINDOW_STATUS_HELP, "Menu", make<Menu>},
    {R::WINDOW_STATUS_HEROHOME, "HeroHome", nullptr},
    {R::WINDOW_STATUS_PUB, "", nullptr},  // builds no window
    {R::WINDOW_STATUS_CAPTIVECAMP, "PrisonersCamp", make<PrisonersCamp>},
    {R::WINDOW_STATUS_UpGrade, "UpGrade", make<UpGrade>},
    {R::WINDOW_STATUS_ASSIGNMENTREWARD, "TaskNewbie", make<TaskNewbie>},
    {R::WINDOW_STATUS_MAILBOX, "MailBox", make<MailBox>},
    {R::WINDOW_STATUS_EDITMAIL, "EditMail", make<EditMail>},
    {R::WINDOW_STATUS_READMAIL, "ReadMail", make<ReadMail>},
    {R::WINDOW_STATUS_BUYHERO, "BuyHero", make<BuyHero>},
    {R::WINDOW_STATUS_HIREHERO, "HireHero", make<HireHero>},
    {R::WINDOW_STATUS_SALECAPTIVE, "SaleCaptive", make<SaleCaptive>},
    {R::WINDOW_STATUS_HEROEQUIP, "HeroEquip", make<HeroEquip>},
    {R::WINDOW_STATUS_EQUIPBAG, "EquipBag", make<EquipBag>},
    {R::WINDOW_STATUS_SELECTHERO, "SelectHero", nullptr},
    {R::WINDOW_STATUS_SELECTEQUIP, "SelectEquip", make<SelectEquip>},
    {R::WINDOW_STATUS_EQUIPJOIN, "EquipJoin", make<EquipJoin>},
    {R::WINDOW_STATUS_SELECTUPGRADEHERO, "SelectUpgradeHero", make<SelectUpgradeHero>},
    {R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE, "SelectSwallowCaptive", make<SelectSwallowCaptive>},
    {R::WINDOW_STATUS_ACHIEVEMENT, "Achievement", make<Achievement>},
    {R::WINDOW_STATUS_SUPERMISSION, "SuperMission", make<SuperMission>},
    {R::WINDOW_STATUS_ACTIVITYCOUNTERPART, "ActivityMission", make<ActivityMission>},
    {R::WINDOW_STATUS_ADDFRIEND, "FriendAdd", make<FriendAdd>},
    {R::WINDOW_STATUS_WARREADY, "WarReady", make<WarReady>},
    {R::WINDOW_STATUS_ROLEINFOEQUIP, "RoleInfoEquip", make<RoleInfoEquip>},
    {R::WINDOW_STATUS_ROLEINFOATTRIBUTE, "RoleInfoAttribute", make<RoleInfoAttribute>},
    {R::WINDOW_STATUS_ROLEINFOSKILL, "RoleInfoSkill", make<RoleInfoSkill>},
    {R::WINDOW_STATUS_MENU, "Menu", make<Menu>},
    {R::WINDOW_STATUS_ARENA, "Arena", make<Arena>},
    {R::WINDOW_STATUS_ACTIVITYARENA, "ActivityArena", make<ActivityArena>},
    {R::WINDOW_STATUS_PUTARENA, "PutArena", make<PutArena>},
    {R::WINDOW_STATUS_TEAMSET, "TeamSet", nullptr},
    {R::WINDOW_STATUS_HEROEVOLUTION, "HeroEvolution", make<HeroEvolution>},
    {R::WINDOW_STATUS_SYNTHETISEFRAGMENT, "HeroMaterialJoin", make<HeroMaterialJoin>},
    {R::WINDOW_STATUS_MYTEAM, "MyTeam", make<MyTeam>},
    {R::WINDOW_STATUS_SELECTMISSIONLEVEL, "SelectMissionLevel", make<SelectMissionLevel>},
    {R::WINDOW_STATUS_SellEQUIP, "SellEquip", make<SellEquip>},
    {R::WINDOW_STATUS_HEROHOMESELL, "HeroHomeSell", make<HeroHomeSell>},
    {R::WINDOW_STATUS_FIGHTFINISH, "FightFinish", make<FightFinish>},
    {R::WINDOW_STATUS_FIGHTFINISHUPGRADE, "FightFinishUpGrade", make<FightFinishUpGrade>},
    {R::WINDOW_STATUS_PICTURE_HERO, "Illustrated", make<Illustrated>},
    {R::WINDOW_STATUS_SYSTEMSET, "SystemSet", make<SystemSet>},
    {R::WINDOW_STATUS_DEVELOPERLOGO, "DeveloperLogo", make<DeveloperLogo>},
    {R::STATE_EQUIPILLUSTRATED, "EquipIllustrated", make<EquipIllustrated>},
    {R::STATE_MONSTERILLUSTRATED, "MonsterIllustrated", make<MonsterIllustrated>},
    {R::STATE_OTHERILLUSTRATED, "OtherIllustrated", make<OtherIllustrated>},
    {R::STATE_TREASUREILLUSTRATED, "TreasureIllustrated", make<TreasureIllustrated>},
    {R::STATE_CHANGERACE, "ChangeRace", make<ChangeRace>},
    {R::STATE_FRIENDSHIP, "AwardFriendShip", make<AwardFriendShip>},
    {R::STATE_AWARDLIFESTONE, "AwardLifeStone", make<AwardLifeStone>},
    {R::STATE_AWARDFRIENDSHIPEFFECT, "AwardFriendShipEffect", make<AwardFriendShipEffect>},
    {R::STATE_AWARDLIFESTONEEFFECT, "AwardLifeStoneEffect", make<AwardLifeStoneEffect>},
    {R::STATE_GAMESTRATEGY, "GameStrategy", make<GameStrategy>},
    {R::STATE_EQUIPMATERIAL, "EquipMaterial", make<EquipMaterial>},
    {R::STATE_ASSIGNMENTDAILYREWARD, "TaskDaily", make<TaskDaily>},
    {R::STATE_ASSIGNMENTNORMALREWARD, "TaskNormal", make<TaskNormal>},
    {R::STATE_RECHARGE, "Recharge", make<Recharge>},
    {R::STATE_NETNOTICE, "NetNotice", make<NetNotice>},
    {R::STATE_ASUNDERHERO, "AsunderHero", nullptr},
    {R::STATE_HEROMISSION, "HeroMission", make<HeroMission>},
    {R::STATE_CHANGENICKNAME, "ChangeNickName", make<ChangeNickName>},
    {R::STATE_SOCIETYEVENT, "SocietyEvent", make<SocietyEvent>},
    {R::STATE_SOCIETYLIST, "SocietyList", make<SocietyList>},
    {R::STATE_SOCIETYFORMATION, "SocietyFormation", make<SocietyFormation>},
    {R::STATE_SOCIETYSLAVE, "SocietySlave", make<SocietySlave>},
    {R::STATE_SELECTSOCIETYTEAM, "SelectSocietyTeam", make<SelectSocietyTeam>},
    {R::STATE_SOCIETYFIGHT, "SocietyFight", make<SocietyFight>},
    {R::STATE_MYCHALLENGE, "ChallengeMy", make<ChallengeMy>},
    {R::STATE_CHALLENGELIST, "ChallengeList", make<ChallengeList>},
    {R::STATE_CHALLENGINFO, "ChallengeInfo", make<ChallengeInfo>},
    {R::STATE_CHALLENGFORMATION, "ChallengeFormation", make<ChallengeFormation>},
    {R::STATE_CHALLENGESETFORMATION, "ChallengeSetFormation", make<ChallengeSetFormation>},
    {R::STATE_CHALLENGESET, "ChallengeSet", make<ChallengeSet>},
    {R::STATE_FURNACEMY, "FurnaceMy", make<FurnaceMy>},
    {R::STATE_FURNACEFRIEND, "FurnaceFriend", make<FurnaceFriend>},
    {R::STATE_FURNACECREATE, "FurnaceCreate", make<FurnaceCreate>},
    {R::STATE_CHALLENGEFIGHT, "ChallengeFight", make<ChallengeFight>},
    {R::STATE_VITMATERIAL, "VitMaterial", make<VitMaterial>},
    {R::STATE_RACEGRAMS, "RaceGrams", make<RaceGrams>},
    {R::STATE_SUMMON, "Summon", make<Summon>},
    {R::STATE_MISSION_INFO, "MissionInfo", make<MissionInfo>},
};
// The table has 86 rows, so kLastState is 85. A new state needs its row at the matching position
// and a higher kLastState, or the build stops here. Only the length is checked: two swapped rows
// would still compile and then open each other's windows, so the order has to be kept by hand.
static_assert(std::size(kWindows) == WindowRegistry::kLastState + 1);

// The factories set at run time, by state; an empty entry means that the table decides. The array
// is a local static, built on the first call, so it is ready even for code that sets an override
// during static initialisation, whatever order the source files are initialised in.
std::array<WindowRegistry::Factory, WindowRegistry::kLastState + 1>& overrides() {
    static std::array<WindowRegistry::Factory, WindowRegistry::kLastState + 1> o;
    return o;
}

// Initialising this constant registers the hook. A fresh start then drops the overrides, so a
// factory set earlier does not carry over into it.
const bool kWindowRegistryFresh = ResetRegistry::atFresh("WindowRegistry", [] { WindowRegistry::reset(); });

// Both ends count as valid states. This test has to come before the casts to size_t below, since a
// negative state would turn into a huge index.
bool inRange(int state) {
    return state >= WindowRegistry::kFirstState && state <= WindowRegistry::kLastState;
}

}  // namespace

// Makes a new window at each call when the table decides; nothing is cached here, so the caller
// holds the only reference this function hands out. Null means that the state is out of range,
// that its row has no name, or that an override itself returned null.
std::shared_ptr<BaseWindow> WindowRegistry::create(int state) {
    if (!inRange(state)) return nullptr;
    // The override is asked before the row is looked at, so it works even for state 7, whose row
    // has no name. Its result is returned as it is, with no fallback to the table.
    if (const auto& o = overrides()[static_cast<size_t>(state)]) return o();
    const Row& row = kWindows[state];
    // Tested before the factory, so that a state without a window gives null and not a placeholder
    // with an empty name.
    if (row.className.empty()) return nullptr;
    if (row.make) return row.make();
    // States 6, 19, 36 and 63 end here unless overridden. The placeholder is told its state and
    // class name, and the view is turned into a string because UnbuiltWindow keeps its own copy.
    return std::make_shared<UnbuiltWindow>(state, std::string(row.className));
}

// The name comes from the table even while an override is set, so it may differ from the class
// that create really makes. It is empty for state 7 as well as for a state out of range.
std::string_view WindowRegistry::className(int state) {
    return inRange(state) ? kWindows[state].className : std::string_view{};
}

// Tells whether create would use a real factory, from either array. A false answer does not mean
// that create returns null: state 6 is not built, yet create gives an UnbuiltWindow for it.
bool WindowRegistry::isBuilt(int state) {
    return inRange(state) && (overrides()[static_cast<size_t>(state)] || kWindows[state].make);
}

// Replaces any earlier override for the state. An empty factory takes the override away and brings
// the table's row back; a state out of range is ignored without a sign to the caller.
void WindowRegistry::set(int state, Factory factory) {
    if (inRange(state)) overrides()[static_cast<size_t>(state)] = std::move(factory);
}

// Only the overrides are cleared. The table is constant, so each state goes back to its own row,
// and windows already made are not touched.
void WindowRegistry::reset() {
    overrides().fill(nullptr);
}
