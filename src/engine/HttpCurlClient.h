#pragma once
#include "engine/HttpClient.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

// The real client on libcurl's multi interface.
class HttpCurlClient final : public HttpClient {
public:
    HttpCurlClient();
    ~HttpCurlClient() override;
    HttpCurlClient(const HttpCurlClient&) = delete;
    HttpCurlClient& operator=(const HttpCurlClient&) = delete;

    HttpId send(HttpMethod method, const std::string& url, std::string body, HttpCallback done) override;
    bool cancel(HttpId id) override;
    void poll() override;
    std::size_t inFlight() const override;

    // One exchange under way (defined with the client; named here for curl's callbacks).
    struct Transfer;

private:
    struct Finished {
        HttpId id;
        HttpCallback done;
        HttpResult result;
    };

    void* multi_ = nullptr;  // CURLM*, kept out of the header
    HttpId nextId_ = 1;
    std::map<HttpId, std::unique_ptr<Transfer>> transfers_;
    std::vector<Finished> finished_;    // done, waiting for the next poll
    std::vector<Finished> delivering_;  // the round poll() is delivering now
};

}  // namespace engine
