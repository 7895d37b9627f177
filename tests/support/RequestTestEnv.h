#pragma once
#include <gtest/gtest.h>

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/HttpFakeClient.h"

namespace testing_support {

// One event of the global bus as a listener heard it.
struct BusEvent {
    std::string type;
    std::string data;
    bool operator==(const BusEvent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const BusEvent& e);

// A fixture for code that sends requests: every global holder fresh, the request layer on a scripted
// HTTP transport and on timers of a fake clock, the default signing key set, and every event of the
// global bus recorded.
class RequestTestEnv : public ::testing::Test {
public:
    static constexpr const char* kApiUrl = "http://game.test/";
    static constexpr const char* kDefaultKey = "quendaltest";
    static constexpr std::int64_t kEpochStart = 1'700'000'000'000;

protected:

    void SetUp() override;
    void TearDown() override;

    engine::HttpFakeClient& http() { return *http_; }
    engine::FakeClock& clock() { return *clock_; }
    engine::Timers& timers() { return *timers_; }
    // Moves the clock on and runs the timeouts that fell due.
    void advance(std::int64_t ms);

    // Answers a request (the last one sent by default) with a body and delivers it.
    void answer(std::string body);
    void answer(engine::HttpId id, std::string body);
    // Fails a request (the last one by default) and delivers it.
    void failLast(engine::HttpOutcome outcome, std::string error = "transport failure");

    // The last request's parameters: values Base64-decoded, `sig` as sent.
    std::map<std::string, std::string> lastParams() const;
    static std::map<std::string, std::string> decodeParams(std::string_view body, bool decode = true);
    // The path of a request's address (what follows the base address, without the query).
    static std::string pathOf(const engine::HttpFakeClient::Request& request);

    using BusEvent = testing_support::BusEvent;
    const std::vector<BusEvent>& events() const { return *events_; }
    void clearEvents() { events_->clear(); }

private:
    std::shared_ptr<engine::HttpFakeClient> http_;
    std::shared_ptr<engine::FakeClock> clock_;
    std::unique_ptr<engine::Timers> timers_;
    std::shared_ptr<std::vector<BusEvent>> events_;
};

}  // namespace testing_support
