// Friends, friend applications, remarks and player mail. The acting player is always the one of the
// request's token: a `user_id` the game sends along with an answer to an application is not read. A
// player record keeps:
//
//   "friends":      [{"id": 7, "user_id": 2, "remark": "", "created": "2026-12-27 10:00:00"}, ...]
//                    one entry on each side of a relation, both with the relation's id; the remark is
//                    the owner's own note
//   "friend_apply": [{"id": 8, "user_id": 3, "created": "..."}, ...]
//                    the applications this player has received, oldest first
//   "mail":         [{"id": 1, "content": "...", "issystem": 0, "email_type": "", "title": "测试玩家的来信",
//                     "image": "SonGoku", "send_time": "2026-12-27 10:00:00", "taken": 0,
//                     "sender_id": 1, "isread": 0, "value": "", "sender": "测试玩家"}, ...]
//                    rows as the mailbox reads them
//
// An agreed application becomes the relation under the application's id, so that the record the game
// appends to its friend list names the relation. Relation and application ids come from the counter
// "friend", mail ids from "mail". Players are named by their account id (user.id); the search and the
// application carry the display id, the account id plus 10000000.

#include <chrono>
#include <ctime>
#include <string>

#include "engine/Utf8.h"
#include "testserver/ForbiddenWords.h"
#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/Texts.h"

namespace testserver {

namespace {

using engine::Json;

constexpr std::int64_t kDisplayIdBase = 10'000'000;
constexpr std::size_t kMaxRemark = 12;
constexpr std::size_t kMaxMail = 100;

Json& listMember(Json& owner, std::string_view name) {
    Json& list = owner[std::string(name)];
    if (!list.is_array()) list = Json::array();
    return list;
}

std::size_t codePointCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) engine::decodeUtf8(text, i);
    return n;
}

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// "YYYY-MM-DD HH:MM:SS" in local time: the world's fixed clock when it has one, else now.
std::string dateText(HandlerContext& c) {
    const Json& fixed = engine::jget(c.world.doc(), "time");
    const std::int64_t ms = fixed.is_number()
                                ? engine::asInt(fixed)
                                : std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const Json& user(const Json& player) { return engine::jget(player, "user"); }

// The hero whose head stands for the player: the first of the team, else of the roster.
std::string portrait(const Json& player) {
    for (const char* list : {"team", "heroes"})
        for (const Json& hero : engine::jlist(player, list)) {
            const std::string code = engine::jstr(hero, "code");
            if (!code.empty()) return code;
        }
    return "";
}

// A row of friend_list and friend_apply about the other player.
Json row(std::int64_t relationId, const Json& other, std::string_view remark, const Json& created) {
    const Json& u = user(other);
    return Json{{"r_id", relationId},
                {"r_race", engine::jstr(u, "race")},
                {"r_image", portrait(other)},
                {"r_remark", remark},
                {"r_created", created},
                {"r_level", engine::jint(u, "level")},
                {"r_name", engine::jstr(u, "name")},
                {"r_user_id", engine::jint(u, "id")}};
}

Json* entryOf(Json& list, std::int64_t id) {
    for (Json& e : list)
        if (engine::jint(e, "id") == id) return &e;
    return nullptr;
}

void removeEntry(Json& list, std::int64_t id) {
    Json kept = Json::array();
    for (Json& e : list)
        if (engine::jint(e, "id") != id) kept.push_back(std::move(e));
    list = std::move(kept);
}

bool holdsUser(const Json& list, std::int64_t userId) {
    for (const Json& e : list)
        if (engine::jint(e, "user_id") == userId) return true;
    return false;
}

// The player a display id names, or null; a text that is no whole number names nobody.
Json* byDisplayId(HandlerContext& c, const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    return c.world.player(std::stoll(text) - kDisplayIdBase);
}

Reply list(HandlerContext& c, std::string_view member, bool withRemark) {
    Json& me = *c.player();
    Json item = Json::array();
    for (const Json& e : listMember(me, member)) {
        const Json* other = c.world.player(engine::jint(e, "user_id"));
        if (!other) continue;
        item.push_back(row(engine::jint(e, "id"), *other, withRemark ? engine::jstr(e, "remark") : "",
                           engine::jget(e, "created")));
    }
    return Reply::ok({{"item", std::move(item)}});
}

Reply friendList(HandlerContext& c) { return list(c, "friends", true); }
Reply friendApply(HandlerContext& c) { return list(c, "friend_apply", false); }

Reply searchFriend(HandlerContext& c) {
    const Json* found = byDisplayId(c, c.request.str("user_id"));
    // Nobody: an "item" that is no list, which the game tells the player.
    if (!found) return Reply::ok({{"item", Json::object()}});
    return Reply::ok({{"item", Json::array({row(0, *found, "", Json())})}});
}

Reply addFriend(HandlerContext& c) {
    Json& me = *c.player();
    const std::int64_t myId = playerId(me);
    Json* target = byDisplayId(c, c.request.str("user_id"));
    if (!target) return Reply::fail(ret::kWarning, "user_not_exist");
    const std::int64_t targetId = playerId(*target);
    if (targetId == myId) return Reply::fail(ret::kWarning, "not_add_self");
    if (holdsUser(listMember(me, "friends"), targetId)) return Reply::fail(ret::kWarning, "friend_exist");
    if (holdsUser(listMember(*target, "friend_apply"), myId) || holdsUser(listMember(me, "friend_apply"), targetId))
        return Reply::fail(ret::kWarning, "friend_apply_exist");
    listMember(*target, "friend_apply")
        .push_back(Json{{"id", c.world.nextId("friend")}, {"user_id", myId}, {"created", dateText(c)}});
    return Reply::ok();
}

Reply setFriend(HandlerContext& c) {
    Json& me = *c.player();
    const std::string answer = c.request.str("set_type");
    if (answer != "1" && answer != "2") return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t id = c.request.integer("id", -1);
    Json& applications = listMember(me, "friend_apply");
    const Json* application = entryOf(applications, id);
    if (!application) return Reply::fail(ret::kWarning, "apply_not_exist");
    const std::int64_t applicantId = engine::jint(*application, "user_id");
    removeEntry(applications, id);
    Json* applicant = c.world.player(applicantId);
    if (answer == "1" && applicant && !holdsUser(listMember(me, "friends"), applicantId)) {
        const std::string created = dateText(c);
        listMember(me, "friends").push_back(Json{{"id", id}, {"user_id", applicantId}, {"remark", ""}, {"created", created}});
        listMember(*applicant, "friends")
            .push_back(Json{{"id", id}, {"user_id", playerId(me)}, {"remark", ""}, {"created", created}});
    }
    return Reply::ok();
}

Reply delFriend(HandlerContext& c) {
    Json& me = *c.player();
    const std::int64_t id = c.request.integer("id", -1);
    Json& friends = listMember(me, "friends");
    const Json* relation = entryOf(friends, id);
    if (!relation) return Reply::fail(ret::kWarning, "friend_not_exist");
    if (Json* other = c.world.player(engine::jint(*relation, "user_id"))) removeEntry(listMember(*other, "friends"), id);
    removeEntry(friends, id);
    return Reply::ok();
}

Reply remarkFriend(HandlerContext& c) {
    Json& me = *c.player();
    Json* relation = entryOf(listMember(me, "friends"), c.request.integer("id", -1));
    if (!relation) return Reply::fail(ret::kWarning, "friend_not_exist");
    const std::string remark = c.request.str("name");
    if (!soundText(remark, TextUse::Name)) return Reply::fail(ret::kWarning, "error_para");
    if (codePointCount(remark) > kMaxRemark) return Reply::fail(ret::kWarning, "remark_too_long");
    if (holdsForbiddenWord(remark)) return Reply::fail(ret::kWarning, "forbidden_word");
    (*relation)["remark"] = remark;
    return Reply::ok();
}

Reply sendMail(HandlerContext& c) {
    Json& me = *c.player();
    const std::string content = c.request.str("content");
    if (!soundText(content, TextUse::Letter)) return Reply::fail(ret::kWarning, "error_para");
    if (blank(content)) return Reply::fail(ret::kWarning, "email_content_not_null");
    if (codePointCount(content) > kMaxMail) return Reply::fail(ret::kWarning, "email_too_long");
    Json* receiver = c.world.player(c.request.integer("receiver_id", 0));
    if (!receiver) return Reply::fail(ret::kWarning, "user_not_exist");
    if (receiver == &me) return Reply::fail(ret::kWarning, "not_send_self");
    if (holdsForbiddenWord(content)) return Reply::fail(ret::kWarning, "forbidden_word");
    // The mailbox opens a letter with its title: a player's letter is titled after its sender.
    const std::string sender = engine::jstr(user(me), "name");
    listMember(*receiver, "mail")
        .push_back(Json{{"id", c.world.nextId("mail")},
                        {"content", content},
                        {"issystem", 0},
                        {"email_type", ""},
                        {"title", sender + "的来信"},
                        {"image", portrait(me)},
                        {"send_time", dateText(c)},
                        {"taken", 0},
                        {"sender_id", playerId(me)},
                        {"isread", 0},
                        {"value", ""},
                        {"sender", sender}});
    return Reply::ok();
}

const HandlerRegistrar friendHandlers([](HandlerRegistry& r) {
    r.add({"user", "friend_list", ""}, Method::Get, Access::Player, friendList);
    r.add({"user", "friend_apply", ""}, Method::Get, Access::Player, friendApply);
    r.add({"user", "set_friend", ""}, Method::Get, Access::Player, setFriend);
    r.add({"user", "del_friend", ""}, Method::Get, Access::Player, delFriend);
    r.add({"user", "remark_friend", ""}, Method::Get, Access::Player, remarkFriend);
    r.add({"user", "search_friend", ""}, Method::Get, Access::Player, searchFriend);
    r.add({"user", "add_friend", ""}, Method::Get, Access::Player, addFriend);
    r.add({"system", "send", "email"}, Method::Get, Access::Player, sendMail);
});

}  // namespace

}  // namespace testserver
