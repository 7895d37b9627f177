#include "utils/ResetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The position of an owner in a sequence; the sequence's size when absent.
long positionOf(const std::vector<std::string>& sequence, const std::string& owner) {
    return std::find(sequence.begin(), sequence.end(), owner) - sequence.begin();
}

}  // namespace

TEST(ResetRegistryOrder, NamedOwnersRunFirstInTheGivenOrderThenTheRestAsRegistered) {
    // Static: the registrations outlive the case.
    static std::vector<std::string> ran;
    ran.clear();
    for (const char* owner : {"OrderTestA", "OrderTestB", "OrderTestC"})
        ResetRegistry::atRelogin(owner, [owner] { ran.emplace_back(owner); });

    // An order naming C then A, and an owner nobody registered.
    const std::vector<std::string_view> order = {"OrderTestC", "NobodyRegisteredThis", "OrderTestA"};
    const auto sequence = ResetRegistry::reloginSequence(order);
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(sequence[0], "OrderTestC");
    EXPECT_EQ(sequence[1], "OrderTestA");
    EXPECT_EQ(positionOf(sequence, "NobodyRegisteredThis"), static_cast<long>(sequence.size()));
    EXPECT_LT(positionOf(sequence, "OrderTestB"), static_cast<long>(sequence.size()));

    ResetRegistry::relogin(order);
    EXPECT_EQ(ran, (std::vector<std::string>{"OrderTestC", "OrderTestA", "OrderTestB"}));

    // Without an order: registration order.
    ran.clear();
    const auto plain = ResetRegistry::reloginSequence();
    EXPECT_LT(positionOf(plain, "OrderTestA"), positionOf(plain, "OrderTestB"));
    EXPECT_LT(positionOf(plain, "OrderTestB"), positionOf(plain, "OrderTestC"));
}
