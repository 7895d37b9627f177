#pragma once

// One mail of the mailbox, as far as the home hub reads it.
class MailModel {
public:
    int isread = 1;  // 0 = unread
};
