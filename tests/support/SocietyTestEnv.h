#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/HttpFakeClient.h"
#include "support/HeroCardTestEnv.h"

class Hero;

namespace testing_support {

// The society league's windows over a home screen on a scripted transport: HeroCardTestEnv (the
// game's hero table, roster heroes with pictures) with the society data cleared, the league's lists,
// the friends and the shop held empty, the player a member, and helpers to fill the society team, open a window from another, tap, read hints and
// answer the scripted requests.
//
//   auto a = rosterHero("SonGoku", 1);
//   societyTeam({{0, 1}, {2, 2}});          // slot, hero id
//   openWindow(R::STATE_SOCIETYFIGHT, R::STATE_SOCIETYLIST);
//   tap("确认");
//   answer("society_team", R"({"ret":0})");
class SocietyTestEnv : public HeroCardTestEnv {
protected:
    void SetUp() override;

    static std::shared_ptr<Hero> heroById(int id);
    // The society team's members: slot and roster hero id.
    static void societyTeam(const std::vector<std::pair<int, int>>& slotAndId);
    // The window of `state` built anew as if opened from the window of `from` (the state before it).
    void openWindow(int state, int from = 0);
    // A press and release on the first object of that name, then two frames.
    void tap(const std::string& name);
    // Some text field on the stage shows exactly this text (a hint, a label).
    bool shows(const std::string& text);
    // The scripted requests of that action.
    std::vector<engine::HttpFakeClient::Request> sent(const std::string& action);
    // Answers the last open request of that action with the body, then half a second.
    void answer(const std::string& action, const std::string& body);
    // The dialog of that name on the home screen runs its OK (or cancel) as its button does, and
    // every dialog of the home screen closes.
    void answerDialog(const std::string& name, bool ok = true);
    void closeDialogs();
    // Drags from one stage point to another in steps of at most 20 points, then releases there.
    void dragTo(engine::Point from, engine::Point to);
    // The centre of a node on the stage.
    engine::Point centreOf(const std::string& name);
};

}  // namespace testing_support
