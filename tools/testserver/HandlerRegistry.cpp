#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

// Built on first use, so registrars in other files may run in any order.
std::vector<HandlerRegistrar::Fill>& registrars() {
    static std::vector<HandlerRegistrar::Fill> list;
    return list;
}

}  // namespace

void HandlerRegistry::add(HandlerSpec spec) {
    for (HandlerSpec& s : specs_)
        if (s.route.path == spec.route.path && s.route.action == spec.route.action &&
            s.route.type == spec.route.type) {
            s = std::move(spec);
            return;
        }
    specs_.push_back(std::move(spec));
}

const HandlerSpec* HandlerRegistry::find(std::string_view path, std::string_view action,
                                         std::string_view type) const {
    for (const HandlerSpec& s : specs_)
        if (s.route.path == path && s.route.action == action && s.route.type == type) return &s;
    return nullptr;
}

HandlerRegistry HandlerRegistry::withRegisteredHandlers() {
    HandlerRegistry r;
    for (const auto& fill : registrars()) fill(r);
    return r;
}

HandlerRegistrar::HandlerRegistrar(Fill fill) { registrars().push_back(std::move(fill)); }

}  // namespace testserver
