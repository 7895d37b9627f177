#pragma once
#include <functional>

#include "utils/ResetRegistry.h"

// The notice list of UserData::noticeDatas: the server's notices of this sign-in, then the game's
// own tips from the language table.
class NoticeData {
public:
    NoticeData() = delete;
    using Callback = std::function<void()>;

    // Asks the server for its notices. The callback (the last one given) runs after every answer
    // that comes back, also one without data, which leaves the list as it was.
    static void getNotice(Callback callback);

    static void reset();

private:
    static inline Callback callback_;
};

inline const bool kNoticeDataReset = ResetRegistry::atFresh("NoticeData", &NoticeData::reset);
