/*
 * Checks that events reach their listeners synchronously: dispatchEvent has called each listener
 * of that type, in the order added, by the time it returns. addEventListener hands back an id, and
 * removal needs that id together with the type. The registrations are static, so the fixture
 * resets them around each case.
 */
#include "utils/EventManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "utils/ResetRegistry.h"

namespace {

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    // The listeners capture a case's local vector by reference, so none may stay registered once
    // the case has returned.
    void TearDown() override { ResetRegistry::fresh(); }
};

}  // namespace

TEST_F(EventManagerTest, DeliversAtOnceToTheListenersOfTheTypeInTheOrderAdded) {
    std::vector<std::string> heard;
    EventManager::addEventListener(EventManager::TYPE_WARN, [&](CommEvent& e) { heard.push_back("1:" + e.data()); });
    const auto second = EventManager::addEventListener(EventManager::TYPE_WARN, [&](CommEvent& e) {
        heard.push_back("2:" + std::string(e.type()) + ":" + e.data());
    });
    EventManager::addEventListener(EventManager::TYPE_ERROR, [&](CommEvent& e) { heard.push_back("error:" + e.data()); });

    EventManager::dispatchEvent(EventManager::TYPE_WARN, "not_enough_gold");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:not_enough_gold", "2:warn:not_enough_gold"}));

    // Removal needs the type the listener was added for.
    heard.clear();
    // The id is right but the type is wrong, so nothing is removed and the next dispatch is still
    // heard twice.
    EventManager::removeEventListener(EventManager::TYPE_ERROR, second);
    EventManager::dispatchEvent(std::string("warn"), "a");  // a type given as a temporary text
    EXPECT_EQ(heard.size(), 2u);
    EventManager::removeEventListener(EventManager::TYPE_WARN, second);
    heard.clear();
    EventManager::dispatchEvent(EventManager::TYPE_WARN, "b");
    EXPECT_EQ(heard, std::vector<std::string>{"1:b"});
}

TEST_F(EventManagerTest, AnEventNobodyListensToIsLostAndAThrowingListenerStopsNothing) {
    std::vector<std::string> heard;
    EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");  // before anyone listens
    EventManager::removeEventListener(EventManager::TYPE_NETWORK, 12345);  // nothing to remove
    // Added ahead of the recording listener on purpose: that one hears the event only if the
    // exception is contained and delivery goes on.
    EventManager::addEventListener(EventManager::TYPE_NETWORK, [](CommEvent&) { throw std::runtime_error("bad"); });
    EventManager::addEventListener(EventManager::TYPE_NETWORK, [&](CommEvent& e) { heard.push_back(e.data()); });
    EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
    EXPECT_EQ(heard, std::vector<std::string>{"IO_ERROR"});
    EXPECT_NE(EventManager::TYPE_ACCOUNT_NOTICE, EventManager::TYPE_WARN);
}
