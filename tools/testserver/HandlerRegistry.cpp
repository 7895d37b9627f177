/*
 * Keeps handlers in a list searched by exact route. Each HandlerRegistrar adds its fill function
 * to one process-wide list when constructed, and withRegisteredHandlers runs those present at that
 * moment, so registrars must exist before it is called.
 */
#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

// Built on first use, so registrars in other files may run in any order.
std::vector<HandlerRegistrar::Fill>& registrars() {
    static std::vector<HandlerRegistrar::Fill> list;
    return list;
}

}  // namespace

void HandlerRegistry::add(HandlerEntry entry) {
    for (HandlerEntry& s : entries_)
        if (s.route.path == entry.route.path && s.route.action == entry.route.action &&
            s.route.type == entry.route.type) {
            // Replacing in place keeps routes unique, so find can stop at its first match.
            s = std::move(entry);
            return;
        }
    // Growth may move the entries, so a pointer from find must not be kept across an add.
    entries_.push_back(std::move(entry));
}

const HandlerEntry* HandlerRegistry::find(std::string_view path, std::string_view action,
                                         std::string_view type) const {
    for (const HandlerEntry& s : entries_)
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
