#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/GameHarness.h"
#include "support/LocalServer.h"

class HomeScreen;

namespace testing_support {

// The whole game, headless, against the local test server over loopback with the real request road:
// each case signs in as the server's fixture player and drives the home screen from there.
class ServerHomeEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game process signed in as the fixture player, on its home screen with nothing waiting.
    void signIn();
    bool runUntil(const std::function<bool()>& done);
    std::shared_ptr<HomeScreen> home() const;
    // No request is open and no wait dialog shows, for half a second of game time.
    void settle();

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<GameHarness> h;
};

}  // namespace testing_support
