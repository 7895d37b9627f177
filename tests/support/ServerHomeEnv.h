#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "engine/HttpClient.h"
#include "engine/Json.h"

#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "ui/screens/homescreen/HomeScreen.h"

class BaseDialog;

namespace testing_support {

// The whole game, headless, against the local test server over loopback with the real request road:
// each case signs in as the server's fixture player and drives the home screen from there.
class ServerHomeEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game process signed in as the fixture player, on its home screen with nothing waiting.
    void signIn();
    // The same, signed in as another account of the server's world.
    void signIn(const char* name, const char* password);
    // signIn, then also the task list loaded; a request the server holds ends with the client's own
    // time-out of 2 s.
    void signInWithTasks();
    bool runUntil(const std::function<bool()>& done);
    std::shared_ptr<HomeScreen> home() const;
    // No request is open and no wait dialog shows, for half a second of game time.
    void settle();
    // The window of the state is up and on the stage and nothing loads, for `frames` frames in a row
    // (with `latchFree`, the re-entry latch is free too).
    void settle(int state, int frames = 50, bool latchFree = false);
    // Switches to the window of the state and settles on it.
    void open(int state);
    // Builds the window of the state anew by way of the hub, two frames each.
    void switchTo(int state);
    // A one-screen normal mission of this layout in the client's mission table, under chapter 1.
    static void putMission(int id, const std::vector<std::string>& layout);
    // The battle of that normal mission, fresh, entered straight from the home screen; returns once
    // the battle screen is up.
    void enterMissionBattle(int id);
    // The window shown, when it is a W.
    template <class W>
    std::shared_ptr<W> shown() const {
        auto screen = home();
        return screen ? std::dynamic_pointer_cast<W>(screen->currentWindow) : nullptr;
    }
    // A press on the named object, then two frames.
    void tap(const std::string& name);
    // Waits for the named object to show, lets it settle for the seconds given, then presses it.
    void tapWhenShown(const std::string& name, double seconds = 0.5);

    // The dialog of that name on the screen shown (the home screen or a battle) while it is open;
    // null otherwise.
    std::shared_ptr<BaseDialog> dialog(std::string_view name) const;
    // Waits for the dialog (up to runUntil's limit); null when it never comes.
    std::shared_ptr<BaseDialog> waitDialog(const std::string& name);
    // Waits for the dialog, closes it and runs its OK (or cancel) action as its button does.
    void answerDialog(const std::string& name, bool ok = true);
    // Waits for the dialog, then presses its button whose name starts with the prefix.
    void tapDialog(const std::string& name, std::string_view prefix);

    // A player's record in the server's world, the fixture player's when no id is given (null when
    // there is none), and its user record.
    engine::Json serverPlayer(int id = testsupport::LocalServer::kPlayerId) const;
    engine::Json serverUser() const;
    // Edits the fixture player's record in the server's world.
    void editPlayer(const std::function<void(engine::Json&)>& edit);
    // Waits until the server has answered that many requests of the action (or of the type of an
    // "add" request) and the client is no longer loading.
    bool answered(std::string_view actionOrType, size_t count);

    // The game clock when the sign-in request went out.
    std::int64_t signedInAt = 0;
    // The client time-outs of the next sign-ins' games, from their first request on; the client's
    // own when unset.
    std::optional<engine::HttpTimeouts> signInTimeouts;

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<GameHarness> h;
};

}  // namespace testing_support
