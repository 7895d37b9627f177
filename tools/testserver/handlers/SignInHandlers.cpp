// Sign-in with the game's own accounts, registration, the game's login and player creation, and
// the two requests sent without waiting for an answer.

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/Texts.h"

namespace testserver {

namespace {

using engine::Json;

// An exact, case-sensitive match. An empty string fails as well, so createUser answers race_empty
// both for no race and for an unknown one.
bool isRace(const std::string& race) { return race == "human" || race == "monster" || race == "god"; }

// The login answer: a fresh session's token and signing key, the account record, and the team as
// the JSON text of its list.
Reply loginAnswer(HandlerContext& c, const Json& player) {
    // Called once the caller has settled who the player is, so a refused login leaves no session
    // behind.
    const Session& session = c.openSession(playerId(player));
    Json answer{{"token", session.token}};
    // The user's fields go in flat, beside the token, not nested under "user". sig and team are
    // written after this loop, so they win over user fields of the same names.
    for (const auto& [key, value] : engine::jget(player, "user").items()) answer[key] = value;
    answer["sig"] = session.key;
    const Json& team = engine::jget(player, "team");
    // A player with no team list is answered with the text "[]", so the member is present in every
    // login answer.
    answer["team"] = engine::toJsonText(team.is_array() ? team : Json::array());
    return Reply::ok(answer);
}

// Checks name and password and answers the account's id without opening a session; a token comes
// from userLogin or createUser, through loginAnswer. An unknown name and a wrong password differ
// in both code and text.
Reply platformLogin(HandlerContext& c) {
    const Json* account = c.world.accountByName(c.request.str("name"));
    if (!account) return Reply::fail(ret::kAccountNotice, "not_exist");
    if (engine::jstr(*account, "pwd") != c.request.str("pwd")) return Reply::fail(ret::kWarning, "not_register");
    return Reply::ok(Json{{"id", engine::jint(*account, "id")}});
}

// The first bad field decides the answer, in the order name, password, email, and each is tested
// for empty before its text is checked. The account is added once all checks have passed.
Reply platformRegister(HandlerContext& c) {
    const std::string name = c.request.str("name");
    const std::string pwd = c.request.str("pwd");
    const std::string email = c.request.str("email");
    if (name.empty()) return Reply::fail(ret::kWarning, "name_empty");
    if (!soundText(name, TextUse::Name)) return Reply::fail(ret::kWarning, "error_para");
    if (pwd.empty()) return Reply::fail(ret::kWarning, "pass_empty");
    if (!soundText(pwd, TextUse::Name)) return Reply::fail(ret::kWarning, "error_para");
    if (email.empty()) return Reply::fail(ret::kWarning, "email_empty");
    if (!soundText(email, TextUse::Name)) return Reply::fail(ret::kWarning, "error_para");
    // platformLogin finds an account by name alone, so a name may belong to one account.
    if (c.world.accountByName(name)) return Reply::fail(ret::kWarning, "exist_user_name");
    const Json& account = c.world.addAccount(name, pwd, email);
    return Reply::ok(Json{{"id", engine::jint(account, "id")}});
}

// The word "null" counts as no id, just like an empty one; createUser applies the same test, so no
// player is created under it.
Reply userLogin(HandlerContext& c) {
    const std::string partnerUser = c.request.str("partner_user_id");
    if (partnerUser.empty() || partnerUser == "null") return Reply::fail(ret::kAccountNotice, "no_login");
    const Json* player = c.world.playerOf(c.request.str("partner_id"), partnerUser);
    if (!player) return Reply::fail(ret::kAccountNotice, "need_create_player");
    return loginAnswer(c, *player);
}

Reply createUser(HandlerContext& c) {
    const std::string partner = c.request.str("partner_id");
    const std::string partnerUser = c.request.str("partner_user_id");
    const std::string name = c.request.str("name");
    const std::string race = c.request.str("race");
    if (partnerUser.empty() || partnerUser == "null") return Reply::fail(ret::kAccountNotice, "no_login");
    // One player for each pair of partner_id and partner_user_id, the pair userLogin searches by.
    // The player's name is a separate check below and must be free too.
    if (c.world.playerOf(partner, partnerUser)) return Reply::fail(ret::kWarning, "player_exist");
    if (name.empty()) return Reply::fail(ret::kWarning, "name_empty");
    if (!soundText(name, TextUse::Name) || !soundText(partner, TextUse::Name) || !soundText(partnerUser, TextUse::Name))
        return Reply::fail(ret::kWarning, "error_para");
    if (c.world.playerByName(name)) return Reply::fail(ret::kWarning, "exits_user_name");
    if (!isRace(race)) return Reply::fail(ret::kWarning, "race_empty");
    const Json& player = c.world.addPlayer(partner, partnerUser, name, race);
    // A new player is signed in at once, with the same answer as userLogin.
    return loginAnswer(c, player);
}

Reply keepOnline(HandlerContext&) { return Reply::ok(); }

Reply logout(HandlerContext& c) {
    c.closeSession();
    return Reply::ok();
}

// A namespace-scope object, so the requests are registered as the program starts. Access::Open
// lets them be called before there is a session, which the sign-in requests need.
const HandlerRegistrar signInHandlers([](HandlerRegistry& r) {
    r.add({"platform", "login", ""}, Method::Post, Access::Open, platformLogin);
    r.add({"platform", "register", ""}, Method::Post, Access::Open, platformRegister);
    r.add({"user", "login", ""}, Method::Get, Access::Open, userLogin);
    r.add({"user", "create_user", ""}, Method::Post, Access::Open, createUser);
    r.add({"user", "online", ""}, Method::Get, Access::Open, keepOnline);
    r.add({"user", "logout", ""}, Method::Get, Access::Open, logout);
});

}  // namespace

}  // namespace testserver
