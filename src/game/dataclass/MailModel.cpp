/*
 * Copies a server mail row into a new MailModel and tells from the mail's type whether it carries
 * something.
 */
#include "dataclass/MailModel.h"

std::shared_ptr<MailModel> MailModel::fromRow(const engine::Json& row) {
    auto m = std::make_shared<MailModel>();
    m->content = engine::jtext(row, "content");
    m->issystem = engine::jint32(row, "issystem");
    m->send_time = engine::jtext(row, "send_time");
    m->image = engine::jtext(row, "image");
    m->sender = engine::jtext(row, "sender");
    m->email_type = engine::jtext(row, "email_type");
    m->sender_id = engine::jint32(row, "sender_id");
    m->value = engine::jtext(row, "value");
    m->taken = engine::jint32(row, "taken");
    m->isread = engine::jint32(row, "isread");
    // The server's id goes to cid because id is the local running number, which keeps its default
    // here.
    m->cid = engine::jint32(row, "id");
    m->title = engine::jtext(row, "title");
    return m;
}

bool MailModel::hasAttachment() const {
    // An absent type was read as "undefined", matches no kind and so counts as no attachment.
    for (const char* kind : {"gold", "money", "exp", "hero", "vit", "equip", "warehouse"})
        if (email_type == kind) return true;
    return false;
}
