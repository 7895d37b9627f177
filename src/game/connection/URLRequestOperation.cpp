/*
 * Carries a single request through sending, decoding and routing of its answer. The path is send,
 * onDone, onComplete, then decodeJson or decodeXml, ending in succeed or fail; transport failures
 * branch off to onIoError. A success reaches the caller's callback, while failures become events
 * on the bus and clear MainData::isPlaying. The loading state is brought up to date before the
 * callback or an event runs, so their handlers may send new requests.
 */
#include "connection/URLRequestOperation.h"

#include <optional>

#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Base64.h"
#include "engine/SafeCall.h"
#include "engine/Utf8.h"
#include "manager/R.h"
#include "utils/CommUtil.h"
#include "utils/DebugManager.h"
#include "utils/EventManager.h"
#include "utils/LangManager.h"

namespace {

// The text the player sees for a failed answer that names no warning of its own.
constexpr std::string_view kServerErrorKey = "error_server";
// The server-busy answer (ret 1001) shows the text under this key.
constexpr std::string_view kServerBusyKey = "服务器繁忙,请稍候重试。";

// Only the number 0 or exactly the string "0" is a success. An answer without `ret` is a failure,
// and so is "00".
bool isSuccess(const engine::Json& answer) {
    const engine::Json& ret = engine::jget(answer, "ret");
    if (ret.is_number()) return engine::asNum(ret, 1) == 0;
    return ret.is_string() && ret.get_ref<const std::string&>() == "0";
}

// `ret` as a number; none when it is absent or no number.
std::optional<std::int64_t> retCode(const engine::Json& answer) {
    const engine::Json& ret = engine::jget(answer, "ret");
    if (ret.is_number()) return engine::asInt(ret);
    if (ret.is_string()) {
        // The fallback must be a value no real code has: with 0 or 1 in its place, unreadable text
        // would pass for a code. "1001" gives 1001, while "abc" gives none.
        constexpr std::int64_t kNotANumber = INT64_MIN;
        const std::int64_t n = engine::asInt(ret, kNotANumber);
        if (n != kNotANumber) return n;
    }
    return std::nullopt;
}

// The search goes on at the cut itself, since the text behind it has moved up. A match that only
// forms across the cut stays: taking "ab" out of "aabb" leaves "ab".
void removeAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

URLRequestOperation::URLRequestOperation(std::string url, engine::Json params, std::string method, bool onlyRequest,
                                         bool counted, Callback call)
    : url_(std::move(url)),
      params_(std::move(params)),
      method_(std::move(method)),
      onlyRequest_(onlyRequest),
      counted_(counted),
      call_(std::move(call)) {}

std::shared_ptr<URLRequestOperation> URLRequestOperation::start(std::string url, engine::Json params,
                                                                std::string method, bool onlyRequest, bool counted,
                                                                Callback call) {
    auto op = std::make_shared<URLRequestOperation>(std::move(url), std::move(params), std::move(method), onlyRequest,
                                                    counted, std::move(call));
    // Sending cannot move into the constructor: it calls shared_from_this, which needs an object
    // already owned by a shared_ptr.
    op->send();
    return op;
}

void URLRequestOperation::send() {
    format_ = engine::jstr(params_, "format");
    // The parameters arrive here already encoded and signed, so the body must be formed from them
    // unchanged.
    body_ = CommUtil::parseObj2URLString(params_);
    DebugManager::console().showCallFunc(url_, body_);

    const auto client = HttpRequest::client();
    const engine::HttpMethod method = method_ == "POST" ? engine::HttpMethod::Post : engine::HttpMethod::Get;
    if (onlyRequest_) {
        // The completion is empty and does not hold the operation, which may be gone before the
        // answer comes. Without a client the request is dropped silently.
        if (client) client->send(method, url_, body_, [](const engine::HttpResult&) {});
        return;
    }
    if (!client) {
        // Reported like any transport failure, after send has returned.
        auto self = shared_from_this();
        auto failNow = [self] { self->onIoError("IO_ERROR:", "no HTTP client"); };
        // Deferring lets the caller finish its own work before the failure event arrives. With no
        // timers the failure runs at once, inside start.
        if (auto* t = HttpRequest::timers()) {
            t->setTimeout(0, failNow);
        } else {
            failNow();
        }
        return;
    }
    client->send(method, url_, body_, [self = shared_from_this()](const engine::HttpResult& r) { self->onDone(r); });
}

void URLRequestOperation::onDone(const engine::HttpResult& result) {
    switch (result.outcome) {
        case engine::HttpOutcome::Complete: onComplete(result.body); break;
        case engine::HttpOutcome::IoError: onIoError("IO_ERROR:", result.error); break;
        // A certificate or TLS failure is a transport failure like any other: the player must hear of it.
        case engine::HttpOutcome::SecurityError: onIoError("SECURITY_ERROR:", result.error); break;
    }
}

namespace {

void watchFailure(const URLRequestOperation& op, bool ioError) {
    if (!URLRequestOperation::failureWatch) return;
    // The watcher may replace itself while it runs.
    auto watch = URLRequestOperation::failureWatch;
    engine::safeCall("failure watch", [&] { watch(op, ioError); });
}

}  // namespace

// Clears the whole loading counter, not just this request's unit, so one transport failure ends
// the loading state for every request still out. The caller's callback does not run; the network
// event is the only word of the failure outside the watcher.
void URLRequestOperation::onIoError(std::string_view label, const std::string& error) {
    DebugManager::console().writeln(std::string(label) + error);
    HttpRequest::clearLoadingState();
    MainData::isPlaying = false;
    watchFailure(*this, true);
    EventManager::dispatchEvent(EventManager::TYPE_NETWORK, "IO_ERROR");
}

void URLRequestOperation::onComplete(const std::string& text) {
    releaseLoadingUnit();
    // Kept before decoding, so a callback or the failure watcher can read the raw text even when
    // parsing fails.
    answer_ = text;
    DebugManager::console().writeln("return data:\n" + text);

    std::string format = format_;
    // The plain names are tested first because "json" is itself well-formed Base64 and would
    // decode to other bytes. A signed request carries "eG1s", which decodes to "xml". Anything
    // else, an empty format included, is read as JSON.
    if (format != "json" && format != "xml") {
        if (auto plain = engine::base64Decode(format)) format = *plain;
    }
    if (format == "xml") {
        decodeXml(text);
    } else {
        decodeJson(text);
    }
}

void URLRequestOperation::decodeJson(const std::string& text) {
    auto parsed = engine::parseJson(text);
    if (!parsed) {
        DebugManager::console().writeln("解析json错误：" + text);
        MainData::isPlaying = false;
        watchFailure(*this, false);
        // The console gets the whole text, the event only an excerpt, since the event's text is
        // meant for a notice.
        EventManager::dispatchEvent(EventManager::TYPE_ERROR, "解析json错误：" + excerpt(text));
        return;
    }
    // Stored before the test, because fail and the callback both read the answer from data_.
    data_ = std::move(*parsed);
    if (isSuccess(data_)) {
        succeed();
    } else {
        fail();
    }
}

void URLRequestOperation::decodeXml(const std::string& text) {
    // A JSON answer on the xml path (a failure the server reports as usual).
    if (text.find('<') == std::string::npos || text.find('>') == std::string::npos) {
        // Both brackets are needed for XML. Without them the answer takes the JSON route in full,
        // so it can still succeed, with isXml false and the value in data.
        format_ = "json";
        decodeJson(text);
        return;
    }
    // Closing tags without a name are cut from a copy, so the messages below still show the text
    // as received.
    std::string cleaned = text;
    removeAll(cleaned, "</>");
    auto doc = std::make_unique<engine::XmlDocument>(engine::XmlDocument::parse(cleaned));
    if (!doc->ok()) {
        DebugManager::console().writeln(doc->error() + ":" + text);
        MainData::isPlaying = false;
        EventManager::dispatchEvent(EventManager::TYPE_ERROR, doc->error() + ":" + excerpt(text));
        return;
    }
    xml_ = std::move(doc);
    succeed();
}

// The callback gets a reference, not ownership: one that needs the answer later must copy what it
// wants or take a shared pointer of its own.
void URLRequestOperation::succeed() { engine::safeCall("request callback", call_, *this); }

// Routes a refused answer by its code. With a message, 110 and 114 become a warning, 119 an
// account notice and 1 an exchange-close event, each carrying the server's text. Other codes give
// the general server error, so for `ret` 7 the message is seen in the console alone.
void URLRequestOperation::fail() {
    MainData::isPlaying = false;
    watchFailure(*this, false);
    const std::optional<std::int64_t> ret = retCode(data_);
    auto error = [](std::string_view key) { EventManager::dispatchEvent(EventManager::TYPE_ERROR, LangManager::lang(key)); };

    // Known by its code alone, with or without a message.
    if (ret == 1001) {
        error(kServerBusyKey);
        return;
    }
    if (!engine::jset(data_, "msg")) {
        DebugManager::console().writeln("不存在消息体msg内容");
        error(kServerErrorKey);
        return;
    }
    const std::string msg = engine::asStr(engine::jget(data_, "msg"));
    DebugManager::console().writeln("收到数据：" + msg);
    // -1 stands for a missing or unreadable code and falls through to the general error.
    switch (ret.value_or(-1)) {
        case 110:
        case 114: EventManager::dispatchEvent(EventManager::TYPE_WARN, msg); break;
        case 119: EventManager::dispatchEvent(EventManager::TYPE_ACCOUNT_NOTICE, msg); break;
        case 1002:
            // The web host signs the player in again; elsewhere nobody does, so the player hears of
            // the failure and the buttons are free again.
            if (Config::Platform != R::PLATFORM_WEB) {
                error(kServerErrorKey);
            } else if (HttpRequest::webRelogin) {
                engine::safeCall("webRelogin", HttpRequest::webRelogin);
            }
            break;
        case 1: EventManager::dispatchEvent(EventManager::TYPE_EXCHANGE_CLOSE, msg); break;
        default: error(kServerErrorKey); break;
    }
}

// Const, so a success callback, which only has a const operation, can call it. The loading unit
// was given back before the callback ran, so only isPlaying is left to clear.
void URLRequestOperation::refuse(std::string_view missing) const {
    DebugManager::console().writeln(url_ + ": answer without " + std::string(missing));
    MainData::isPlaying = false;
    EventManager::dispatchEvent(EventManager::TYPE_ERROR, LangManager::lang(kServerErrorKey));
}

std::string URLRequestOperation::excerpt(std::string_view text) {
    std::size_t at = 0;
    // Counts characters, not bytes, so the cut never splits a multi-byte one: 200 characters of
    // three bytes each end at byte 600. A text of exactly 200 characters comes back whole, without
    // the dots.
    for (std::size_t chars = 0; at < text.size() && chars < kShownChars; ++chars) engine::decodeUtf8(text, at);
    if (at >= text.size()) return std::string(text);
    return std::string(text.substr(0, at)) + "……";
}

void URLRequestOperation::releaseLoadingUnit() {
    // An uncounted request must not take away a unit that belongs to another one still out.
    if (counted_) HttpRequest::releaseLoadingUnit();
}
