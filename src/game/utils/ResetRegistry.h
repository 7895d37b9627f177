#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One place that knows every static holder's clears, so neither the re-sign-in reset nor a test has
// to list them. A holder registers from its own source file or, when its state lives in its header,
// with an inline variable in that header, so that registration happens wherever the state is used:
//
//   inline const bool kShopDataReset = ResetRegistry::atRelogin("ShopData", [] { ShopData::clear(); });
//
// Registering the same owner again replaces its function. Functions run in registration order, except
// that the re-sign-in reset may name an order of its own.
class ResetRegistry {
public:
    // What the re-sign-in reset clears of the signed-in player's data.
    static bool atRelogin(std::string_view owner, std::function<void()> clear);
    // Everything back to its start-up value (tests start each case from here).
    static bool atFresh(std::string_view owner, std::function<void()> reset);

    static void relogin();
    // The owners named in `order` first, in that order (names nobody registered are passed over), then
    // every other owner in registration order.
    static void relogin(const std::vector<std::string_view>& order);
    // The owners relogin(order) would run, in the order it would run them.
    static std::vector<std::string> reloginSequence(const std::vector<std::string_view>& order = {});
    static void fresh();
    static bool hasRelogin(std::string_view owner);
    static bool hasFresh(std::string_view owner);
};
