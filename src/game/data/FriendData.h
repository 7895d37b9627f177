#pragma once
#include <functional>
#include <memory>
#include <string>

#include "utils/ResetRegistry.h"

class FriendModel;
class URLRequestOperation;

// The friends and the friend applications the player has received (UserData::friendData and
// UserData::friendAddData), loaded on first demand, and the friend requests. Each of the six operations
// keeps one callback slot: a call stores its callback there, replacing one that has not run yet, and
// the answer runs it once (without arguments) and empties the slot. A failed answer never comes back
// here: the request layer shows it, the callback does not run and no list changes.
//
// Nothing here changes a list after a delete, a remark or an answered application: the windows do that
// once the answer has arrived.
class FriendData {
public:
    FriendData() = delete;
    using Callback = std::function<void()>;

    // The callback at once while the list is loaded (an empty one too); otherwise friend_list, whose
    // rows, when its "item" is a list, become the list. An answer without a list in "item" leaves the
    // list absent, so the next call asks again; the callback runs all the same. While one request is
    // under way a second call sends nothing: its callback waits for that answer.
    static void getFriends(Callback callback);
    // The same for the applications, with friend_apply.
    static void getFriendAdd(Callback callback);
    // del_friend for the friend's relation.
    static void deleteFriend(const std::shared_ptr<FriendModel>& friendModel, Callback callback);
    // remark_friend for the friend's relation with the text as given (callers check it first).
    static void remarkFriend(const std::shared_ptr<FriendModel>& friendModel, const std::string& text,
                             Callback callback);
    // search_friend for the display id exactly as typed. Found ("item" a list, an empty one too): the
    // callback. Otherwise the re-entry latch is released, with the hint "user_not_exist" when "item"
    // holds anything but nothing, null, 0 or "".
    static void searchFriend(const std::string& displayId, Callback callback);
    // add_friend for a display id.
    static void addFriend(int displayId, Callback callback);

    // Forgets the callbacks and the requests under way; an answer to one of those is ignored.
    static void reset();

private:
    static void listAnswer(const URLRequestOperation& answer, bool friends);
};

inline const bool kFriendDataRelogin = ResetRegistry::atRelogin("FriendData", &FriendData::reset);
inline const bool kFriendDataReset = ResetRegistry::atFresh("FriendData", &FriendData::reset);
