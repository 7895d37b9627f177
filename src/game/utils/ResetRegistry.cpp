/*
 * Keeps two separate lists of clearing functions, one for the re-sign-in and one for a fresh
 * start, each entry under its owner's name. Registering fills a list; running walks a copy of it
 * and hands each function to engine::safeCall. An owner may stand in both lists, independently.
 */
#include "utils/ResetRegistry.h"

#include <utility>
#include <vector>

#include "engine/SafeCall.h"

namespace {

struct Entry {
    std::string owner;
    std::function<void()> fn;
};

// Function-local, so registrations from other files' static initialisers find it ready.
std::vector<Entry>& list(bool relogin) {
    static std::vector<Entry> reloginList, freshList;
    return relogin ? reloginList : freshList;
}

// The result is true in both cases; it gives a static variable a value to be initialised with.
bool add(bool relogin, std::string_view owner, std::function<void()> fn) {
    auto& l = list(relogin);
    for (auto& e : l)
        if (e.owner == owner) {
            // The entry keeps its place, so replacing a function does not change the running
            // order.
            e.fn = std::move(fn);
            return true;
        }
    l.push_back({std::string(owner), std::move(fn)});
    return true;
}

void runAll(bool relogin) {
    // Growing the list during the walk would invalidate the loop's iterators. A function
    // registered meanwhile first runs the next time.
    const auto copy = list(relogin);  // a function may register others
    for (const auto& e : copy) engine::safeCall(e.owner.c_str(), e.fn);
}

// The entries in the order given by name, then the rest in registration order.
std::vector<Entry> ordered(const std::vector<Entry>& entries, const std::vector<std::string_view>& order) {
    std::vector<Entry> result;
    // Marked by position, so a name repeated in the order adds its owner once: entries A, B, C
    // with the order C, X, C give C, A, B.
    std::vector<bool> taken(entries.size(), false);
    for (std::string_view owner : order)
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!taken[i] && entries[i].owner == owner) {
                taken[i] = true;
                result.push_back(entries[i]);
            }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!taken[i]) result.push_back(entries[i]);
    return result;
}

bool has(bool relogin, std::string_view owner) {
    for (const auto& e : list(relogin))
        if (e.owner == owner) return true;
    return false;
}

}  // namespace

bool ResetRegistry::atRelogin(std::string_view owner, std::function<void()> clear) { return add(true, owner, std::move(clear)); }
bool ResetRegistry::atFresh(std::string_view owner, std::function<void()> reset) { return add(false, owner, std::move(reset)); }
void ResetRegistry::relogin() { runAll(true); }
void ResetRegistry::relogin(const std::vector<std::string_view>& order) {
    // A copy: a function may register others.
    for (const auto& e : ordered(list(true), order)) engine::safeCall(e.owner.c_str(), e.fn);
}
// Shares ordered() with relogin(order), so both follow the same sequence; nothing is run here.
std::vector<std::string> ResetRegistry::reloginSequence(const std::vector<std::string_view>& order) {
    std::vector<std::string> owners;
    for (const auto& e : ordered(list(true), order)) owners.push_back(e.owner);
    return owners;
}
void ResetRegistry::fresh() { runAll(false); }
bool ResetRegistry::hasRelogin(std::string_view owner) { return has(true, owner); }
bool ResetRegistry::hasFresh(std::string_view owner) { return has(false, owner); }
