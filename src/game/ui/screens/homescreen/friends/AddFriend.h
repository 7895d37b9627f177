#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class FriendModel;
class SocietyRankModel;

// The player card of a society ranking row, laid over the current screen as the node "addFriend"
// (one at a time): the player's name, level and portrait, and three actions, send a message, add as
// friend and delete from friends. The friendship tests read the cached friend list only. Each action
// is ignored while the re-entry latch is taken and otherwise takes it; each step that stops says why
// and frees it. The close button removes the card at the screen's next update.
class AddFriend : public BaseWindow {
public:
    static constexpr std::string_view kName = "addFriend";
    static constexpr std::string_view kSendMessage = "sendMessage";
    static constexpr std::string_view kApply = "applyFriend";
    static constexpr std::string_view kDelete = "deleteFriend";

    // The items of page "pg_applyfriend".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    explicit AddFriend(std::shared_ptr<const SocietyRankModel> rankRow);

    // A new card of the row on the current screen; null when the screen refuses it (one shows already).
    static std::shared_ptr<AddFriend> show(std::shared_ptr<const SocietyRankModel> rankRow);

    void sendMessage();
    void applyFriend();
    void deleteFriend();
    void close();

    bool sent() const { return sent_; }

protected:
    void onAddedToStage() override;

private:
    // The first friend whose account id is the row's; null for a stranger (or no list).
    std::shared_ptr<FriendModel> friendRecord() const;
    bool isSelf() const;

    std::shared_ptr<const SocietyRankModel> row_;
    bool sent_ = false;
};
