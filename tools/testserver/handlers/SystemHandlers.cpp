// The server settings, the server clock and the notices.

#include <chrono>

#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

using engine::Json;

// The `settings` member of the world, answered as the settings record.
Reply systemParam(HandlerContext& c) {
    const Json& settings = engine::jget(c.world.doc(), "settings");
    return Reply::ok({{"item", settings.is_object() ? settings : Json::object()}});
}

// Epoch milliseconds: the world's `time` when it fixes one (tests of dates), else the real clock.
Reply systemTime(HandlerContext& c) {
    const Json& fixed = engine::jget(c.world.doc(), "time");
    if (fixed.is_number()) return Reply::ok({{"time", engine::asInt(fixed)}});
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return Reply::ok({{"time", static_cast<std::int64_t>(now.count())}});
}

// The world's `notices` (a list), each as one member of the answer keyed by its id.
Reply systemNotice(HandlerContext& c) {
    Json answer = {{"ret", 0}};
    for (const Json& notice : engine::asList(engine::jget(c.world.doc(), "notices")))
        answer["n" + engine::jtext(notice, "id")] = notice;
    return Reply::json(answer);
}

const HandlerRegistrar systemHandlers([](HandlerRegistry& r) {
    r.add({"system", "", "param"}, Method::Get, Access::Player, systemParam);
    r.add({"system", "", "time"}, Method::Get, Access::Player, systemTime);
    r.add({"system", "", "notice"}, Method::Get, Access::Player, systemNotice);
});

}  // namespace

}  // namespace testserver
