#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Xml.h"

// One exchange with the game server, from sending to its answer. HttpRequest::send makes it; the
// HTTP client's completion keeps it alive until the answer has been handled.
class URLRequestOperation : public std::enable_shared_from_this<URLRequestOperation> {
public:
    using Callback = std::function<void(const URLRequestOperation&)>;

    // Forms the body and sends at once. Without a client the exchange fails as an I/O error.
    // counted: holds one unit of the loading counter until its answer. onlyRequest: fire-and-forget,
    // nothing of the answer is looked at.
    static std::shared_ptr<URLRequestOperation> start(std::string url, engine::Json params, std::string method,
                                                      bool onlyRequest, bool counted, Callback call);

    const std::string& url() const { return url_; }
    const engine::Json& params() const { return params_; }
    const std::string& method() const { return method_; }
    // The `format` value as sent (the Base64 of "json" on signed requests).
    const std::string& format() const { return format_; }
    bool counted() const { return counted_; }
    bool onlyRequest() const { return onlyRequest_; }
    // The body as sent: the query string of a GET, the form body of a POST.
    const std::string& body() const { return body_; }

    // The decoded answer: the parsed JSON value (null for an XML answer) ...
    const engine::Json& data() const { return data_; }
    // ... or the parsed XML document (null for a JSON answer).
    const engine::XmlDocument* xml() const { return xml_.get(); }
    bool isXml() const { return xml_ != nullptr; }
    // The answer's text as received.
    const std::string& answerText() const { return answer_; }

    // For the reader of a success answer that lacks what it must carry: the answer has failed after
    // all, as one without a warning of its own (the server-error notice); the console says what was
    // missing.
    void refuse(std::string_view missing) const;

    // Told of every failed exchange before the failure is routed: an I/O error (true) or an answer
    // that failed (false). The battle's turn engine watches its step records with it.
    static inline std::function<void(const URLRequestOperation&, bool ioError)> failureWatch;

    // What a notice shows of an answer's text: at most kShownChars characters, then "……".
    static constexpr std::size_t kShownChars = 200;
    static std::string excerpt(std::string_view text);

    URLRequestOperation(std::string url, engine::Json params, std::string method, bool onlyRequest, bool counted,
                        Callback call);

private:
    void send();
    void onDone(const engine::HttpResult& result);
    void onComplete(const std::string& text);
    void onIoError(std::string_view label, const std::string& error);
    void decodeJson(const std::string& text);
    void decodeXml(const std::string& text);
    void succeed();
    void fail();
    void releaseLoadingUnit();

    std::string url_;
    engine::Json params_;
    std::string method_;
    std::string format_;
    std::string body_;
    bool onlyRequest_;
    bool counted_;
    Callback call_;

    engine::Json data_;
    std::unique_ptr<engine::XmlDocument> xml_;
    std::string answer_;
};
