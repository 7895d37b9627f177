// The mailbox: fetching, new mail, reading, taking an attachment and deleting. A player's "mail" rows
// (see FriendHandlers.cpp) may carry an attachment:
//
//   "email_type": "gold" | "money" | "exp" (amount in "value"), "hero" ("code:level:quality:use,..."
//                 with use -1 owned, N > 0 rented for N battles, -2 one fragment), "vit", "equip" or
//                 "warehouse" ("code:count;..."); anything else carries nothing
//   "delivered":  false for mail the player's game has not been sent yet; kept by the server only
//
// "get" answers every mail and counts it delivered; "email_new" answers the mail not delivered yet
// (the "time" sent along is not read), so no mail is delivered twice. "taken" applies the attachment
// to the player once: heroes get new ids from the counter "hero" and are answered in the prize-list
// form "id:code:level:level_type:use,...". The mail is named by its "id" among the player's own mail;
// the "issystem" sent along is not read.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

using engine::Json;

Json& listMember(Json& owner, std::string_view name) {
    Json& list = owner[std::string(name)];
    if (!list.is_array()) list = Json::array();
    return list;
}

Json& objectMember(Json& owner, std::string_view name) {
    Json& object = owner[std::string(name)];
    if (!object.is_object()) object = Json::object();
    return object;
}

// A row as the game reads it: the server's own members left out.
Json shown(const Json& mail) {
    Json row = mail;
    if (row.is_object()) row.erase("delivered");
    return row;
}

Json* mailOf(HandlerContext& c) {
    const std::int64_t id = c.request.integer("id", -1);
    for (Json& mail : listMember(*c.player(), "mail"))
        if (engine::jint(mail, "id", -2) == id) return &mail;
    return nullptr;
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::int64_t number(const std::string& text) { return std::atoll(text.c_str()); }

std::int64_t nextRowId(const Json& rows) {
    std::int64_t id = 1;
    for (const Json& row : rows) id = std::max(id, engine::jint(row, "id") + 1);
    return id;
}

void addCounted(Json& rows, const std::string& code, std::int64_t n, bool withId) {
    for (Json& row : rows) {
        if (engine::jstr(row, "code") != code) continue;
        row["count"] = engine::jint(row, "count") + n;
        return;
    }
    Json row{{"code", code}, {"count", n}};
    if (withId) row["id"] = nextRowId(rows);
    rows.push_back(std::move(row));
}

// The heroes and fragments of a hero attachment, given to the player; their prize-list entries.
std::string grantHeroes(HandlerContext& c, const std::string& value) {
    Json& player = *c.player();
    std::string prizes;
    for (const std::string& item : split(value, ',')) {
        const auto f = split(item, ':');
        if (f.size() < 4 || f[0].empty()) continue;
        const std::string& code = f[0];
        const std::int64_t level = std::max<std::int64_t>(number(f[1]), 1);
        const std::int64_t quality = std::clamp<std::int64_t>(number(f[2]), 1, 6);
        const std::int64_t use = number(f[3]);
        std::int64_t id = 0;
        if (use == -2) {
            Json& fragments = listMember(player, "hero_material");
            auto held = std::find_if(fragments.begin(), fragments.end(),
                                     [&](const Json& row) { return engine::jstr(row, "code") == code; });
            if (held != fragments.end()) {
                (*held)["count"] = engine::jint(*held, "count") + 1;
                id = engine::jint(*held, "id");
            } else {
                id = nextRowId(fragments);
                fragments.push_back({{"id", id}, {"code", code}, {"cname", ""}, {"cost", 8000}, {"count", 1},
                                     {"level_type", quality}, {"total", 30}});
            }
        } else if (use == -1 || use > 0) {
            id = c.world.newHeroId();
            Json row{{"id", id},
                     {"u_id", use == -1 ? std::to_string(id) : "r_" + std::to_string(id)},
                     {"code", code},
                     {"level", level},
                     {"level_type", quality},
                     {"exp", 0},
                     {"use_count", use}};
            for (int i = 1; i <= 6; ++i) row["equip_code" + std::to_string(i)] = "";
            listMember(player, "heroes").push_back(std::move(row));
        } else {
            continue;
        }
        if (!prizes.empty()) prizes += ",";
        prizes += std::to_string(id) + ":" + code + ":" + std::to_string(level) + ":" + std::to_string(quality) + ":" +
                  std::to_string(use);
    }
    return prizes;
}

bool isWarehouseCode(const std::string& code) {
    for (const char* good : {"sapodilla", "peento1", "peento2", "peento3", "phoenix1", "phoenix2", "phoenix3"})
        if (code == good) return true;
    return false;
}

Reply getMail(HandlerContext& c) {
    Json rows = Json::array();
    for (Json& mail : listMember(*c.player(), "mail")) {
        mail["delivered"] = true;
        rows.push_back(shown(mail));
    }
    return Reply::ok({{"item", std::move(rows)}});
}

Reply emailNew(HandlerContext& c) {
    Json rows = Json::array();
    for (Json& mail : listMember(*c.player(), "mail")) {
        if (engine::jbool(mail, "delivered")) continue;
        mail["delivered"] = true;
        rows.push_back(shown(mail));
    }
    return Reply::ok({{"item", std::move(rows)}});
}

Reply readMail(HandlerContext& c) {
    Json* mail = mailOf(c);
    if (!mail) return Reply::fail(ret::kWarning, "email_not_exist");
    (*mail)["isread"] = 1;
    return Reply::ok();
}

Reply deleteMail(HandlerContext& c) {
    Json& all = listMember(*c.player(), "mail");
    Json* mail = mailOf(c);
    if (!mail) return Reply::fail(ret::kWarning, "email_not_exist");
    const std::int64_t id = engine::jint(*mail, "id");
    Json kept = Json::array();
    for (Json& row : all)
        if (engine::jint(row, "id") != id) kept.push_back(std::move(row));
    all = std::move(kept);
    return Reply::ok();
}

Reply takeMail(HandlerContext& c) {
    Json* mail = mailOf(c);
    if (!mail) return Reply::fail(ret::kWarning, "email_not_exist");
    if (engine::jint(*mail, "taken") == 1) return Reply::fail(ret::kWarning, "email_is_taken");
    Json& player = *c.player();
    Json& user = objectMember(player, "user");
    const std::string kind = engine::jstr(*mail, "email_type");
    const std::string value = engine::jstr(*mail, "value");
    Json answer = Json::object();
    if (kind == "gold" || kind == "money") {
        user[kind] = engine::jint(user, kind) + number(value);
    } else if (kind == "exp") {
        Json& warehouse = objectMember(player, "warehouse");
        warehouse["exp"] = engine::jint(warehouse, "exp") + number(value);
    } else if (kind == "hero") {
        answer = {{"email_type", "hero"}, {"value", grantHeroes(c, value)}};
    } else if (kind == "vit" || kind == "equip" || kind == "warehouse") {
        for (const std::string& item : split(value, ';')) {
            const auto f = split(item, ':');
            if (f.size() < 2 || f[0].empty()) continue;
            const std::int64_t n = number(f[1]);
            if (kind == "vit") {
                addCounted(listMember(player, "vit"), f[0], n, false);
            } else if (kind == "equip") {
                addCounted(listMember(player, "equip"), f[0], n, true);
            } else if (isWarehouseCode(f[0])) {
                Json& warehouse = objectMember(player, "warehouse");
                warehouse[f[0]] = engine::jint(warehouse, f[0]) + n;
            }
        }
    } else {
        return Reply::fail(ret::kWarning, "email_not_attach");
    }
    (*mail)["taken"] = 1;
    return Reply::ok(std::move(answer));
}

const HandlerRegistrar mailHandlers([](HandlerRegistry& r) {
    r.add({"system", "get", "email"}, Method::Get, Access::Player, getMail);
    r.add({"system", "", "email_new"}, Method::Get, Access::Player, emailNew);
    r.add({"system", "read", "email"}, Method::Get, Access::Player, readMail);
    r.add({"system", "taken", "email"}, Method::Get, Access::Player, takeMail);
    r.add({"system", "delete", "email"}, Method::Get, Access::Player, deleteMail);
});

}  // namespace

}  // namespace testserver
