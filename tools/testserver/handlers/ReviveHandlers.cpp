// Revives in a mission battle: the purchase of more revives and the report of the player's first one.
//
//   battle/pve hero_resume_max   code (the player's id): the settings' resume_hero.buy_money is taken
//                                from the player's money; too little money is 110 "not_enough_money".
//                                The revives themselves are the client's (the step reports carry them).
//   battle/pve firstresume       marks the player's first revive (the task "newbie_resume_hero" is
//                                completed) and answers {"ret":0,"data":{"newbie_resume_hero":0}}.

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

constexpr std::string_view kFirstResumeTask = "newbie_resume_hero";

Reply buyRevives(HandlerContext& c) {
    Json& player = *c.player();
    if (!player["user"].is_object()) player["user"] = Json::object();
    Json& user = player["user"];
    const Json& settings = engine::jget(engine::jget(c.world.doc(), "settings"), "resume_hero");
    const std::int64_t price = engine::jint(settings, "buy_money");
    if (engine::jint(user, "money") < price) return Reply::fail(ret::kWarning, "not_enough_money");
    user["money"] = engine::jint(user, "money") - price;
    return Reply::ok();
}

Reply firstResume(HandlerContext& c) {
    completeTask(*c.player(), kFirstResumeTask);
    return Reply::ok({{"data", {{std::string(kFirstResumeTask), 0}}}});
}

const HandlerRegistrar reviveHandlers([](HandlerRegistry& r) {
    r.add({"battle", "hero_resume_max", "pve"}, Method::Get, Access::Player, buyRevives);
    r.add({"battle", "firstresume", "pve"}, Method::Get, Access::Player, firstResume);
});

}  // namespace

}  // namespace testserver
