// The tutorial and the daily login card pick end to end: the whole game, headless, against the local
// test server over loopback. A new account registers, creates its player and is led by injected
// touches from the hub through the first seven steps into its first battle; the fixture player with a
// login offer picks a card and holds what the server paid.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "support/TutorialServerEnv.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/BattleOperation.h"
#include "ui/newbie/BatttleEnter.h"
#include "ui/newbie/MissionChapterSelect.h"
#include "ui/newbie/MissionEntryway.h"
#include "ui/newbie/MissionSelect.h"
#include "ui/screens/homescreen/heroes/UpGrade.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/newbie/NewbieEquip.h"
#include "ui/newbie/LevelUp.h"
#include "ui/newbie/NewbieTeam.h"
#include "ui/newbie/TeamConfirm.h"
#include "ui/newbie/TeamSelect.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/task/LoginReward.h"
#include "ui/dialog/BaseDialog.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testsupport::LocalServer;

// Each test drives one client in `h` against one server process-side double in `server`, and
// checks the two against each other: client state in UserData, server state through its world and
// request log. Tests start in newPlayer(), in intoFirstBattle() built on it, or in signIn() for
// the fixture player. The helpers wait on conditions with runUntil before they touch anything,
// because requests and animations finish only while frames run. A tap made too early would land on
// a loading dialog or on the step before.
class NewbieServerTest : public testing_support::TutorialServerEnv {
protected:
    // Waits for the step's overlay with nothing loading, then puts a finger down in its hole and lifts it.
    template <class Step>
    void tapStep(const char* what) {
        // The trace names the step in any failure below, since the same template line serves every
        // step.
        SCOPED_TRACE(what);
        int quiet = 0;
        // The condition must hold for 45 polls in a row; one poll with another overlay, no hole or
        // a request loading sets the count back to 0. The type alone cannot tell the first
        // TeamSelect tap from the second, so this quiet stretch is also what gives the first tap
        // time to take effect before the second is aimed.
        ASSERT_TRUE(runUntil([&] {
            auto step = std::dynamic_pointer_cast<Step>(overlay());
            quiet = step && step->clickRect && !loading() ? quiet + 1 : 0;
            return quiet >= 45;
        }));
        // Copied, not referenced: the press may replace the overlay that owns the rectangle, and
        // the release still needs the same point.
        const engine::Rect r = *overlay()->clickRect;
        expectExplanationClearOf({{"the hole", r}});
        // An empty prefix means no screenshots. The counter counts taps, not tutorial steps: step
        // 5 takes two taps, so step 6 is saved with the number 7 and step 7 with the number 8.
        if (!screenshotPrefix.empty()) {
            EXPECT_TRUE(h->stage().saveScreenshot(screenshotPrefix + std::to_string(++shots) + ".png"));
        }
        h->stage().press({r.x + r.width / 2, r.y + r.height / 2});
        h->stage().release({r.x + r.width / 2, r.y + r.height / 2});
    }
    // A new account, registered and its player created, on its home screen.
    void newPlayer() {
        // The order matters from here on: the client must reach the login screen before the
        // account is registered, and the account id must be in Config before loginGame() reads who
        // is signing in.
        h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
        int account = 0;
        DataBridge::register_({{"name", "xuanzang"}, {"pwd", engine::md5Hex("west-journey")}, {"email", "x@example.com"}},
                              [&](const URLRequestOperation& op) { account = static_cast<int>(engine::jint(op.data(), "id")); });
        // The callback writes into the local `account`, so this wait both delivers the id and
        // keeps the variable alive until the answer is in. Zero stands for no answer yet.
        ASSERT_TRUE(runUntil([&] { return account != 0; }));
        Config::PartnerUserID = std::to_string(account);
        h->game()->loginGame();
        // The new account has no player, so this login ends on the welcome screen and not on the
        // home screen. The creation below uses the same partner ids, and its answer goes through
        // loginCall(), which carries the client on to the home screen.
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_WELCOME; }));
        DataBridge::createUser({{"partner_id", Config::PartnerID}, {"partner_user_id", Config::PartnerUserID},
                                {"name", "玄奘"}, {"race", "human"}},
                               [](const URLRequestOperation& op) { Game::game->loginCall(op); });
        // The state alone is not enough: callers use home() at once, so the screen object must
        // exist too.
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
    }
    static std::string param(const testserver::LoggedRequest& r, const std::string& name) {
        // The first parameter of that name wins. The marker returned otherwise keeps a parameter
        // that was not sent apart from one sent empty.
        for (const auto& [k, v] : r.params)
            if (k == name) return v;
        return "<absent>";
    }
    // The OK of the failure notice on the screen.
    void tapConfirmationOk() {
        tapDialog("confirmationDialog", "combtnok_");
        // One frame runs before returning, so that the caller's next look or tap comes after this
        // one has been processed.
        h->runFrames(1);
    }
    // The fixture player signed in with a login offer, its card pick on the hub.
    std::shared_ptr<LoginReward> fixtureWithOffer() {
        // The offer is planted before signIn(), because the client takes it over when it signs in.
        server->editWorld([](testserver::World& w) {
            for (Json& p : w.doc()["players"])
                if (engine::jint(p["user"], "id") == LocalServer::kPlayerId) p["user"]["login_lottery"] = kOffer;
        });
        signIn();
        std::shared_ptr<LoginReward> found;
        // The result of the wait is not asserted here: ASSERT macros need a function returning
        // void. A timeout shows as a null return, which callers assert on.
        runUntil([&] {
            // Both casts can give null while the home screen is missing or shows another window,
            // and then the search simply goes on at the next poll.
            auto hub = home() ? std::dynamic_pointer_cast<Home>(home()->currentWindow) : nullptr;
            found = hub ? std::dynamic_pointer_cast<LoginReward>(hub->getChildByName(LoginReward::kName)) : nullptr;
            return found != nullptr;
        });
        return found;
    }
    std::string serverOffer() {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId)
                return engine::jstr(engine::jget(p, "user"), "login_lottery");
        // Differs from an empty string on purpose: empty means the player exists and its offer is
        // spent, while this means the player was not found.
        return "<none>";
    }
    // A new account from its first hub visit through steps 1 to 7 into mission 1's battle.
    void intoFirstBattle() {
        // Leaves screenshotPrefix empty, so the walk to the battle saves no pictures of steps the
        // first test already shows.
        newPlayer();
        tapStep<MissionEntryway>("step 1");
        tapStep<MissionChapterSelect>("step 2");
        tapStep<MissionSelect>("step 3");
        tapStep<NewbieTeam>("step 4");
        tapStep<TeamSelect>("step 5, first row");
        tapStep<TeamSelect>("step 5, second row");
        tapStep<TeamConfirm>("step 6");
        tapStep<BatttleEnter>("step 7");
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_BATTLE; }));
    }
    // Null as soon as the overlay is gone or is of another type, so a null script is how the tests
    // see the guided part end.
    std::shared_ptr<BattleOperation> script() const { return std::dynamic_pointer_cast<BattleOperation>(overlay()); }
    // Falls back to Ended without a script, so it can be polled at any time without a null check.
    BattleOperation::Phase phase() const { return script() ? script()->phase() : BattleOperation::Phase::Ended; }
    bool engineIdle() const {
        // The layer is held weakly by BattleState. A missing layer counts as not idle, so waiting
        // for idleness also waits for the battle to be there.
        auto engine = BattleState::actionLayer.lock();
        return engine && !engine->isPlaying() && !engine->isStepRunning();
    }
    // Drags the horse from its cell's middle to the middle of the cell at (column, row).
    void dragHorseTo(int column, int row) {
        // The start point comes from where the horse is drawn now, not from its cell, so it must
        // be at rest before a drag.
        auto horse = BattleState::heros.get(BattleOperation::kHorse);
        ASSERT_TRUE(horse);
        const engine::Point from{static_cast<float>(horse->x()) + 48, static_cast<float>(horse->y()) + 48};
        // Columns are 95 wide from x 33 and rows 96 high, with higher rows further up the screen;
        // 48 leads to the middle. With currentGridRow 0, cell (1, 1) gives x 95 + 33 + 48 = 176
        // and y 8 * 96 + 48 = 816. Subtracting currentGridRow keeps the row a battlefield row
        // after the grid has advanced.
        const engine::Point to{static_cast<float>(column * 95 + 33 + 48),
                               static_cast<float>((9 - (row - UserData::currentGridRow)) * 96 + 48)};
        h->stage().press(from);
        h->stage().move(to);
        h->stage().release(to);
    }
    // The step log the server keeps of the player's battle, each record read as the command it
    // followed: "MF" when the rows rose, "HD" when no hero changed cell, "MR" or "ML" when every hero
    // that moved went one column right or left, "drag" when one hero alone moved otherwise; "?" else.
    engine::Json serverSteps() const {
        return engine::jget(engine::jget(serverPlayer(static_cast<int>(UserData::userInfo.id)), "battle"), "steps");
    }
    static std::vector<std::string> readSteps(const engine::Json& steps) {
        std::vector<std::string> read;
        // The battle starts at row 0, so a first record with gridrow 0 reads as no advance and one
        // with gridrow 1 as "MF".
        std::int64_t rows = 0;
        for (const Json& record : engine::asList(steps)) {
            const std::int64_t gridrow = engine::jint(record, "gridrow");
            int right = 0, left = 0, other = 0;
            // Each entry holds column and row before, then column and row after. For {0, 0, 1, 1}
            // dx and dy are both 1, which is neither a pure right nor a pure left step and counts
            // as other. The conditional picks one of the three counters and increments it. An
            // entry with equal cells would count as other too, so the reading relies on "moved"
            // listing only heroes that changed cell.
            for (const auto& [name, cells] : engine::jget(record, "moved").items()) {
                // A prefix test: rfind from position 0 matches only at the start of the name.
                // Entries of anyone but the two heroes are passed over.
                if (name.rfind("WhiteHorse", 0) != 0 && name.rfind("TangMonk", 0) != 0) continue;
                const auto dx = cells[2].get<std::int64_t>() - cells[0].get<std::int64_t>();
                const auto dy = cells[3].get<std::int64_t>() - cells[1].get<std::int64_t>();
                (dy == 0 && dx == 1 ? right : dy == 0 && dx == -1 ? left : other) += 1;
            }
            // The row is tested first, so cell changes in a record whose row rose by one do not
            // matter. A row that fell or jumped by more than one gives "?", as do mixed directions
            // or two heroes moving otherwise.
            read.emplace_back(gridrow == rows + 1 ? "MF"
                              : gridrow != rows ? "?"
                              : right + left + other == 0 ? "HD"
                              : right && !left && !other ? "MR"
                              : left && !right && !other ? "ML"
                              : other == 1 && !right && !left ? "drag"
                                                              : "?");
            // Each record is compared with the one before it, so the records must come in the
            // order they were made.
            rows = gridrow;
        }
        return read;
    }
    // Six code:value pairs, one for each card, counted from 0 by the card names: card0 is
    // gold:100, card1 money:5, card2 peento1:1 and card4 money:10. The expected payments in the
    // tests below follow from this order.
    static constexpr const char* kOffer = "gold:100;money:5;peento1:1;gold:300;money:10;gold:50;";
    std::string screenshotPrefix;
    int shots = 0;
};

TEST_F(NewbieServerTest, ANewPlayerIsLedFromTheHubIntoItsFirstBattle) {
    newPlayer();
    // Level 1 and an empty team are the starting point the guided steps rely on; a failure here
    // tells a bad account from a bad step.
    ASSERT_EQ(UserData::userInfo.level(), 1);
    ASSERT_EQ(UserData::team.length(), 0);
    screenshotPrefix = "newbie/step";
    tapStep<MissionEntryway>("step 1: the mission entry");
    tapStep<MissionChapterSelect>("step 2: the first chapter");
    tapStep<MissionSelect>("step 3: the first mission");
    ASSERT_TRUE(runUntil([&] { return MainData::wStatus() == R::WINDOW_STATUS_WARREADY; }));
    tapStep<NewbieTeam>("step 4: the first team slot");
    tapStep<TeamSelect>("step 5: the first row");
    tapStep<TeamSelect>("step 5: the second row");
    tapStep<TeamConfirm>("step 6: the set button");
    // The status was already WARREADY before the team was set, so it proves nothing alone;
    // together with the logged upload it shows that the team window has been left again.
    ASSERT_TRUE(runUntil([&] { return !server->requests("set_team2").empty() && MainData::wStatus() == R::WINDOW_STATUS_WARREADY; }));
    tapStep<BatttleEnter>("step 7: the start button");
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_BATTLE; }));
    EXPECT_EQ(overlay(), nullptr);

    const auto uploads = server->requests("set_team2");
    ASSERT_EQ(uploads.size(), 1u);
    // Compared as the exact text sent, so key order and string ids count. The two rows tapped put
    // the horse in column 0 and the monk in column 1, both in row 0; the drag test starts from
    // these places.
    EXPECT_EQ(param(uploads[0], "team"),
              R"([{"id":"1000","code":"WhiteHorse","x":0,"y":0},{"id":"1001","code":"TangMonk","x":1,"y":0}])");
    EXPECT_EQ(uploads[0].ret, 0);
    EXPECT_EQ(BatttleEnter::amount, 1);
    EXPECT_EQ(UserData::currentMissionID, 1);
}

TEST_F(NewbieServerTest, ANewPlayersFirstBattleIsLedCommandByCommandLeftToThePlayerAndWonIntoTheFirstUpgrade) {
    using Phase = BattleOperation::Phase;
    intoFirstBattle();
    // Pooled experience in the warehouse, on both sides, so that the result raises the first upgrade
    // (mission 1's kills seldom drop any).
    const int account = static_cast<int>(UserData::userInfo.id);
    // The first win's equipment prize would raise the equipment step first, whose overlay then
    // keeps the upgrade step out: this battle leads into the upgrade with the prize's goods alone.
    server->editWorld([account](testserver::World& w) {
        // Changed on the server as well as in the client below, so that the upgrade the client
        // offers is one the server's own figures can pay for.
        for (Json& p : w.doc()["players"])
            if (engine::jint(p["user"], "id") == account) p["warehouse"]["exp"] = 500;
        w.doc()["first_wins"]["normal"]["1"].erase("drop");
    });
    ASSERT_TRUE(UserData::userWarehouseDatas);
    UserData::userWarehouseDatas->exp = 500;
    ASSERT_TRUE(runUntil([&] { return script() != nullptr; }));
    EXPECT_EQ(phase(), Phase::A1);
    EXPECT_TRUE(script()->getChildByName("DialogueBox"));
    h->runFrames(10);
    EXPECT_TRUE(h->stage().saveScreenshot("newbie/step8_bubbles.png"));
    // The script passes from its bubbles to the drag by itself; no tap is made between the two
    // phases.
    ASSERT_TRUE(runUntil([&] { return phase() == Phase::B1; }));
    h->runFrames(10);
    EXPECT_TRUE(h->stage().saveScreenshot("newbie/step8_drag.png"));

    // A wrong drag sends the horse back; the right one is the first step.
    dragHorseTo(0, 2);
    // The pause lets the horse travel back before its cell is read. The next drag also takes its
    // start point from the horse's drawn position.
    h->runSeconds(0.6);
    auto horse = BattleState::heros.get(BattleOperation::kHorse);
    EXPECT_EQ(horse->locX(), 0);
    EXPECT_EQ(horse->locY(), 0);
    EXPECT_EQ(phase(), Phase::B1);
    // Column 1, row 1 is the cell directly in front of the monk at (1, 0).
    dragHorseTo(1, 1);
    // The action stays set while the step runs, which is why the loop below waits for it to be
    // empty before the next press.
    EXPECT_EQ(script()->action, "drag");
    EXPECT_EQ(horse->locY(), 1);

    // Every guided press, each once the engine has finished the step before and nothing loads (the
    // wait dialog of a request stands above the overlay).
    std::vector<std::string> visited;
    // Eight presses are expected. The limit of 12 leaves room for surplus ones to show up in
    // `visited` while still ending the loop if the script never does.
    for (int presses = 0; presses < 12 && script(); ++presses) {
        int quiet = 0;
        // The wait also ends when the script goes away, since after the last press no further hole
        // will come; the break below handles that case.
        ASSERT_TRUE(runUntil([&] {
            const bool ready = script() && engineIdle() && script()->clickRect && script()->action.empty() && !loading();
            quiet = ready ? quiet + 1 : 0;
            return !script() || quiet >= 10;
        }));
        if (!script()) break;
        // Recorded before the press, because the press may move the script on to its next phase.
        visited.emplace_back(BattleOperation::phaseName(phase()));
        if (phase() == Phase::E1 || phase() == Phase::G1) {
            EXPECT_TRUE(h->stage().saveScreenshot(std::string("newbie/step8_") + visited.back() + ".png"));
        }
        const engine::Rect r = *script()->clickRect;
        expectExplanationClearOf({{"the hole", r}});
        h->stage().press({r.x + r.width / 2, r.y + r.height / 2});
        h->stage().release({r.x + r.width / 2, r.y + r.height / 2});
    }
    ASSERT_TRUE(runUntil([&] { return !script(); }));
    EXPECT_EQ(visited, (std::vector<std::string>{"C1", "D1", "E1", "F1", "G1", "G2", "H1", "I1"}));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(h->game()->lastState, R::STATE_SCREEN_BATTLE);
    EXPECT_FALSE(BattleState::isOver);

    // What the server saw: a record after every step, and the first command uploaded the team as
    // dragged.
    ASSERT_TRUE(runUntil([&] { return serverSteps().size() >= 6 && !BattleState::hasSyncBattle; }))
        << serverSteps().dump() << " in flight " << BattleState::hasSyncBattle;
    const auto uploads = server->requests("set_team2");
    ASSERT_EQ(uploads.size(), 2u) << "step 6's upload, then the battle's own";
    EXPECT_EQ(param(uploads[1], "team"),
              R"([{"id":"1000","code":"WhiteHorse","x":1,"y":1},{"id":"1001","code":"TangMonk","x":1,"y":0}])");
    const Json steps = serverSteps();
    // The drag and five commands make six records, though eight presses were guided, so not every
    // press sends a command.
    EXPECT_EQ(readSteps(steps), (std::vector<std::string>{"drag", "MF", "MR", "MF", "ML", "HD"})) << steps.dump();
    EXPECT_EQ(engine::jget(engine::jget(steps[0], "moved"), std::string(BattleOperation::kHorse)), Json::array({0, 0, 1, 1}))
        << "the horse alone, to the cell in front of the monk";
    for (const Json& record : engine::asList(steps)) EXPECT_EQ(engine::jint(record, "step"), 1) << record.dump();

    // The battle goes on under the player's control, to its end: Advance (Hold when refused); a hint
    // of the first pickups or the first death is tapped in its hole.
    for (int i = 0; i < 80 && !BattleState::isOver; ++i) {
        SCOPED_TRACE(i);
        // An overlay is enough to go on even when the engine is busy, since a hint has to be
        // answered before commands can be given.
        ASSERT_TRUE(runUntil([&] { return BattleState::isOver || overlay() || (engineIdle() && !loading()); }));
        if (BattleState::isOver) break;
        if (auto hint = overlay()) {
            h->runFrames(10);
            if (hint->clickRect) {
                const engine::Rect r = *hint->clickRect;
                h->stage().press({r.x + r.width / 2, r.y + r.height / 2});
                h->stage().release({r.x + r.width / 2, r.y + r.height / 2});
            }
            h->runFrames(2);
            // Tapping a hint may open a choice, which is declined so that it does not cover the
            // action buttons. The turn then starts over and checks for a further hint before any
            // command.
            if (dialog("selectDialog")) answerDialog("selectDialog", false);
            continue;
        }
        // A refused Advance ends its step at once.
        auto layer = std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock());
        // With the flag set after a refused Advance, Hold is pressed so that the battle still
        // moves on. Without a LocalAction layer the choice falls to Advance.
        const bool refused = layer && layer->disAction;
        ASSERT_TRUE(h->tapOn(std::string(refused ? R::UI_ACTION_HOLD : R::UI_ACTION_ADVANCE)));
    }
    ASSERT_TRUE(BattleState::isOver);
    ASSERT_TRUE(BattleState::isWin);
    auto screen = h->currentScreen();
    ASSERT_TRUE(runUntil([&] { return screen->getChildByName("SettleAccounts") != nullptr; }));
    // Exactly one result may be sent for the battle, and the next line indexes it.
    ASSERT_EQ(server->requests("result").size(), 1u);
    EXPECT_EQ(param(server->requests("result")[0], "winner"), std::to_string(UserData::userInfo.id));
    h->runSeconds(1.5);
    EXPECT_TRUE(h->stage().saveScreenshot("newbie/step8_won.png"));

    // The overlay leads to the result window, where the first growth step is raised.
    ASSERT_TRUE(h->tapOn("SettleAccounts"));
    ASSERT_TRUE(runUntil([&] { return shown<FightFinish>() != nullptr; }));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<LevelUp>(overlay()) != nullptr; }))
        << "warehouse exp " << (UserData::userWarehouseDatas ? UserData::userWarehouseDatas->exp : -1);
    // Each sub-step once its window is up with nothing loading, a finger down and up in the hole.
    const auto subStep = [&](int state, const std::string& shot) { tapSubStep(state, "newbie/" + shot + ".png"); };
    // Only this sub-step passes figures of its window along with the hole. The callback returns no
    // targets while the window is not shown.
    tapSubStep(R::WINDOW_STATUS_FIGHTFINISH, "newbie/step11_after_battle_1_result.png", [&] {
        auto w = shown<FightFinish>();
        return w ? resultFigures(*w) : Targets{};
    });
    subStep(R::WINDOW_STATUS_UpGrade, "step11_after_battle_2_hero_head");
    subStep(R::WINDOW_STATUS_SELECTUPGRADEHERO, "step11_after_battle_3_first_row");
    // The hero window appears twice in this walk: first its hero head opens the selection, then,
    // with the first row chosen here, its upgrade button is pressed. The id is checked in between,
    // so a wrong hero is caught before the upgrade is sent.
    EXPECT_EQ(UserData::selectUpgradeHeroId, UserData::heroDatas->front()->id);
    subStep(R::WINDOW_STATUS_UpGrade, "step11_after_battle_4_upgrade");
    ASSERT_TRUE(runUntil([&] { return !std::dynamic_pointer_cast<LevelUp>(overlay()); }));
    ASSERT_TRUE(answered("upgrade", 1)) << "the upgrade button's own request";
    h->runSeconds(0.5);
    EXPECT_TRUE(h->stage().saveScreenshot("newbie/step11_after_battle_done.png"));
}

TEST_F(NewbieServerTest, TheFirstBattleSkippedAtItsButtonGoesOnUnscripted) {
    intoFirstBattle();
    ASSERT_TRUE(runUntil([&] { return script() != nullptr; }));
    auto button = script()->outBtn;
    ASSERT_TRUE(button);
    EXPECT_EQ(button->x(), 510);
    EXPECT_EQ(button->y(), 120);
    // Weak, because a shared pointer held here would keep the overlay alive and the check for its
    // release could not pass.
    std::weak_ptr<BattleOperation> weak = script();
    h->tap({510 + button->width() / 2, 120 + button->height() / 2});
    h->runFrames(1);
    EXPECT_EQ(overlay(), nullptr);
    // Long enough for a script still running on a timer to bring back a later phase, which would
    // show as an overlay.
    h->runSeconds(15);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(runUntil([&] { return engineIdle(); }));
    ASSERT_TRUE(h->tapOn(std::string(R::UI_ACTION_ADVANCE)));
    // Checked straight after the tap: the engine turns idle again once the step is over, so
    // waiting here would lose the proof that the command was accepted.
    EXPECT_FALSE(engineIdle());
}

TEST_F(NewbieServerTest, TheFixturePlayerPicksACardAndHoldsWhatTheServerPaid) {
    server->editWorld([](testserver::World& w) {
        for (Json& p : w.doc()["players"])
            if (engine::jint(p["user"], "id") == LocalServer::kPlayerId)
                p["user"]["login_lottery"] = kOffer;
    });
    signIn();
    auto hub = std::dynamic_pointer_cast<Home>(home()->currentWindow);
    ASSERT_TRUE(hub);
    ASSERT_TRUE(runUntil([&] { return hub->getChildByName(LoginReward::kName) != nullptr; }));
    // Held by the test so that the overlay can still be asked whether it was released after the
    // hub has dropped it.
    auto reward = std::static_pointer_cast<LoginReward>(hub->getChildByName(LoginReward::kName));
    h->runFrames(5);
    EXPECT_TRUE(h->stage().saveScreenshot("login_reward/before.png"));
    // Noted before the pick, since the payment is checked as a difference of 1 and not as a fixed
    // total.
    const int peentoBefore = UserData::userWarehouseDatas ? UserData::userWarehouseDatas->peento1 : 0;
    ASSERT_TRUE(h->tapOn("card2"));
    ASSERT_TRUE(h->tapOn("card0")) << "a second card while the pick is under way";
    // The client empties its offer when the pick has been answered, so this serves as the sign
    // that the payment is in.
    ASSERT_TRUE(runUntil([&] { return UserData::userInfo.login_lottery.empty(); }));
    h->runFrames(20);
    EXPECT_TRUE(h->stage().saveScreenshot("login_reward/after.png"));
    ASSERT_EQ(server->requests("get_login_lottery").size(), 1u);
    // card2 is the third pair of the offer. With the single request above, this shows that the tap
    // on card0 sent nothing and did not change the pick.
    EXPECT_EQ(param(server->requests("get_login_lottery")[0], "code"), "peento1");
    EXPECT_EQ(param(server->requests("get_login_lottery")[0], "value"), "1");

    const Json world = server->world();
    for (const Json& p : engine::jlist(world, "players")) {
        if (engine::jint(engine::jget(p, "user"), "id") != LocalServer::kPlayerId) continue;
        EXPECT_EQ(engine::jstr(engine::jget(p, "user"), "login_lottery"), "");
        ASSERT_TRUE(UserData::userWarehouseDatas);
        // Client and server must agree with each other, and the next line adds that both rose by
        // the amount offered.
        EXPECT_EQ(UserData::userWarehouseDatas->peento1, engine::jint(engine::jget(p, "warehouse"), "peento1"));
        EXPECT_EQ(UserData::userWarehouseDatas->peento1, peentoBefore + 1);
    }
    // 2.5 s later the overlay is gone, and the next hub offers nothing.
    h->runSeconds(2.6);
    EXPECT_EQ(hub->getChildByName(LoginReward::kName), nullptr);
    EXPECT_TRUE(reward->isReleased());
}

TEST_F(NewbieServerTest, AFailedPickKeepsTheOfferAndTakesNoSecondCard) {
    const struct {
        const char* what;
        testserver::Fault fault;
    } faults[] = {
        {"a refusal", testserver::Fault::answer("get_login_lottery", 110, "error_para")},
        {"a malformed body", testserver::Fault::malformed("get_login_lottery")},
        {"a dropped connection", testserver::Fault::drop("get_login_lottery")},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        // Every pass counts its requests from a fresh server, otherwise the count of 1 at the end
        // would hold for the first fault only.
        server->reset();
        auto reward = fixtureWithOffer();
        ASSERT_TRUE(reward);
        // card0 offers gold:100, so a payment booked in spite of the failure would show in this
        // figure.
        const int gold = UserData::userInfo.gold();
        server->injectFault(f.fault);
        ASSERT_TRUE(h->tapOn("card0"));
        ASSERT_TRUE(runUntil([&] { return !server->requests("get_login_lottery").empty(); }));
        // A logged request only shows that the server received it; this second gives the client
        // time to handle the failure before its state is read.
        h->runSeconds(1);
        EXPECT_EQ(UserData::userInfo.login_lottery, kOffer);
        EXPECT_EQ(UserData::userInfo.gold(), gold);
        EXPECT_EQ(serverOffer(), kOffer);
        EXPECT_FALSE(reward->isReleased());
        // The notice is closed first, so that the tap on card1 reaches the card and its silence
        // comes from the pick itself, which stays taken after a failure.
        tapConfirmationOk();
        ASSERT_TRUE(h->tapOn("card1"));
        h->runSeconds(0.5);
        EXPECT_EQ(server->requests("get_login_lottery").size(), 1u);
    }
}

TEST_F(NewbieServerTest, ASlowOrHeldPickStaysOneRequest) {
    auto reward = fixtureWithOffer();
    ASSERT_TRUE(reward);
    server->injectFault(testserver::Fault::delay("get_login_lottery", 400));
    ASSERT_TRUE(h->tapOn("card1"));
    // Sent while the answer to the first card is held back, the moment at which a second request
    // could slip in.
    ASSERT_TRUE(h->tapOn("card4"));
    ASSERT_TRUE(runUntil([&] { return UserData::userInfo.login_lottery.empty(); }));
    EXPECT_EQ(server->requests("get_login_lottery").size(), 1u);
    // card1 adds 5 to the fixture's 100. card4 would add 10, so 110 or 115 would show that the
    // second tap had been paid.
    EXPECT_EQ(UserData::userInfo.money(), 105);
    EXPECT_EQ(serverOffer(), "");

    // Held without an answer: the card stays picked and the offer pending.
    server->reset();
    reward = fixtureWithOffer();
    ASSERT_TRUE(reward);
    server->injectFault(testserver::Fault::noAnswer("get_login_lottery"));
    ASSERT_TRUE(h->tapOn("card2"));
    h->runSeconds(1);
    ASSERT_TRUE(h->tapOn("card3"));
    EXPECT_TRUE(reward->picked);
    EXPECT_EQ(UserData::userInfo.login_lottery, kOffer);
    server->clearFaults();
    // The held request is counted only after the fault is lifted, and the half second that follows
    // gives a second one from card3 time to appear.
    ASSERT_TRUE(runUntil([&] { return !server->requests("get_login_lottery").empty(); }));
    h->runSeconds(0.5);
    EXPECT_EQ(server->requests("get_login_lottery").size(), 1u);
}

TEST_F(NewbieServerTest, AfterAFailedTeamUploadTheNextTapSendsItAgain) {
    newPlayer();
    tapStep<MissionEntryway>("step 1");
    tapStep<MissionChapterSelect>("step 2");
    tapStep<MissionSelect>("step 3");
    tapStep<NewbieTeam>("step 4");
    tapStep<TeamSelect>("step 5, first row");
    tapStep<TeamSelect>("step 5, second row");
    auto refusal = testserver::Fault::answer("set_team2", 110, "error_para");
    // Refuses one upload only, so the repeated tap meets a server that answers normally.
    refusal.times = 1;
    server->injectFault(refusal);
    tapStep<TeamConfirm>("step 6, refused");
    tapConfirmationOk();
    EXPECT_TRUE(std::dynamic_pointer_cast<TeamConfirm>(overlay())) << "the step stays";
    EXPECT_FALSE(MainData::isTimeDelayed) << "the failure notice released the latch";
    // The full wait applies again, so this tap also proves that the step still has its hole and
    // that nothing is left loading after the refusal.
    tapStep<TeamConfirm>("step 6, again");
    ASSERT_TRUE(runUntil([&] { return server->requests("set_team2").size() >= 2; }));
    EXPECT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<BatttleEnter>(overlay()) != nullptr; }));
    // The refused upload is in the log too, which makes the repeated one the second entry.
    const auto uploads = server->requests("set_team2");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].ret, 0);
}

}  // namespace
