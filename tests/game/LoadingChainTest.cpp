// The sign-in call and the loading chain on the whole game, headless, with a scripted transport: the
// order of the chain's requests, what each answer fills, where a failure stops it, the create-player
// detour, the developer screen, and the keep-online ticks.

#include <gtest/gtest.h>

#include "ui/screens/FXTest.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Base64.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "ui/character/heroes/Hero.h"
#include "ui/Misc.h"
#include "ui/dialog/InfoDialog.h"
#include "utils/LangManager.h"

namespace {

using testing_support::GameHarness;

const char* kLogin = R"({"ret":0,"token":"t0ken","sig":"s1gkey","id":1,"name":"测试玩家","race":"human",
    "level":3,"exp":40,"gold":5000,"money":100,"energy":90,"hero_max":30,"prisoner_max":50,"friendship":7,
    "team":"[{\"id\":\"1\",\"code\":\"SonGoku\",\"x\":0,\"y\":0},{\"id\":\"r_3\",\"code\":\"TangMonk\",\"x\":1,\"y\":0}]"})";
const char* kSettings = R"({"ret":0,"item":{"hero_level_type":[
    {"level_type":1,"property":1,"leadership":3,"gold":1000,"level_max":30},
    {"level_type":2,"property":1.1,"leadership":5,"gold":3000,"level_max":40}],
    "money":{"refresh_hero_pubs":10,"refresh_hero_pubs_rent":10}}})";
const char* kRoster = R"({"ret":0,"item":[
    {"code":"SonGoku","id":1,"u_id":"1","level":5,"level_type":2,"exp":300,"use_count":-1,"equip_code1":"Eyebrow"},
    {"code":"WhiteHorse","id":2,"u_id":"2","level":1,"level_type":1,"exp":0,"use_count":-1},
    {"code":"TangMonk","id":3,"u_id":"r_3","level":3,"level_type":1,"exp":0,"use_count":2}]})";

// A decoded parameter of a request body.
std::string param(std::string_view body, std::string_view name) {
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view piece = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        const auto eq = piece.find('=');
        if (piece.substr(0, eq) != name || eq == std::string_view::npos) continue;
        return engine::base64Decode(piece.substr(eq + 1)).value_or("");
    }
    return "";
}

// The request's name: its action, or its type when it has none.
std::string nameOf(const engine::HttpFakeClient::Request& r) {
    const std::string action = param(r.body, "action");
    return action.empty() || action == "add" ? param(r.body, "type") : action;
}

class LoadingChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<GameHarness>();
        answers = {{"login", kLogin},
                   {"param", kSettings},
                   {"user_mission_max", R"({"ret":0,"item":{"normal":2,"elite":0,"hero":0}})"},
                   {"user_hero", kRoster},
                   {"shop", R"({"ret":0,"item":[{"id":1,"code":"hero_max","money":20,"value":5,"type":1,"desc":""},
                                               {"id":101,"code":"m60","money":6,"value":60,"type":2,"desc":""},
                                               {"id":102,"code":"m300","money":30,"value":300,"type":2,"desc":""}]})"},
                   {"user_warehouse", R"({"ret":0,"item":{"user_id":1,"exp":250,"sapodilla":1,"peento1":"2"}})"},
                   {"online", R"({"ret":0})"}};
        h->http()->setResponder([this](const engine::HttpFakeClient::Request& r) -> std::optional<engine::HttpResult> {
            // The sign-in screen's version check (path "xml") is not the chain's.
            if (r.url.find("/xml") != std::string::npos) return std::nullopt;
            const std::string name = nameOf(r);
            sent.push_back(name);
            const auto it = answers.find(name);
            if (it == answers.end()) return std::nullopt;
            return engine::HttpFakeClient::answer(it->second);
        });
        ASSERT_TRUE(h->runUntilScreen(R::STATE_SCREEN_LOGIN));
    }
    Game& game() { return *h->game(); }
    // Runs frames until the state's screen shows; false after `frames`.
    bool reach(int state, int frames = 120) { return h->runUntilScreen(state, frames); }
    int count(const std::string& name) const { return static_cast<int>(std::count(sent.begin(), sent.end(), name)); }

    std::unique_ptr<GameHarness> h;
    std::map<std::string, std::string> answers;
    std::vector<std::string> sent;
};

}  // namespace

TEST_F(LoadingChainTest, LoginThenEveryStepInOrderEndsAtHome) {
    game().loginGame();
    game().loginGame();  // a second press while the login is under way sends nothing
    // The loading picture covers the sign-in screen at once, and the loading screen follows.
    ASSERT_TRUE(game().background);
    EXPECT_EQ(game().background->parent(), game().container.get());
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_LOAD);
    EXPECT_EQ(MainData::SCREENHWIDTH, 640);

    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    // The tables come from the embedded copies: no table request between the settings and the progress.
    // The home screen then asks for an unfinished battle and fetches the notices.
    EXPECT_EQ(sent, (std::vector<std::string>{"login", "param", "user_mission_max", "user_hero", "shop",
                                              "user_warehouse", "battle_check", "notice"}));
    EXPECT_TRUE(game().isGameStart);
    EXPECT_FALSE(game().background);

    // The account record, the token and the signing key of the answer.
    EXPECT_EQ(Config::Token, "t0ken");
    EXPECT_EQ(MainData::md5_key, "s1gkey");
    EXPECT_EQ(UserData::userInfo.gold(), 5000);
    EXPECT_EQ(UserData::userInfo.friendship(), 7);
    EXPECT_EQ(UserData::maxMissionID, 3);
    // Prototypes, roster, team, shop lists and warehouse.
    EXPECT_EQ(UserData::pubDatas->size(), 40u);
    ASSERT_EQ(UserData::heroDatas->size(), 3u);
    ASSERT_EQ(UserData::team.length(), 2);
    EXPECT_EQ(UserData::team.getMember(0)->code, "SonGoku");
    EXPECT_EQ(UserData::team.getMember(1)->u_id, "r_3");
    EXPECT_TRUE(UserData::team.getMember(0)->equipWeapon);
    ASSERT_EQ(UserData::shopBuyInfo->size(), 3u);
    ASSERT_EQ(UserData::rechargeInfo->size(), 2u);
    EXPECT_EQ((*UserData::rechargeInfo)[0]->code, "m300");  // dearest first
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 2);
    EXPECT_TRUE(PrisonerData::isLoaderUserWarehouse);
    ASSERT_TRUE(UserData::heroLevelTypeProperty);
    EXPECT_EQ(UserData::heroLevelTypeProperty->size(), 2);
}

TEST_F(LoadingChainTest, TheInitingNoticeShowsFromBeforeTheLoginUntilHome) {
    const std::string initing = LangManager::lang("game_initing");
    ASSERT_NE(initing, "game_initing");
    // What the player sees when the login goes out; the login is then answered by hand.
    std::optional<std::string> shownAtLogin;
    engine::HttpId login = 0;
    h->http()->setResponder([&](const engine::HttpFakeClient::Request& r) -> std::optional<engine::HttpResult> {
        if (r.url.find("/xml") != std::string::npos) return std::nullopt;
        const std::string name = nameOf(r);
        sent.push_back(name);
        if (name == "login") {
            const auto notice = InfoDialog::existing();
            shownAtLogin = notice && notice->line ? notice->line->text() : "";
            login = r.id;
            return std::nullopt;
        }
        const auto it = answers.find(name);
        if (it == answers.end()) return std::nullopt;
        return engine::HttpFakeClient::answer(it->second);
    });
    // The version check's notice is still up here (no version answer comes); the server line takes it away.
    Misc::removeInfoDialog();
    h->runFrames(1);
    game().loginGame();
    EXPECT_EQ(shownAtLogin, initing);
    // It stays up over the loading picture while the loading screen takes the sign-in screen's place.
    ASSERT_TRUE(reach(R::STATE_SCREEN_LOAD));
    h->runFrames(5);
    const auto notice = InfoDialog::existing();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->line->text(), initing);
    EXPECT_EQ(h->currentScreen()->getChildByName(notice->name), notice);
    EXPECT_GT(game().container->getChildIndex(h->currentScreen()->container.get()),
              game().container->getChildIndex(game().background.get()));
    EXPECT_TRUE(h->stage().saveScreenshot("loading_initing_notice.png"));

    ASSERT_NE(login, 0u);
    h->http()->complete(login, kLogin);
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    EXPECT_EQ(InfoDialog::existing(), nullptr);
}

TEST_F(LoadingChainTest, KeepOnlineEvery180SecondsAfterHomeIsFirstReached) {
    game().loginGame();
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    EXPECT_EQ(count("online"), 0);  // reaching home sends nothing
    h->stage().clock().advance(179'000);
    h->runFrames(1);
    EXPECT_EQ(count("online"), 0);
    h->stage().clock().advance(1'000);
    h->runFrames(1);
    EXPECT_EQ(count("online"), 1);
    h->stage().clock().advance(180'000);
    h->runFrames(1);
    EXPECT_EQ(count("online"), 2);

    // Reaching home again (a later sign-in) sends one at once and restarts the period.
    h->stage().clock().advance(100'000);
    game().isLogin = false;
    game().loginGame();
    h->runFrames(1);
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    EXPECT_EQ(count("online"), 3);
    h->stage().clock().advance(100'000);
    h->runFrames(1);
    EXPECT_EQ(count("online"), 3);
    h->stage().clock().advance(80'000);
    h->runFrames(1);
    EXPECT_EQ(count("online"), 4);
}

TEST_F(LoadingChainTest, AFailedAnswerStopsTheChainWhereItIs) {
    answers["user_hero"] = R"({"ret":110,"msg":"error_para"})";
    game().loginGame();
    h->runFrames(60);
    EXPECT_EQ(sent.back(), "user_hero");
    EXPECT_EQ(count("shop"), 0);
    EXPECT_EQ(game().lastState, R::STATE_SCREEN_LOAD);
    EXPECT_TRUE(game().background);
    EXPECT_FALSE(game().isGameStart);
}

TEST_F(LoadingChainTest, ASecondPassAnswersFromWhatIsHeld) {
    answers["user_hero"] = R"({"ret":110,"msg":"error_para"})";
    game().loginGame();
    h->runFrames(60);
    // The player signs in again in the same process (after a network failure): the tables, the
    // progress and the warehouse are not asked for again; the roster is.
    answers["user_hero"] = kRoster;
    game().isLogin = false;
    sent.clear();
    game().loginGame();
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    EXPECT_EQ(sent, (std::vector<std::string>{"login", "param", "user_hero", "shop", "user_warehouse", "battle_check",
                                              "notice"}));
    EXPECT_EQ(UserData::pubDatas->size(), 40u);
    EXPECT_EQ(UserData::team.length(), 2);

    // With the warehouse and the shop held, a pass asks for neither.
    game().isLogin = false;
    sent.clear();
    game().loginGame();
    h->runFrames(1);
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3),
              (std::vector<std::string>{"login", "param", "user_hero"}));
    EXPECT_EQ(count("shop"), 0);
    EXPECT_EQ(count("user_warehouse"), 0);
}

TEST_F(LoadingChainTest, AMissingOrMalformedTeamIsAnEmptyTeam) {
    for (const char* team : {R"("team":"not a list",)", R"("team":"{\"id\":\"1\"}",)", ""}) {
        answers["login"] = std::string(R"({"ret":0,"token":"t",)") + team + R"("id":1})";
        UserData::team.clearTeam();
        game().isLogin = false;
        game().loginGame();
        h->runFrames(1);
        ASSERT_TRUE(reach(R::STATE_SCREEN_HOME)) << team;
        EXPECT_EQ(UserData::team.length(), 0) << team;
        ASSERT_TRUE(game().team);
        EXPECT_TRUE(game().team->is_array());
        MainData::gStatus = R::STATE_SCREEN_LOGIN;
        ASSERT_TRUE(reach(R::STATE_SCREEN_LOGIN));
    }
}

TEST_F(LoadingChainTest, ANewPlayerGoesThroughTheCreatePlayerScreen) {
    answers["login"] = R"({"ret":119,"msg":"need_create_player"})";
    game().loginGame();
    ASSERT_TRUE(reach(R::STATE_SCREEN_WELCOME));
    EXPECT_EQ(count("param"), 0);
    // The create-player answer is an account record: it runs the chain, the create-player screen
    // staying up until home.
    answers["create_user"] = kLogin;
    HttpRequest::send("user", engine::Json{{"format", "json"}, {"token", ""}, {"action", "create_user"}},
                      [](const URLRequestOperation& op) { Game::game->loginCall(op); }, "POST");
    h->runFrames(2);
    EXPECT_EQ(game().lastState, R::STATE_SCREEN_WELCOME);
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    EXPECT_EQ(UserData::team.length(), 2);
}

TEST_F(LoadingChainTest, OnTheCreatePlayerScreenOnlyAFailureOfTheChainLeadsBackToSignIn) {
    answers["login"] = R"({"ret":119,"msg":"need_create_player"})";
    game().loginGame();
    ASSERT_TRUE(reach(R::STATE_SCREEN_WELCOME));
    const auto welcome = h->currentScreen();
    const auto createUser = [] {
        HttpRequest::send("user", engine::Json{{"format", "json"}, {"token", ""}, {"action", "create_user"}},
                          [](const URLRequestOperation& op) { Game::game->loginCall(op); }, "POST");
    };
    // A refused name: the player stays to choose another.
    answers["create_user"] = R"({"ret":110,"msg":"name_exist"})";
    createUser();
    h->runFrames(2);
    ASSERT_TRUE(testing_support::tapPrefixed(*h, "combtnok_"));
    h->runFrames(5);
    EXPECT_EQ(h->currentScreen(), welcome);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_WELCOME);

    // The player is made, and the chain stops on a cut-off roster: OK leads to a fresh sign-in.
    answers["create_user"] = kLogin;
    answers["user_hero"] = R"({"ret":0,"item":[)";
    createUser();
    h->runFrames(5);
    EXPECT_EQ(h->currentScreen(), welcome);
    ASSERT_TRUE(testing_support::tapPrefixed(*h, "combtnok_"));
    ASSERT_TRUE(reach(R::STATE_SCREEN_LOGIN, 10));
    EXPECT_NE(h->currentScreen(), welcome);
    EXPECT_FALSE(game().isLogin);
}

TEST_F(LoadingChainTest, TheDeveloperSettingEndsOnTheTestScreen) {
    Config::testFX = true;
    game().loginGame();
    ASSERT_TRUE(reach(R::STATE_SCREEN_TESTFX));
    EXPECT_TRUE(game().isGameStart);
    h->runFrames(2);
    EXPECT_TRUE(std::dynamic_pointer_cast<FXTest>(h->currentScreen()));
}

TEST_F(LoadingChainTest, TavernCountdownLosesOneSecondASecondAndRenewsAtZero) {
    game().loginGame();
    ASSERT_TRUE(reach(R::STATE_SCREEN_HOME));
    UserData::buyHeroData.emplace();
    HeroData::buyHeroRefreshTime = 82'801'000;
    h->runFrames(1);  // the first run only takes its reference time
    h->runSeconds(1);
    EXPECT_EQ(game().buyHerotimeString, "23:00:00");
    EXPECT_EQ(HeroData::buyHeroRefreshTime, 82'800'000);
    // A long gap still takes a single second.
    h->stage().clock().advance(30'000);
    h->runFrames(1);
    EXPECT_EQ(game().buyHerotimeString, "22:59:59");

    // At zero the list is asked for once, and its answer starts a new countdown.
    answers["hero_pubs"] = R"({"ret":0,"time":0,"item":[]})";
    HeroData::buyHeroRefreshTime = 1'000;
    h->runSeconds(1.1);
    EXPECT_EQ(count("hero_pubs"), 1);
    h->runSeconds(1);
    EXPECT_EQ(count("hero_pubs"), 1);
    EXPECT_EQ(game().buyHerotimeString.empty(), false);
    EXPECT_EQ(HeroData::hireHeroRefreshTime, 0);
    EXPECT_TRUE(game().hireHerotimeString.empty());
}
