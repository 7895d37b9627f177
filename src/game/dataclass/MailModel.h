#pragma once

// One mail of the mailbox, as far as the home hub and the mailbox's order read it.
class MailModel {
public:
    int isread = 1;  // 0 = unread
    // Sending time in epoch milliseconds, the mailbox's sort key; 0 before it is read from the mail.
    double time = 0;
};
