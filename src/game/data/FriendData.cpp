/*
 * Loads the two friend lists on demand and sends the friend requests, holding the waiting
 * callbacks, the under-way flags and a reset counter in function-local statics. Both list loads
 * follow one path: store the callback, run it at once if the list exists, otherwise send unless a
 * request is under way, and let listAnswer fill the list and run the callback. Each request
 * captures the counter when it is sent, and its answer is dropped if reset has raised the counter
 * since.
 */
#include "data/FriendData.h"

#include <utility>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "ui/Misc.h"

namespace {

struct Slots {
    FriendData::Callback friends, applications, remove, remark, search, add;
};

Slots& slots() {
    static Slots s;
    return s;
}

// A list request under way. A failed answer never reaches this file, so a request counts as under way
// only while the request layer still waits for an answer: once nothing is loading, it has ended.
struct Asked {
    bool friends = false;
    bool applications = false;
};

Asked& asked() {
    static Asked a;
    return a;
}

// Counts the resets: an answer to a request sent before the last one belongs to another sign-in.
int& generation() {
    static int g = 0;
    return g;
}

// Empties the slot before calling, so a callback that starts the same operation again stores its
// new callback in a free slot and keeps it.
void run(FriendData::Callback& slot, const char* where) {
    auto call = std::move(slot);
    slot = nullptr;
    engine::safeCall(where, call);
}

// The flag alone is not enough, because a failed request leaves it true. With the flag true and
// isLoading false the old request is over, so the next call may send again.
bool underWay(bool flag) { return flag && MainData::isLoading; }

// A value of "item" that says nothing at all: absent, null, false, zero or empty text.
bool saysNothing(const engine::Json& item) {
    // An empty object falls through to false and so counts as saying something, as do true, 7 and
    // "x".
    if (item.is_null() || item.is_discarded()) return true;
    if (item.is_boolean()) return !item.get<bool>();
    if (item.is_number()) return item.get<double>() == 0;
    if (item.is_string()) return item.get<std::string>().empty();
    return false;
}

}  // namespace

void FriendData::getFriends(Callback callback) {
    slots().friends = std::move(callback);
    if (UserData::friendData) return run(slots().friends, "friend list");
    if (underWay(asked().friends)) return;
    asked().friends = true;
    const int sent = generation();
    DataBridge::friendList([sent](const URLRequestOperation& answer) {
        if (sent == generation()) listAnswer(answer, true);
    });
}

void FriendData::getFriendAdd(Callback callback) {
    slots().applications = std::move(callback);
    if (UserData::friendAddData) return run(slots().applications, "friend applications");
    if (underWay(asked().applications)) return;
    asked().applications = true;
    const int sent = generation();
    DataBridge::friendApply([sent](const URLRequestOperation& answer) {
        if (sent == generation()) listAnswer(answer, false);
    });
}

void FriendData::listAnswer(const URLRequestOperation& answer, bool friends) {
    (friends ? asked().friends : asked().applications) = false;
    auto& list = friends ? UserData::friendData : UserData::friendAddData;
    const engine::Json& item = engine::jget(answer.data(), "item");
    if (item.is_array()) {
        // An empty array still creates the list, so a player without friends counts as loaded and
        // is not asked for again. Rows that are not objects are skipped.
        if (!list) list.emplace();
        for (const engine::Json& row : item)
            if (row.is_object()) list->push_back(FriendModel::fromRow(row));
    }
    if (friends)
        run(slots().friends, "friend list");
    else
        run(slots().applications, "friend applications");
}

void FriendData::deleteFriend(const std::shared_ptr<FriendModel>& friendModel, Callback callback) {
    slots().remove = std::move(callback);
    const int sent = generation();
    // A null friend is sent as id 0; the request goes out and the callback waits either way.
    DataBridge::delFriend({{"id", friendModel ? friendModel->id : 0}}, [sent](const URLRequestOperation&) {
        if (sent == generation()) run(slots().remove, "friend delete");
    });
}

void FriendData::remarkFriend(const std::shared_ptr<FriendModel>& friendModel, const std::string& text,
                              Callback callback) {
    slots().remark = std::move(callback);
    const int sent = generation();
    DataBridge::remarkFriend({{"id", friendModel ? friendModel->id : 0}, {"name", text}},
                             [sent](const URLRequestOperation&) {
                                 if (sent == generation()) run(slots().remark, "friend remark");
                             });
}

void FriendData::searchFriend(const std::string& displayId, Callback callback) {
    slots().search = std::move(callback);
    const int sent = generation();
    DataBridge::searchFriend({{"user_id", displayId}}, [sent](const URLRequestOperation& answer) {
        if (sent != generation()) return;
        const engine::Json& item = engine::jget(answer.data(), "item");
        if (item.is_array()) return run(slots().search, "friend search");
        // Not found: the callback is discarded without running, so the latch it would have
        // followed up on is released below.
        slots().search = nullptr;
        if (!saysNothing(item)) Misc::showHint(Misc::lang("user_not_exist"));
        MainData::isTimeDelayed = false;
    });
}

void FriendData::addFriend(int displayId, Callback callback) {
    slots().add = std::move(callback);
    const int sent = generation();
    DataBridge::addFriend({{"user_id", displayId}}, [sent](const URLRequestOperation&) {
        if (sent == generation()) run(slots().add, "friend application");
    });
}

void FriendData::reset() {
    slots() = Slots{};
    asked() = Asked{};
    // Requests already sent still hold the old number, so their answers fail the comparison and
    // cannot touch the next player's lists or callbacks.
    ++generation();
}
