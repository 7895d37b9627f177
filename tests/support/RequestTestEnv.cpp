/*
 * Puts the request layer on a scripted transport and a hand-moved clock, so a case decides when a
 * request ends and when time passes. SetUp hands both fakes to HttpRequest and subscribes to five
 * bus event types. A case then completes or fails a request, and the poll that follows brings the
 * result to the waiting code, or it moves the clock to set off due timeouts. The remaining helpers
 * take sent bodies and addresses apart for comparison.
 */
#include "support/RequestTestEnv.h"

#include <ostream>

#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "engine/Base64.h"
#include "utils/EventManager.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace testing_support {

void RequestTestEnv::SetUp() {
    ResetRegistry::fresh();
    LangManager::reset();
    Config::APIUrl = kApiUrl;
    Config::md5_key = kDefaultKey;
    clock_ = std::make_shared<engine::FakeClock>(0, kEpochStart);
    timers_ = std::make_unique<engine::Timers>(*clock_);
    http_ = std::make_shared<engine::HttpFakeClient>();
    HttpRequest::setClient(http_);
    HttpRequest::setTimers(timers_.get());
    events_ = std::make_shared<std::vector<BusEvent>>();
    for (auto type : {EventManager::TYPE_ERROR, EventManager::TYPE_WARN, EventManager::TYPE_NETWORK,
                      EventManager::TYPE_ACCOUNT_NOTICE, EventManager::TYPE_EXCHANGE_CLOSE}) {
        // Each listener holds its own share of the list, so the list outlives the fixture for as
        // long as a listener does.
        EventManager::addEventListener(type, [events = events_](CommEvent& e) {
            events->push_back({std::string(e.type()), e.data()});
        });
    }
}

void RequestTestEnv::TearDown() {
    // Runs while clock_ and timers_ still exist, because the request layer was given timers_ as a
    // bare pointer.
    ResetRegistry::fresh();
    LangManager::reset();
}

void RequestTestEnv::advance(std::int64_t ms) {
    clock_->advance(ms);
    timers_->runDue();
}

void RequestTestEnv::answer(std::string body) {
    ASSERT_NE(http_->last(), nullptr) << "no request was sent";
    answer(http_->last()->id, std::move(body));
}

void RequestTestEnv::answer(engine::HttpId id, std::string body) {
    ASSERT_TRUE(http_->complete(id, std::move(body))) << "request " << id << " is not open";
    http_->poll();
}

void RequestTestEnv::failLast(engine::HttpOutcome outcome, std::string error) {
    ASSERT_NE(http_->last(), nullptr) << "no request was sent";
    ASSERT_TRUE(http_->fail(http_->last()->id, outcome, std::move(error)));
    http_->poll();
}

std::map<std::string, std::string> RequestTestEnv::lastParams() const {
    if (!http_->last()) return {};
    return decodeParams(http_->last()->body);
}

std::map<std::string, std::string> RequestTestEnv::decodeParams(std::string_view body, bool decode) {
    std::map<std::string, std::string> out;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const std::string_view piece = body.substr(0, amp);
        // Without a further '&' the rest becomes empty, which ends the loop.
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        // Only the first '=' splits, so Base64 padding stays in the value: "a=MQ==" gives "a" and
        // "MQ==", decoded to "1".
        const auto eq = piece.find('=');
        const std::string name(piece.substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
        if (decode && name != "sig") {
            // A value that does not decode is kept as sent.
            if (auto plain = engine::base64Decode(value)) value = *plain;
        }
        out[name] = value;
    }
    return out;
}

std::string RequestTestEnv::pathOf(const engine::HttpFakeClient::Request& request) {
    std::string url = request.url;
    const std::string base = kApiUrl;
    if (url.starts_with(base)) url = url.substr(base.size());
    // Without a '?' the find gives npos and the whole rest is returned.
    return url.substr(0, url.find('?'));
}

std::ostream& operator<<(std::ostream& os, const BusEvent& e) {
    return os << "{" << e.type << ", " << e.data << "}";
}

}  // namespace testing_support
