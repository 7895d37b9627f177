#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "data/UserData.h"
#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/NativeFields.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class TextInput;
}
class FriendAddScroll;
class FriendModel;

// The add-friend window (state 27): the player's own display id, the search for another player by
// display id with the friend application, the applications received with agree and reject, and a
// refresh of both lists. The search field is laid over the stage and taken off when the window leaves.
// Every step of the search that stops shows why and frees the re-entry latch.
class FriendAdd : public BaseWindow {
public:
    FriendAdd();
    ~FriendAdd() override;

    static constexpr int kMaxChars = 16;
    static constexpr int kDisplayIdLength = 8;

    // The items of page "pg_addfriend".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // What the search makes of a typed id, in the rules' order: a hint that stops it, the dialog of an
    // applicant who applied already, or the search request for that display id.
    struct SearchCheck {
        enum class Kind { Hint, AlreadyApplied, Search };
        Kind kind = Kind::Hint;
        std::string text;  // the hint or the dialog's message
        int displayId = 0;
    };
    static SearchCheck checkSearch(std::string_view typed, const UserData::List<FriendModel>& friends,
                                   const UserData::List<FriendModel>& applications, int ownAccountId);

    // The search button and the refresh button.
    void search();
    void refresh();

    std::shared_ptr<FriendAddScroll> list;
    const std::shared_ptr<engine::TextInput>& input() const { return input_; }

protected:
    void onAddedToStage() override;

private:
    void removeInput();

    std::shared_ptr<engine::TextInput> input_;
    NativeFields fields_;
    engine::ListenerId removedListener_ = 0;
};
