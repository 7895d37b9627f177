#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/HttpFakeClient.h"

class GameObject;

namespace testing_support {

class GameHarness;
class TestStage;

// What a player would read off the running game, for the root's tests.

// Runs the harness to its sign-in screen, then, for any other state, to the screen of that state
// (a bare screen for every state but home); false when one never shows.
bool showScreen(GameHarness& h, int state);

// Every text field's text under the object, depth first.
std::vector<std::string> textsUnder(const engine::DisplayObject& root);
// True when some text field under the object shows exactly this text.
bool showsText(const engine::DisplayObject& root, std::string_view text);
// The first object under the stage whose name begins with the prefix; null when none.
std::shared_ptr<engine::DisplayObject> findPrefixed(GameHarness& h, std::string_view prefix);
// Taps the first object whose name begins with the prefix; false when there is none.
bool tapPrefixed(GameHarness& h, std::string_view prefix);
// The message of the node's child dialog of that name ("confirmationDialog", "selectDialog"); empty
// when it has none.
std::string dialogMessage(const std::shared_ptr<GameObject>& screen, std::string_view dialogName);
// How coloured the pixels drawn where the objects of that name lie are: the mean, over their joint
// box on the rendered stage, of each pixel's largest channel less its smallest (0 grey .. 255); -1
// when nothing of that name shows or the stage cannot be rendered.
double drawnChroma(TestStage& stage, const std::string& name);

// A request's parameters with their values Base64-decoded (`sig` as sent).
std::map<std::string, std::string> requestParams(const engine::HttpFakeClient::Request& request);
// The scripted requests whose `action` (or, without one, `type`) is this.
std::vector<engine::HttpFakeClient::Request> requestsFor(const engine::HttpFakeClient& http,
                                                         std::string_view actionOrType);

}  // namespace testing_support
