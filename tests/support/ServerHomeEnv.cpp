/*
 * Drives a real game against a local server by running frames until a condition holds, since
 * answers arrive over a real connection and not at a set frame. Sign-in builds the game, waits for
 * the login form, logs in and settles on the home screen; the other game-driving helpers need that
 * game in h. Window and battle changes are asked for by writing MainData and then running frames.
 * The server's world can be read and edited directly, to set up a case or to check what the game's
 * requests did.
 */
#include "support/ServerHomeEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

using testsupport::LocalServer;

void ServerHomeEnv::SetUp() { server = std::make_unique<LocalServer>(); }

void ServerHomeEnv::TearDown() {
    // The game goes before the server it talks to.
    h.reset();
    server.reset();
}

void ServerHomeEnv::signIn() { signIn(LocalServer::kUserName, LocalServer::kPassword); }

void ServerHomeEnv::signIn(const char* name, const char* password) {
    // Dropped before the next one is built: assigning straight away would construct the new game
    // while the old one still lives.
    h.reset();
    h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
    if (signInTimeouts) HttpRequest::client()->setTimeouts(*signInTimeouts);
    UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
    // The sign-in screen is ready once its version check is answered and its form is up: signed in
    // before that, the late answer lays the form's fields over the home screen, where they take taps.
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN && h->stage().find("txtUserName"); }));
    // Stays 0 until the login answer brings the player's id, so an answer without a usable id ends
    // in the failed wait below.
    int id = 0;
    DataBridge::loginPass({{"name", name}, {"pwd", engine::md5Hex(password)}},
                          [&id](const URLRequestOperation& op) { id = static_cast<int>(engine::jint(op.data(), "id")); });
    ASSERT_TRUE(runUntil([&] { return id != 0; }));
    // loginGame comes after this, so it starts with the id the server just gave.
    Config::PartnerUserID = std::to_string(id);
    h->game()->loginGame();
    signedInAt = h->stage().clock().nowMs();
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
    settle();
}

void ServerHomeEnv::signInWithTasks() {
    signIn();
    ASSERT_TRUE(runUntil([] { return UserData::taskDatas && !MainData::isLoading; }));
    // Set only once the tasks are loaded, so these limits do not apply to the sign-in itself.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
}

bool ServerHomeEnv::runUntil(const std::function<bool()>& done) { return h->stage().runUntilReal(done, 30); }

std::shared_ptr<HomeScreen> ServerHomeEnv::home() const {
    // Null while another screen, such as a battle, is current; the waits in this class use that to
    // tell that home is not up yet.
    return std::dynamic_pointer_cast<HomeScreen>(h->game()->currentScreen);
}

void ServerHomeEnv::putMission(int id, const std::vector<std::string>& layout) {
    auto mission = std::make_shared<MissionModel>();
    mission->id = id;
    mission->code = id;
    mission->parent = 1;
    mission->map = "plain";
    mission->layout = layout;
    // The table is created only when there is none, so missions loaded or put in earlier stay
    // beside this one.
    if (!MissionData::missions) MissionData::missions.emplace();
    MissionData::missions->put(id, mission);
}

void ServerHomeEnv::enterMissionBattle(int id) {
    UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
    UserData::currentMissionID = id;
    // The lookup goes through the mission table, so a mission made by putMission must be put in
    // before this call.
    UserData::currentMission = MissionData::getMissionDetail(R::MISSION_TYPE_EASY, id);
    ASSERT_TRUE(UserData::currentMission);
    BattleState::isGoOnBattle = false;
    // Written last, after the mission and the battle flag, so that the frames run by the wait find
    // them already set.
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen) != nullptr; }));
}

void ServerHomeEnv::settle() {
    int quiet = 0;
    ASSERT_TRUE(runUntil([&] {
        auto screen = home();
        const bool still = screen && MainData::loadingNum == 0 && !screen->getChildByName(HttpRequest::kLoadDialogName);
        // A single busy check starts the count again: 29 quiet checks followed by an open load
        // give 0, not 29. This keeps a short gap between two chained requests from passing as the
        // end.
        quiet = still ? quiet + 1 : 0;
        return quiet >= 30;
    }));
}

void ServerHomeEnv::settle(int state, int frames, bool latchFree) {
    int quiet = 0;
    ASSERT_TRUE(runUntil([&] {
        auto screen = home();
        // All of these must hold, because the state can change before its window is built, and a
        // window can exist before it is on the stage.
        const bool up = screen && screen->lastState == state && screen->currentWindow &&
                        screen->currentWindow->container->stage();
        // With latchFree false the second half is always true, so a held isTimeDelayed does not
        // delay the wait.
        const bool idle = MainData::loadingNum == 0 && !(latchFree && MainData::isTimeDelayed);
        quiet = up && idle ? quiet + 1 : 0;
        return quiet >= frames;
    })) << "window " << state;
}

void ServerHomeEnv::open(int state) {
    MainData::setWStatus(state);
    settle(state);
}

void ServerHomeEnv::switchTo(int state) {
    // Going through the hub first makes this a change of state even when the wanted window is
    // already the one shown. Unlike open, it does not wait for loading to finish.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    h->runFrames(2);
    MainData::setWStatus(state);
    h->runFrames(2);
}

void ServerHomeEnv::tap(const std::string& name) {
    ASSERT_TRUE(h->tapOn(name)) << name;
    h->runFrames(2);
}

void ServerHomeEnv::tapWhenShown(const std::string& name, double seconds) {
    ASSERT_TRUE(runUntil([&] { return h->stage().find(name) != nullptr; })) << name;
    h->runSeconds(seconds);
    ASSERT_TRUE(h->tapOn(name)) << name;
    h->runFrames(2);
}

std::shared_ptr<BaseDialog> ServerHomeEnv::dialog(std::string_view name) const {
    auto screen = h ? h->currentScreen() : nullptr;
    auto d = screen ? std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName(name)) : nullptr;
    // A closed dialog may still be found among the screen's children, so it is reported as null as
    // well.
    return d && !d->isClosed() ? d : nullptr;
}

std::shared_ptr<BaseDialog> ServerHomeEnv::waitDialog(const std::string& name) {
    // The outcome of the wait is ignored, since the lookup that follows gives null by itself after
    // a time-out.
    runUntil([&] { return dialog(name) != nullptr; });
    return dialog(name);
}

void ServerHomeEnv::answerDialog(const std::string& name, bool ok) {
    auto d = waitDialog(name);
    ASSERT_TRUE(d) << name;
    // The action is copied out before close, so running it does not depend on what closing leaves
    // in the dialog. It then runs with the dialog already closed, and may be empty.
    auto call = ok ? d->doOk : d->doCancel;
    d->close();
    if (call) call();
    h->runFrames(2);
}

void ServerHomeEnv::tapDialog(const std::string& name, std::string_view prefix) {
    auto d = waitDialog(name);
    ASSERT_TRUE(d) << name;
    // The search ends at the first match and returns right after the press, so the children are
    // not walked further once the press may have changed them.
    for (const auto& child : d->childrens.values())
        if (std::dynamic_pointer_cast<UIButton>(child) && child->name.rfind(prefix, 0) == 0) {
            ASSERT_TRUE(h->tapOn(child->name));
            h->runFrames(1);
            return;
        }
    FAIL() << "no button " << prefix << " in " << name;
}

engine::Json ServerHomeEnv::serverPlayer(int id) const {
    const engine::Json world = server->world();
    for (const engine::Json& p : engine::jlist(world, "players"))
        if (engine::jint(engine::jget(p, "user"), "id") == id) return p;
    // Becomes a null Json value, which serverUser checks before it reads the user record.
    return nullptr;
}

engine::Json ServerHomeEnv::serverUser() const {
    const engine::Json player = serverPlayer();
    return player.is_null() ? engine::Json() : engine::jget(player, "user");
}

void ServerHomeEnv::editPlayer(const std::function<void(engine::Json&)>& edit) {
    server->editWorld([&](testserver::World& w) {
        // When the world has no such player, the edit is silently not run.
        if (auto* player = w.player(LocalServer::kPlayerId)) edit(*player);
    });
}

bool ServerHomeEnv::answered(std::string_view actionOrType, size_t count) {
    return runUntil([&] {
        // Counted anew over the server's whole request list on each check, so requests answered
        // before this call count too: with two already in the list, waiting for the next one takes
        // a count of 3.
        size_t n = 0;
        for (const auto& r : server->requests())
            if ((r.action == actionOrType || (r.action == "add" && r.type == actionOrType)) && r.ret) ++n;
        return n >= count && !MainData::isLoading;
    });
}

}  // namespace testing_support
