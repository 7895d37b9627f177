#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "utils/ResetRegistry.h"

class MailModel;

// The mailbox (UserData::emailArr): fetched once per sign-in, grown by the new-mail poll, and the
// requests about one mail (read, take, delete) with what their answers change here.
//
// Records are built in one place: each row becomes a MailModel with the next local id (one more than
// the largest in the list), its sort time read from its send time and, for system mail, the sender
// shown as "system_mail"; the list is then sorted unread first, newest first (Misc::compareEmail,
// stable), and nowhere else. Answers of a sign-in before the last reset are ignored. A failed answer
// never reaches this file: the request layer shows it and no callback runs.
class EmailData {
public:
    EmailData() = delete;
    using Callback = std::function<void()>;

    // Whether the list has been asked for since sign-in.
    static inline bool isGetEmail = false;

    // Stores the callback (one slot; a later call replaces it). The first call after sign-in sends
    // the fetch, whose answer runs the stored callback; every later call only runs its callback.
    // The answer: "item" a list makes a new list of its rows; any other value that says something
    // (not null, "", 0 or false) makes an empty list; otherwise the list stays as it was.
    static void getMail(Callback callback = nullptr);
    // The new-mail request with the server clock. A list in the answer's "item" is appended (a list
    // is started when there is none), the hub's badge shown and an open mailbox redrawn; any other
    // answer changes nothing. It does not touch the re-entry latch.
    static void updateEmail();

    // Builds records of the rows (entries that are no objects are passed over), appends them to the
    // list and sorts it.
    static void addEmails(const engine::Json& rows);
    // The mail with that local id, or null.
    static std::shared_ptr<MailModel> find(int id);
    // Drops the mail with that local id from the list.
    static void remove(int id);

    // The read, take and delete requests for the mail ("issystem" and "id" = cid). Read sets isread on
    // success; take applies the attachment (applyTaken) before the callback; delete changes nothing
    // here (the mailbox removes the row it remembered).
    static void readEmail(const std::shared_ptr<MailModel>& mail, Callback callback);
    static void takenEmail(const std::shared_ptr<MailModel>& mail, Callback callback);
    static void deleteMail(const std::shared_ptr<MailModel>& mail, Callback callback);

    // The heroes a hero mail's value brings into the roster: items whose use (fourth field) is not -2.
    static int heroNum(std::string_view value);
    // What a successful take gives: the heroes of the answer's hero list (with the server's ids), then
    // the stored mail's own kind and value into its store; taken becomes 1. An item missing a field
    // is skipped; a field that is no number counts 0; the other items are applied.
    static void applyTaken(MailModel& mail, const engine::Json& answer);

    // The tag replacement of the message panel: the first "{white}" .. "{golden}" each become the
    // colour word; in the body (withGold) the first "{gold}" also becomes the mail's value.
    static std::string replaceTags(std::string text, bool withGold, std::string_view value = {});

    static void resetting();
};

inline const bool kEmailDataRelogin = ResetRegistry::atRelogin("EmailData", &EmailData::resetting);
inline const bool kEmailDataReset = ResetRegistry::atFresh("EmailData", &EmailData::resetting);
