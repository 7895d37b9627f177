#pragma once
#include <string_view>

#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// A row of the mailbox, drawn from one MailModel: the background "bg_" + local id (the row's tap
// target), the system-mail icon or the sender's portrait in a white frame, the sender, the send time as
// received, the delete picture under a clear touch zone "del" + local id, and while the mail is unread
// the badge "newContent".
class MailListItem : public BaseListItem {
public:
    static constexpr std::string_view kDeletePrefix = "del";
    static constexpr std::string_view kUnreadBadge = "newContent";
    static constexpr float kDeleteZoneWidth = 99;
    static constexpr float kDeleteZoneHeight = 63;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
