#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CredentialStore.h"
#include "engine/TextInput.h"
#include "support/GameHarness.h"

class BaseDialog;
class GameScreen;

namespace testing_support {

// The whole game headless on the scripted transport, for the sign-in and create-player screens:
// answers are scripted by the request's `action`, a fake credential store keeps the remembered
// sign-in, and the fields, dialogs and requests can be read as a player and the server would.
class SignInTestEnv : public ::testing::Test {
protected:
    void TearDown() override;

    // Builds the game (at most once per case). `beforeStart` runs after the fresh state and before
    // the entry object starts, for settings files and remembered sign-ins.
    void start(GameHarness::Options options = {}, const std::function<void()>& beforeStart = {});
    GameHarness& h() const { return *harness_; }
    engine::FakeCredentialStore& store() { return *store_; }

    // Answer bodies by action; a request whose action has none stays open. "" = fail as I/O error.
    std::map<std::string, std::string> answers;
    // Parameters of every request sent with that action, values decoded, oldest first.
    std::vector<std::map<std::string, std::string>> sent(const std::string& action) const;
    // The path of every request, in order.
    std::vector<std::string> paths() const;

    // Runs frames until the condition holds (at most maxFrames); false if it never does.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);

    // The open dialog of that node name on the current screen ("confirmationDialog", "selectDialog").
    std::shared_ptr<BaseDialog> dialog(const std::string& name = "confirmationDialog") const;
    std::string dialogText(const std::string& name = "confirmationDialog") const;
    // Taps the dialog's button at that place of its row (0 = left).
    bool tapDialogButton(const std::string& name = "confirmationDialog", int index = 0);
    // A field laid over the stage, by node name (null when none is there).
    std::shared_ptr<engine::TextInput> field(const std::string& name) const;
    // Types as the player does, after emptying the field as the player would.
    void type(const std::string& fieldName, const std::string& text);

public:
    // A version document of the server's form.
    static std::string versionXml(const std::string& client, const std::string& update, const std::string& min,
                                  const std::map<std::string, std::string>& tables = {});
    // The embedded version file's text.
    static std::string embeddedVersions();
    // The parameters of a query or form body, values Base64-decoded unless told otherwise.
    static std::map<std::string, std::string> decode(const std::string& body, bool base64 = true);

private:
    std::unique_ptr<GameHarness> harness_;
    std::shared_ptr<engine::FakeCredentialStore> store_;
};

}  // namespace testing_support
