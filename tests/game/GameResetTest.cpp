/*
 * Checks what a reset of the running game clears, what it keeps and in which order it works. The
 * state under test is mostly static, shared between the data classes, the scroll windows and the
 * tests. A table pairs a function that dirties one holder's state with one that asserts its
 * cleared state; one test runs the fills, calls Game::resetting() once and then runs the checks,
 * and another holds the table against Game::reloginOrder(). The tests that call resetting() first
 * bring a GameHarness to a screen, since the reset has to replace one, then look at sign-out, kept
 * values and the release of the old screen.
 */
#include "Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/ChallengeData.h"
#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "ui/screens/homescreen/heroes/HeroHomeScroll.h"
#include "data/PrisonerData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/MailModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/arena/ChallengeMyScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/friends/MailBoxScroll.h"
#include "ui/newbie/BatttleEnter.h"
#include "ui/newbie/NewbieBase.h"
#include "ui/screens/homescreen/MenuScroll.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/shop/PrisonersCampScroll.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/BuyHeroScroll.h"
#include "ui/screens/homescreen/heroes/HireHeroScroll.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/shop/TaskScroll.h"
#include "data/TaskData.h"
#include "data/EmailData.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/LoginStatus.h"
#include "utils/ResetRegistry.h"

using testing_support::GameHarness;
using testing_support::requestParams;
using testing_support::requestsFor;

namespace {

// What one holder of the reset keeps of the player, and how it looks once cleared.
struct Holder {
    // Compared as text with the names in Game::reloginOrder(), so the spelling must match exactly;
    // a misspelt row leaves its holder reported as unchecked. It also labels failures in the
    // trace.
    std::string owner;
    // Must write values that differ from the cleared ones, or the check would pass even if the
    // reset did nothing. Runs once the home screen is up.
    std::function<void()> fill;
    // Runs after the fills of the whole table and a single reset, so it has to hold whatever the
    // other rows wrote.
    std::function<void()> expectCleared;
};

// Sets nothing but the id: the rows need an entry to be present, not a hero that can be played.
std::shared_ptr<Hero> hero(const std::string& uid) {
    auto h = std::make_shared<Hero>();
    h->u_id = uid;
    return h;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The lambdas capture nothing and run later, so building the table changes no game
// state.
const std::vector<Holder>& holders() {
    static const std::vector<Holder> rows = {
        {"UserData",
         [] {
             UserData::userInfo.setFriendship(40);
             UserData::team.addMember(hero("7"), 0);
             UserData::heroDatas.emplace({hero("7")});
             UserData::emailArr.emplace({std::make_shared<MailModel>()});
             // A null entry is enough here, because the check asks whether the list is empty and
             // does not look at its entries.
             UserData::userMission.push_back(nullptr);
             UserData::greenBuddhaBeads.push_back(nullptr);
             UserData::shopBuyInfo.emplace();
             UserData::myStoveData.emplace();
             UserData::selectUpgradeHeroId = 5;
             UserData::isCheckBattle = true;
         },
         [] {
             EXPECT_EQ(UserData::userInfo.friendship(), 0);
             EXPECT_EQ(UserData::team.length(), 0);
             // Cleared means absent for these two lists, not present and empty. userMission and
             // greenBuddhaBeads differ: they remain as lists with no entries.
             EXPECT_FALSE(UserData::heroDatas);
             EXPECT_FALSE(UserData::emailArr);
             EXPECT_TRUE(UserData::userMission.empty());
             EXPECT_TRUE(UserData::greenBuddhaBeads.empty());
             EXPECT_FALSE(UserData::shopBuyInfo);
             EXPECT_FALSE(UserData::myStoveData);
             EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
             EXPECT_FALSE(UserData::isCheckBattle);
         }},
        {"EquipData", [] { UserData::userEquip.emplace(); }, [] { EXPECT_FALSE(UserData::userEquip); }},
        {"EquipMaterialData", [] { UserData::equipMaterialArr.emplace(); },
         [] { EXPECT_FALSE(UserData::equipMaterialArr); }},
        {"HeroData",
         [] {
             HeroData::buyHeroRefreshTime = 90'000;
             HeroData::hireHeroRefreshTime = 45'000;
         },
         [] {
             EXPECT_EQ(HeroData::buyHeroRefreshTime, 0);
             EXPECT_EQ(HeroData::hireHeroRefreshTime, 0);
         }},
        {"PrisonerData",
         [] {
             PrisonerData::isLoaderUserWarehouse = true;
             PrisonerData::userWarehouseListArr.emplace();
             PrisonerData::userWarehouseDataList.resize(2);
         },
         [] {
             EXPECT_FALSE(PrisonerData::isLoaderUserWarehouse);
             EXPECT_FALSE(PrisonerData::userWarehouseListArr);
             EXPECT_TRUE(PrisonerData::userWarehouseDataList.empty());
         }},
        {"SystemData", [] { SystemData::serverTime = 1'700'000'000'000; }, [] { EXPECT_EQ(SystemData::serverTime, 0); }},
        {"CharacterBaseData",
         [] {
             CharacterBaseData::herosData.emplace();
             CharacterBaseData::monstersData.emplace();
         },
         [] {
             EXPECT_FALSE(CharacterBaseData::herosData);
             EXPECT_FALSE(CharacterBaseData::monstersData);
         }},
        {"VitData",
         [] {
             VitData::baseVitDatas.emplace();
             VitData::userVit.emplace();
             VitData::isgetGreen = VitData::isgetGolden = true;
         },
         [] {
             EXPECT_FALSE(VitData::baseVitDatas);
             EXPECT_FALSE(VitData::userVit);
             EXPECT_FALSE(VitData::isgetGreen);
             EXPECT_FALSE(VitData::isgetGolden);
         }},
        {"HeroHomeScroll",
         [] {
             HeroHomeScroll::keepCurrentPanel_sell = 2;
             HeroHomeScroll::keepCurrentPanel = 1;
             HeroHomeScroll::keepPrevY = -40;
             HeroHomeScroll::keepPrevY_sell = -80;
         },
         [] {
             EXPECT_EQ(HeroHomeScroll::keepCurrentPanel_sell, 0);
             EXPECT_EQ(HeroHomeScroll::keepCurrentPanel, 0);
             EXPECT_EQ(HeroHomeScroll::keepPrevY, 0);
             EXPECT_EQ(HeroHomeScroll::keepPrevY_sell, 0);
         }},
        {"MterialData",
         [] {
             // This list lives in UserData but is filled and checked in this row. As one reset
             // runs for the whole table, the check proves that the list is gone, not which holder
             // dropped it.
             UserData::FragmentDatasArr.emplace();
             MterialData::omnipotentMaterial = std::make_shared<FragmentModel>();
             MterialData::omnipotentMaterial->count = 7;
         },
         [] {
             EXPECT_FALSE(UserData::FragmentDatasArr);
             EXPECT_FALSE(MterialData::omnipotentMaterial);
         }},
        {"MissionData",
         [] {
             MissionData::isgetMissionMax = MissionData::isGetMissionCount = true;
             MissionData::missionStarArr.emplace();
             MissionData::normalStars.emplace();
             MissionData::heroMissionCounts.emplace();
         },
         [] {
             EXPECT_FALSE(MissionData::isgetMissionMax);
             EXPECT_FALSE(MissionData::isGetMissionCount);
             EXPECT_FALSE(MissionData::missionStarArr);
             EXPECT_FALSE(MissionData::normalStars);
             EXPECT_FALSE(MissionData::heroMissionCounts);
         }},
        {"MenuScroll",
         [] {
             MenuScroll::keepPrevY = -40;
             MenuScroll::keepCurrentPanel = 1;
         },
         [] {
             EXPECT_EQ(MenuScroll::keepPrevY, 0);
             EXPECT_EQ(MenuScroll::keepCurrentPanel, 0);
         }},
        {"ChallengeMyScroll",
         [] {
             ChallengeMyScroll::keepPrevY = -40;
             ChallengeMyScroll::keepCurrentPanel = 1;
         },
         [] {
             EXPECT_EQ(ChallengeMyScroll::keepPrevY, 0);
             EXPECT_EQ(ChallengeMyScroll::keepCurrentPanel, 0);
         }},
        {"HomeScreen",
         [] {
             // The cleared value of both flags is true, so the dirty value is false, the reverse
             // of the flags in the other rows.
             HomeScreen::isFirstLoader = false;
             HomeScreen::isLoadEnergy = false;
         },
         [] {
             EXPECT_TRUE(HomeScreen::isFirstLoader);
             EXPECT_TRUE(HomeScreen::isLoadEnergy);
         }},
        {"TaskData",
         [] {
             TaskData::normal = 3;
             TaskData::elite = 2;
             TaskData::hero = 1;
             TaskData::isFirstResume = true;
             // A non-zero mark, so that the check can tell a date that was kept from one that was
             // set back to zero.
             TaskData::preTaskDate = 17;
         },
         [] {
             // The fill makes this sum 3 + 2 + 1 = 6; after the reset it has to be 0.
             EXPECT_EQ(TaskData::normal + TaskData::elite + TaskData::hero, 0);
             EXPECT_FALSE(TaskData::isFirstResume);
             EXPECT_EQ(TaskData::preTaskDate, 17);  // kept: set again only by the next time fetch
         }},
        {"TaskScroll",
         [] {
             // TaskScroll::_this is a weak reference, which would expire by itself if the list
             // were destroyed at the end of this lambda. The static pointer keeps the list alive,
             // so an expired reference later shows that the reset dropped it.
             static auto list = std::make_shared<TaskScroll>();
             TaskScroll::_this = list;
             TaskScroll::newbiePanel = TaskScroll::keepCurrentPanel = TaskScroll::normalPanel = 1;
             TaskScroll::newbiePrevY = TaskScroll::keepPrevY = TaskScroll::normalPrevY = -50;
         },
         [] {
             EXPECT_TRUE(TaskScroll::_this.expired());
             EXPECT_EQ(TaskScroll::newbiePanel + TaskScroll::keepCurrentPanel + TaskScroll::normalPanel, 0);
             EXPECT_EQ(TaskScroll::newbiePrevY + TaskScroll::keepPrevY + TaskScroll::normalPrevY, 0);
         }},
        {"MissionScroll",
         [] {
             MissionScroll::keepCurrentPanel = MissionScroll::superMissionCurrentPanel =
                 MissionScroll::heroMissionCurrentPanel = 1;
             MissionScroll::keepPrevY = MissionScroll::superMissionY = MissionScroll::heroMissionY = -80;
         },
         [] {
             EXPECT_EQ(MissionScroll::keepCurrentPanel + MissionScroll::superMissionCurrentPanel +
                           MissionScroll::heroMissionCurrentPanel,
                       0);
             EXPECT_EQ(MissionScroll::keepPrevY + MissionScroll::superMissionY + MissionScroll::heroMissionY, 0);
         }},
        {"PrisonersCampScroll",
         [] {
             PrisonersCampScroll::keepPrevY = -40;
             PrisonersCampScroll::keepCurrentPanel = 2;
         },
         [] {
             EXPECT_EQ(PrisonersCampScroll::keepPrevY, 0);
             EXPECT_EQ(PrisonersCampScroll::keepCurrentPanel, 0);
         }},
        {"EmailData", [] { EmailData::isGetEmail = true; }, [] { EXPECT_FALSE(EmailData::isGetEmail); }},
        {"MailBoxScroll",
         [] {
             MailBoxScroll::keepPrevY = -120;
             MailBoxScroll::keepCurrentPanel = 2;
         },
         [] {
             EXPECT_EQ(MailBoxScroll::keepPrevY, 0);
             EXPECT_EQ(MailBoxScroll::keepCurrentPanel, 0);
         }},
        {"SelectSwallowCaptiveScroll",
         [] {
             SelectSwallowCaptiveScroll::keepCurrentPanel = 2;
             // The selection is compared as a whole, so both the values and their order have to
             // survive the reset.
             SelectSwallowCaptiveScroll::selectSwallowPrisonerArr = {3, 1};
         },
         [] {
             EXPECT_EQ(SelectSwallowCaptiveScroll::keepCurrentPanel, 0);
             // The windows' own exits empty the selection; a new sign-in leaves it.
             EXPECT_EQ(SelectSwallowCaptiveScroll::selectSwallowPrisonerArr, (std::vector<int>{3, 1}));
         }},
        {"BuyHeroScroll",
         [] {
             BuyHeroScroll::keepPrevY = -40;
             BuyHeroScroll::keepCurrentPanel = 2;
             BuyHeroScroll::timeText = engine::TextField::create(100, 30, "12:00:00");
         },
         [] {
             EXPECT_EQ(BuyHeroScroll::keepPrevY, 0);
             EXPECT_EQ(BuyHeroScroll::keepCurrentPanel, 0);
             // The text field itself outlives the reset and just its text is emptied. ASSERT
             // guards the dereference on the next line; inside a lambda it ends this row's check,
             // and the loop in the test goes on with the next row.
             ASSERT_TRUE(BuyHeroScroll::timeText);
             EXPECT_EQ(BuyHeroScroll::timeText->text(), "");
         }},
        {"HireHeroScroll",
         [] {
             HireHeroScroll::keepPrevY = -40;
             HireHeroScroll::keepCurrentPanel = 2;
             HireHeroScroll::timeText = engine::TextField::create(100, 30, "12:00:00");
         },
         [] {
             EXPECT_EQ(HireHeroScroll::keepPrevY, 0);
             EXPECT_EQ(HireHeroScroll::keepCurrentPanel, 0);
             ASSERT_TRUE(HireHeroScroll::timeText);
             EXPECT_EQ(HireHeroScroll::timeText->text(), "");
         }},
        {"ShowUserInfo", [] { ShowUserInfo::container = engine::Sprite::create(); },
         [] { EXPECT_EQ(ShowUserInfo::container, nullptr); }},
        {"ChallengeData",
         [] {
             ChallengeData::heros = std::make_shared<HashMap<std::shared_ptr<Hero>>>();
             ChallengeData::challengeWhite->isSet = true;
             ChallengeData::figthChallengeGolden->isSet = true;
             ChallengeData::setChallengList();
             ChallengeData::setFigthChallenges();
             ChallengeData::currentChalleng = std::make_shared<ChallengeMyModel>();
             ChallengeData::challengListType = "blue";
         },
         [] {
             EXPECT_EQ(ChallengeData::heros, nullptr);
             // The flag is read through the pointer, so the challenge objects must still exist
             // after the reset; they are marked as not set instead of being dropped, unlike
             // currentChalleng.
             EXPECT_FALSE(ChallengeData::challengeWhite->isSet);
             EXPECT_FALSE(ChallengeData::figthChallengeGolden->isSet);
             EXPECT_FALSE(ChallengeData::challengLists);
             EXPECT_FALSE(ChallengeData::fightChallenges);
             EXPECT_FALSE(ChallengeData::currentChalleng);
             // The start value is a real list type, not an empty string, which is why the fill has
             // to choose a different one.
             EXPECT_EQ(ChallengeData::challengListType, "white");
         }},
        {"SocietyData",
         [] {
             SocietyData::societyHistory.emplace();
             SocietyData::societyChallenge->isSet = true;
             SocietyData::isQuit = true;
             SocietyData::isSetSocietyTeam = true;
         },
         [] {
             EXPECT_FALSE(SocietyData::societyHistory);
             EXPECT_FALSE(SocietyData::societyChallenge->isSet);
             EXPECT_FALSE(SocietyData::isQuit);
             EXPECT_FALSE(SocietyData::isSetSocietyTeam);
         }},
        {"BattleState",
         [] {
             BattleState::isGoOnBattle = true;
             BattleState::isOver = true;
             BattleState::lastBattleGold = 300;
             BattleState::lastActionID = 12;
             BattleState::heros.put("TangMonk1_0", hero("7"));
             BattleState::battleHeros = engine::Json::array({engine::Json::object({{"u_id", "7"}})});
         },
         [] {
             EXPECT_FALSE(BattleState::isGoOnBattle);
             EXPECT_FALSE(BattleState::isOver);
             EXPECT_EQ(BattleState::lastBattleGold, 0);
             EXPECT_EQ(BattleState::lastActionID, 0);
             EXPECT_TRUE(BattleState::heros.isEmpty());
             EXPECT_TRUE(BattleState::battleHeros.empty());
         }},
        {"NewbieBase", [] { NewbieBase::outoGuide = true; }, [] { EXPECT_FALSE(NewbieBase::outoGuide); }},
        {"BatttleEnter", [] { BatttleEnter::amount = 2; }, [] { EXPECT_EQ(BatttleEnter::amount, 0); }},
    };
    return rows;
}

class GameResetTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE needs a void function. Call it before filling state or
    // calling resetting(), so that start-up work cannot overwrite the values a test has set.
    void startAtHome(GameHarness& h) { ASSERT_TRUE(testing_support::showScreen(h, R::STATE_SCREEN_HOME)); }
};

}  // namespace

// Works on the registry alone, without a harness or a reset, so it relies on the holders being
// registered before the test runs.
TEST_F(GameResetTest, HoldersAreClearedInTheDocumentedOrder) {
    const auto& order = Game::reloginOrder();
    const auto sequence = ResetRegistry::reloginSequence(order);
    // The registered holders the order names come first, in its order.
    std::vector<std::string> named;
    // Names without a registered reset are left out. For an order of A, B, C where B is not
    // registered, named becomes A, C, and these must be the first two entries of the sequence.
    for (auto owner : order)
        if (ResetRegistry::hasRelogin(owner)) named.emplace_back(owner);
    // The sequence may be longer, since registered holders that the order does not name can
    // follow. ASSERT stops the test here if it is shorter, because the range built below would
    // then run past its end.
    ASSERT_GE(sequence.size(), named.size());
    EXPECT_EQ(std::vector<std::string>(sequence.begin(), sequence.begin() + static_cast<long>(named.size())), named);
    // Where it matters: the account and its lists, the server clock, the caches, the home screen.
    const auto at = [&](std::string_view owner) {
        // Gives the position in the sequence. For an absent owner find returns the end, so the
        // result is the size of the sequence, which is larger than the position of a present one.
        return std::find(sequence.begin(), sequence.end(), owner) - sequence.begin();
    };
    // The comparisons form two chains: UserData, SystemData, CharacterBaseData, and MissionData,
    // MenuScroll, HomeScreen, ShowUserInfo. Which chain comes first is not asserted here.
    EXPECT_LT(at("UserData"), at("SystemData"));
    EXPECT_LT(at("SystemData"), at("CharacterBaseData"));
    EXPECT_LT(at("MissionData"), at("MenuScroll"));
    EXPECT_LT(at("MenuScroll"), at("HomeScreen"));
    EXPECT_LT(at("HomeScreen"), at("ShowUserInfo"));
}

// Guards the table itself: adding a registered name to the order without adding a row fails here.
// A registered holder that the order does not name is not asked for.
TEST_F(GameResetTest, EveryHolderTheResetNamesHasItsCheck) {
    for (auto owner : Game::reloginOrder()) {
        if (!ResetRegistry::hasRelogin(owner)) continue;
        const bool checked = std::any_of(holders().begin(), holders().end(),
                                         [&](const Holder& h) { return h.owner == owner; });
        // EXPECT lets the loop go on, so one run lists all the missing owners.
        EXPECT_TRUE(checked) << owner << " is cleared by the reset but has no row in holders()";
    }
}

TEST_F(GameResetTest, EveryHolderGoesBackToItsStartState) {
    GameHarness h;
    startAtHome(h);
    // The whole table is filled before the one reset, so a holder whose clearing writes into
    // another holder's state shows up as a failed check.
    for (const auto& holder : holders()) holder.fill();
    // No frame runs between the reset and the checks, so they see what resetting() itself leaves
    // behind.
    h.game()->resetting();
    for (const auto& holder : holders()) {
        SCOPED_TRACE(holder.owner);
        holder.expectCleared();
    }
}

// Gives the sign-in recognisable values, then checks that the sign-out used them and that they are
// gone afterwards.
TEST_F(GameResetTest, TheResetSignsOutFirstAndSwitchesLast) {
    GameHarness h;
    startAtHome(h);
    Game& game = *h.game();
    Config::Token = "token-of-the-first";
    Config::PartnerUserID = "10001";
    MainData::md5_key = "key-of-the-first";
    LoginManager::status = LoginStatus::SERVICE_LIST;
    MainData::isTimeDelayed = true;
    MainData::setWStatus(R::WINDOW_STATUS_SHOP);
    game.isGameStart = game.isLogin = game.isFirstLogin = true;
    h.runFrames(1);
    // The frame before must have moved this time off zero; otherwise the game was not in the
    // running state this test needs, and the test stops.
    ASSERT_NE(game.updataEmailTimeOld, 0);
    // Stays false both when the event does not arrive and when it arrives after the token was
    // cleared, so one flag covers the event and its timing.
    bool storeSignedOut = false;
    game.container->addEventListener(R::API_ACTION_LOGOUT, [&](engine::Event&) {
        // The store adapter hears it while the sign-in still stands.
        storeSignedOut = Config::Token == "token-of-the-first";
    });
    // A shared pointer of the test's own, so that the old screen can still be asked whether it was
    // released, and its address cannot be reused by the new screen compared with it below.
    const auto home = game.currentScreen;

    game.resetting();

    // Checked before another frame runs: the event has to be raised inside resetting() itself.
    EXPECT_TRUE(storeSignedOut);
    h.runFrames(1);
    const auto logout = requestsFor(*h.http(), "logout");
    // Exactly one sign-out may be sent. ASSERT also protects the access to the first element
    // below.
    ASSERT_EQ(logout.size(), 1u);
    // The request still carries the old token although Config::Token is empty by now, so its
    // parameters must be taken before the reset clears the sign-in.
    EXPECT_EQ(requestParams(logout[0])["token"], "token-of-the-first");

    EXPECT_EQ(LoginManager::status, LoginStatus::LOGIN);
    EXPECT_EQ(MainData::md5_key, "");
    EXPECT_EQ(Config::Token, "");
    EXPECT_EQ(Config::PartnerUserID, "");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(game.isGameStart);
    EXPECT_FALSE(game.isLogin);
    EXPECT_FALSE(game.isFirstLogin);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
    // A fresh sign-in screen, even though the old one went without a switch.
    EXPECT_EQ(game.lastState, R::STATE_SCREEN_LOGIN);
    EXPECT_NE(game.currentScreen, home);
    EXPECT_TRUE(home->isReleased());
    // The one child left on the root is the new screen's container, so the old container was taken
    // off and no second screen was added.
    EXPECT_EQ(game.container->numChildren(), 1);
    EXPECT_EQ(game.container->getChildAt(0), game.currentScreen->container);
}

// The counterpart of the clearing table: loaded system tables, the gold, the music switch, the
// energy time and running timers have to survive.
TEST_F(GameResetTest, KeptAcrossTheReset) {
    GameHarness h;
    startAtHome(h);
    Game& game = *h.game();
    UserData::systemEquip.emplace();
    UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
    SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    SystemData::sysHeros = true;
    UserData::userInfo.setGold(777);
    UserData::bgMusic = false;
    h.runFrames(1);
    // Read after a frame has run, so it is the value the running game uses and not one from before
    // its first update.
    const auto energyReference = game.updataEnergyTime;
    int ticks = 0;
    // Set before the reset and due after 60 seconds. The 61 seconds run afterwards give one tick;
    // a reset that cancelled the application's timers would leave 0.
    h.app().setTimeout(60'000, [&] { ++ticks; });

    game.resetting();
    // The kept values are checked after this run, so the sign-in screen's own frames must leave
    // them alone as well.
    h.runSeconds(61);
    EXPECT_TRUE(UserData::systemEquip);
    EXPECT_TRUE(UserData::heroLevelTypeProperty);
    EXPECT_TRUE(SystemData::systemDataModel);
    EXPECT_TRUE(SystemData::sysHeros);
    EXPECT_EQ(UserData::userInfo.gold(), 777);
    EXPECT_FALSE(UserData::bgMusic);
    EXPECT_EQ(game.updataEnergyTime, energyReference);
    EXPECT_EQ(ticks, 1);
}

// Covers a reset called from the very screen it removes, while that screen's update is still on
// the call stack.
TEST_F(GameResetTest, AResetInsideTheScreensOwnUpdateLetsTheUpdateFinish) {
    GameHarness h;
    ASSERT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN));
    struct Resetting : GameScreen {
        bool resetDone = false;
        bool releasedInItsUpdate = false;
        int update() override {
            // The flag is raised before the call, so the reset happens once even if update were
            // entered again during it.
            if (!resetDone) {
                resetDone = true;
                // Goes through the static pointer because a local class cannot use the test's
                // local variables such as the harness.
                Game::game->resetting();
                // Sampled while the update is still running. If the screen were released at this
                // point, the base update below would work on a released screen.
                releasedInItsUpdate = isReleased();
            }
            return GameScreen::update();
        }
    };
    auto screen = std::make_shared<Resetting>();
    // The factory hands out this one object instead of building a new one, so the test can inspect
    // the same screen the game shows.
    ScreenRegistry::set(R::STATE_SCREEN_HOME, [screen] { return screen; });
    MainData::gStatus = R::STATE_SCREEN_HOME;
    // This single frame switches to the screen, runs its first update and so performs the reset.
    h.runFrames(1);
    ASSERT_TRUE(screen->resetDone);
    EXPECT_FALSE(screen->releasedInItsUpdate);
    // Off the display at once, but not yet released during its update: leaving the root and being
    // released are separate steps.
    EXPECT_EQ(screen->container->parent(), nullptr);
    h.runFrames(1);
    // The release is required by the end of this second frame; the test does not ask for it
    // earlier.
    EXPECT_TRUE(screen->isReleased());
    EXPECT_EQ(h.game()->lastState, R::STATE_SCREEN_LOGIN);
}

TEST_F(GameResetTest, TheFriendshipOfTheNextSignInIsItsOwn) {
    // Setting the friendship adds to the stored value, so a leftover would leak into the next
    // account: with 35 before, a missing clear would give 35 + 12 = 47 instead of 12. The round
    // with 0 covers an account that had none.
    for (int before : {0, 35, 500}) {
        GameHarness h;
        startAtHome(h);
        UserData::userInfo.setFriendship(before);
        h.game()->resetting();
        // The next account record adds its value.
        UserData::userInfo.setFriendship(12);
        EXPECT_EQ(UserData::userInfo.friendship(), 12) << before;
    }
}
