#pragma once
#include <memory>
#include <string>

#include "engine/Json.h"

// One mail of the mailbox. The server's fields as a "get" or "email_new" row carries them; the local
// id, the shown sender and the sort time are filled by EmailData when the mail joins the list.
class MailModel {
public:
    int id = 0;  // local running number: the rows are named "bg_" + id and "del" + id
    std::string content;
    int issystem = 0;  // only sent back with read, take and delete
    std::string send_time;
    std::string image;  // the sender's portrait hero code
    std::string sender;
    // "gold", "money", "exp", "hero", "vit", "equip" or "warehouse"; anything else carries nothing.
    std::string email_type;
    int sender_id = 0;  // 0: a system mail
    std::string value;  // the attachment
    int taken = 0;
    int isread = 1;  // 0 = unread
    int cid = 0;     // the server's id of the mail
    std::string title;
    // Sending time in epoch milliseconds, the mailbox's sort key; 0 before it is read from the mail.
    double time = 0;

    // A row field by field: a text field takes the value as text (absent "undefined", null "null"), a
    // number field the value as a 32-bit integer (absent or not a number: 0); the row's "id" is cid.
    static std::shared_ptr<MailModel> fromRow(const engine::Json& row);
    // The attachment kinds that carry something.
    bool hasAttachment() const;
};
