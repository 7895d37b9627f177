// Signed in to home end to end: the whole game, headless, against the local test server over
// loopback with the real request road. A new account registers, signs in, creates a player and
// loads; the fixture's player loads its roster, team and currencies; a team changed by the client is
// what the next sign-in (a new process) restores.

#include <gtest/gtest.h>

#include <functional>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/NoticeModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Image.h"
#include "engine/Md5.h"
#include "engine/CredentialStore.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/login/Login.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/ShowUserInfo.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testsupport::LocalServer;

// One test-owned server and one game per test. The server is created in SetUp, the game by
// startGame(), so a test can replace the game while the server keeps its world. Answers come over
// a real socket, so the tests poll a condition with runUntil() instead of counting frames, and
// then compare the client's static data (UserData, Config, MainData) with the world read back from
// the server.
class LoadingServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<LocalServer>();
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
    }
    void TearDown() override {
        // The game goes before the server, so its requests never have an address that is already
        // gone.
        h.reset();
        server.reset();
    }

    // Doubles as a restart: a second call drops the running game and builds another against the
    // same server, with whatever the first one changed there. It returns with the sign-in screen
    // reached. An ASSERT in a helper leaves the helper alone, so after a failure here the test
    // body still goes on.
    void startGame() {
        // Needed although the next line assigns h anyway: make_unique would construct the new
        // harness before the assignment released the old one, and two games would share Game::game
        // and the other statics for a while.
        h.reset();
        h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
        // A new store object for each start, so credentials kept during an earlier sign-in do not
        // reach this one.
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
    }
    // Keeps the game running until the condition holds. The result has to be asserted: false means
    // the wait ended without it.
    bool runUntil(const std::function<bool()>& done) { return h->stage().runUntilReal(done, 30); }
    // The state number alone is not enough, as tests go on to use the screen object; this also
    // asks that currentScreen is not null.
    bool onScreen(int state) { return h->game()->lastState == state && h->game()->currentScreen; }
    // A request of the game's own account platform; gives the answer's account id, 0 on failure.
    int platform(void (*call)(const Json&, DataBridge::Callback), Json params) {
        // Stays 0 if no answer arrives before the wait ends, so a timeout and a refused request
        // look the same to the caller, who checks for 0. The wait turns the asynchronous call into
        // a plain function with a result.
        int id = 0;
        bool done = false;
        call(params, [&](const URLRequestOperation& op) {
            id = static_cast<int>(engine::jint(op.data(), "id"));
            done = true;
        });
        runUntil([&] { return done; });
        return id;
    }
    // Signs in with an account of the platform and enters the game.
    void enter(const std::string& name, const std::string& password) {
        // The password travels as its MD5 hex. Registration in the first test hashes it the same
        // way, which is what makes the two match.
        const int id = platform(&DataBridge::loginPass, {{"name", name}, {"pwd", engine::md5Hex(password)}});
        ASSERT_NE(id, 0);
        // loginGame() takes no arguments, so the account id is put into Config before the call.
        Config::PartnerUserID = std::to_string(id);
        // Starts the login without waiting for its outcome: the caller waits for the home screen
        // or the create-player screen, depending on whether the account has a player.
        h->game()->loginGame();
    }
    // Finds a player's record in the server's present world. The returned reference points into
    // the member world, which the next call overwrites, so a reference from an earlier call must
    // not be used after it.
    const Json& player(std::int64_t id) {
        world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == id) return p;
        // Static because a reference is returned. It is a null value, so is_object() on it is
        // false and a test can tell that the player was not found.
        static const Json none;
        return none;
    }
    // Keeps the order of the roster, so comparing two of these lists checks the order as well as
    // the ids.
    static std::vector<std::string> uids(const std::vector<std::shared_ptr<Hero>>& heroes) {
        std::vector<std::string> out;
        for (const auto& hh : heroes) out.push_back(hh->u_id);
        return out;
    }
    // The key differs by table: hero rows hold the id under "u_id", team rows under "id".
    static std::vector<std::string> uids(const Json& rows, std::string_view key) {
        std::vector<std::string> out;
        for (const Json& r : engine::asList(rows)) out.push_back(engine::jstr(r, key));
        return out;
    }
    // Every request of the chain was answered by the server, signed as it expects.
    void expectChainAnswered(const char* first = "login") {
        // A player created during the sign-in enters the chain through "create_user", since its
        // login was answered with an error; an existing player enters through "login". Just the
        // latest request of each name is judged, so in a test with two sign-ins the answers of the
        // first do not count.
        for (const char* name : {first, "param", "user_mission_max", "user_hero", "shop", "user_warehouse"}) {
            const auto logged = server->requests(name);
            // An assertion, not an expectation, because back() on an empty list is undefined.
            ASSERT_FALSE(logged.empty()) << name;
            EXPECT_EQ(logged.back().ret, 0) << name;
            EXPECT_EQ(logged.back().signature, "ok") << name;
        }
    }

    // Looks up a child of the current screen by name. It gives null when there is no screen, so it
    // can be polled while one screen replaces another.
    std::shared_ptr<GameObject> layer(const std::string& name) {
        auto screen = h->currentScreen();
        return screen ? screen->getChildByName(name) : nullptr;
    }
    void type(const std::string& fieldName, const std::string& text) {
        // Null for a missing node and also for a node that is not a text input; the assertion
        // below covers both.
        auto f = std::dynamic_pointer_cast<engine::TextInput>(h->find(fieldName));
        ASSERT_NE(f, nullptr) << fieldName;
        while (!f->text().empty()) f->playerBackspace();
        // The field was emptied first by backspaces, so the text replaces a value already there
        // instead of being appended to it. Both steps use the input calls meant for a player's
        // typing.
        f->playerInsert(text);
    }
    void tapConfirmationOk() {
        auto screen = h->currentScreen();
        auto d = screen ? std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName("confirmationDialog")) : nullptr;
        // A closed dialog may still be found under its name, so being open is asked for
        // separately.
        ASSERT_TRUE(d && !d->isClosed());
        // The button is recognised by its type, so the test needs no knowledge of its name. Each
        // UIButton directly in the dialog is tapped, which suits a dialog with a single button.
        for (const auto& child : d->childrens.values()) {
            if (std::dynamic_pointer_cast<UIButton>(child)) {
                ASSERT_TRUE(h->tapOn(child->name));
            }
        }
        h->runFrames(1);
    }
    // Goes from the form through the server list to the tap on its enter button. As with enter(),
    // the screen that follows is left to the caller, because it depends on the account.
    void signInThroughTheForm(const std::string& name, const std::string& password) {
        ASSERT_TRUE(runUntil([&] { return formShown(); }));
        type("txtUserName", name);
        type("txtPassWord", password);
        ASSERT_TRUE(h->tapOn("tx_btnlogin"));
        // The lambda behind << runs just when the assertion fails. It lists the requests as
        // action/result, for example "login/0", with "-" where no result was recorded, then the
        // names of the layers on screen, which shows how far the sign-in came.
        ASSERT_TRUE(runUntil([&] { return layer("ServiceList") != nullptr; })) << [&] {
            std::string seen = "requests:";
            for (const auto& r : server->requests()) seen += " " + r.action + "/" + (r.ret ? std::to_string(*r.ret) : std::string("-"));
            seen += "; layers:";
            if (auto screen = h->currentScreen())
                for (const auto& child : screen->childrens.values()) seen += " " + child->name;
            return seen;
        }();
        ASSERT_TRUE(tapWhenIdle("tx_btnenter"));
    }
    // The form is up once the version check is answered and its wait dialog has gone.
    bool formShown() {
        auto login = std::dynamic_pointer_cast<Login>(layer("login"));
        // The layer can exist before its layout has been built, and the fields can be typed into
        // only after that, hence initLayout besides the null check.
        return login && login->initLayout && !waitDialogOpen();
    }
    // A slow request's wait dialog closes at its next look at the loading flag, a few frames after
    // the answer has already moved the screen on: until then its dimmer takes every tap.
    bool waitDialogOpen() {
        auto d = std::dynamic_pointer_cast<BaseDialog>(layer(std::string(HttpRequest::kLoadDialogName)));
        return d && !d->isClosed();
    }
    // Waits for the wait dialog to go, then taps.
    bool tapWhenIdle(const std::string& name) { return runUntil([&] { return !waitDialogOpen(); }) && h->tapOn(name); }

    // Declared before h: members are destroyed in reverse order, so the game goes first here too.
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<GameHarness> h;
    // The latest copy taken by player(), kept as a member so that the references it hands out stay
    // valid after it returns.
    Json world;
};

}  // namespace

TEST_F(LoadingServerTest, ANewAccountRegistersCreatesAPlayerAndReachesHome) {
    startGame();
    const int account = platform(&DataBridge::register_, {{"name", "wukong"},
                                                          {"pwd", engine::md5Hex("stone-monkey")},
                                                          {"email", "wukong@example.com"}});
    ASSERT_NE(account, 0);
    enter("wukong", "stone-monkey");
    // No player for this account yet: the create-player screen.
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_WELCOME); }));
    // "param" follows the login in the chain, so none of them shows that the loading stopped at
    // the login's answer.
    EXPECT_EQ(server->requests("param").size(), 0u);

    // Sends the creation without using the screen's controls. Its answer is handed to loginCall(),
    // so the loading carries on from it as it would from a login's answer, with no second login.
    DataBridge::createUser({{"partner_id", Config::PartnerID}, {"partner_user_id", Config::PartnerUserID},
                            {"name", "齐天大圣"}, {"race", "monster"}},
                           [](const URLRequestOperation& op) { Game::game->loginCall(op); });
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    // The last login on record is still the one refused for want of a player.
    EXPECT_EQ(server->requests("login").back().ret, 119);
    expectChainAnswered("create_user");

    // The id comes from the client and the expected values from the server's record, so the
    // starting gold, money and heroes of a new player can change in the server's data without
    // touching this test.
    const Json& p = player(UserData::userInfo.id);
    ASSERT_TRUE(p.is_object());
    const Json& user = engine::jget(p, "user");
    EXPECT_EQ(UserData::userInfo.name, "齐天大圣");
    EXPECT_EQ(UserData::userInfo.race, "monster");
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(user, "gold"));
    EXPECT_EQ(UserData::userInfo.money(), engine::jint(user, "money"));
    EXPECT_EQ(UserData::userInfo.hero_max, engine::jint(user, "hero_max"));
    ASSERT_TRUE(UserData::heroDatas);
    EXPECT_EQ(uids(*UserData::heroDatas), uids(engine::jget(p, "heroes"), "u_id"));
    EXPECT_EQ(UserData::team.length(), static_cast<int>(engine::asList(engine::jget(p, "team")).size()));
    EXPECT_TRUE(UserData::shopBuyInfo && !UserData::shopBuyInfo->empty());
    // The shop above and this flag cover what the last two requests of the chain bring.
    EXPECT_TRUE(PrisonerData::isLoaderUserWarehouse);
}

TEST_F(LoadingServerTest, TheFixturePlayerLoadsItsRosterTeamAndCurrencies) {
    startGame();
    enter(LocalServer::kUserName, LocalServer::kPassword);
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    expectChainAnswered();
    EXPECT_TRUE(h->game()->isGameStart);
    EXPECT_FALSE(h->game()->background);

    const Json& p = player(LocalServer::kPlayerId);
    EXPECT_EQ(UserData::userInfo.name, "测试玩家");
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(engine::jget(p, "user"), "gold"));
    EXPECT_EQ(UserData::userInfo.money(), engine::jint(engine::jget(p, "user"), "money"));
    // Written out here instead of being read from the server, which pins the fixture's order. The
    // "r_" prefix marks a rented hero.
    EXPECT_EQ(uids(*UserData::heroDatas), (std::vector<std::string>{"1", "2", "r_3"}));
    // The server's own rows are checked first, so a mismatch in the members below points to the
    // client's loading.
    EXPECT_EQ(uids(engine::jget(p, "team"), "id"), (std::vector<std::string>{"1", "2"}));
    // Asserted because members 0 and 1 are dereferenced next.
    ASSERT_EQ(UserData::team.length(), 2);
    EXPECT_EQ(UserData::team.getMember(0)->code, "SonGoku");
    EXPECT_EQ(UserData::team.getMember(0)->equipWeapon->code, "Eyebrow");
    EXPECT_EQ(UserData::team.getMember(1)->code, "WhiteHorse");
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 2);
    // The status bar shows the first team member's head.
    ASSERT_TRUE(ShowUserInfo::headImage());
    EXPECT_EQ(ShowUserInfo::headImage()->name(), "SonGoku");
    // A parent means that the head is attached to the display and not merely created.
    EXPECT_TRUE(ShowUserInfo::headImage()->parent());

}

TEST_F(LoadingServerTest, AChangedTeamIsWhatTheNextSignInRestores) {
    startGame();
    enter(LocalServer::kUserName, LocalServer::kPassword);
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    // The rented TangMonk first, then SonGoku.
    auto goku = UserData::team.getMember(0);
    // The hero was fetched before this, since an emptied team has no first member to give. The
    // roster is a separate list and still offers the rented hero to the loop.
    UserData::team.clearTeam();
    for (const auto& hero : *UserData::heroDatas)
        if (hero->u_id == "r_3") UserData::team.addMember(hero, 0);
    UserData::team.addMember(goku, 1);
    bool uploaded = false;
    // The callback marks the end of the upload. Reading the server's world or restarting before it
    // could still show the old team.
    HeroData::changeUerTeam([&] { uploaded = true; });
    ASSERT_TRUE(runUntil([&] { return uploaded; }));
    // The status bar follows the new first member without a reload.
    EXPECT_EQ(ShowUserInfo::headImage()->name(), "TangMonk");
    EXPECT_EQ(uids(engine::jget(player(LocalServer::kPlayerId), "team"), "id"),
              (std::vector<std::string>{"r_3", "1"}));

    // A new process signs in and restores the same team.
    startGame();
    enter(LocalServer::kUserName, LocalServer::kPassword);
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    // The fixture's team was "1", "2". Finding "r_3", "1" after the restart shows that the upload
    // was kept and that the order survived it, not just the membership.
    ASSERT_EQ(UserData::team.length(), 2);
    EXPECT_EQ(UserData::team.getMember(0)->u_id, "r_3");
    EXPECT_EQ(UserData::team.getMember(1)->u_id, "1");
}

TEST_F(LoadingServerTest, TavernPurchasesAndRentsThroughTheServer) {
    startGame();
    enter(LocalServer::kUserName, LocalServer::kPassword);
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    ASSERT_TRUE(runUntil([] { return SystemData::serverTime > 0; }));

    bool listed = false;
    HeroData::getBuyHeroData([&] { listed = true; });
    ASSERT_TRUE(runUntil([&] { return listed; }));
    ASSERT_TRUE(UserData::buyHeroData);
    ASSERT_EQ(UserData::buyHeroData->size(), 3u);
    EXPECT_GT(HeroData::buyHeroRefreshTime, 86'000'000);

    bool bought = false;
    // Taken before the purchase, because by the time the callback runs the roster has already
    // grown.
    const size_t before = UserData::heroDatas->size();
    HeroData::buyHero("Pigsy", [&] { bought = true; });
    ASSERT_TRUE(runUntil([&] { return bought; }));
    ASSERT_EQ(UserData::heroDatas->size(), before + 1);
    EXPECT_EQ(UserData::heroDatas->back()->code, "Pigsy");
    // A bought hero carries -1 here, while the rented one further down carries a count of 3.
    EXPECT_EQ(UserData::heroDatas->back()->use_count, -1);

    bool rented = false;
    HeroData::getHireHeroData([&] { rented = true; });
    ASSERT_TRUE(runUntil([&] { return rented; }));
    // The flag serves two requests in turn. Left true from the first, it would end the next wait
    // before the hire was answered.
    rented = false;
    HeroData::hireHero(Json{{"hero_code", "MonkSha"}}, [&] { rented = true; });
    ASSERT_TRUE(runUntil([&] { return rented; }));
    // A starts-with test: with 0 as the last position rfind can match at the front only, so "r_7"
    // gives 0 and "7" gives npos.
    EXPECT_EQ(UserData::heroDatas->back()->u_id.rfind("r_", 0), 0u);
    EXPECT_EQ(UserData::heroDatas->back()->use_count, 3);

    // What the server now holds is what a roster load gives.
    const Json& p = player(LocalServer::kPlayerId);
    // The client added the two heroes itself, so this checks that its ids and order agree with
    // what the server stored.
    EXPECT_EQ(uids(*UserData::heroDatas), uids(engine::jget(p, "heroes"), "u_id"));
}

TEST_F(LoadingServerTest, ThroughTheScreensANewAccountRegistersCreatesItsPlayerAndReachesHome) {
    startGame();
    ASSERT_TRUE(runUntil([&] { return formShown(); }));
    ASSERT_TRUE(h->tapOn("tx_nouser"));
    ASSERT_TRUE(runUntil([&] { return layer("Register") != nullptr; }));
    type("txtUserName", "bajie");
    type("txtPassWord", "gaolaozhuang");
    type("txtConfirm", "gaolaozhuang");
    type("txtEmail", "bajie@example.com");
    // The box is ticked before the register button is tapped, as the form is filled in by a
    // player.
    ASSERT_TRUE(h->tapOn("bg_checkbox"));
    ASSERT_TRUE(h->tapOn("tx_btnregister"));
    ASSERT_TRUE(runUntil([&] {
        auto screen = h->currentScreen();
        return screen && screen->getChildByName("confirmationDialog");
    }));
    tapConfirmationOk();
    // Confirming the registration leads straight to the server list; the sign-in form is not
    // filled in again.
    ASSERT_TRUE(runUntil([&] { return layer("ServiceList") != nullptr; }));

    // The server line's enter button: the login finds no player, so the create-player screen.
    ASSERT_TRUE(tapWhenIdle("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_WELCOME); }));
    // This choice is what the expected race "god" below comes from.
    ASSERT_TRUE(tapWhenIdle("selectImgGodbtn"));
    type("textInput", "天蓬元帅");
    // The same name as the server list's enter button, but the screen has changed, so here it
    // submits the new player.
    ASSERT_TRUE(h->tapOn("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    expectChainAnswered("create_user");

    const Json& p = player(UserData::userInfo.id);
    ASSERT_TRUE(p.is_object());
    EXPECT_EQ(UserData::userInfo.name, "天蓬元帅");
    EXPECT_EQ(UserData::userInfo.race, "god");
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(engine::jget(p, "user"), "gold"));
    EXPECT_EQ(UserData::userInfo.money(), engine::jint(engine::jget(p, "user"), "money"));
    EXPECT_EQ(uids(*UserData::heroDatas), uids(engine::jget(p, "heroes"), "u_id"));
    // A new player owns no team yet, so the length is 0 even though the roster was loaded.
    EXPECT_EQ(UserData::team.length(), 0);
}

TEST_F(LoadingServerTest, ThroughTheScreensTheSeededAccountReachesHome) {
    startGame();
    ASSERT_TRUE(runUntil([&] { return formShown(); }));
    type("txtUserName", LocalServer::kUserName);
    type("txtPassWord", LocalServer::kPassword);
    ASSERT_TRUE(h->tapOn("tx_btnlogin"));
    ASSERT_TRUE(runUntil([&] { return layer("ServiceList") != nullptr; }));
    ASSERT_TRUE(tapWhenIdle("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    expectChainAnswered();
    ASSERT_EQ(UserData::team.length(), 2);
    ASSERT_TRUE(ShowUserInfo::headImage());
    EXPECT_EQ(ShowUserInfo::headImage()->name(), "SonGoku");
    // The server's notices, then the game's tips, run in the ticker.
    ASSERT_TRUE(runUntil([] { return UserData::noticeDatas.has_value(); }));
    // Asserted because entries 0 to 2 are read next.
    ASSERT_GE(UserData::noticeDatas->size(), 3u);
    EXPECT_EQ((*UserData::noticeDatas)[0]->message, "服务器将于每周四上午维护");
    EXPECT_EQ((*UserData::noticeDatas)[1]->id, 2);
    // The third entry is the first of the tips, which carry id 0, behind two notices of the
    // server.
    EXPECT_EQ((*UserData::noticeDatas)[2]->id, 0);

    // What the player sees: build/<kind>/screenshots/home_after_loading.png.
    h->runSeconds(2);
    EXPECT_TRUE(h->stage().saveScreenshot("home_after_loading.png"));
}

TEST_F(LoadingServerTest, ThroughTheScreensASignOutAndAnotherAccountKeepNothingOfTheFirst) {
    startGame();
    signInThroughTheForm(LocalServer::kUserName, LocalServer::kPassword);
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    ASSERT_EQ(UserData::userInfo.id, LocalServer::kPlayerId);
    ASSERT_EQ(UserData::team.length(), 2);
    // Copied by value: the sign-out empties both statics, and the copies are needed at the end to
    // show that the second account got different ones.
    const std::string firstKey = MainData::md5_key;
    const std::string firstToken = Config::Token;
    // Without this the later check for an empty key could pass although none had ever been set.
    ASSERT_FALSE(firstKey.empty());

    // The menu's sign-in-again entry, answered yes (the menu refuses while the notices load).
    ASSERT_TRUE(runUntil([] { return !MainData::isLoading; }));
    // Opens the window by its state, without a tap on the menu.
    MainData::setWStatus(R::WINDOW_STATUS_HELP);
    ASSERT_TRUE(runUntil([&] { return h->find("bg_1") != nullptr; }));
    h->runSeconds(0.5);
    ASSERT_TRUE(h->tapOn("bg_1"));
    // The button's name has a varying ending, so it is looked up by its prefix.
    ASSERT_TRUE(runUntil([&] { return testing_support::findPrefixed(*h, "combtnok_") != nullptr; }));
    ASSERT_TRUE(testing_support::tapPrefixed(*h, "combtnok_"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_LOGIN); }));
    // The log is written before the server has checked the request.
    ASSERT_TRUE(runUntil([&] {
        const auto logged = server->requests("logout");
        return !logged.empty() && !logged.back().signature.empty();
    }));
    EXPECT_EQ(server->requests("logout").back().signature, "ok");
    EXPECT_TRUE(Config::Token.empty());
    EXPECT_TRUE(MainData::md5_key.empty());

    // Another account: no player yet, so it creates one and loads it.
    signInThroughTheForm(LocalServer::kNewUserName, LocalServer::kNewPassword);
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_WELCOME); }));
    ASSERT_TRUE(tapWhenIdle("selectImgGodbtn"));
    type("textInput", "卷帘大将");
    ASSERT_TRUE(h->tapOn("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    expectChainAnswered("create_user");

    // Everything shown and kept is the second account's.
    const Json& p = player(UserData::userInfo.id);
    ASSERT_TRUE(p.is_object());
    EXPECT_NE(UserData::userInfo.id, LocalServer::kPlayerId);
    EXPECT_EQ(UserData::userInfo.name, "卷帘大将");
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(engine::jget(p, "user"), "gold"));
    EXPECT_EQ(UserData::userInfo.money(), engine::jint(engine::jget(p, "user"), "money"));
    ASSERT_TRUE(UserData::heroDatas);
    EXPECT_EQ(uids(*UserData::heroDatas), uids(engine::jget(p, "heroes"), "u_id"));
    EXPECT_EQ(UserData::team.length(), 0);
    // No team yet: the status bar shows no head, in particular not the first account's.
    EXPECT_FALSE(ShowUserInfo::headImage() && ShowUserInfo::headImage()->parent());
    EXPECT_NE(MainData::md5_key, firstKey);
    EXPECT_NE(Config::Token, firstToken);
    EXPECT_FALSE(MainData::isTimeDelayed);
}
