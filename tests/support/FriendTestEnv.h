#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/HomeTestEnv.h"

class FriendModel;

namespace testing_support {

// The home screen of HomeTestEnv with the hero prototypes built (so friends' portraits show), the
// player's account id set, and helpers for the friend windows: rows of friend_list and friend_apply,
// answers to the open requests of one action and the messages of the home screen's dialogs.
class FriendTestEnv : public HomeTestEnv {
protected:
    static constexpr int kOwnId = 1;

    void SetUp() override;

    // A row as the server sends it.
    static std::string row(int relationId, int userId, const std::string& name, const std::string& image = "SonGoku",
                           int level = 5, const std::string& race = "god", const std::string& remark = "");
    // {"ret":0,"item":[rows...]}
    static std::string listBody(const std::vector<std::string>& rows);
    // A friend record straight into a list.
    static std::shared_ptr<FriendModel> record(int relationId, int userId, const std::string& name);

    // Answers every open request whose action (or, without one, type) is this; how many it answered.
    int answer(std::string_view actionOrType, const std::string& body);
    // The open requests of that action.
    size_t open(std::string_view actionOrType) const;
    // Every request of that action sent so far, with decoded parameters.
    std::vector<std::map<std::string, std::string>> sent(std::string_view actionOrType) const;

    // Opens the window of the state from the hub and runs its first frames.
    void openWindow(int state);

    std::string dialogText(const std::string& name) const;
};

}  // namespace testing_support
